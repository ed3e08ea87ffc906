// The gameplay scene's screen layer: the outcome message ("GOAL", "MISSED", "OUT"), the
// score, the black transition panel that precedes every reload of the scene, the loading
// screen, the pause button and the buttons that restart the level or go back to the menu;
// and the pause panel's own component.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

#include <string>

namespace game {

class RewardAdWait;
class GamePlay_SoundManager;

// One per gameplay scene; the screen objects are set by the scene.
class GamePlay_UIManager : public pl::Component {
 public:
  // The outcome word's pop: it starts this much larger and transparent and settles in
  // this many seconds.
  static constexpr float kOutcomePopScale = 1.6f;
  static constexpr float kOutcomePopTime = 0.25f;
  // The score's pop when it counts up (over the same time).
  static constexpr float kScorePopScale = 1.5f;

  // The scene's match screen; unset once its scene is gone.
  static inline pl::Ref<GamePlay_UIManager> Instance;

  // The message label ("GOAL", "MISSED", "OUT"), hidden until an outcome.
  pl::Ref<pl::Text> missOrOutTxt;
  // Goals scored in the current level.
  pl::Ref<pl::Text> myTeamGoaltxt;
  // Progress bar of the loading screen (0..1).
  pl::Ref<pl::Slider> loading_Slider;
  // Full-screen black panel shown before a reload.
  pl::Ref<pl::GameObject> blackpanel;
  // The level-won and level-lost screens.
  pl::Ref<pl::GameObject> levelFinish_Img;
  pl::Ref<pl::GameObject> levelFail_Img;
  // The countdown before the pause panel, the pause panel, the loading screen.
  pl::Ref<pl::GameObject> adCounter_Panel;
  pl::Ref<pl::GameObject> pause_Panel;
  pl::Ref<pl::GameObject> loading_Panel;
  // Root of the in-game interface.
  pl::Ref<pl::GameObject> gamePlayUI;
  // The top banner image.
  pl::Ref<pl::GameObject> topBanner_Img;
  // The final panel of a lost level.
  pl::Ref<pl::GameObject> failPanel;
  // The rewarded-advertisement wait dialog of this scene.
  pl::Ref<RewardAdWait> rewardAD_Panel;
  // The pause button; hidden while a result card is up, so that nothing restarts under it.
  pl::Ref<pl::GameObject> pauseBtn;

  // True once this scene has recorded the level as won (at the last goal): a pause and
  // Home or Replay during the victory sequence keep the win.
  bool levelWonRecorded = false;
  // Records the win of the level being played, once per scene.
  void recordLevelWonOnce();
  // Hides the pause button (a result card is opening).
  void hidePauseButton();

  // Sets the message label to `text` and shows it.
  void missOrOutTextFunc(std::string text);
  // Shows `n` goals on the score label.
  void goalsTextFunc(int n);
  // Shows the black panel; 2 s of game time later the gameplay scene reloads.
  void blackPanelFunc();
  // Loads the gameplay scene (index 2) at once.
  void resetFunc();
  // Loads scene `i` in the background behind the loading screen (a routine on this
  // component; the scene switches by itself when the load completes).
  void load(int i);
  // load(1): back to the menu behind the loading screen.
  void menuSceneFunc();
  // load(num).
  void LoadingPanelFunc(int num);
  // Loads the menu (scene 1) at once.
  void homeFunction();
  // The pause button: shows the countdown panel (which freezes the game) and clicks.
  void pauseBtnFunc();
  // Restarts the level from its beginning behind the loading screen and asks for an
  // interstitial.
  void restartFunction();
  // Stops the replay sound and shows the final panel of a lost level.
  void crossRevive();

  // The loading bar's value for a load's progress: progress / 0.9, clamped to 0..1.
  static float LoadingBarValue(float progress);

  // Registers this screen in Instance.
  void Awake() override;

 private:
  pl::Coroutine blackPanelRoutine();
  pl::Coroutine loadRoutine(int i);
};

// On the pause panel: the three buttons of a paused match. The countdown before the panel
// froze the game (time scale 0); resume and replay set it back to 1.
class pause : public pl::Component {
 public:
  // Unfreezes the game, hides the panel, clicks and starts the music from its beginning.
  void resumeBtnFunc();
  // Unfreezes the game and restarts the level from its beginning behind the loading
  // screen; asks for an interstitial.
  void replayBtnFunc();
  // Back to the menu behind the loading screen, the level given up. The time scale stays
  // 0 until the menu scene sets it (the loading screen counts frames, not game time).
  void homeBtnFunc();

  // Fetches the scene's sound manager (the panel's first showing).
  void Start() override;

 private:
  pl::Ref<GamePlay_SoundManager> soundManager;
};

}  // namespace game
