#include "levels/tournament_levels_manager.h"

#include "levels/gameplay_ui_manager.h"
#include "match/game_manager.h"
#include "platform/prefs.h"
#include "platform/timeline.h"

namespace game {
namespace {

bool shortMatch() { return PlayerPrefs::GetInt("shortmatch", 0) != 0; }

void placeBall(const Transform& spot) {
  GameManager::instance->football->transform().SetPositionAndRotation(spot.position(), spot.rotation());
}

}  // namespace

void TournamentLevelsManager::matchManagerFunc() {
  if (!GameManager::startNewMatchBool) {
    GameManager::startNewMatchBool = true;
    GameManager::crntGoalNum = 0;
    GameManager::playersAnimatorSpeed = 1;
    if (PlayerPrefs::GetInt("showTimeLine", 0) == 1) {
      // The intro plays once per choice of the level in the menu.
      PlayerPrefs::SetInt("showTimeLine", 0);
      timeLineCoroutine = StartCoroutine(timeLineWait(), "timeLineWait");
      GamePlay_UIManager::Instance->gamePlayUI->SetActive(false);
      // The first short level shows its intro without a way to skip it.
      const bool firstShortLevel =
          PlayerPrefs::GetInt("shortmatch", 0) == 1 && PlayerPrefs::GetInt("tShortLvlNum", 0) == 0;
      skipBtn->SetActive(!firstShortLevel);
      return;  // the set-up follows the intro
    }
  }
  setMatchThingsFunc();
}

void TournamentLevelsManager::setMatchThingsFunc() {
  GamePlay_UIManager::Instance->goalsTextFunc(GameManager::crntGoalNum);
  if (shortMatch()) {
    // A stored layout beyond this build's list falls back to the first layout.
    shortlvlNum = PlayerPrefs::GetIndex("tShortLvlNum", 0, static_cast<int>(shortLevelsList.size()));
    GameManager::totalGoals = 1;
    setShortlvlsPlayersAndGoalNumFunc();
  } else {
    // Drawn anew at every attempt: the hub compares the goals scored with the count of
    // the attempt in which the goal fell.
    GameManager::totalGoals = Random::Range(2, 4);
    setPlayersPositionFunc();
  }
  GameManager::instance->setAnimatorSpeedFunc();
}

void TournamentLevelsManager::setPlayersPositionFunc() {
  if (playersPositionObjects.empty()) {
    // A scene with one fixed placement: only the ball is put on its spot.
    formation_ = -1;
    if (Transform* spot = ballSpot.get()) placeBall(*spot);
    Invoke(&TournamentLevelsManager::startMatchFunc, 0.25f);
    return;
  }
  formation_ = Random::Range(0, static_cast<int>(playersPositionObjects.size()));
  GameObject& formation = *playersPositionObjects[static_cast<std::size_t>(formation_)];
  formation.SetActive(true);
  if (formation_ != 0) {
    const Transform& spots = formation.transform();
    placeBall(spots.GetChild(spots.childCount() - 1));
    for (std::size_t k = 0; k < playersAndOpponentsList.size(); ++k)
      playersAndOpponentsList[k]->transform().SetPosition(spots.GetChild(static_cast<int>(k)).position());
  }
  Invoke(&TournamentLevelsManager::startMatchFunc, 0.25f);
}

void TournamentLevelsManager::setShortlvlsPlayersAndGoalNumFunc() {
  GameObject& layout = *shortLevelsList.at(static_cast<std::size_t>(shortlvlNum));
  placeBall(layout.transform().GetChild(0));
  Invoke(&TournamentLevelsManager::startMatchFunc, 0.25f);
}

void TournamentLevelsManager::startMatchFunc() {
  if (shortMatch()) {
    shortLevelsList.at(static_cast<std::size_t>(shortlvlNum))->SetActive(true);
    shortLvlsGoalkeeper->SetActive(true);
  } else {
    npcContainer->SetActive(true);
  }
  GameManager::instance->startRoundFunc();
}

Coroutine TournamentLevelsManager::timeLineWait() {
  GameObject& intro = *timeLine;
  intro.SetActive(true);
  const CutscenePlayer* player = intro.GetComponent<CutscenePlayer>();
  if (!player) throw MissingReference("the intro object carries no cut-scene player");
  co_await WaitForSeconds{player->duration()};
  timeLineCoroutine = {};
  skipBtn->SetActive(false);
  StartCoroutine(afterTimeLineFunc(), "afterTimeLineFunc");
}

Coroutine TournamentLevelsManager::afterTimeLineFunc() {
  GamePlay_UIManager::Instance->blackpanel->SetActive(true);
  timeLine->SetActive(false);
  co_await WaitForSeconds{1.5f};
  GamePlay_UIManager& ui = *GamePlay_UIManager::Instance;
  ui.gamePlayUI->SetActive(true);
  ui.blackpanel->SetActive(false);
  setMatchThingsFunc();
}

void TournamentLevelsManager::timeLineSkipBtnFunc() {
  // Once the intro has ended (or was skipped) a late press must not set the attempt up a
  // second time.
  if (!timeLineCoroutine) return;
  StopCoroutine(timeLineCoroutine);
  timeLineCoroutine = {};
  StartCoroutine(afterTimeLineFunc(), "afterTimeLineFunc");
  skipBtn->SetActive(false);
}

}  // namespace game
