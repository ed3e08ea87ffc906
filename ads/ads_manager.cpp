/*
 * Passes gameplay's interstitial request to the live service, then logs it whether or not one
 * shows.
 */
#include "ads/ads_manager.h"

#include "ads/quorvex_sdk.h"

namespace game {

void AdsManager::showInterstitialAd() {
  QuorvexSDK::Instance->ShowInterstitial();
  Debug::Log("Inter Ad Called");
}

}  // namespace game
