// The drawing quality's ladder and the governor that walks it: from multisampled at full
// size, through one sample per pixel, down to a 3D image drawn at 0.6 of the window. The
// fixed levels hold one step; auto reads each frame's work (the time from the start of a
// frame to its presentation, pacing excluded) and moves one step at a time:
//   down when the median of the last kWindow frames exceeds Limits::downMs;
//   up when that median, scaled by what the step above costs in pixels, stays under
//   Limits::upMs, and only after upWait frames on the current step.
// A step down soon after a step up doubles the wait before the next step up, so a load
// sitting between two steps settles instead of pumping. A step down that does not make
// frames quicker (a renderer whose cost is not in its pixels, or the scaling copy costing
// what the smaller image saves) is undone, and no step below it is tried for a while.
// Allocates nothing per frame.
#pragma once

#include "platform/render.h"

#include <array>

namespace pl::render {

// One step: samples per pixel of the 3D image (0: none) and its size against the window.
struct QualityStep {
  int samples = 0;
  float scale = 1.f;
};

class QualityGovernor {
 public:
  static constexpr int kWindow = 30;  // frames in the median
  static constexpr int kSteps = 6;
  static constexpr std::array<QualityStep, kSteps> kLadder = {
      {{4, 1.f}, {0, 1.f}, {0, 0.9f}, {0, 0.8f}, {0, 0.7f}, {0, 0.6f}}};
  static constexpr int kHighStep = 0;
  static constexpr int kLowStep = 1;

  struct Limits {
    double downMs = 14.0;     // a median above this steps down
    double upMs = 11.5;       // the step above must be predicted under this
    int upWaitFrames = 120;   // frames on a step before stepping up
    int maxUpWaitFrames = 3600;
    double helpRatio = 0.9;   // a step down must bring the median under this share
    int floorFrames = 1800;   // frames a useless step down is not tried again
  };

  QualityGovernor() = default;
  explicit QualityGovernor(Limits limits) : limits_(limits) {}

  // Starts `level` afresh: high and low hold their step, auto starts at high, or at low
  // when the renderer is a software rasteriser.
  void SetLevel(QualityLevel level);
  QualityLevel level() const { return level_; }
  // Whether the renderer is a software rasteriser; restarts the level.
  void SetSoftware(bool software);
  bool software() const { return software_; }

  // One frame's work in milliseconds; under auto it may move the step.
  void ReportFrame(double workMs);

  // The last frame's work reported (milliseconds; 0 before the first report).
  double lastWorkMs() const { return lastWork_; }

  int stepIndex() const { return step_; }
  QualityStep step() const { return kLadder[static_cast<std::size_t>(step_)]; }

 private:
  double median() const;
  void moveTo(int step);

  Limits limits_;
  QualityLevel level_ = QualityLevel::Auto;
  bool software_ = false;
  int step_ = kHighStep;
  std::array<double, kWindow> work_{};
  int next_ = 0;        // ring position
  int onStep_ = 0;      // frames reported since the last move
  int upWait_ = 0;      // frames to wait before stepping up (0: the limit's)
  int sinceUp_ = -1;    // frames since the last step up (-1: none yet)
  double leftAtMs_ = 0;  // median of the step just left downwards (0: not judging)
  int floor_ = kSteps - 1;  // the lowest step allowed now
  int floorFor_ = 0;        // frames the floor still holds
  double lastWork_ = 0;
};

// The program's governor (an engine service), read by the render system every frame.
QualityGovernor& Governor();

}  // namespace pl::render
