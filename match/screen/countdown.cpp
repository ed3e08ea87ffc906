/*
 * Each enabling of the panel freezes the game and starts a coroutine that ends by swapping this
 * panel for the pause panel.
 */
#include "match/screen/countdown.h"

#include "ads/ads_manager.h"
#include "match/screen/gameplay_sound_manager.h"
#include "match/screen/gameplay_ui_manager.h"
#include "platform/audio.h"

namespace game {
using namespace pl;

void AdCounter::OnEnable() {
  Time::timeScale = 0.f;
  GamePlay_SoundManager::instance->gamePlaySound->Stop();
  StartCoroutine(counter(), "counter");
}

Coroutine AdCounter::counter() {
  for (const char* count : {"3", "2", "1"}) {
    counterTxt->SetText(count);
    // The wait must use real time: OnEnable set the time scale to 0, so game time stands still.
    co_await WaitForSecondsRealtime{1.f};
  }
  GamePlay_UIManager::Instance->pause_Panel->SetActive(true);
  // Hiding the panel ends this routine once this step is over.
  gameObject().SetActive(false);
  AdsManager::showInterstitialAd();
}

}  // namespace game
