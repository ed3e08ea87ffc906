// What a replay shows and how fast: the span of the recording it plays (at most the last
// twelve seconds before the outcome and a moment after it), the build-up at normal speed,
// a third of normal speed from the strike to the net, and which of the three replay
// cameras is used when. Plain arithmetic on the replay clock, shared by the player and
// its tests.
#pragma once

#include <optional>

namespace game {

// The replay cameras, in the order they are used.
enum class ReplayCamera {
  BehindShooter,  // the view the player had: behind the team-mate, then behind the ball
  SideOn,         // a broadcast camera on the touchline, following the ball
  BehindGoal,     // low behind the net, looking back at the ball
};

// Name of a camera for the log ("behind the shooter", "side-on", "behind the goal").
const char* ReplayCameraName(ReplayCamera camera);

// Marks on the replay clock (seconds) from which a replay is planned.
struct ReplayMarks {
  float oldest = 0;             // the oldest recorded frame
  float newest = 0;             // the newest recorded frame
  std::optional<float> strike;  // the last release of a path before the outcome
  float outcome = 0;            // the goal, save, miss or out
};

struct ReplayPlan {
  // Longest build-up shown before the outcome, and the moment kept after it (seconds).
  static constexpr float kWindow = 12.f;
  static constexpr float kAfter = 1.f;
  // Speed of the slow part, and how long it lasts at least when no strike is on record.
  static constexpr float kSlowSpeed = 1.f / 3.f;
  static constexpr float kSlowWithoutStrike = 1.5f;
  // Share of the slow part shown side-on; the rest is seen from behind the goal.
  static constexpr float kSideOnShare = 0.6f;

  float start = 0;     // where playback begins
  float slowFrom = 0;  // the strike: slow motion from here ...
  float net = 0;       // ... to the outcome
  float end = 0;       // where playback stops
  float behindGoalFrom = 0;  // the side-on camera hands over to the one behind the goal
  bool hasStrike = false;

  // Real seconds the whole replay takes.
  float realLength() const;
  // Replay clock after `realSeconds` of playback (clamped to [start, end]).
  float TimeAt(float realSeconds) const;
  // Playback speed at replay time `t` (1 or kSlowSpeed).
  float SpeedAt(float t) const;
  // The camera used at replay time `t`.
  ReplayCamera CameraAt(float t) const;
};

// The plan for a recording; nullopt when nothing was recorded up to the outcome.
std::optional<ReplayPlan> PlanReplay(const ReplayMarks& marks);

}  // namespace game
