// The pause countdown of the gameplay scene: shown by the match screen's pause button, it
// freezes the game, stops the music, counts "3", "2", "1" one real second apart and then
// opens the pause panel and asks for an interstitial. It leaves the game frozen: the
// pause panel owns the resume.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

namespace game {

// On the countdown panel (adCounter_Panel of the match screen), hidden until pause.
class AdCounter : public pl::Component {
 public:
  // The label showing the count.
  pl::Ref<pl::Text> counterTxt;

  // Each showing: time scale 0, the music stopped, the count started (real time).
  void OnEnable() override;

 private:
  pl::Coroutine counter();
};

}  // namespace game
