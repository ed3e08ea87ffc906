// The level-lost screen of a tournament match that missed after at least one goal: watch
// a rewarded advertisement to retry the attempt with the goals kept, or decline and start
// the match again from nothing. A retry or a refusal writes nothing to the store.
#pragma once

#include "platform/engine.h"

namespace game {

// On the level-lost screen (levelFail_Img of the match screen), shown by the hub 1 s
// after the miss.
class LevelFail : public pl::Component {
 public:
  // Each showing: the music stops, the replay sound plays.
  void OnEnable() override;
  // Performs the retry in the first frame after the reward was paid.
  void Update() override;
  // Leaves no reward listener on the ad service, which outlives the scene.
  void OnDestroy() override;

  // The retry button: click; this screen's reward callback as the only one on the ad
  // service; the scene's rewarded-ad dialog opened.
  void restartBtnFunc();
  // Reloads the scene behind the loading screen; the match in progress continues.
  void restartSuccessFunc();
  // The decline button: click, the screen hidden, the match given up and restarted.
  void crossBtnFunc();

  // True between a paid reward and the next per-frame step (for tests).
  bool retryPending() const { return retartBool; }

 private:
  void rewardFunc();

  bool retartBool = false;
};

}  // namespace game
