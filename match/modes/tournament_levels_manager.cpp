#include "match/modes/tournament_levels_manager.h"

#include "base/pref_keys.h"
#include "base/tags.h"

#include "match/screen/gameplay_ui_manager.h"
#include "match/game_manager.h"
#include "platform/prefs.h"
#include "platform/physics.h"
#include "platform/timeline.h"
#include "match/players/goal_area_triggers.h"
#include "match/players/goalkeeper.h"

namespace game {
using namespace pl;
namespace {

bool shortMatch() { return PlayerPrefs::GetInt(prefs::kShortMatch, 0) != 0; }

void placeBall(const Transform& spot) {
  GameManager::instance->football->transform().SetPositionAndRotation(spot.position(), spot.rotation());
}

}  // namespace

void TournamentLevelsManager::matchManagerFunc() {
  if (!GameManager::startNewMatchBool) {
    GameManager::startNewMatchBool = true;
    GameManager::crntGoalNum = 0;
    GameManager::playersAnimatorSpeed = GameManager::instance->play.startStep;
    if (PlayerPrefs::GetInt(prefs::kShowTimeLine, 0) == 1) {
      // The intro plays once per choice of the level in the menu.
      PlayerPrefs::SetInt(prefs::kShowTimeLine, 0);
      timeLineCoroutine = StartCoroutine(timeLineWait(), "timeLineWait");
      GamePlay_UIManager::Instance->gamePlayUI->SetActive(false);
      // The first short level shows its intro without a way to skip it.
      const bool firstShortLevel =
          PlayerPrefs::GetInt(prefs::kShortMatch, 0) == 1 && PlayerPrefs::GetInt(prefs::kTShortLvlNum, 0) == 0;
      skipBtn->SetActive(!firstShortLevel);
      return;  // the set-up follows the intro
    }
  }
  setMatchThingsFunc();
}

void TournamentLevelsManager::setMatchThingsFunc() {
  GameManager& gm = *GameManager::instance;
  const LevelPlay& play = gm.play;
  goalkeeper::levelSkill = play.keeper;
  GamePlay_UIManager::Instance->goalsTextFunc(GameManager::crntGoalNum);
  shortMatch_ = shortMatch();
  if (shortMatch_) {
    // A stored layout beyond this build's list falls back to the first layout.
    shortlvlNum = PlayerPrefs::GetIndex(prefs::kTShortLvlNum, 0, static_cast<int>(shortLevelsList.size()));
    GameManager::totalGoals = 1;
    setShortlvlsPlayersAndGoalNumFunc();
  } else {
    // The level says how many goals win it; without a count it is drawn anew at every
    // attempt (the hub compares the goals scored with the count of the attempt in which
    // the goal fell).
    GameManager::totalGoals = play.goals > 0 ? play.goals : Random::Range(2, 4);
    setPlayersPositionFunc();
  }
  gm.setAnimatorSpeedFunc();
  gm.opponentAnimSpeed *= play.opponentSpeed;
}

void TournamentLevelsManager::setPlayersPositionFunc() {
  if (playersPositionObjects.empty()) {
    // A scene with one fixed placement: only the ball is put on its spot.
    formation_ = -1;
    if (Transform* spot = ballSpot.get()) placeBall(*spot);
    Invoke(&TournamentLevelsManager::startMatchFunc, 0.25f);
    return;
  }
  // One of the level's formations (those beyond this scene's list are passed over).
  std::vector<int> allowed;
  for (int f : GameManager::instance->play.formations)
    if (f >= 0 && f < static_cast<int>(playersPositionObjects.size())) allowed.push_back(f);
  formation_ = allowed.empty() ? Random::Range(0, static_cast<int>(playersPositionObjects.size()))
                               : allowed[static_cast<std::size_t>(Random::Range(0, static_cast<int>(allowed.size())))];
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
  Transform& spot = layout.transform().GetChild(0);
  const LevelPlay& play = GameManager::instance->play;
  if (play.ball) {
    // The level's own spot: the ball and the layout's players move with it.
    const Vector3 from = spot.position();
    const Vector3 to(play.ball->x, from.y, play.ball->y);
    for (int i = 0; i < layout.transform().childCount(); ++i) {
      Transform& t = layout.transform().GetChild(i);
      if (!t.gameObject().CompareTag(tags::kObstacle)) t.SetPosition(t.position() + (to - from));
    }
  }
  if (play.wall) placeWall(layout.transform(), spot.position(), *play.wall);
  placeBall(spot);
  Invoke(&TournamentLevelsManager::startMatchFunc, 0.25f);
}

void TournamentLevelsManager::placeWall(Transform& layout, const Vector3& ball, const WallPlay& wall) {
  std::vector<Transform*> men;
  Vector3 middle(0.f);
  for (int i = 0; i < layout.childCount(); ++i) {
    Transform& t = layout.GetChild(i);
    if (!t.gameObject().CompareTag(tags::kObstacle)) continue;
    men.push_back(&t);
    middle += t.position();
  }
  if (men.empty()) return;
  middle /= static_cast<float>(men.size());
  Vector3 away = middle - ball;
  away.y = 0.f;
  const float now = Math::Magnitude(away);
  const Vector3 shift = now > 1e-3f ? away * (wall.distance / now - 1.f) : Vector3(0.f);
  for (Transform* t : men) {
    t->SetPosition(t->position() + shift);
    // The figure and its collider scale together.
    t->SetLocalScale({1.f, wall.height, 1.f});
    if (wall.jumps) t->gameObject().AddComponent<wallJump>();
  }
}

void TournamentLevelsManager::startMatchFunc() {
  if (shortMatch_) {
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
