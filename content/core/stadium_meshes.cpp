// The stadium around the pitch: stands, advertising boards and floodlights.
#include "content/core/meshes.h"

#include "content/core/mesh_build.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace pl::content {

using detail::AddQuad;

namespace {

const Vector3 kUp(0, 1, 0);

// A stand's own frame: x along the stand (to the right seen from the pitch), y up, z
// away from the pitch; origin at the middle of its front edge on the grass.
struct Frame {
  Vector3 origin;
  Vector3 outward;
  float length;
  Matrix4 ToWorld() const {
    const Vector3 right = glm::cross(kUp, outward);  // left-handed: right of someone facing outward
    return Matrix4(Vector4(right, 0), Vector4(kUp, 0), Vector4(outward, 0), Vector4(origin, 1));
  }
};

// The four sides of the ground, each at `sideGap` beyond the touchlines and `endGap`
// beyond the goal lines, with the given lengths.
std::vector<Frame> Sides(const GroundLayout& g, float sideGap, float endGap, float sideLength, float endLength) {
  return {{{g.halfWidth + sideGap, g.surfaceY, 0}, {1, 0, 0}, sideLength},
          {{-g.halfWidth - sideGap, g.surfaceY, 0}, {-1, 0, 0}, sideLength},
          {{0, g.surfaceY, g.halfLength + endGap}, {0, 0, 1}, endLength},
          {{0, g.surfaceY, -g.halfLength - endGap}, {0, 0, -1}, endLength}};
}

// Profile of a stand in its frame (y up, z outward), in units.
constexpr float kFrontWallTop = 2.5f;
constexpr float kLowerBackZ = 22.0f, kLowerBackY = 13.0f;
constexpr float kWalkwayBackZ = 25.0f, kUpperFrontY = 16.0f;
constexpr float kBackZ = 45.0f, kUpperBackY = 30.0f, kBackWallTop = 34.0f;
constexpr float kRoofFrontZ = 27.0f, kRoofThickness = 0.8f, kRoofOverhang = 2.0f;
constexpr float kPillarZ = 28.0f, kPillarSpacing = 36.0f, kPillarRadius = 0.35f;
constexpr float kCrowdRepeatU = 80.0f;      // units along a stand per crowd texture repeat
constexpr float kCrowdRowLength = 2.4f;     // units of slope per row of seats
constexpr float kCrowdRowsPerRepeat = 8.0f;
constexpr float kBoardThickness = 0.15f;

constexpr float kSegment = 16.0f;  // long faces are split so no triangle spans a whole stand

// Splits [-half, half] into pieces of at most kSegment and calls f(x0, x1) for each.
template <typename F>
void Segments(float half, F&& f) {
  const int n = std::max(1, static_cast<int>(std::ceil(2 * half / kSegment)));
  for (int i = 0; i < n; ++i) f(-half + 2 * half * i / n, -half + 2 * half * (i + 1) / n);
}

// Adds one seating slope from (z0, y0) at the front to (z1, y1) at the back, between x0
// and x1 of a stand whose left end is at -half.
void Slope(MeshData& m, float half, float x0, float x1, float z0, float y0, float z1, float y1) {
  const Vector3 normal = glm::normalize(Vector3(0, z1 - z0, -(y1 - y0)));
  const float len = std::hypot(z1 - z0, y1 - y0);
  const float vFront = len / (kCrowdRowLength * kCrowdRowsPerRepeat);
  const float u0 = (x0 + half) / kCrowdRepeatU, u1 = (x1 + half) / kCrowdRepeatU;
  AddQuad(m, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z0}, {x0, y0, z0}, normal, {u0, 0}, {u1, 0}, {u1, vFront},
          {u0, vFront});
}

MeshData SeatingLocal(float length) {
  MeshData m;
  const float h = length * 0.5f;
  Segments(h, [&](float x0, float x1) {
    Slope(m, h, x0, x1, 0, kFrontWallTop, kLowerBackZ, kLowerBackY);
    Slope(m, h, x0, x1, kWalkwayBackZ, kUpperFrontY, kBackZ, kUpperBackY);
  });
  return m;
}

MeshData StructureLocal(float length) {
  MeshData m;
  const float h = length * 0.5f;
  const Color concrete(0.68f, 0.68f, 0.70f), panel(0.14f, 0.22f, 0.42f), roof(0.30f, 0.32f, 0.36f);
  const Vector3 toPitch(0, 0, -1), away(0, 0, 1);
  auto painted = [&](const Color& c, const std::function<void()>& add) {
    const std::size_t first = m.positions.size();
    add();
    detail::Paint(m, first, c);
  };
  const float roofDepth = kBackZ + kRoofOverhang - kRoofFrontZ;
  Segments(h, [&](float a, float b) {
    painted(panel, [&] {
      AddQuad(m, {a, 0, 0}, {b, 0, 0}, {b, kFrontWallTop, 0}, {a, kFrontWallTop, 0}, toPitch);
      AddQuad(m, {a, kLowerBackY, kWalkwayBackZ}, {b, kLowerBackY, kWalkwayBackZ}, {b, kUpperFrontY, kWalkwayBackZ},
              {a, kUpperFrontY, kWalkwayBackZ}, toPitch);
    });
    painted(concrete, [&] {
      AddQuad(m, {a, kLowerBackY, kLowerBackZ}, {b, kLowerBackY, kLowerBackZ}, {b, kLowerBackY, kWalkwayBackZ},
              {a, kLowerBackY, kWalkwayBackZ}, kUp);
      AddQuad(m, {a, kUpperBackY, kBackZ}, {b, kUpperBackY, kBackZ}, {b, kBackWallTop, kBackZ},
              {a, kBackWallTop, kBackZ}, toPitch);
      AddQuad(m, {a, 0, kBackZ}, {b, 0, kBackZ}, {b, kBackWallTop, kBackZ}, {a, kBackWallTop, kBackZ}, away);
    });
    // Roof: a slab over the upper tier, in pieces like the rest.
    detail::AppendPainted(
        m, Box({b - a, kRoofThickness, roofDepth}),
        detail::Translate({(a + b) * 0.5f, kBackWallTop + kRoofThickness * 0.5f, kRoofFrontZ + roofDepth * 0.5f}), roof);
  });
  painted(concrete, [&] {
    for (float s : {-1.f, 1.f}) {
      const Vector3 n(s, 0, 0);
      const float x = s * h;
      AddQuad(m, {x, 0, 0}, {x, kFrontWallTop, 0}, {x, kLowerBackY, kLowerBackZ}, {x, 0, kLowerBackZ}, n);
      AddQuad(m, {x, 0, kLowerBackZ}, {x, kLowerBackY, kLowerBackZ}, {x, kLowerBackY, kWalkwayBackZ},
              {x, 0, kWalkwayBackZ}, n);
      AddQuad(m, {x, 0, kWalkwayBackZ}, {x, kUpperFrontY, kWalkwayBackZ}, {x, kUpperBackY, kBackZ}, {x, 0, kBackZ},
              n);
      AddQuad(m, {x, kUpperBackY, kBackZ - 0.5f}, {x, kBackWallTop, kBackZ - 0.5f}, {x, kBackWallTop, kBackZ},
              {x, kUpperBackY, kBackZ}, n);
    }
  });
  // Pillars standing on the upper tier hold the roof.
  const MeshData pillar = Cylinder(1, 1, 10, false);
  const float pillarFoot = kUpperFrontY + (kPillarZ - kWalkwayBackZ) * (kUpperBackY - kUpperFrontY) /
                                              (kBackZ - kWalkwayBackZ);
  const int pillars = std::max(2, static_cast<int>(length / kPillarSpacing));
  for (int i = 0; i <= pillars; ++i) {
    const float x = -h + 1.0f + (length - 2.0f) * i / pillars;
    detail::AppendPainted(m, pillar,
                          detail::TubeBetween({x, pillarFoot, kPillarZ}, {x, kBackWallTop, kPillarZ}, kPillarRadius),
                          concrete);
  }
  return m;
}

std::vector<Frame> StandFrames(const GroundLayout& g) {
  return Sides(g, g.standGapSide, g.standGapEnd, 2 * (g.halfLength + 6.0f), 2 * (g.halfWidth + 8.0f));
}

struct MastSpot {
  Vector3 foot;
  Vector3 head;
  Quaternion facing;  // local +z towards the centre spot
};

std::vector<MastSpot> Masts(const GroundLayout& g) {
  constexpr float kHeadHeight = 80.0f;
  std::vector<MastSpot> spots;
  for (float sz : {-1.f, 1.f}) {
    for (float sx : {-1.f, 1.f}) {
      const Vector3 foot(sx * (g.halfWidth + g.standGapSide + 8.0f), g.surfaceY,
                         sz * (g.halfLength + g.standGapEnd + 6.0f));
      const Vector3 head = foot + Vector3(0, kHeadHeight, 0);
      const Vector3 dir = glm::normalize(Vector3(0, g.surfaceY, 0) - head);
      spots.push_back({foot, head, glm::quatLookAtLH(dir, kUp)});
    }
  }
  return spots;
}

}  // namespace

MeshData StandSeating(const GroundLayout& in) {
  const GroundLayout g = IsValid(in) ? in : GroundLayout{};
  MeshData m;
  for (const Frame& f : StandFrames(g)) m.Append(SeatingLocal(f.length), f.ToWorld());
  return m;
}

MeshData StandStructure(const GroundLayout& in) {
  const GroundLayout g = IsValid(in) ? in : GroundLayout{};
  MeshData m;
  for (const Frame& f : StandFrames(g)) m.Append(StructureLocal(f.length), f.ToWorld());
  return m;
}

MeshData AdBoards(const GroundLayout& in) {
  const GroundLayout g = IsValid(in) ? in : GroundLayout{};
  MeshData m;
  const float H = g.boardHeight, T = kBoardThickness, repeat = 16.0f * H;
  const Vector3 toPitch(0, 0, -1), away(0, 0, 1);
  for (const Frame& f :
       Sides(g, g.boardGapSide, g.boardGapEnd, 2 * (g.halfLength - 5.0f), 2 * (g.halfWidth - 8.0f))) {
    MeshData b;
    const float h = f.length * 0.5f;
    // Top and ends take the texture's dark top edge.
    const Vector2 edge(0, 0.01f);
    Segments(h, [&](float x0, float x1) {
      const float u0 = (x0 + h) / repeat, u1 = (x1 + h) / repeat;  // reads left to right from the pitch
      AddQuad(b, {x0, H, 0}, {x1, H, 0}, {x1, 0, 0}, {x0, 0, 0}, toPitch, {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1});
      AddQuad(b, {x1, H, T}, {x0, H, T}, {x0, 0, T}, {x1, 0, T}, away, {-u1, 0}, {-u0, 0}, {-u0, 1}, {-u1, 1});
      AddQuad(b, {x0, H, 0}, {x1, H, 0}, {x1, H, T}, {x0, H, T}, kUp, edge, edge, edge, edge);
    });
    for (float s : {-1.f, 1.f})
      AddQuad(b, {s * h, 0, 0}, {s * h, H, 0}, {s * h, H, T}, {s * h, 0, T}, {s, 0, 0}, edge, edge, edge, edge);
    m.Append(b, f.ToWorld());
  }
  return m;
}

MeshData FloodlightMasts(const GroundLayout& in) {
  const GroundLayout g = IsValid(in) ? in : GroundLayout{};
  MeshData m;
  const Color steel(0.58f, 0.60f, 0.63f), dark(0.22f, 0.23f, 0.25f);
  const MeshData tube = Cylinder(1, 1, 12, true);
  for (const MastSpot& s : Masts(g)) {
    detail::AppendPainted(m, tube, detail::TubeBetween(s.foot, s.foot + Vector3(0, 3, 0), 1.8f), steel);
    detail::AppendPainted(m, tube, detail::TubeBetween(s.foot, s.head - Vector3(0, 2, 0), 0.9f), steel);
    const Matrix4 head = detail::Trs(s.head, s.facing, Vector3(1));
    detail::AppendPainted(m, Box({16, 9, 0.8f}), head, dark);
    detail::AppendPainted(m, Box({1.2f, 3.0f, 2.0f}), head * detail::Translate({0, -4.5f, -1.0f}), steel);
  }
  return m;
}

MeshData FloodlightLamps(const GroundLayout& in) {
  const GroundLayout g = IsValid(in) ? in : GroundLayout{};
  MeshData m;
  const MeshData lamp = Box({3.2f, 2.2f, 0.4f});
  for (const MastSpot& s : Masts(g)) {
    const Matrix4 head = detail::Trs(s.head, s.facing, Vector3(1));
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col)
        m.Append(lamp, head * detail::Translate({-5.4f + 3.6f * col, 2.7f - 2.7f * row, 0.6f}));
  }
  return m;
}

}  // namespace pl::content
