// The ad service: the one object that talks to the advertising SDK. It initialises the
// SDK and keeps one advertisement of each kind loaded: it loads after initialisation,
// again after every show, close or failed show, and retries a failed load after a pause
// that doubles with each failure in a row (kFirstRetrySeconds up to kLastRetrySeconds of
// real time). It paces interstitials (one, then a pause of `adTime` seconds of game time
// after it closes) and turns an earned reward into OnRewardAdReward, once per shown
// video. Every SDK callback is handed over to the main thread and acted on in the
// service's per-frame step.
#pragma once

#include "ads/ad_events.h"
#include "platform/engine.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

// Lives on a root object from creation to the end of the process (kept across loads).
// Set testBuild and adTime before the object is first active: creation initialises the
// SDK with them.
class QuorvexSDK : public pl::Component {
 public:
  // The live service; a later copy initialises the SDK once more and removes itself.
  static inline pl::Ref<QuorvexSDK> Instance;

  // Fired on the main thread once per reward the SDK reports as earned. Keeps its
  // listeners until a caller removes them.
  pl::Event<> OnRewardAdReward;
  // SDK environment: true "test", false "release".
  bool testBuild = true;
  // Least game time in seconds between an interstitial's close and the next one.
  float adTime = 30.f;

  // Registers the initialisation listener and initialises the SDK in the environment
  // testBuild selects.
  void InitAds();
  // InitAds again (bound by the designers; no component calls it).
  void ServerInitialized();
  // The bottom banner (full width) when the SDK is initialised.
  void ShowBannerBottom();
  // A 600-wide banner at the top, 400 from the left, when the SDK is initialised.
  void ShowBanner();
  // Loads and shows the banner as configured, when the SDK is initialised.
  void bannerCalling();
  // Closes the banner.
  void HideBanner();
  // Shows an interstitial when the SDK is initialised and the pacing allows one (a
  // request that finds none loaded starts a load instead); otherwise nothing.
  void ShowInterstitial();
  // Loads an interstitial unless one is ready.
  void LoadInterstitial();
  // Shows the loaded rewarded advertisement, or loads one when none is ready.
  void ShowRewardedAd();
  // Loads a rewarded advertisement unless one is ready.
  void LoadRewardAd();
  // True when a rewarded advertisement is ready (logged when it is).
  bool IsRewardedLoaded();
  // Same as IsRewardedLoaded.
  bool isRewardAdLoaded();

  // Pause before the first retry of a failed load, and the longest pause (seconds of
  // real time).
  static constexpr float kFirstRetrySeconds = 1.f;
  static constexpr float kLastRetrySeconds = 60.f;

  // Game time counted since the last interstitial closed, in seconds (for tests).
  float pacingSeconds() const { return adTimer; }
  // True while an interstitial may be shown (for tests).
  bool interstitialAllowed() const { return isAdshow; }
  // True from the report that a full-screen advertisement is shown to the report that it
  // closed or failed: the game's screens take no key then.
  bool fullScreenAdUp() const { return fullScreenUp_; }

  void Awake() override;
  void Update() override;

 private:
  void InterstitialAd();
  void handle(const AdEvent& event);
  void onInitState(int state);

  // Keeping one advertisement of a kind loaded: failed loads in a row and when the next
  // retry is due (real time; 0: none due).
  struct Reload {
    int failures = 0;
    float retryAt = 0.f;
    void Loaded() { failures = 0, retryAt = 0.f; }
    void Failed();
  };
  void retryDueLoads();

  std::string buildType;
  float adTimer = 0.f;
  bool isAdshow = true;
  Reload interstitialReload_, rewardReload_;
  // The reward of the video on screen has been paid (a second report pays nothing).
  bool rewardPaid_ = false;
  bool fullScreenUp_ = false;
  std::shared_ptr<AdEventQueue> queue_;
  std::vector<AdEvent> drained_;
};

}  // namespace game
