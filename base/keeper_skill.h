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
  // Scale of his hand volumes across and up against a close shot (1 is the prefab's
  // size), and of the travel of his steps and dives; ReachForFlight grows the hands'.
  float reach = 1.f;
  // Largest error of his read of a close shot's crossing point, world units either way
  // along x; ReadError shrinks it for a longer flight.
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

// Flight of a close shot: the ground distance from the spot to his line. Up to it he
// reads and reaches as the level's skill says; a ball that travels further gives him
// time to read it better and to get his gloves further across.
inline constexpr float kCloseShotFlight = 25.f;
// Share of his reach he gains for each close shot's flight the ball travels beyond one,
// and the most flights beyond that count.
inline constexpr float kReachPerFlight = 0.5f;
inline constexpr float kMostFlightsBeyond = 2.f;

// Largest error of his read of a shot that travels `flight` units to his line: the
// level's guess up to a close shot's flight, shrinking in proportion beyond it.
inline float ReadError(float guess, float flight) {
  return flight > kCloseShotFlight ? guess * kCloseShotFlight / flight : guess;
}

// His reach against a shot that travels `flight` units to his line: the level's reach
// up to a close shot's flight, growing by kReachPerFlight of it per close shot's flight
// beyond, up to kMostFlightsBeyond of them.
inline float ReachForFlight(float reach, float flight) {
  float beyond = (flight - kCloseShotFlight) / kCloseShotFlight;
  beyond = beyond < 0.f ? 0.f : (beyond > kMostFlightsBeyond ? kMostFlightsBeyond : beyond);
  return reach * (1.f + kReachPerFlight * beyond);
}

}  // namespace game
