// The camera swipe: while a team-mate waits for the user's path, a horizontal swipe on
// the on-screen strip orbits the live player camera around its player. Pressing the
// strip lets the horizontal pointer movement ("Mouse X") drive the orbital axis of the
// camera in the hub's virtualCam slot; releasing it takes the input away again, and the
// camera stays where the swipe left it. The hub's offCamScrollFunc does the same as a
// release when the user touches the ball to start a path.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

namespace game {

class GameManager;

// On the camera-swipe strip (the hub's camScrollBtn), beside its PointerEvents.
class camScroll : public pl::Component {
 public:
  // The hub, taken from GameManager::instance at the first frame.
  pl::Ref<GameManager> gameManager;

  // Press of the strip: the orbital axis of the hub's virtualCam takes its input from
  // "Mouse X". Does nothing while the slot is unset.
  void onDownFunc();
  // Release of the strip: that axis gets no input axis and an input value of 0, so the
  // camera stops where it is. Does nothing while the slot is unset.
  void OnMouseUpFunc();

  // Binds the press and the release of `control` to onDownFunc and OnMouseUpFunc. The
  // bindings read as nothing once this component is gone.
  void bindToControl(pl::PointerEvents& control);

  // Name of the input axis that turns the camera while the strip is held.
  static constexpr const char* kSwipeAxis = "Mouse X";

  void Start() override;
};

}  // namespace game
