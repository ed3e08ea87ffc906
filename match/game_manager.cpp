/*
 * Sets up the level as the scene loads, settles how an attempt ends and relays the hub's
 * broadcasts to the players. Awake registers the hub and makes room for listeners; Start then
 * reads the stored level and mode and hands over to the tournament or training manager. An attempt
 * ends through goalFunc or missedOrOutFunc, reached from the ball's contact rules or from the
 * loose-ball timer; the shared onceBool lets the first outcome count and turns later ones away.
 * Delayed calls then bring up the panel or fail image that follows.
 */
#include "match/game_manager.h"

#include "base/log_texts.h"
#include "base/level_catalogue.h"
#include "base/pref_keys.h"
#include "base/stored_settings.h"
#include "match/football.h"
#include "match/modes/tournament_levels_manager.h"
#include "match/modes/training_levels_manager.h"
#include "match/players/log_text.h"
#include "match/screen/gameplay_sound_manager.h"
#include "match/screen/gameplay_ui_manager.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/render.h"

#include <cmath>

namespace game {
using namespace pl;

void GameManager::Awake() {
  // A hub left by an earlier load of the scene reads as unset once that scene is gone;
  // a second hub in the same scene leaves the first registered.
  if (!instance) instance = this;
  // The time scale is global, so slow motion still on when an earlier scene ended would otherwise
  // carry over into this one.
  Time::timeScale = 1.f;
  // Room for every player's listeners, made with the scene: the teams switched on in play
  // join the hub's events without allocating.
  constexpr int kListeners = 48;
  onFreez.Reserve(kListeners);
  footballFollowTrigger.Reserve(kListeners);
  collideZPos.Reserve(kListeners);
  onPlayerGoal.Reserve(kListeners);
  onPlayerDefeat.Reserve(kListeners);
  disablePlayersCams.Reserve(kListeners);
  playersPassMovement.Reserve(kListeners);
  animateAllPlayers.Reserve(kListeners);
  animateAllOpponents.Reserve(kListeners);
}

// The level number, its play and both mode flags are set before either level manager runs. With no
// stored match value the default 0 selects training.
void GameManager::Start() {
  // A stored level outside the catalogue is clamped to it (one warning), so the level
  // played and the level recorded as won are the same real level.
  lvlNum = StoredLevel(static_cast<int>(PublishedCatalogue().size()));
  play = PublishedCatalogue().at(static_cast<std::size_t>(lvlNum)).play;
  groundColour();
  footballCam = virtualCam;
  trainingLvlBool = PlayerPrefs::GetInt(prefs::kMatch, 0) == 0;
  shortMatchBool = PlayerPrefs::GetInt(prefs::kShortMatch, 0) != 0;
  if (!trainingLvlBool) {
    directionalLight->intensity = 1.7f;
    tournamentStadium->SetActive(true);
    tournamentLevelsManager->matchManagerFunc();
  } else {
    directionalLight->intensity = 1.25f;
    trainingStadium->SetActive(true);
    trainingLevelsManager->trainingManagerfunc();
  }
  openLvlImgBool = false;
  findConfettiBursts();
}

// Remembers which object the bursts came from, so goalFunc can tell when goalConfetti has been
// replaced and search again. With no confetti object the list stays empty.
void GameManager::findConfettiBursts() {
  confettiFound_ = goalConfetti;
  confettiBursts_.clear();
  if (GameObject* confetti = goalConfetti.get())
    for (ParticleSystem* burst : confetti->GetComponentsInChildren<ParticleSystem>()) confettiBursts_.emplace_back(burst);
}

void GameManager::groundColour() {
  // An index stored by another build (or by hand) outside the materials falls back to
  // colour 0 with one warning line.
  const int index = PlayerPrefs::GetIndex(prefs::kGroundColour, 0, static_cast<int>(gm.size()));
  const std::shared_ptr<Material>& mat = gm.at(static_cast<std::size_t>(index));
  for (MeshRenderer* r : {ground.get(), trainingGround.get()}) {
    if (!r) throw MissingReference("missing pitch renderer");
    r->SetMaterial(mat);
    // The scale is a property of the material, so it is set after the swap; set before, it would
    // land on the material being replaced.
    r->material().mainTextureScale = kPitchTextureScale;
  }
}

void GameManager::startRoundFunc() { Invoke(&GameManager::roundStartFunc, 0.25f); }

void GameManager::roundStartFunc() {
  hitBool = true;
  // Measures along z alone, with 20 included: a goal at z 50 and a ball at z 30 count as near, a
  // ball at z 29 does not, whatever the sideways gap.
  if (football && Goal)
    ballPlacedNearGoal = std::fabs(Goal->transform().position().z - football->transform().position().z) <= 20.f;
  sphereCastFunc(football->transform().position());
}

void GameManager::sphereCastFunc(Vector3 position) {
  sphereCastObject->transform().SetPosition(position);
  sphereCastObject->SetActive(true);
  Invoke(&GameManager::offSpherecast, 0.5f);
}

void GameManager::offSpherecast() { sphereCastObject->SetActive(false); }

// goalFunc raises the step, but the speeds change when this runs. From step 2 one goal leads to
// the hard row; a second makes it 4, which leaves the speeds already set.
void GameManager::setAnimatorSpeedFunc() {
  const MyScriptableObject& t = scriptableObject;
  switch (playersAnimatorSpeed) {
    case 1:
      playerAnimSpeed = t.EasyPlayerSpeed;
      opponentAnimSpeed = t.EasyOpponentSpeed;
      break;
    case 2:
      playerAnimSpeed = t.MediumPlayerSpeed;
      opponentAnimSpeed = t.MediumOpponentSpeed;
      break;
    case 3:
      playerAnimSpeed = t.HardPlayerSpeed;
      opponentAnimSpeed = t.HardOpponentSpeed;
      break;
    default:
      break;  // beyond the table the scene's own speeds stand
  }
}

// A timer miss does not set the ball's own goalOnce, so a ball reaching the net afterwards still
// calls this; onceBool keeps that goal from counting.
void GameManager::goalFunc() {
  if (onceBool) return;
  onceBool = true;
  active = false;
  logOutcome("GOAL");
  onPlayerGoal.Invoke();
  GamePlay_UIManager::Instance->missOrOutTextFunc("GOAL");
  Handheld::Vibrate();
  ++crntGoalNum;
  Debug::Log({logtext::kTotalGoal, NumText(totalGoals), logtext::kCrntGoalNum, NumText(crntGoalNum)});
  // The count already includes this goal: with totalGoals at 3, the first two bring the black
  // panel after 2 seconds and the third starts the winning timeline.
  if (crntGoalNum < totalGoals) {
    Invoke(&GameManager::activeBlackPanelFunc, 2.f);
  } else {
    startNewMatchBool = false;
    Debug::Log({logtext::kLevelComplete, NumText(lvlNum + 1)});
    winigtimeline->SetActive(true);
  }
  ++playersAnimatorSpeed;
  GamePlay_UIManager::Instance->goalsTextFunc(crntGoalNum);
  GamePlay_SoundManager& sound = *GamePlay_SoundManager::instance;
  sound.goalSound->Play();  // the crowd rises
  if (trainingLvlBool) sound.finishSound->Play();
  // A burst of confetti over the goal.
  if (confettiFound_.get() != goalConfetti.get()) findConfettiBursts();
  for (const Ref<ParticleSystem>& burst : confettiBursts_)
    if (ParticleSystem* b = burst.get()) b->Play();
  linesVector->SetActive(false);
}

// The text is shown as given and compared exactly: "SAVED" from the ball plays the save sound,
// while "OUT", "MISSED" and the timer's "Missed" do not.
void GameManager::missedOrOutFunc(std::string text) {
  if (onceBool) return;
  onceBool = true;
  active = false;
  logOutcome(text);
  followFootballTriggerObjectFunc(false);
  onPlayerDefeat.Invoke();
  GamePlay_UIManager::Instance->missOrOutTextFunc(text);
  if (text == "SAVED") GamePlay_SoundManager::instance->saveSound->Play();
  virtualCam->ClearFollow();
  // Training goes to the black panel and leaves startNewMatchBool alone. In a match, one goal or
  // more brings the fail image after 1 second; none clears startNewMatchBool and shows the panel
  // after 2.
  if (trainingLvlBool) Invoke(&GameManager::activeBlackPanelFunc, 2.f);
  else if (crntGoalNum > 0) Invoke(&GameManager::activeLevelfailImgFunc, 1.f);
  else Invoke(&GameManager::failScenerioFunc, 2.f);
  linesVector->SetActive(false);
}

void GameManager::logOutcome(const std::string& text) const {
  const GameObject* ballObj = football.get();
  if (!ballObj) return;
  const Vector3 body = ballObj->transform().position();
  // The class name needs its namespace here because the hub's member football hides it.
  const game::football* ball = ballObj->GetComponent<game::football>();
  const Transform* mesh = ball ? ball->ballMesh.get() : nullptr;
  const Vector3 m = mesh ? mesh->position() : body;
  Debug::Log({logtext::kOutcome, text, logtext::kOutcomeBody, "(", NumText(body.x), ", ", NumText(body.y), ", ",
              NumText(body.z), ")", logtext::kOutcomeMesh, "(", NumText(m.x), ", ", NumText(m.y), ", ", NumText(m.z),
              ")"});
}

void GameManager::activeBlackPanelFunc() { GamePlay_UIManager::Instance->blackPanelFunc(); }

void GameManager::activeLevelfailImgFunc() { GamePlay_UIManager::Instance->levelFail_Img->SetActive(true); }

void GameManager::failScenerioFunc() {
  startNewMatchBool = false;
  GamePlay_UIManager::Instance->blackPanelFunc();
}

void GameManager::freezeAllPlayers(bool condition) { onFreez.Invoke(condition); }

// Throws when the ball has no rigid body, which is its state after a save in the goalkeeper's
// hands has taken the body off.
void GameManager::freezeFootball(bool condition) {
  Rigidbody* body = football->GetComponent<Rigidbody>();
  if (!body) throw MissingReference("missing ball rigid body");
  body->SetIsKinematic(condition);
}

void GameManager::followFootballTriggerObjectFunc(bool condition) { footballFollowTrigger.Invoke(condition); }

void GameManager::playerColliderZPositionFunc(float pos) { collideZPos.Invoke(pos); }

void GameManager::activeFootballCamFunc(bool condition) {
  if (!condition) disablePlayersCams.Invoke();
  // Without a player on the ball virtualCam is left as it is. If both references name one camera,
  // as Start leaves them, the later call decides its state.
  if (CrntPlayerWithBall) virtualCam->gameObject().SetActive(!condition);
  footballCam->gameObject().SetActive(condition);
}

void GameManager::offCamScrollFunc() {
  OrbitalAxis& axis = virtualCam->orbit;
  axis.inputAxisName.clear();
  // Clearing the axis name does not reset the last value read, so it is zeroed separately.
  axis.inputValue = 0.f;
  camScrollBtn->SetActive(false);
}

void GameManager::playersPassingMovementFunc() { playersPassMovement.Invoke(); }
void GameManager::animatePlayerOnGoalFunc() { onPlayerGoal.Invoke(); }
void GameManager::animatePlayerOnDefeatFunc() { onPlayerDefeat.Invoke(); }
void GameManager::disablePlayersCamsFunc() { disablePlayersCams.Invoke(); }
void GameManager::playAnyPlayerAnimFunc(std::string anim) { animateAllPlayers.Invoke(anim); }

void GameManager::playAnyOpponentAnimFunc(std::string anim) {
  animateAllOpponents.Invoke(anim);
  Debug::Log(logtext::kAllOpponentsIdle);
}

Coroutine GameManager::onActiveTimerFunc() {
  co_await WaitForSeconds{kLooseBallSeconds};
  // The handle is dropped before the outcome is announced, so a listener calling activeTimerFunc
  // cannot stop the coroutine it is running inside.
  activeTimer_ = {};
  // An outcome clears active without stopping the wait, so a wait that runs out afterwards ends
  // here quietly.
  if (active) missedOrOutFunc("Missed");
}

// Each call cancels the wait in progress, so true restarts the full time and false just stops it.
// Once an outcome has been settled, true starts nothing.
void GameManager::activeTimerFunc(bool condition) {
  if (activeTimer_) StopCoroutine(activeTimer_);
  activeTimer_ = {};
  active = condition && !onceBool;
  if (active) activeTimer_ = StartCoroutine(onActiveTimerFunc(), "onActiveTimerFunc");
}

}  // namespace game
