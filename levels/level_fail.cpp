#include "levels/level_fail.h"

#include "ads/quorvex_sdk.h"
#include "ads/reward_ad_wait.h"
#include "match/screen/gameplay_sound_manager.h"
#include "match/screen/gameplay_ui_manager.h"
#include "match/game_manager.h"
#include "platform/audio.h"

namespace game {
using namespace pl;

void LevelFail::OnEnable() {
  // No pause over the card: resume would restart the match music under it.
  GamePlay_UIManager::Instance->hidePauseButton();
  GamePlay_SoundManager& sound = *GamePlay_SoundManager::instance;
  sound.gamePlaySound->Stop();
  sound.replaySound->Play();
}

void LevelFail::Update() {
  if (!retartBool) return;
  retartBool = false;
  restartSuccessFunc();
}

void LevelFail::OnDestroy() {
  if (QuorvexSDK* service = QuorvexSDK::Instance.get())
    service->OnRewardAdReward.RemoveListener(this, &LevelFail::rewardFunc);
}

void LevelFail::restartBtnFunc() {
  GamePlay_SoundManager::instance->buttonSound->Play();
  Event<>& reward = QuorvexSDK::Instance->OnRewardAdReward;
  reward.RemoveAllListeners();
  reward.AddListener(this, &LevelFail::rewardFunc);
  GamePlay_UIManager::Instance->rewardAD_Panel->ShowAdDialog();
}

// Runs on the main thread (the ad service hands the SDK's report over); only raises the
// flag, so the reload happens in this screen's own per-frame step.
void LevelFail::rewardFunc() { retartBool = true; }

void LevelFail::restartSuccessFunc() { GamePlay_UIManager::Instance->load(2); }

void LevelFail::crossBtnFunc() {
  GamePlay_SoundManager::instance->buttonSound->Play();
  gameObject().SetActive(false);
  GameManager::instance->failScenerioFunc();
}

}  // namespace game
