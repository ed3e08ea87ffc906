// One level button of the menu's level list, which is also the record of its level: it
// shows whether the level is locked, unlocked or won, chooses the level (writes its
// set-up to the preference store and opens its card) or offers to unlock it through a
// rewarded advertisement. Also the small `leveltype` button component.
#pragma once

#include "base/level_catalogue.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <vector>

namespace game {

class UI_LevelSelection;

// On a level button (an object with a Button), under the level list's content. The record
// fields come from the catalogue; the three kit fields are overwritten when a tournament
// level is chosen. Reaches the panel through UI_LevelSelection::instance.
class LevelDetails : public pl::Component, public LevelRecord {
 public:
  // Kits last drawn for this level (0..2), written when the level is chosen.
  int playerTeamJersyNum = 0;
  int opponentTeamJersyNum = 0;
  int goalKeeperJersyNum = 0;
  // Labels that show the level's number (lvlNum + 1), written at the start step.
  std::vector<pl::Ref<pl::Text>> lvlNumList;
  // Parts of the button's look; all three are hidden before the unlocked or won look.
  pl::Ref<pl::GameObject> unPlayed_Img;
  pl::Ref<pl::GameObject> flag_Img;
  pl::Ref<pl::GameObject> played_Img;
  // Optional line under the button: `greenLine` when won, `WhiteLine` when unlocked.
  pl::Ref<pl::Image> greenLine_Img;
  pl::Sprite WhiteLine;
  pl::Sprite greenLine;

  // Binds levelSelectBtnFunc to the button's click and writes the level's number into
  // every label of lvlNumList.
  void Start() override;
  // Applies the look (locked levels keep the look the scene gave them).
  void OnEnable() override;
  // Performs the unlock once a reward has been paid.
  void Update() override;
  // Leaves no reward listener on the ad service, which outlives the menu.
  void OnDestroy() override;

  // Chooses the level when it is unlocked, else shows the menu's advertisement
  // confirmation panel with its Yes button bound to this level.
  void levelSelectBtnFunc();
  // Writes "match" and the mode's keys.
  void checkLvlTypeFunc();
  // Tournament levels: draws three different kits, keeps them here and writes them.
  void setTeamsJersyFunc();
  // Opens the level card for this level.
  void activeVSImgFunc();
  // Registers this level's reward callback as the only one and opens the rewarded-ad
  // dialog.
  void unlockLevelOnRewardADFunc();
  // Writes 1 to the unlock key and shows the unlocked look (the line picture stays).
  void succesUnlockFunc();
  // Write 1 to the played key or to the unlock key.
  void playedLevelfunc();
  void unlockLevelFunc();

  // True between a paid reward and the next per-frame step (for tests).
  bool unlockPending() const { return unlockOnRewardBool; }

 private:
  void rewardFunc();
  void applyLook();

  bool unlockOnRewardBool = false;
};

// A button that writes its number to "levelNum" and loads the menu scene at once.
class leveltype : public pl::Component {
 public:
  // Stores `num` under "levelNum" and loads scene 1 at the end of the frame.
  void levelTypeFunc(int num);
};

}  // namespace game
