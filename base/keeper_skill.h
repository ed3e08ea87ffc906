// The goalkeeper's skill for one level (read from the level's data): how early he reads
// a shot, how quick his saves play, how far his gloves reach and how much his guess of
// the crossing point wanders. Plain value; the pure rules that use it live here too.
#pragma once

namespace game {

struct KeeperSkill {
  // Seconds of ball flight before his line at which he commits to a save: he decides
  // once the ball is within speed × reaction of him along z (> 0).
  float reaction = 0.45f;
  // Playback speed of his animations (saves, steps, dives); 1 is the clips' own pace.
  float diveSpeed = 1.f;
  // Scale of his hand volumes across and up (1 is the prefab's size).
  float reach = 1.f;
  // Largest error of his read of the crossing point, world units either way along x.
  float guess = 0.f;
};

// Fewest units along z at which he decides, so that even a rolling ball gets an answer.
inline constexpr float kMinDecisionDistance = 4.f;

// Distance along z from the keeper at which a ball of `speed` (units/s) makes him choose
// his save: speed × reaction, at least kMinDecisionDistance.
inline float DecisionDistance(float speed, float reaction) {
  const float d = speed * reaction;
  return d > kMinDecisionDistance ? d : kMinDecisionDistance;
}

}  // namespace game
