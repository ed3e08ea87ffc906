// The main menu: its buttons (play, rate, more games, privacy, exit) and the side panel
// that slides out from its handle.
#pragma once

#include "platform/engine.h"
#include "platform/tween.h"

namespace game {

class UI_SoundManager;

// On the main menu panel's own object (mainMenu_Panel of the hub).
class UI_MainMenu : public pl::Component {
 public:
  // The side panel and its handle, each carrying the tween that slides it out.
  pl::Ref<pl::TweenAnimation> sideImg;
  pl::Ref<pl::TweenAnimation> sideBtn;

  // Hides the banner and the main menu, opens the level list; the first press of an
  // installation also loads the gameplay scene at once.
  void startGameBtnFunc();
  // While "first" reads 0: loads the gameplay scene behind the loading panel and stores 1.
  void firstDownloadFunc();
  // Slides the side panel out, or back in when it is out; click sound.
  void sideImgBtnFunc();
  // Click sound; shows the rate-us panel.
  void rateBtnFunc();
  // Click sound; opens the more-games / privacy-policy link of the hub.
  void moreGamesBtnFunc();
  void privacyPolicyBtnFunc();
  // Shows the exit confirmation (no click sound).
  void exitBtnFunc();

  // True while the side panel is out (false at each menu visit).
  bool sideOut() const { return cameBool; }

  void Start() override;

 private:
  bool cameBool = false;
  pl::Ref<UI_SoundManager> soundManager;
};

}  // namespace game
