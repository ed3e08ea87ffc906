/*
 * PlanReplay turns the marks into ordered boundaries on the replay clock, and the plan's methods
 * then only compare or interpolate between them.
 */
#include "match/replay/replay_plan.h"

#include <algorithm>

namespace game {

const char* ReplayCameraName(ReplayCamera camera) {
  switch (camera) {
    case ReplayCamera::BehindShooter: return "behind the shooter";
    case ReplayCamera::SideOn: return "side-on";
    case ReplayCamera::BehindGoal: return "behind the goal";
  }
  return "";
}

std::optional<ReplayPlan> PlanReplay(const ReplayMarks& m) {
  // Written as a negation so that a NaN time is refused too; a single frame, where newest equals
  // oldest, gives no plan.
  if (!(m.newest > m.oldest) || m.outcome < m.oldest) return std::nullopt;
  ReplayPlan p;
  p.net = std::min(m.outcome, m.newest);
  p.start = std::max(m.oldest, p.net - ReplayPlan::kWindow);
  p.end = std::min(m.newest, p.net + ReplayPlan::kAfter);
  // A strike outside the window counts as none, and slow motion then falls back to a fixed time
  // before the outcome.
  p.hasStrike = m.strike && *m.strike >= p.start && *m.strike <= p.net;
  p.slowFrom = p.hasStrike ? *m.strike : std::max(p.start, p.net - ReplayPlan::kSlowWithoutStrike);
  // A strike at 10 and an outcome at 13 switch cameras at 11.8.
  p.behindGoalFrom = p.slowFrom + (p.net - p.slowFrom) * ReplayPlan::kSideOnShare;
  return p;
}

float ReplayPlan::realLength() const { return (slowFrom - start) + (net - slowFrom) / kSlowSpeed + (end - net); }

float ReplayPlan::TimeAt(float real) const {
  real = std::max(0.f, real);
  const float buildUp = slowFrom - start;
  if (real <= buildUp) return start + real;
  const float slowReal = (net - slowFrom) / kSlowSpeed;
  // With start 5, slowFrom 8 and net 9, 4.5 real seconds are 1.5 into the slow part, giving 8.5.
  if (real <= buildUp + slowReal) return slowFrom + (real - buildUp) * kSlowSpeed;
  return std::min(end, net + (real - buildUp - slowReal));
}

float ReplayPlan::SpeedAt(float t) const { return t >= slowFrom && t < net ? kSlowSpeed : 1.f; }

ReplayCamera ReplayPlan::CameraAt(float t) const {
  if (t < slowFrom) return ReplayCamera::BehindShooter;
  if (t < behindGoalFrom) return ReplayCamera::SideOn;
  return ReplayCamera::BehindGoal;
}

}  // namespace game
