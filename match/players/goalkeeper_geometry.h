// The goalkeeper's prediction and save choice as pure functions of plain numbers: where
// the ball's ground path crosses the goal line, the sideways distances to that crossing,
// and which save and side they select.
#pragma once

#include "platform/math.h"

#include <string>

namespace game {

// Crossing of segment A→B with segment C→D in the ground plane (x, z as x, y). Both ends
// of both segments count as on them. Returns (0, 0) for parallel or degenerate segments
// and when the crossing lies outside either segment.
pl::Vector2 FindIntersection(pl::Vector2 A, pl::Vector2 B, pl::Vector2 C, pl::Vector2 D);

// True when a FindIntersection result stands for "no crossing" (squared length < 1e-10).
bool IsNoCrossing(pl::Vector2 p);

// Sideways distances of a crossing at x = `crossingX` (world units).
struct SaveDistances {
  // |keeper.x − crossing.x|
  float distaneX = 0.f;
  // |crossing.x − B.x|
  float leftDistaneX = 0.f;
  // |crossing.x − A.x|
  float rightDistanceX = 0.f;
};
SaveDistances XDistances(float keeperX, float crossingX, float lineAX, float lineBX);

// Kind of save chosen by the sideways distance.
enum class SaveKind { None, BodyBlock, Dive, FootStep };
// dX < 4.5 body block; 4.5 ≤ dX ≤ 6.5 dive; beyond 6.5 a dive in training, else a side
// step. A distance that is not a number selects nothing.
SaveKind ChooseSave(float distaneX, bool trainingLvlBool);

// Which hand a save is played with.
enum class SaveSide { None, Left, Right };
// Left when the crossing is nearer the A end (left > right), right when nearer B, none
// when equidistant.
SaveSide ChooseSide(float leftDistaneX, float rightDistanceX);

// Height band of a body block by the keeper-ball height difference h: below 2 a block,
// strictly between 2 and 5 a catch, exactly 2 or from 5 up a high catch.
enum class BlockHeight { Block, Catch, UpCatch };
BlockHeight ChooseBlockHeight(float yDistanceFromBall);

}  // namespace game
