// The hand hint of a training attempt: while shown it stays beside the ball, on the side
// the main camera sees as the ball's right, at the ball's height, so that the hand
// pointing left points at the ball wherever the trainer has taken it.
#pragma once

#include "platform/engine.h"

namespace game {

// On the hint's object; its glyph is a child nudging along the object's local x.
class HandHint : public pl::Component {
 public:
  // From the ball's centre to the hint's, across the view (world units).
  static constexpr float kBeside = 1.25f;
  // The hint's centre above the ball's, so that the finger meets the ball.
  static constexpr float kLift = 0.2f;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void place();
};

}  // namespace game
