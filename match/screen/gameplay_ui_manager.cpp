/*
 * Drives the match screen: it animates the outcome word and the score, opens panels and changes
 * scenes. load() runs an asynchronous load behind a progress bar, while resetFunc and homeFunction
 * switch directly without one. The pause panel's replay and home buttons reach the same load()
 * through Instance, so Awake must have run before they are used. levelWonRecorded links the two
 * classes: recording a win sets it, and the pause panel's replay button reads it.
 */
#include "match/screen/gameplay_ui_manager.h"

#include "ads/ads_manager.h"
#include "base/level_catalogue.h"
#include "base/pref_keys.h"
#include "match/screen/gameplay_sound_manager.h"
#include "match/game_manager.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/tween.h"

#include <algorithm>

namespace game {
using namespace pl;

void GamePlay_UIManager::Awake() { Instance = this; }

void GamePlay_UIManager::missOrOutTextFunc(std::string text) {
  Text& label = *missOrOutTxt;
  label.SetText(std::move(text));
  label.gameObject().SetActive(true);
  // A short pop: the word lands from larger and fades in.
  Transform& t = label.transform();
  // A second call may arrive while the last pop still runs; without stopping both tweens, old and
  // new would write the same scale and alpha.
  Tweens::Kill(&t);
  Tweens::Kill(&label);
  t.SetLocalScale(Vector3(kOutcomePopScale, kOutcomePopScale, 1.f));
  Tweens::LocalScale(t, Vector3(1.f), kOutcomePopTime).SetEase(Ease::OutCubic);
  Color c = label.color;
  c.a = 0.f;
  label.color = c;
  Text* fading = &label;
  // The fade is keyed on the label and the scale on its transform, which is why two separate kills
  // are needed above.
  Tweens::To(fading, [fading] { return fading->color.a; }, [fading](float a) { fading->color.a = a; }, 1.f, kOutcomePopTime);
}

void GamePlay_UIManager::goalsTextFunc(int n) {
  Text& score = *myTeamGoaltxt;
  // Compared before the text is replaced. Setting the number already shown returns early and
  // leaves a running pop alone.
  const bool more = score.text() != std::to_string(n);
  score.SetText(std::to_string(n));
  if (!more) return;
  // The new count jumps in and settles.
  Transform& t = score.transform();
  Tweens::Kill(&t);
  t.SetLocalScale(Vector3(kScorePopScale, kScorePopScale, 1.f));
  Tweens::LocalScale(t, Vector3(1.f), kOutcomePopTime).SetEase(Ease::OutCubic);
}

void GamePlay_UIManager::blackPanelFunc() {
  blackpanel->SetActive(true);
  StartCoroutine(blackPanelRoutine(), "blackPanelFunc");
}

Coroutine GamePlay_UIManager::blackPanelRoutine() {
  // Counted in game time, unlike the pause countdown's real-time wait.
  co_await WaitForSeconds{2.f};
  resetFunc();
}

void GamePlay_UIManager::resetFunc() { SceneManager::LoadScene(2); }

// The bar is full at a progress of 0.9, so 0.45 shows as 0.5 and anything above 0.9 is clamped to
// 1.
float GamePlay_UIManager::LoadingBarValue(float progress) { return std::clamp(progress / 0.9f, 0.f, 1.f); }

void GamePlay_UIManager::load(int i) { StartCoroutine(loadRoutine(i), "load"); }

Coroutine GamePlay_UIManager::loadRoutine(int i) {
  const AsyncOperation op = SceneManager::LoadSceneAsync(i);
  loading_Panel->SetActive(true);
  // Frames, not game time: the bar moves while the game is frozen too.
  while (!op.isDone()) {
    loading_Slider->SetValue(LoadingBarValue(op.progress()));
    co_await NextFrame{};
  }
}

void GamePlay_UIManager::menuSceneFunc() { load(1); }

void GamePlay_UIManager::LoadingPanelFunc(int num) { load(num); }

void GamePlay_UIManager::homeFunction() { SceneManager::LoadScene(1); }

void GamePlay_UIManager::pauseBtnFunc() {
  // Showing the panel triggers AdCounter::OnEnable, which does the freezing and later opens the
  // pause panel.
  adCounter_Panel->SetActive(true);
  GamePlay_SoundManager::instance->buttonSound->Play();
}

void GamePlay_UIManager::restartFunction() {
  // The pause countdown leaves the time scale at 0, and nothing in the loading routine restores
  // it.
  Time::timeScale = 1.f;
  load(2);
  GameManager::startNewMatchBool = false;
  GamePlay_SoundManager::instance->buttonSound->Stop();
  AdsManager::showInterstitialAd();
}

void GamePlay_UIManager::recordLevelWonOnce() {
  if (levelWonRecorded) return;
  // Set on the first call, so repeated calls on this object record the win once.
  levelWonRecorded = true;
  RecordLevelWon(GameManager::instance->lvlNum);
}

void GamePlay_UIManager::hidePauseButton() {
  if (GameObject* b = pauseBtn.get()) b->SetActive(false);
}

void GamePlay_UIManager::crossRevive() {
  GamePlay_SoundManager::instance->replaySound->Stop();
  failPanel->SetActive(true);
}

// ---- pause ------------------------------------------------------------------------------

void pause::Start() { soundManager = GamePlay_SoundManager::instance; }

// Undoes what AdCounter::OnEnable did: the time scale returns to 1, and the music, which was
// stopped there, needs a new Play.
void pause::resumeBtnFunc() {
  Time::timeScale = 1.f;
  gameObject().SetActive(false);
  soundManager->buttonSound->Play();
  soundManager->gamePlaySound->Play();  // from the start of the clip
}

void pause::replayBtnFunc() {
  // Replay after a win recorded in this scene plays the same level again: the current
  // level goes back to it (the win and the unlock stay).
  if (GamePlay_UIManager::Instance->levelWonRecorded)
    PlayerPrefs::SetInt(prefs::kLvlNum, GameManager::instance->lvlNum);
  Time::timeScale = 1.f;
  GamePlay_UIManager::Instance->load(2);
  soundManager->buttonSound->Play();
  GameManager::startNewMatchBool = false;
  AdsManager::showInterstitialAd();
}

void pause::homeBtnFunc() {
  GamePlay_UIManager::Instance->load(1);
  soundManager->buttonSound->Play();
  GameManager::startNewMatchBool = false;
}

}  // namespace game
