/*
 * Runs the level-won screen from its activation to the return to the menu. OnEnable copies the
 * level number from the hub, silences the match music, clears the match overlay and starts the
 * timed reveal of the finished panel, whose next button leaves the scene.
 */
#include "levels/level_won.h"

#include "ads/ads_manager.h"
#include "base/level_catalogue.h"
#include "base/pref_keys.h"
#include "levels/ui_level_selection.h"
#include "match/game_manager.h"
#include "match/screen/gameplay_sound_manager.h"
#include "match/screen/gameplay_ui_manager.h"
#include "platform/audio.h"
#include "platform/prefs.h"

#include <algorithm>

namespace game {
using namespace pl;

void LevelFinish::OnEnable() {
  lvlNum = GameManager::instance->lvlNum;
  GamePlay_UIManager& ui = *GamePlay_UIManager::Instance;
  ui.topBanner_Img->SetActive(false);
  GamePlay_SoundManager& sound = *GamePlay_SoundManager::instance;
  sound.finishSound->Play();
  sound.gamePlaySound->Stop();
  ui.missOrOutTxt->gameObject().SetActive(false);
  // The stored number is zero-based: lvlNum 4 reads "LEVEL NO 5".
  lvlNumTxt->SetText("LEVEL NO " + std::to_string(lvlNum + 1));
  levelCompletTxtImg->SetActive(true);
  ui.hidePauseButton();
  StartCoroutine(wait(), "wait");
  // Normally recorded at the last goal already (the victory sequence); once per scene.
  ui.recordLevelWonOnce();
}

Coroutine LevelFinish::wait() {
  co_await WaitForSeconds{3.f};
  // Requested before the panel appears, so the next button comes up only after this call.
  AdsManager::showInterstitialAd();
  levelFinishImg->SetActive(true);
  levelCompletTxtImg->SetActive(false);
}

void LevelFinish::nextBtnFunc() {
  GamePlay_SoundManager::instance->buttonSound->Play();
  GamePlay_UIManager::Instance->load(1);
  GameManager::openLvlImgBool = true;
}

}  // namespace game
