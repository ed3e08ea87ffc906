// Primitive meshes: box, sphere, capsule, cylinder and plane grid.
#include "content/core/meshes.h"

#include "content/core/mesh_build.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pl::content {

using detail::AddQuad;
using detail::AddTriangleFacing;
using detail::AddVertex;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Quads of a grid of rows x cols vertices starting at `first` (row-major); each cell
// faces along the average of its corner normals. Degenerate halves (at poles) are skipped.
void StitchGrid(MeshData& m, std::uint32_t first, int rows, int cols) {
  // A cell needs a next row and column, so both loops stop one short. With first 0 and 4 columns,
  // cell (1, 2) has corners 6, 7, 10 and 11.
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < cols; ++c) {
      const std::uint32_t i00 = first + r * cols + c, i01 = i00 + 1;
      const std::uint32_t i10 = i00 + cols, i11 = i10 + 1;
      const Vector3 facing = m.normals[i00] + m.normals[i01] + m.normals[i10] + m.normals[i11];
      auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c2) {
        const Vector3 e = glm::cross(m.positions[c2] - m.positions[a], m.positions[b] - m.positions[a]);
        // The squared length of e is four times the squared area. The limit is a little above zero
        // because the sine of a float pi isn't quite zero, so vertices at the lower pole don't
        // coincide exactly.
        if (glm::dot(e, e) > 1e-14f) AddTriangleFacing(m, a, b, c2, facing);
      };
      tri(i00, i10, i11);
      tri(i00, i11, i01);
    }
  }
}

}  // namespace

// u goes round the y axis and v from top to bottom: v = 0 is +y, v = 1 is -y, and (0.25, 0.5)
// gives (1, 0, 0). BallTexture paints by this same mapping, so its picture fits Sphere's texture
// coordinates only while both share it.
Vector3 SphereDirection(float u, float v) {
  const float phi = 2 * kPi * u, theta = kPi * v;
  return {std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
}

MeshData Box(const Vector3& size) {
  MeshData m;
  const Vector3 h = size * 0.5f;
  struct Face {
    Vector3 n, up;
  };
  const Face faces[] = {{{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                        {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}}};
  for (const Face& f : faces) {
    // Seen from outside, looking along -n: right = cross(up, -n) in a left-handed world.
    const Vector3 right = glm::cross(f.up, -f.n);
    // Multiplying by h picks out the half extent along each axis. For size (2, 4, 6) the +x face
    // has c = (1, 0, 0), r = (0, 0, 3) and u = (0, 2, 0).
    const Vector3 c = f.n * h, r = right * h, u = f.up * h;
    AddQuad(m, c - r + u, c + r + u, c + r - u, c - r - u, f.n, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  }
  return m;
}

MeshData Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  MeshData m;
  m.positions.reserve(static_cast<std::size_t>(rings + 1) * (segments + 1));
  for (int r = 0; r <= rings; ++r) {
    // The first and last columns share positions but have u = 0 and u = 1. With a single shared
    // column, the last strip would run backwards through almost the whole texture.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / segments, v = static_cast<float>(r) / rings;
      const Vector3 d = SphereDirection(u, v);
      AddVertex(m, d * radius, d, {u, v});
    }
  }
  StitchGrid(m, 0, rings + 1, segments + 1);
  return m;
}

MeshData Capsule(float radius, float height, int segments, int capRings) {
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  // The height counts both caps. At its least, twice the radius, half is 0 and the shape is a
  // sphere.
  height = std::max(height, 2 * radius);
  const float half = height * 0.5f - radius;  // centre of each half sphere
  MeshData m;
  // The equator comes twice, once for each half sphere, and the strip between those two rows is
  // the straight side. With capRings 2, the six rows get k = 0, 1, 2, 2, 3, 4.
  const int rows = 2 * (capRings + 1);
  for (int row = 0; row < rows; ++row) {
    const bool top = row <= capRings;
    const int k = top ? row : row - 1;  // latitude step: 0..capRings on top, capRings..2*capRings below
    const float v = static_cast<float>(k) / (2 * capRings);
    const float yOffset = top ? half : -half;
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / segments;
      const Vector3 d = SphereDirection(u, v);
      const Vector3 p = d * radius + Vector3(0, yOffset, 0);
      AddVertex(m, p, d, {u, (height * 0.5f - p.y) / height});
    }
  }
  StitchGrid(m, 0, rows, segments + 1);
  return m;
}

MeshData Cylinder(float radius, float height, int segments, bool caps) {
  segments = std::max(segments, 3);
  MeshData m;
  const float h = height * 0.5f;
  for (int row = 0; row < 2; ++row) {
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / segments;
      const Vector3 d = SphereDirection(u, 0.5f);
      AddVertex(m, d * radius + Vector3(0, row == 0 ? h : -h, 0), d, {u, static_cast<float>(row)});
    }
  }
  StitchGrid(m, 0, 2, segments + 1);
  if (caps) {
    // Caps have their own rim vertices because the side's normals point outwards; sharing them
    // would shade the edge as if it were rounded.
    for (int side = 0; side < 2; ++side) {
      const Vector3 n(0, side == 0 ? 1.f : -1.f, 0);
      const std::uint32_t centre = AddVertex(m, n * h, n, {0.5f, 0.5f});
      const std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
      for (int s = 0; s < segments; ++s) {
        const Vector3 d = SphereDirection(static_cast<float>(s) / segments, 0.5f);
        AddVertex(m, d * radius + n * h, n, {0.5f + 0.5f * d.x, 0.5f - 0.5f * d.z});
      }
      for (int s = 0; s < segments; ++s)
        AddTriangleFacing(m, centre, first + s, first + (s + 1) % segments, n);
    }
  }
  return m;
}

MeshData PlaneGrid(const Vector2& size, int subdivisions, const Vector2& uvTiling) {
  subdivisions = std::max(subdivisions, 1);
  MeshData m;
  const Vector3 up(0, 1, 0);
  for (int j = 0; j <= subdivisions; ++j) {
    for (int i = 0; i <= subdivisions; ++i) {
      const float fx = static_cast<float>(i) / subdivisions, fz = static_cast<float>(j) / subdivisions;
      AddVertex(m, {(fx - 0.5f) * size.x, 0, (fz - 0.5f) * size.y}, up, {fx * uvTiling.x, fz * uvTiling.y});
    }
  }
  StitchGrid(m, 0, subdivisions + 1, subdivisions + 1);
  return m;
}

// The comparisons are strict except for markingLift, which may be 0, and a NaN in any tested field
// fails. The last conditions keep the end boards behind the goal and the stands behind the boards.
bool IsValid(const GroundLayout& g) {
  const bool positive = g.halfWidth > 0 && g.halfLength > 0 && g.lineWidth > 0 && g.markingLift >= 0 &&
                        g.goalMouthWidth > 0 && g.goalMouthHeight > 0 && g.postThickness > 0 && g.goalDepth > 0 &&
                        g.boardHeight > 0 && g.boardGapSide > 0 && g.boardGapEnd > 0;
  return positive && g.goalMouthWidth < 2 * g.halfWidth && g.boardGapEnd > g.goalDepth &&
         g.standGapSide > g.boardGapSide && g.standGapEnd > g.boardGapEnd;
}

namespace detail {

// From (0, 0, 0) to (0, 0, 4), the unit cylinder is scaled to length 4, turned from y to z and
// moved to (0, 0, 2).
Matrix4 TubeBetween(const Vector3& a, const Vector3& b, float r) {
  const Vector3 d = b - a;
  const float len = glm::length(d);
  // Points that almost coincide give no usable direction, so the tube is left unturned instead of
  // dividing by a length near zero.
  const Quaternion q = len > 1e-6f ? glm::rotation(Vector3(0, 1, 0), d / len) : Quaternion(1, 0, 0, 0);
  return Trs((a + b) * 0.5f, q, {r, len, r});
}

}  // namespace detail
}  // namespace pl::content
