// The victory sequence of a won level: when the hub turns its win object on after the
// last goal, one of the victory cut-scenes is drawn at random; 2 s later the outcome
// message goes, the cut-scene plays through, and the level-won screen opens. From then on
// every return to the menu in this run opens on the level list.
#pragma once

#include "platform/engine.h"

#include <vector>

namespace game {

// On the hub's win object (GameManager::winigtimeline), which stays inactive until the
// last goal of a level.
class WinigTimelineManager : public pl::Component {
 public:
  // The victory cut-scenes: each object carries a CutscenePlayer whose duration (seconds)
  // is its length, and stays inactive until chosen. At least one.
  std::vector<pl::Ref<pl::GameObject>> winingTimeLinesList;

  // Draws the cut-scene (0 .. count − 1) and starts activeFinishScreenFunc.
  void OnEnable() override;
  // The cut-scene drawn for this win (for tests).
  int chosen() const { return randonNum; }

 private:
  // 2 s of game time, the cut-scene for its duration, then the level-won screen.
  pl::Coroutine activeFinishScreenFunc();

  int randonNum = 0;
};

}  // namespace game
