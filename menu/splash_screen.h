// The splash's logo fill and the start-up loading bar: timed animations that do not
// follow the real progress of the menu's load.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

namespace game {

// On the splash logo: 2 s after its object first becomes active the logo's fill runs to
// full over 2 s of game time (default ease).
class splashScreen : public pl::Component {
 public:
  // The logo, drawn Filled; its starting fill is set by the scene.
  pl::Ref<pl::Image> brellanImg;

  void Start() override;

 private:
  pl::Coroutine fill();
};

// On the start-up loading bar: when its object first becomes active the bar's value runs
// from where the scene set it to 1 over 2 s of game time (default ease, continuous).
class loadingLSlider : public pl::Component {
 public:
  pl::Ref<pl::Slider> slider;

  void Start() override;
};

}  // namespace game
