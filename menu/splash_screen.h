// The splash's logo fill and the start-up loading bar: timed animations that do not
// follow the real progress of the menu's load.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

namespace game {
using namespace pl;

// On the splash logo: 2 s after its object first becomes active the logo's fill runs to
// full over 2 s of game time (default ease).
class splashScreen : public Component {
 public:
  // The logo, drawn Filled; its starting fill is set by the scene.
  Ref<Image> brellanImg;

  void Start() override;

 private:
  Coroutine fill();
};

// On the start-up loading bar: when its object first becomes active the bar's value runs
// from where the scene set it to 1 over 2 s of game time (default ease, continuous).
class loadingLSlider : public Component {
 public:
  Ref<Slider> slider;

  void Start() override;
};

}  // namespace game
