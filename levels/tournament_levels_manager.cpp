#include "levels/tournament_levels_manager.h"

#include "levels/gameplay_ui_manager.h"
#include "match/game_manager.h"

namespace game {

void TournamentLevelsManager::matchManagerFunc() {
  if (!GameManager::startNewMatchBool) {
    GameManager::startNewMatchBool = true;
    GameManager::crntGoalNum = 0;
    GameManager::playersAnimatorSpeed = 1;
  }
  setMatchThingsFunc();
}

void TournamentLevelsManager::setMatchThingsFunc() {
  GameManager& gm = *GameManager::instance;
  GamePlay_UIManager::Instance->goalsTextFunc(GameManager::crntGoalNum);
  GameManager::totalGoals = Random::Range(2, 4);
  if (Transform* spot = ballSpot.get())
    gm.football->transform().SetPositionAndRotation(spot->position(), spot->rotation());
  gm.setAnimatorSpeedFunc();
  Invoke(&TournamentLevelsManager::startMatchFunc, 0.25f);
}

void TournamentLevelsManager::startMatchFunc() {
  if (GameObject* players = npcContainer.get()) players->SetActive(true);
  GameManager::instance->startRoundFunc();
}

}  // namespace game
