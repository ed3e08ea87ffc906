// The level-won screen: it announces the completed level, makes sure the progress is
// recorded (the victory sequence records it at the last goal already: the level is won,
// the next one unlocked and made current), shows the
// finished panel with its next button 3 s later and leads back to the menu, where the
// next level's card opens by itself.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

namespace game {

// On the level-won screen (levelFinish_Img of the match screen), hidden until the
// victory sequence shows it.
class LevelFinish : public pl::Component {
 public:
  // The banner announcing the completed level, shown first.
  pl::Ref<pl::GameObject> levelCompletTxtImg;
  // The finished panel with the next button, shown 3 s after the screen opens.
  pl::Ref<pl::GameObject> levelFinishImg;
  // "LEVEL NO " and the level's number counted from 1.
  pl::Ref<pl::Text> lvlNumTxt;

  // Opens the screen: banner, sounds, level number, progress written, `wait` started.
  void OnEnable() override;
  // The next button: click, the menu behind the loading screen, and the level list
  // opening the current level's card there.
  void nextBtnFunc();

  // The level just won (zero-based), for tests.
  int wonLevel() const { return lvlNum; }

 private:
  // 3 s of game time, then an interstitial and the finished panel.
  pl::Coroutine wait();

  int lvlNum = 0;
};

}  // namespace game
