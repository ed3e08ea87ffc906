/*
 * Chooses a step on the quality ladder from measured frame times, going to a higher index when
 * frames run slow. In Auto, ReportFrame fills a window of timings and, once it holds only frames
 * of the current step, compares their median with the limits to move one step at a time. Every
 * move goes through moveTo, which restarts the window.
 */
#include "engine/render/quality_governor.h"

#include <algorithm>

namespace pl::render {

void QualityGovernor::SetLevel(QualityLevel level) {
  level_ = level;
  upWait_ = limits_.upWaitFrames;
  sinceUp_ = -1;
  leftAtMs_ = 0;
  floor_ = kSteps - 1;
  floorFor_ = 0;
  switch (level) {
    case QualityLevel::High: moveTo(kHighStep); break;
    case QualityLevel::Low: moveTo(kLowStep); break;
    case QualityLevel::Auto: moveTo(software_ ? kLowStep : kHighStep); break;
  }
}

void QualityGovernor::SetSoftware(bool software) {
  software_ = software;
  SetLevel(level_);
}

void QualityGovernor::moveTo(int step) {
  step_ = std::clamp(step, 0, kSteps - 1);
  onStep_ = 0;
  next_ = 0;
}

double QualityGovernor::median() const {
  // nth_element reorders its input, so it gets a copy and the ring stays in order.
  std::array<double, kWindow> w = work_;
  auto mid = w.begin() + kWindow / 2;
  std::nth_element(w.begin(), mid, w.end());
  return *mid;
}

void QualityGovernor::ReportFrame(double workMs) {
  lastWork_ = workMs;
  if (level_ != QualityLevel::Auto) return;
  work_[static_cast<std::size_t>(next_)] = workMs;
  next_ = (next_ + 1) % kWindow;
  ++onStep_;
  if (sinceUp_ >= 0) ++sinceUp_;
  if (floorFor_ > 0 && --floorFor_ == 0) floor_ = kSteps - 1;
  if (onStep_ < kWindow) return;  // the window still holds frames of another step
  const double m = median();
  if (leftAtMs_ > 0) {
    // The first full window after a step down: did it help?
    const double before = leftAtMs_;
    leftAtMs_ = 0;
    // With 20 ms before and a ratio of 0.9, a median of 19 exceeds 18: the move did not pay, so it
    // is undone and floor_ bars stepping down again for floorFrames reports.
    if (m > before * limits_.helpRatio) {
      floor_ = step_ - 1;
      floorFor_ = limits_.floorFrames;
      moveTo(step_ - 1);
      return;
    }
  }
  if (m > limits_.downMs && step_ < floor_) {
    // Back down soon after going up: the step above does not fit; wait longer next time.
    if (sinceUp_ >= 0 && sinceUp_ < 4 * limits_.upWaitFrames) upWait_ = std::min(upWait_ * 2, limits_.maxUpWaitFrames);
    sinceUp_ = -1;
    leftAtMs_ = m;
    moveTo(step_ + 1);
    return;
  }
  if (step_ == 0 || onStep_ < upWait_) return;
  const QualityStep now = step(), up = kLadder[static_cast<std::size_t>(step_ - 1)];
  // Scales the median by the pixel ratio, and by 2 if multisampling starts one step up. From scale
  // 0.5 without it to 1.0 with it the factor is 8, so 2 ms predicts 16 ms.
  const double pixels = static_cast<double>(up.scale * up.scale) / static_cast<double>(now.scale * now.scale);
  const double samples = (up.samples > 1 ? 2.0 : 1.0) / (now.samples > 1 ? 2.0 : 1.0);
  if (m * pixels * samples < limits_.upMs) {
    moveTo(step_ - 1);
    sinceUp_ = 0;
  }
}

QualityGovernor& Governor() {
  static QualityGovernor g;
  return g;
}

}  // namespace pl::render

namespace pl {

QualityLevel RenderQuality::level() { return render::Governor().level(); }
void RenderQuality::SetLevel(QualityLevel level) { render::Governor().SetLevel(level); }

const char* RenderQuality::Word(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low: return "low";
    case QualityLevel::High: return "high";
    case QualityLevel::Auto: break;
  }
  return "auto";
}

std::optional<QualityLevel> RenderQuality::FromWord(std::string_view word) {
  // Compares against Word's own spellings, so the match is exact and case-sensitive.
  for (QualityLevel l : {QualityLevel::Auto, QualityLevel::Low, QualityLevel::High})
    if (word == Word(l)) return l;
  return std::nullopt;
}

}  // namespace pl
