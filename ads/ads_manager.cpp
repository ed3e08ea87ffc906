/*
 * Forwards the interstitial request to the live service, then logs the call whether or not
 * anything was shown.
 */
#include "ads/ads_manager.h"

#include "base/log_texts.h"
#include "ads/quorvex_sdk.h"

namespace game {
using namespace pl;

void AdsManager::showInterstitialAd() {
  QuorvexSDK::Instance->ShowInterstitial();
  Debug::Log(logtext::kInterAdCalled);
}

}  // namespace game
