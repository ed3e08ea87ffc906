// The gameplay scene's screen layer: the outcome message ("GOAL", "MISSED", "OUT"), the
// score, and the black transition panel that precedes every reload of the scene.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

#include <string>

namespace game {
using namespace pl;

class RewardAdWait;

// One per gameplay scene; the screen objects are set by the scene.
class GamePlay_UIManager : public Component {
 public:
  // The scene's match screen; unset once its scene is gone.
  static inline Ref<GamePlay_UIManager> Instance;

  // The message label ("GOAL", "MISSED", "OUT"), hidden until an outcome.
  Ref<Text> missOrOutTxt;
  // Goals scored in the current level.
  Ref<Text> myTeamGoaltxt;
  // Progress bar of the loading screen (0..1).
  Ref<Slider> loading_Slider;
  // Full-screen black panel shown before a reload.
  Ref<GameObject> blackpanel;
  // The level-won and level-lost screens.
  Ref<GameObject> levelFinish_Img;
  Ref<GameObject> levelFail_Img;
  // The countdown before the pause panel, the pause panel, the loading screen.
  Ref<GameObject> adCounter_Panel;
  Ref<GameObject> pause_Panel;
  Ref<GameObject> loading_Panel;
  // Root of the in-game interface.
  Ref<GameObject> gamePlayUI;
  // The top banner image.
  Ref<GameObject> topBanner_Img;
  // The final panel of a lost level.
  Ref<GameObject> failPanel;
  // The rewarded-advertisement wait dialog of this scene.
  Ref<RewardAdWait> rewardAD_Panel;

  // Sets the message label to `text` and shows it.
  void missOrOutTextFunc(std::string text);
  // Shows `n` goals on the score label.
  void goalsTextFunc(int n);
  // Shows the black panel; 2 s of game time later the gameplay scene reloads.
  void blackPanelFunc();
  // Loads the gameplay scene (index 2) at once.
  void resetFunc();

  void Awake() override;

 private:
  Coroutine blackPanelRoutine();
};

}  // namespace game
