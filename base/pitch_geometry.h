// The pitch in world units (two to a metre; x to the right, y up, z towards the attacked
// goal). Everything that stands on the pitch or aims at the goal measures from here.
#pragma once

namespace game::pitch {

// Height of the grass.
inline constexpr float kSurfaceY = -106.3f;
// The pitch runs from z = -kHalfLength to kHalfLength and x = -kHalfWidth to kHalfWidth.
inline constexpr float kHalfLength = 105.f;
inline constexpr float kHalfWidth = 68.f;
// The attacked goal's line; its centre on the line is (0, kSurfaceY, kGoalLineZ).
inline constexpr float kGoalLineZ = 105.f;
// Inside width between the posts, and from the grass to the underside of the crossbar.
inline constexpr float kGoalMouthWidth = 14.64f;
inline constexpr float kGoalMouthHeight = 4.88f;
// The ball's radius; a ball at rest on the grass has its centre at kSurfaceY + kBallRadius.
inline constexpr float kBallRadius = 0.22f;

}  // namespace game::pitch
