// The autoplay bot: plays the game as a fair user would, through the pointer only. When
// the ball's touch target is shown it draws a curved path from the ball to a spot of
// the goal mouth (across it, and past the line by a random depth so that the ball
// crosses at a random height) or to a team-mate ahead, and it presses the buttons that
// move a level along, picking the current level from the list.
#pragma once

#include "platform/math.h"

#include <random>
#include <string>
#include <vector>

namespace pl::app {

class Autoplay {
 public:
  Autoplay();
  // Feeds the pointer for the coming frame of `dt` seconds. Call before each frame.
  void BeforeFrame(float dt);
  // Paths drawn so far.
  int strokes() const { return strokes_; }

  // Seconds between two looks at the screen (the buttons, the touch target).
  static constexpr float kLookInterval = 0.25f;

 private:
  enum class Phase { Watching, Drawing, Released };
  bool planStroke();
  bool pressButton();
  // Projects the stroke from `from` to `to` bending through `mid`; false when a point
  // falls behind the camera.
  bool project(const Vector3& from, const Vector3& mid, const Vector3& to);
  Phase phase_ = Phase::Watching;
  float clock_ = 0;        // seconds in the current phase
  float buttonClock_ = 0;  // seconds since the last button press
  float lookClock_ = 0;    // seconds since the last look at the screen
  bool targetShown_ = false;
  std::vector<Vector2> path_;  // screen points of the stroke being drawn
  std::size_t next_ = 0;
  int strokes_ = 0;
  // The bot's own stream for its aim errors, seeded from the run's seed.
  std::mt19937 aim_;
  // One aim error in [-1, 1], most often near 0.
  float aimError_();
};

}  // namespace pl::app
