/*
 * Stateless plane geometry and threshold tests. A miss from FindIntersection comes back as the
 * origin, so the point has to pass IsNoCrossing before XDistances measures from it; otherwise a
 * miss reads as a crossing at x = 0.
 */
#include "match/players/goalkeeper_geometry.h"

#include <cmath>
#include <limits>

namespace game {
using namespace pl;

Vector2 FindIntersection(Vector2 A, Vector2 B, Vector2 C, Vector2 D) {
  const Vector2 r = B - A;
  const Vector2 s = D - C;
  // Cross product of the two directions. For A (0,0), B (0,10), C (-5,5), D (5,5) it is -100; u
  // and t both come to 0.5 and the result is (0,5).
  const float den = r.x * s.y - r.y * s.x;
  // Parallel or degenerate: zero to within the smallest representable magnitudes.
  if (std::fabs(den) < std::numeric_limits<float>::min()) return {0, 0};
  const float u = (r.y * (C.x - A.x) - r.x * (C.y - A.y)) / den;  // along C→D
  if (u > 1 || u < 0) return {0, 0};
  const float t = ((C.x - A.x) * s.y - (C.y - A.y) * s.x) / den;  // along A→B
  if (t < 0 || t > 1) return {0, 0};
  return A + t * r;
}

// The limit applies to the squared length, so it means within 1e-5 of the origin.
bool IsNoCrossing(Vector2 p) { return p.x * p.x + p.y * p.y < 1e-10f; }

SaveDistances XDistances(float keeperX, float crossingX, float lineAX, float lineBX) {
  return {std::fabs(keeperX - crossingX), std::fabs(crossingX - lineBX), std::fabs(crossingX - lineAX)};
}

SaveKind ChooseSave(float dX, bool trainingLvlBool) {
  if (dX < 4.5f) return SaveKind::BodyBlock;
  if (dX >= 4.5f && dX <= 6.5f) return SaveKind::Dive;
  if (dX > 6.5f) return trainingLvlBool ? SaveKind::Dive : SaveKind::FootStep;
  return SaveKind::None;  // not a number
}

SaveSide ChooseSide(float left, float right) {
  if (left > right) return SaveSide::Left;
  if (left < right) return SaveSide::Right;
  return SaveSide::None;
}

BlockHeight ChooseBlockHeight(float h) {
  if (h < 2.f) return BlockHeight::Block;
  if (h > 2.f && h < 5.f) return BlockHeight::Catch;
  return BlockHeight::UpCatch;  // exactly 2, 5 and above (and not a number)
}

}  // namespace game
