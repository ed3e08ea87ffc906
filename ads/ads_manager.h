// The facade through which gameplay code asks for an interstitial.
#pragma once

namespace game {

struct AdsManager {
  // Asks the ad service for an interstitial and returns at once; nothing is reported
  // back (the pacing or an empty network may mean none is shown).
  static void showInterstitialAd();
};

}  // namespace game
