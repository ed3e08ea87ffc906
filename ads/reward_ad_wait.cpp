#include "ads/reward_ad_wait.h"

#include "ads/quorvex_sdk.h"

namespace game {
using namespace pl;

void RewardAdWait::ShowAdDialog() {
  gameObject().SetActive(true);
  StartCoroutine(Load(), "Load");
}

Coroutine RewardAdWait::Load() {
  QuorvexSDK& service = *QuorvexSDK::Instance;
  if (service.isRewardAdLoaded()) {
    service.ShowRewardedAd();
    // Hiding the dialog ends this routine and, through the disable step, unfreezes.
    gameObject().SetActive(false);
  } else {
    // Nothing ready (the network had none, or the last load failed): ask for one now, so
    // that the next offer finds it.
    service.LoadRewardAd();
    counterText->gameObject().SetActive(false);
    crossButton->SetActive(true);
    loadFailedText->SetActive(true);
  }
  co_await WaitForSecondsRealtime{0.1f};
}

void RewardAdWait::crossBtnFunc() {
  gameObject().SetActive(false);
  Time::timeScale = 1.f;
}

void RewardAdWait::CancelDialog() { gameObject().SetActive(false); }

void RewardAdWait::OnEnable() {
  crossButton->SetActive(false);
  loadFailedText->SetActive(false);
}

// Every way of hiding the dialog unfreezes the game, whatever the caller had set. The
// object is already being hidden here, so only the time scale is left of crossBtnFunc.
void RewardAdWait::OnDisable() { Time::timeScale = 1.f; }

}  // namespace game
