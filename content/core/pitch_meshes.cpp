// The pitch markings, the goal frame and the net.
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
const Vector3 kUp(0, 1, 0);

// Real-world markings at two units per metre.
constexpr float kCentreCircleRadius = 18.3f;
constexpr float kSpotRadius = 0.25f;  // about the ball's size
constexpr float kPenaltyAreaDepth = 33.0f;
constexpr float kPenaltyAreaHalfWidth = 40.32f;
constexpr float kGoalAreaDepth = 11.0f;
constexpr float kGoalAreaHalfWidth = 18.32f;
constexpr float kPenaltySpotDistance = 22.0f;
constexpr float kCornerArcRadius = 2.0f;

constexpr float kNetCell = 1.0f;
constexpr float kSupportRadius = 0.06f;

// Flat painted rectangle x0..x1, z0..z1 at height y.
void Rect(MeshData& m, float x0, float x1, float z0, float z1, float y) {
  AddQuad(m, {x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, kUp);
}

// Point on a circle in the xz plane; angle a measured from +z towards +x.
Vector3 OnCircle(float cx, float cz, float r, float a, float y) {
  return {cx + r * std::sin(a), y, cz + r * std::cos(a)};
}

// Painted ring segment of width w between angles a0 and a1.
void Arc(MeshData& m, float cx, float cz, float r, float w, float a0, float a1, float y) {
  const int steps = std::max(4, static_cast<int>(std::ceil(std::abs(a1 - a0) * r / 1.2f)));
  const float ri = r - w * 0.5f, ro = r + w * 0.5f;
  for (int i = 0; i < steps; ++i) {
    const float b0 = a0 + (a1 - a0) * i / steps, b1 = a0 + (a1 - a0) * (i + 1) / steps;
    AddQuad(m, OnCircle(cx, cz, ri, b0, y), OnCircle(cx, cz, ro, b0, y), OnCircle(cx, cz, ro, b1, y),
            OnCircle(cx, cz, ri, b1, y), kUp);
  }
}

void Disc(MeshData& m, float cx, float cz, float r, float y) {
  constexpr int kSteps = 20;
  const std::uint32_t centre = AddVertex(m, {cx, y, cz}, kUp, {0, 0});
  const std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
  for (int i = 0; i < kSteps; ++i) AddVertex(m, OnCircle(cx, cz, r, 2 * kPi * i / kSteps, y), kUp, {0, 0});
  for (int i = 0; i < kSteps; ++i) AddTriangleFacing(m, centre, first + i, first + (i + 1) % kSteps, kUp);
}

// A planar patch p00 (s=0,t=0), p10 (s=1), p11, p01 (t=1) split into cells of about
// `cell` units; UVs are the distances along the s and t edges in units.
void GridPatch(MeshData& m, const Vector3& p00, const Vector3& p10, const Vector3& p11, const Vector3& p01,
               const Vector3& normal, float cell) {
  const float lenS = std::max(glm::length(p10 - p00), glm::length(p11 - p01));
  const float lenT = std::max(glm::length(p01 - p00), glm::length(p11 - p10));
  const int ns = std::max(1, static_cast<int>(std::ceil(lenS / cell)));
  const int nt = std::max(1, static_cast<int>(std::ceil(lenT / cell)));
  const std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
  for (int j = 0; j <= nt; ++j) {
    for (int i = 0; i <= ns; ++i) {
      const float s = static_cast<float>(i) / ns, t = static_cast<float>(j) / nt;
      const Vector3 p = (p00 * (1 - s) + p10 * s) * (1 - t) + (p01 * (1 - s) + p11 * s) * t;
      AddVertex(m, p, normal, {s * lenS, t * lenT});
    }
  }
  for (int j = 0; j < nt; ++j) {
    for (int i = 0; i < ns; ++i) {
      const std::uint32_t a = first + j * (ns + 1) + i, b = a + 1, d = a + (ns + 1), c = d + 1;
      AddTriangleFacing(m, a, b, c, normal);
      AddTriangleFacing(m, a, c, d, normal);
    }
  }
}

}  // namespace

MeshData PitchMarkings(const GroundLayout& in) {
  const GroundLayout g = IsValid(in) ? in : GroundLayout{};
  MeshData m;
  const float y = g.surfaceY + g.markingLift, w = g.lineWidth, hw = w * 0.5f;
  const float W = g.halfWidth, L = g.halfLength;

  // Touchlines run past the corners so the goal lines meet them squarely.
  Rect(m, -W - hw, -W + hw, -L - hw, L + hw, y);
  Rect(m, W - hw, W + hw, -L - hw, L + hw, y);
  for (float s : {-1.f, 1.f}) Rect(m, -W + hw, W - hw, s * L - hw, s * L + hw, y);
  Rect(m, -W + hw, W - hw, -hw, hw, y);  // halfway line
  Arc(m, 0, 0, kCentreCircleRadius, w, 0, 2 * kPi, y);
  Disc(m, 0, 0, kSpotRadius, y);

  for (float s : {-1.f, 1.f}) {
    // Penalty and goal areas: a front line and two side lines reaching the goal line.
    for (auto [depth, halfW] : {std::pair{kPenaltyAreaDepth, kPenaltyAreaHalfWidth},
                                std::pair{kGoalAreaDepth, kGoalAreaHalfWidth}}) {
      const float front = s * (L - depth);
      Rect(m, -halfW - hw, halfW + hw, front - hw, front + hw, y);
      const float za = std::min(front, s * L) + hw, zb = std::max(front, s * L) - hw;
      for (float side : {-1.f, 1.f}) Rect(m, side * halfW - hw, side * halfW + hw, za, zb, y);
    }
    const float spotZ = s * (L - kPenaltySpotDistance);
    Disc(m, 0, spotZ, kSpotRadius, y);
    // The penalty arc: the part of the circle round the spot outside the penalty area.
    const float half = std::acos((kPenaltyAreaDepth - kPenaltySpotDistance) / kCentreCircleRadius);
    const float towardCentre = s > 0 ? kPi : 0.f;
    Arc(m, 0, spotZ, kCentreCircleRadius, w, towardCentre - half, towardCentre + half, y);
    // Corner arcs, a quarter circle inside each corner.
    for (float sx : {-1.f, 1.f}) {
      const float inward = std::atan2(-sx, -s);
      Arc(m, sx * W, s * L, kCornerArcRadius, w, inward - kPi / 4, inward + kPi / 4, y);
    }
  }
  return m;
}

MeshData GoalFrame(const GroundLayout& in) {
  const GroundLayout g = IsValid(in) ? in : GroundLayout{};
  MeshData m;
  const float r = g.postThickness * 0.5f;
  const float px = g.goalMouthWidth * 0.5f + r;  // post centres
  const float barY = g.goalMouthHeight + r;      // crossbar centre
  const MeshData tube = Cylinder(1, 1, 16, true);
  const MeshData joint = Sphere(1, 16, 8);
  const Color white(1, 1, 1), steel(0.72f, 0.74f, 0.76f);

  for (float s : {-1.f, 1.f}) {
    detail::AppendPainted(m, tube, detail::TubeBetween({s * px, 0, 0}, {s * px, barY, 0}, r), white);
    detail::AppendPainted(m, joint, detail::Trs({s * px, barY, 0}, Quaternion(1, 0, 0, 0), Vector3(r)), white);
  }
  detail::AppendPainted(m, tube, detail::TubeBetween({-px, barY, 0}, {px, barY, 0}, r), white);

  // Back supports: from each post top straight back, down to the grass at the back, and a
  // ground frame round the net's foot.
  const float sr = kSupportRadius, back = g.goalDepth, roof = kNetRoofDepth;
  for (float s : {-1.f, 1.f}) {
    const float x = s * px;
    detail::AppendPainted(m, tube, detail::TubeBetween({x, barY, r}, {x, barY, roof}, sr), steel);
    detail::AppendPainted(m, tube, detail::TubeBetween({x, barY, roof}, {x, sr, back}, sr), steel);
    detail::AppendPainted(m, tube, detail::TubeBetween({x, sr, r}, {x, sr, back}, sr), steel);
  }
  detail::AppendPainted(m, tube, detail::TubeBetween({-px, barY, roof}, {px, barY, roof}, sr), steel);
  detail::AppendPainted(m, tube, detail::TubeBetween({-px, sr, back}, {px, sr, back}, sr), steel);
  return m;
}

MeshData GoalNet(const GroundLayout& in) {
  const GroundLayout g = IsValid(in) ? in : GroundLayout{};
  MeshData m;
  const float r = g.postThickness * 0.5f;
  const float x = g.goalMouthWidth * 0.5f + r;
  const float top = g.goalMouthHeight + r, front = r, roof = kNetRoofDepth, back = g.goalDepth;

  GridPatch(m, {-x, top, front}, {x, top, front}, {x, top, roof}, {-x, top, roof}, kUp, kNetCell);
  const Vector3 backNormal = glm::normalize(Vector3(0, back - roof, top));
  GridPatch(m, {-x, top, roof}, {x, top, roof}, {x, 0, back}, {-x, 0, back}, backNormal, kNetCell);
  for (float s : {-1.f, 1.f})
    GridPatch(m, {s * x, 0, front}, {s * x, 0, back}, {s * x, top, roof}, {s * x, top, front}, {s, 0, 0}, kNetCell);

  // The other side of every face: same positions, flipped normals and winding.
  const std::size_t n = m.positions.size(), t = m.indices.size();
  const auto base = static_cast<std::uint32_t>(n);
  m.positions.reserve(2 * n);
  m.normals.reserve(2 * n);
  m.uvs.reserve(2 * n);
  for (std::size_t i = 0; i < n; ++i) AddVertex(m, m.positions[i], -m.normals[i], m.uvs[i]);
  for (std::size_t i = 0; i < t; i += 3)
    m.indices.insert(m.indices.end(), {m.indices[i] + base, m.indices[i + 2] + base, m.indices[i + 1] + base});
  return m;
}

}  // namespace pl::content
