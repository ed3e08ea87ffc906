/*
 * Connects the strip's press and release to the camera's orbit by switching which input axis feeds
 * it. bindToControl registers the two handlers, and Start must run before the first press because
 * both reach the camera through gameManager.
 */
#include "match/camera_swipe.h"

#include "base/log_texts.h"
#include "match/game_manager.h"
#include "platform/cameras.h"

#include <cmath>
#include <string>

namespace game {
using namespace pl;

void camScroll::Start() { gameManager = GameManager::instance; }

void camScroll::onDownFunc() {
  VirtualCamera* cam = gameManager->virtualCam.get();
  if (!cam) return;
  cam->orbit.inputAxisName = kSwipeAxis;
}

void camScroll::OnMouseUpFunc() {
  // A release that follows a press made while the slot was unset changes nothing either.
  VirtualCamera* cam = gameManager->virtualCam.get();
  if (!cam) return;
  cam->orbit.inputAxisName.clear();
  // Clearing the name does not touch the value, so without this line the last input would remain
  // in the axis.
  cam->orbit.inputValue = 0.f;
  Debug::Log(logtext::kCameraSwipeOrbit + std::to_string(static_cast<int>(std::lround(cam->orbit.value))) + " degrees");
}

void camScroll::bindToControl(PointerEvents& control) {
  const Ref<camScroll> self(this);
  control.onPointerDown.AddListener(
      [self](Vector2) {
        if (camScroll* s = self.get()) s->onDownFunc();
      },
      this);
  control.onPointerUp.AddListener(
      [self](Vector2) {
        if (camScroll* s = self.get()) s->OnMouseUpFunc();
      },
      this);
}

}  // namespace game
