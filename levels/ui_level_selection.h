// The menu's level-selection panel: the scrolling list of level buttons, the level card
// with its play and close buttons, and the way back to the main menu. The panel last
// created publishes the level catalogue class-wide, where the gameplay scene's level-won
// screen reads it after the menu scene is gone.
#pragma once

#include "base/level_catalogue.h"
#include "levels/level_details.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <string>
#include <vector>

namespace game {

class UI_SoundManager;

// On the panel's root object (one per menu scene). The fields are set by the scene.
class UI_LevelSelection : public pl::Component {
 public:
  // The panel last created; unset once its scene is gone (use catalogue() from other
  // scenes).
  static inline pl::Ref<UI_LevelSelection> instance;

  // The level buttons, in level order (entry i has lvlNum i).
  std::vector<pl::Ref<LevelDetails>> levelsList;
  // The level card, its tournament content (the two shirts) and its training content.
  pl::Ref<pl::GameObject> vs_Img;
  pl::Ref<pl::GameObject> vsObject;
  pl::Ref<pl::GameObject> trainingObject;
  // The card's title ("LEVEL 3") and description.
  pl::Ref<pl::Text> lvlNum;
  pl::Ref<pl::Text> lvlDescription;
  // One description per level, indexed by lvlNum.
  std::vector<std::string> lvlsDescriptionList;
  // The list of level buttons (its content holds the buttons).
  pl::Ref<pl::ScrollRect> lvlScrollView;

  // The published level catalogue, in level order: the records of the last panel
  // created, or data/levels.json when no panel has been created in this run. Lives for
  // the process.
  static const std::vector<LevelRecord>& catalogue();
  // Replaces the published catalogue (the panel does it when created; tests).
  static void publishCatalogue(std::vector<LevelRecord> records);

  // Registers the panel in `instance` and publishes its records as the catalogue.
  void Awake() override;
  // Takes the menu's sound manager.
  void Start() override;
  // Scrolls to the current level; after a won level, opens its card 1 s later.
  void OnEnable() override;

  // Tweens the list over 1 s to level / rows, rows = (children of the content − 1) / 2.
  void setScrollViewToLvlFunc(int level);
  // The card's play button: click sound, loading screen for the gameplay scene, banner.
  void playBtnFunc();
  // The card's close button: click sound, hides the card, forgets the pending reopen.
  void vsImgCrossBtnFunc();
  // The back button: hides the banner, click sound, hides the panel, shows the main menu.
  void backBtnFunc();
  // Presses the button of the level stored under "lvlNum".
  void openLvlImgFunc();
  // After the last level is won: unlocks the lowest locked level of the catalogue and
  // makes it current, or draws the current level from 1..19 when none is locked.
  static void checkForLowestunlockLvlFunc();

  // Plays the menu's click sound from its start.
  void playButtonSound();

  // The scroll target of setScrollViewToLvlFunc for a content of `children` children,
  // in 0..1 (0 when the list has fewer than 3 children and so no rows to divide by).
  static float ScrollTarget(int level, int children);

 private:
  pl::Ref<UI_SoundManager> soundManager;
};

}  // namespace game
