// The tags of the game's objects: what a contact callback or a scene search asks an
// object's tag to be. Every object that carries one and every check of it names it from
// here, so a tag is spelt once.
#pragma once

namespace game::tags {

// The ball, its touch target, and a player's trigger that follows it.
inline constexpr const char* kFootball = "football";
inline constexpr const char* kFootballTrigger = "footballtrigger";
inline constexpr const char* kFollowFootball = "followfootball";
// The user's team-mates and the opponents, and the parts of a player that touch the ball.
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kAI = "AI";
inline constexpr const char* kLegs = "legs";
inline constexpr const char* kChest = "chest";
inline constexpr const char* kHead = "head";
// The goalkeeper, his gloves and the rest of his body.
inline constexpr const char* kGoalkeeper = "goalkeeper";
inline constexpr const char* kGoalkeeperHand = "goalkeeperhand";
inline constexpr const char* kGoalkeeperBody = "goalkeeperbody";
// The goal: its solid netting and the volume inside it that decides a goal.
inline constexpr const char* kGoalNet = "goalnet";
inline constexpr const char* kNet = "net";
// The pitch, what stands on it, and the volumes that decide a miss or an out.
inline constexpr const char* kGround = "ground";
inline constexpr const char* kObstacle = "obstacle";
inline constexpr const char* kRangeLine = "rangeLine";
inline constexpr const char* kMiss = "miss";
inline constexpr const char* kOut = "out";

}  // namespace game::tags
