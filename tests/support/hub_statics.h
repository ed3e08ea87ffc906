// The hub's class-wide fields back to a fresh start of the app, for every fixture that
// builds a hub.
#pragma once

#include "match/game_manager.h"

namespace game::testing {

inline void ResetHubStatics() {
  GameManager::totalGoals = 0;
  GameManager::crntGoalNum = 0;
  GameManager::playersAnimatorSpeed = 0;
  GameManager::startNewMatchBool = false;
  GameManager::openLvlImgBool = false;
}

}  // namespace game::testing
