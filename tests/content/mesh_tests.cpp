// Mesh generators: structural invariants, outward winding in the left-handed world, and
// the ground's layout at the world scale.
#include "base/pitch_geometry.h"
#include "content/core/meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace pl::content {
namespace {

// Outward normal of triangle t by the left-handed counter-clockwise rule.
Vector3 FaceNormal(const MeshData& m, int t) {
  // The cross product is left unnormalised, so its length is twice the triangle's area, which is
  // what the degenerate checks below measure. With a = (0,0,0), b = (1,0,0), c = (0,0,1) the
  // result is (0,1,0). Swapping the operands would turn the winding checks in these tests upside
  // down.
  const Vector3 a = m.positions[m.indices[3 * t]], b = m.positions[m.indices[3 * t + 1]],
                c = m.positions[m.indices[3 * t + 2]];
  return glm::cross(c - a, b - a);
}

Vector3 Centroid(const MeshData& m, int t) {
  return (m.positions[m.indices[3 * t]] + m.positions[m.indices[3 * t + 1]] + m.positions[m.indices[3 * t + 2]]) /
         3.0f;
}

struct Bounds {
  // The box starts inside out so that the first point replaces both corners. A mesh without
  // positions leaves lo above hi.
  Vector3 lo{1e9f}, hi{-1e9f};
};

Bounds BoundsOf(const MeshData& m) {
  Bounds b;
  for (const Vector3& p : m.positions) {
    b.lo = glm::min(b.lo, p);
    b.hi = glm::max(b.hi, p);
  }
  return b;
}

// Every array agrees in length, indices are in range, normals are unit and every
// triangle's winding agrees with its vertex normals.
void ExpectWellFormed(const MeshData& m, const std::string& what) {
  // The ASSERT macros return from this helper only, not from the test that called it, so a loop
  // over several meshes carries on after a bad one. The trace adds the mesh's name to each
  // failure.
  SCOPED_TRACE(what);
  ASSERT_GT(m.vertexCount(), 0);
  // The lengths are compared first because the loops below use one array's index to read another.
  ASSERT_EQ(m.normals.size(), m.positions.size());
  ASSERT_EQ(m.uvs.size(), m.positions.size());
  // Colours are optional: either none, or one for each vertex.
  ASSERT_TRUE(m.colors.empty() || m.colors.size() == m.positions.size());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  // Must come before the triangle loop, since FaceNormal reads positions through these indices
  // without a bounds check.
  for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
  for (std::size_t i = 0; i < m.normals.size(); ++i) {
    // A NaN position would slip through the winding check further down, because comparisons with
    // NaN are false and the triangle would not be counted.
    ASSERT_TRUE(std::isfinite(m.positions[i].x) && std::isfinite(m.positions[i].y) && std::isfinite(m.positions[i].z));
    ASSERT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f) << "vertex " << i;
  }
  int disagreeing = 0;
  for (int t = 0; t < m.triangleCount(); ++t) {
    const Vector3 f = FaceNormal(m, t);
    // A triangle with practically no area has no direction to compare, and its zero dot product
    // would be counted as a disagreement.
    if (glm::length(f) < 1e-9f) continue;
    // The sum of the corner normals serves as well as their mean, because only the sign of the dot
    // product is used.
    const Vector3 n = m.normals[m.indices[3 * t]] + m.normals[m.indices[3 * t + 1]] + m.normals[m.indices[3 * t + 2]];
    // Counted rather than asserted, so that a failure tells how many triangles are wrong. A face
    // at right angles to its normals counts too.
    if (glm::dot(f, n) <= 0) ++disagreeing;
  }
  EXPECT_EQ(disagreeing, 0) << "triangles wound against their normals";
}

// For a closed shape around the origin: every face points away from the centre.
void ExpectOutwardFromCentre(const MeshData& m) {
  // The centroid doubles as the outward direction, which holds only when the shape is convex, or
  // at least star-shaped, around the origin. A mesh built elsewhere must have its own centre
  // subtracted first, as the append test does.
  for (int t = 0; t < m.triangleCount(); ++t) {
    const Vector3 f = FaceNormal(m, t);
    if (glm::length(f) < 1e-9f) continue;
    ASSERT_GT(glm::dot(f, Centroid(m, t)), 0) << "triangle " << t << " faces inwards";
  }
}

struct NamedMesh {
  const char* name;
  // Holds a function instead of a mesh, so the table costs no generation at static initialisation
  // and each test builds its own copy.
  std::function<MeshData()> make;
};

// Other tests pick entries by position: 0 to 3 are the closed primitives and 9 to 13 the stadium
// parts. Add new meshes at the end, or update those indices.
const NamedMesh kAllMeshes[] = {
    {"box", [] { return Box({1, 2, 3}); }},
    {"sphere", [] { return Sphere(0.22f); }},
    {"capsule", [] { return Capsule(0.5f, 3.6f); }},
    {"cylinder", [] { return Cylinder(0.12f, 4.88f); }},
    {"openCylinder", [] { return Cylinder(1, 1, 8, false); }},
    {"plane", [] { return PlaneGrid({136, 210}, 8, {6, 10}); }},
    {"markings", [] { return PitchMarkings(); }},
    {"goalFrame", [] { return GoalFrame(); }},
    {"goalNet", [] { return GoalNet(); }},
    {"standSeating", [] { return StandSeating(); }},
    {"standStructure", [] { return StandStructure(); }},
    {"adBoards", [] { return AdBoards(); }},
    {"floodlightMasts", [] { return FloodlightMasts(); }},
    {"floodlightLamps", [] { return FloodlightLamps(); }},
};

TEST(MeshesTest, EveryGeneratorIsWellFormedAndWoundLikeItsNormals) {
  for (const NamedMesh& nm : kAllMeshes) ExpectWellFormed(nm.make(), nm.name);
}

TEST(MeshesTest, ClosedPrimitivesFaceAwayFromTheirCentre) {
  // The open cylinder at index 4 is left out because it is not a closed shape.
  for (const NamedMesh& nm : {kAllMeshes[0], kAllMeshes[1], kAllMeshes[2], kAllMeshes[3]}) {
    SCOPED_TRACE(nm.name);
    ExpectOutwardFromCentre(nm.make());
  }
}

TEST(MeshesTest, BoxHasItsSizeAndSixMappedFaces) {
  const MeshData b = Box({2, 4, 6});
  // Corners are not shared between faces, as each face needs its own normal and uvs: 6 faces x 4
  // corners = 24 vertices, and 6 x 2 = 12 triangles.
  EXPECT_EQ(b.vertexCount(), 24);
  EXPECT_EQ(b.triangleCount(), 12);
  const Bounds bb = BoundsOf(b);
  // The box is centred on the origin, so its extents are half its size. Halves of 2, 4 and 6 are
  // exact in floating point, which allows exact comparison.
  EXPECT_EQ(bb.lo, Vector3(-1, -2, -3));
  EXPECT_EQ(bb.hi, Vector3(1, 2, 3));
  for (const Vector2& uv : b.uvs) {
    EXPECT_TRUE(uv.x == 0 || uv.x == 1);
    EXPECT_TRUE(uv.y == 0 || uv.y == 1);
  }
}

TEST(MeshesTest, SphereLiesOnItsRadiusAndItsUvsMatchSphereDirection) {
  const MeshData s = Sphere(2.0f, 12, 6);
  for (std::size_t i = 0; i < s.positions.size(); ++i) {
    EXPECT_NEAR(glm::length(s.positions[i]), 2.0f, 1e-5f);
    // Ties the uv layout to the geometry: the direction computed from a vertex's uv has to equal
    // its normal, or a texture painted through SphereDirection would land in the wrong place.
    const Vector3 d = SphereDirection(s.uvs[i].x, s.uvs[i].y);
    EXPECT_NEAR(glm::distance(d, s.normals[i]), 0, 1e-5f);
  }
  // The documented orientation: u = 0 at +z, u = 1/4 towards +x, v = 0 at the top.
  EXPECT_NEAR(glm::distance(SphereDirection(0, 0.5f), Vector3(0, 0, 1)), 0, 1e-6f);
  EXPECT_NEAR(glm::distance(SphereDirection(0.25f, 0.5f), Vector3(1, 0, 0)), 0, 1e-6f);
  // At the pole u has no influence, so an arbitrary 0.3 must still give straight up.
  EXPECT_NEAR(glm::distance(SphereDirection(0.3f, 0), Vector3(0, 1, 0)), 0, 1e-6f);
  // Degenerate counts are raised to the smallest closed sphere.
  ExpectOutwardFromCentre(Sphere(1, 0, 0));
}

TEST(MeshesTest, CapsuleSpansItsHeightAndATooShortOneIsASphere) {
  // The height includes the round ends: 3.6 in total gives 1.8 either side of the centre, not 1.8
  // plus the radius.
  const Bounds b = BoundsOf(Capsule(0.5f, 3.6f, 16, 6));
  EXPECT_NEAR(b.hi.y, 1.8f, 1e-5f);
  EXPECT_NEAR(b.lo.y, -1.8f, 1e-5f);
  EXPECT_NEAR(b.hi.x, 0.5f, 1e-3f);
  // Height 0.5 is less than the two radii together, so the radius wins and the extent is 1.0
  // rather than 0.25.
  const Bounds s = BoundsOf(Capsule(1.0f, 0.5f));
  EXPECT_NEAR(s.hi.y, 1.0f, 1e-5f);
  EXPECT_NEAR(s.lo.y, -1.0f, 1e-5f);
}

TEST(MeshesTest, CylinderCapsAreOptional) {
  const MeshData capped = Cylinder(1, 2, 10, true), open = Cylinder(1, 2, 10, false);
  // Ten segments make 10 side quads, or 20 triangles. The two caps add 10 triangles each, giving
  // 40.
  EXPECT_EQ(open.triangleCount(), 20);
  EXPECT_EQ(capped.triangleCount(), 40);
  const Bounds b = BoundsOf(capped);
  EXPECT_NEAR(b.hi.y, 1, 1e-6f);
  EXPECT_NEAR(b.lo.y, -1, 1e-6f);
}

TEST(MeshesTest, PlaneGridHasItsCellsAndTiling) {
  const MeshData p = PlaneGrid({10, 20}, 4, {2, 3});
  // Four cells a side need 5 x 5 = 25 vertices and 4 x 4 x 2 = 32 triangles.
  EXPECT_EQ(p.vertexCount(), 25);
  EXPECT_EQ(p.triangleCount(), 32);
  const Bounds b = BoundsOf(p);
  EXPECT_EQ(b.lo, Vector3(-5, 0, -10));
  EXPECT_EQ(b.hi, Vector3(5, 0, 10));
  for (int t = 0; t < p.triangleCount(); ++t) EXPECT_GT(FaceNormal(p, t).y, 0);
  // v follows z, u follows x.
  for (std::size_t i = 0; i < p.positions.size(); ++i) {
    // The uvs run from 0 to the tiling count over the whole plane: x = -5 gives u = 0, x = 0 gives
    // 1 and x = 5 gives 2.
    EXPECT_NEAR(p.uvs[i].x, (p.positions[i].x + 5) / 10 * 2, 1e-5f);
    EXPECT_NEAR(p.uvs[i].y, (p.positions[i].z + 10) / 20 * 3, 1e-5f);
  }
}

TEST(MeshAppendTest, TransformsPositionsAndNormalsAndKeepsWindingUnderMirroring) {
  const MeshData box = Box({1, 1, 1});
  struct Case {
    const char* name;
    Matrix4 m;
  };
  // Every case is moved to x = 10 as well, so a transform that lost its translation would fail the
  // outward check below.
  const Matrix4 shift = glm::translate(Matrix4(1), Vector3(10, 0, 0));
  const Case cases[] = {
      {"moved", shift},
      {"stretched", shift * glm::scale(Matrix4(1), Vector3(3, 1, 0.5f))},
      {"turned", shift * glm::mat4_cast(glm::angleAxis(0.7f, glm::normalize(Vector3(1, 2, 3))))},
      {"mirrored", shift * glm::scale(Matrix4(1), Vector3(-1, 1, 1))},
  };
  // Mirroring has a negative determinant and reverses the winding, so Append has to swap the
  // triangle order back to keep faces outward. The uneven stretch changes the length of
  // transformed normals, which the unit check in ExpectWellFormed would catch.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshData out;
    out.Append(box, c.m);
    ExpectWellFormed(out, c.name);
    // The shape now sits around (10, 0, 0), so that centre is subtracted before the outward test.
    for (int t = 0; t < out.triangleCount(); ++t)
      ASSERT_GT(glm::dot(FaceNormal(out, t), Centroid(out, t) - Vector3(10, 0, 0)), 0);
  }
}

TEST(MeshAppendTest, OffsetsIndicesFillsMissingColoursAndCanAppendItself) {
  MeshData m = Box({1, 1, 1});
  MeshData coloured = Box({1, 1, 1});
  coloured.colors.assign(coloured.positions.size(), Color(1, 0, 0));
  m.Append(coloured, Matrix4(1));
  ASSERT_EQ(m.vertexCount(), 48);
  ASSERT_EQ(m.colors.size(), 48u);
  EXPECT_EQ(m.colors[0], Color(1, 1, 1));  // the first mesh had none: white
  EXPECT_EQ(m.colors[47], Color(1, 0, 0));
  // The box has 12 x 3 = 36 indices, so entry 36 is the first appended one. It must be raised by
  // the 24 vertices already there to point at its own corners.
  EXPECT_EQ(m.indices[36], 24u + coloured.indices[0]);
  // Source and destination are the same object here, so Append must not read from arrays that it
  // is growing at the same time.
  m.Append(m, glm::translate(Matrix4(1), Vector3(0, 5, 0)));
  EXPECT_EQ(m.vertexCount(), 96);
  EXPECT_EQ(m.triangleCount(), 48);
  ExpectWellFormed(m, "self");
}

// True when the point (x, z) lies inside some triangle of a flat mesh.
bool Covers(const MeshData& m, float x, float z) {
  for (int t = 0; t < m.triangleCount(); ++t) {
    const Vector3 a = m.positions[m.indices[3 * t]], b = m.positions[m.indices[3 * t + 1]],
                  c = m.positions[m.indices[3 * t + 2]];
    // The 2D cross product of edge p-q with the point, whose sign tells on which side the point
    // lies. For the corners (0,0), (1,0), (0,1) and the point (0.25, 0.25) the three values are
    // 0.25, 0.5 and 0.25, so it is inside.
    auto side = [&](const Vector3& p, const Vector3& q) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
    const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    // Both sign patterns are accepted, so the winding does not matter, and a point exactly on an
    // edge counts as covered.
    if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
  }
  return false;
}

TEST(PitchMarkingsTest, LieJustAboveTheGrassAndPaintTheLinesWhereTheyBelong) {
  const MeshData m = PitchMarkings();
  for (const Vector3& p : m.positions) ASSERT_NEAR(p.y, game::pitch::kSurfaceY + 0.02f, 1e-4f);
  for (const Vector3& n : m.normals) ASSERT_EQ(n, Vector3(0, 1, 0));
  const Bounds b = BoundsOf(m);
  // The paint reaches 0.12 beyond the lines at x = 68 and z = -105.
  EXPECT_NEAR(b.hi.x, 68.12f, 1e-3f);
  EXPECT_NEAR(b.lo.z, -105.12f, 1e-3f);

  struct Spot {
    const char* what;
    float x, z;
    bool painted;
  };
  // Distances are twice the real ones in metres: the 9.15 m circle has radius 18.3. The corner arc
  // is sampled at 45 degrees, where radius 2 gives 1.414 on both axes. The point at z = 83 + 18.3
  // = 101.3 lies on the penalty circle but within the area, where no arc may be drawn.
  const Spot spots[] = {
      {"touchline", 68, 30, true},          {"touchline other side", -68, -50, true},
      {"goal line", 20, 105, true},         {"halfway line", -30, 0, true},
      {"centre spot", 0, 0, true},          {"centre circle", 18.3f, 0, true},
      {"penalty spot", 0, 83, true},        {"far penalty spot", 0, -83, true},
      {"penalty area front", 30, 72, true}, {"penalty area side", 40.32f, 90, true},
      {"goal area front", 10, 94, true},    {"goal area side", -18.32f, 100, true},
      {"penalty arc", 0, 83 - 18.3f, true}, {"corner arc", 68 - 1.414f, 105 - 1.414f, true},
      {"open grass", 10, 10, false},        {"inside the penalty area", 20, 80, false},
      {"arc inside the area", 0, 101.3f, false}, {"outside the pitch", 75, 0, false},
  };
  for (const Spot& s : spots) EXPECT_EQ(Covers(m, s.x, s.z), s.painted) << s.what;
}

TEST(GoalFrameTest, LeavesTheMouthClearAtTheWorldScale) {
  const MeshData g = GoalFrame();
  const Bounds b = BoundsOf(g);
  // The posts stand wholly outside the mouth: their inner edge is at 7.32 and their thickness of
  // 0.24 is added beyond it. The crossbar does the same above 4.88.
  EXPECT_NEAR(b.hi.x, 7.32f + 0.24f, 1e-3f);
  EXPECT_NEAR(b.lo.x, -7.32f - 0.24f, 1e-3f);
  EXPECT_NEAR(b.hi.y, 4.88f + 0.24f, 1e-3f);
  EXPECT_NEAR(b.lo.y, 0, 1e-3f);
  EXPECT_NEAR(b.lo.z, -0.12f, 1e-3f);
  EXPECT_NEAR(b.hi.z, 4.0f + 0.06f, 1e-2f);
  // Nothing intrudes into the 14.64 x 4.88 mouth.
  for (const Vector3& p : g.positions) {
    // Limits the check to vertices in the depth of the front posts and bar, as the rest of the
    // frame stands further back.
    if (std::abs(p.z) < 0.12f) {
      ASSERT_TRUE(std::abs(p.x) >= 7.32f - 1e-3f || p.y >= 4.88f - 1e-3f) << p.x << "," << p.y;
    }
  }
}

TEST(GoalNetTest, SitsBehindTheLineAndIsDoubleSided) {
  const MeshData n = GoalNet();
  for (const Vector3& p : n.positions) ASSERT_GE(p.z, 0.0f);
  const Bounds b = BoundsOf(n);
  EXPECT_NEAR(b.hi.z, 4.0f, 1e-4f);
  // Height 5.0 is the middle of the crossbar, which spans 4.88 to 5.12.
  EXPECT_NEAR(b.hi.y, 5.0f, 1e-4f);
  // The second half repeats the first with the opposite normals and winding.
  ASSERT_EQ(n.vertexCount() % 2, 0);
  const int half = n.vertexCount() / 2, halfTris = n.triangleCount() / 2;
  for (int i = 0; i < half; ++i) {
    // Exact equality is intended, because the second half has to be a copy in the same vertex
    // order.
    ASSERT_EQ(n.positions[i], n.positions[i + half]);
    ASSERT_EQ(n.normals[i], -n.normals[i + half]);
  }
  for (int t = 0; t < halfTris; ++t) {
    const Vector3 f = FaceNormal(n, t), g = FaceNormal(n, t + halfTris);
    // Opposite winding gives opposite face normals of equal length, so they cancel. This also
    // requires the triangles of both halves to come in the same order.
    ASSERT_NEAR(glm::length(f + g), 0, 1e-4f);
  }
}

TEST(StadiumTest, StandsBoardsAndFloodlightsStayOffThePitchAndFaceIt) {
  for (const NamedMesh& nm : {kAllMeshes[9], kAllMeshes[10], kAllMeshes[11], kAllMeshes[12], kAllMeshes[13]}) {
    SCOPED_TRACE(nm.name);
    const MeshData m = nm.make();
    // Being clear on one axis is enough: a side stand may run along the whole pitch as long as it
    // stays beyond x = 72.
    for (const Vector3& p : m.positions) ASSERT_TRUE(std::abs(p.x) > 72 || std::abs(p.z) > 110) << p.x << "," << p.z;
    for (const Vector3& p : m.positions) ASSERT_GE(p.y, game::pitch::kSurfaceY - 1e-3f);
  }
  // Seats face up and towards the middle of the pitch.
  const MeshData seats = StandSeating();
  for (std::size_t i = 0; i < seats.positions.size(); ++i) {
    EXPECT_GT(seats.normals[i].y, 0.5f);
    // Points from the centre of the pitch to the seat along the ground, so a negative dot product
    // means that the normal leans inwards. The zero height keeps its upward part out of the
    // result.
    const Vector3 flat(seats.positions[i].x, 0, seats.positions[i].z);
    EXPECT_LT(glm::dot(seats.normals[i], flat), 0);
  }
  // Board faces toward the pitch carry the full texture height, top at v = 0.
  const MeshData boards = AdBoards();
  int facing = 0;
  for (std::size_t i = 0; i < boards.positions.size(); ++i) {
    const Vector3 flat(boards.positions[i].x, 0, boards.positions[i].z);
    // Selects normals within 60 degrees of the direction to the centre. The vector is not
    // normalised, so its length scales the limit instead.
    if (glm::dot(boards.normals[i], flat) < -0.5f * glm::length(flat)) {
      ++facing;
      const float top = game::pitch::kSurfaceY + 1.8f;
      EXPECT_FLOAT_EQ(boards.uvs[i].y, boards.positions[i].y > top - 0.01f ? 0.0f : 1.0f);
    }
  }
  EXPECT_GE(facing, 4 * 4);  // at least one face per side
  // Each lamp's front face looks at the centre spot: 4 masts x 12 lamps x 4 corners.
  const MeshData lamps = FloodlightLamps();
  // A dot product above 0.95 allows about 18 degrees of error. The count must match exactly, so a
  // lamp's other faces may not pass either.
  int towards = 0;
  for (std::size_t i = 0; i < lamps.normals.size(); ++i)
    towards += glm::dot(lamps.normals[i], glm::normalize(Vector3(0, game::pitch::kSurfaceY, 0) - lamps.positions[i])) > 0.95f;
  EXPECT_EQ(towards, 4 * 12 * 4);
}

TEST(GroundLayoutTest, InvalidLayoutsFallBackToTheDefaultGround) {
  GroundLayout bad;
  bad.halfWidth = -1;
  EXPECT_FALSE(IsValid(bad));
  EXPECT_TRUE(IsValid(GroundLayout{}));
  // Equal positions show that one bad field discards the whole layout.
  EXPECT_EQ(PitchMarkings(bad).positions, PitchMarkings().positions);
  GroundLayout boardsInNet;
  boardsInNet.boardGapEnd = 2;  // inside the 4-unit-deep net
  EXPECT_FALSE(IsValid(boardsInNet));
  EXPECT_EQ(AdBoards(boardsInNet).positions, AdBoards().positions);
}

}  // namespace
}  // namespace pl::content
