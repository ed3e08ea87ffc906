#include "levels/level_won.h"

#include "ads/ads_manager.h"
#include "levels/gameplay_sound_manager.h"
#include "levels/gameplay_ui_manager.h"
#include "levels/pref_keys.h"
#include "levels/ui_level_selection.h"
#include "match/game_manager.h"
#include "platform/audio.h"
#include "platform/prefs.h"

#include <algorithm>

namespace game {

void RecordLevelWon(int lvlNum) {
  const std::vector<LevelRecord>& catalogue = UI_LevelSelection::catalogue();
  const int count = static_cast<int>(catalogue.size());
  if (count == 0) return;
  if (lvlNum < 0 || lvlNum >= count) {
    // The hub clamps the stored level at its start, so this is a caller's slip: the
    // nearest real level is recorded, never level 0 for a level past the end.
    const int clamped = std::clamp(lvlNum, 0, count - 1);
    Debug::LogWarning("won level " + std::to_string(lvlNum) + " is not in the level catalogue of " +
                      std::to_string(count) + " levels; recording level " + std::to_string(clamped));
    lvlNum = clamped;
  }
  PlayerPrefs::SetInt(catalogue[static_cast<std::size_t>(lvlNum)].levelPlayedPrefs, 1);
  if (lvlNum < count - 1) {
    PlayerPrefs::SetInt(catalogue[static_cast<std::size_t>(lvlNum + 1)].levelUnlockPrefs, 1);
    PlayerPrefs::SetInt(prefs::kLvlNum, lvlNum + 1);
  } else {
    UI_LevelSelection::checkForLowestunlockLvlFunc();
  }
}

void LevelFinish::OnEnable() {
  lvlNum = GameManager::instance->lvlNum;
  GamePlay_UIManager& ui = *GamePlay_UIManager::Instance;
  ui.topBanner_Img->SetActive(false);
  GamePlay_SoundManager& sound = *GamePlay_SoundManager::instance;
  sound.finishSound->Play();
  sound.gamePlaySound->Stop();
  ui.missOrOutTxt->gameObject().SetActive(false);
  lvlNumTxt->SetText("LEVEL NO " + std::to_string(lvlNum + 1));
  levelCompletTxtImg->SetActive(true);
  ui.hidePauseButton();
  StartCoroutine(wait(), "wait");
  // Normally recorded at the last goal already (the victory sequence); once per scene.
  ui.recordLevelWonOnce();
}

Coroutine LevelFinish::wait() {
  co_await WaitForSeconds{3.f};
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
