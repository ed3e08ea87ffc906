// The autoplay bot: plays the game as a user would, through the pointer only. When the
// ball's touch target is shown it draws a curved path from the ball towards the goal
// (or a team-mate ahead), and it presses the buttons that move a level along.
#pragma once

#include "platform/math.h"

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

 private:
  enum class Phase { Watching, Drawing, Released };
  bool planStroke();
  Phase phase_ = Phase::Watching;
  float clock_ = 0;       // seconds in the current phase
  float buttonClock_ = 0; // seconds since the last button press
  std::vector<Vector2> path_;  // screen points of the stroke being drawn
  std::size_t next_ = 0;
  int strokes_ = 0;
};

}  // namespace pl::app
