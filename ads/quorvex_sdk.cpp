/*
 * Drives the advertising SDK and reacts to its answers on the thread that runs Update. Requests go
 * out with a listener bound to queue_; the answers come back through that queue, and Update drains
 * it and passes each event to handle, which logs it, updates the state and starts the next load.
 * Pacing rests on adTimer and isAdshow, retries on one Reload record for each full-screen kind.
 * Awake has to run first, because it creates or borrows the queue that the listeners need.
 */
#include "ads/quorvex_sdk.h"

#include "base/log_texts.h"
#include "platform/ads_sdk.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {
using namespace pl;

namespace {

// "<prefix><code>:<message>", the form of every failure line.
std::string failure(const char* prefix, const AdEvent& e) {
  return prefix + std::to_string(e.code) + ":" + e.message;
}

}  // namespace

// The first failure waits 2^0 = 1 second, the sixth 32, and the seventh would wait 64 but is held
// to 60. The exponent stops at 16, so a long run of failures cannot overflow the float.
void QuorvexSDK::Reload::Failed() {
  ++failures;
  // 1, 2, 4, ... seconds, at most kLastRetrySeconds.
  const float pause = std::min(kLastRetrySeconds, kFirstRetrySeconds * std::exp2(static_cast<float>(std::min(failures - 1, 16))));
  // Real time keeps running while the game is frozen, so retries do too. The pause is at least a
  // second, so the result cannot be mistaken for 0, which means none due.
  retryAt = Time::realtimeSinceStartup + pause;
}

void QuorvexSDK::retryDueLoads() {
  const float now = Time::realtimeSinceStartup;
  if (rewardReload_.retryAt > 0.f && now >= rewardReload_.retryAt) {
    // Cleared before the load so that one due time starts one load; a new failure sets the next
    // time. The failure count stays, so that pause is longer.
    rewardReload_.retryAt = 0.f;
    LoadRewardAd();
  }
  if (interstitialReload_.retryAt > 0.f && now >= interstitialReload_.retryAt) {
    interstitialReload_.retryAt = 0.f;
    LoadInterstitial();
  }
}

void QuorvexSDK::Awake() {
  const bool duplicate = Instance && Instance.get() != this;
  // A copy's SDK answers go to the live service, which alone reads them.
  queue_ = duplicate ? Instance->queue_ : std::make_shared<AdEventQueue>();
  // Needs queue_ from the line above, since the init listener is built on it.
  InitAds();
  if (duplicate) {
    GameObject::Destroy(gameObject());
    return;
  }
  Instance = this;
  GameObject::DontDestroyOnLoad(gameObject());
}

void QuorvexSDK::InitAds() {
  AdsSdk& sdk = AdvertisingSdk();
  // Registered before Initialize, so the listener is in place when the SDK answers.
  sdk.SetInitListener(MakeInitListener(queue_));
  buildType = testBuild ? "test" : "release";
  sdk.Initialize(buildType, true);
}

void QuorvexSDK::ServerInitialized() { InitAds(); }

void QuorvexSDK::Update() {
  // A copy shares the live service's queue, so draining it here would take events away from the
  // service that acts on them.
  if (Instance.get() != this) return;
  // Interstitial pacing, on scaled game time: nothing counts while the game is frozen.
  float t = adTimer;
  if (!isAdshow) {
    t += Time::deltaTime;
    adTimer = t;
  }
  // With adTime 30, the first frame that brings the count to 30 or more allows an interstitial and
  // resets the count, which then rests at 0 until one closes. With adTime 0 the next Update after
  // a close allows it again.
  if (t >= adTime) {
    isAdshow = true;
    adTimer = 0.f;
  }
  // The game's controls keep clear of the banner while one is up.
  Ui::SetReservedBottom(AdvertisingSdk().BannerHeightPixels());
  retryDueLoads();
  // Events posted while the loop below runs go into the queue's own vector, so drained_ does not
  // change under the loop; they are handled next frame.
  queue_->Drain(drained_);
  for (const AdEvent& e : drained_) Guarded("QuorvexSDK", "Update", [&] { handle(e); });
  drained_.clear();
}

void QuorvexSDK::onInitState(int state) {
  // Any other state starts no loads; the first ones come from here.
  if (state != kAdsInitialized) return;
  Debug::Log(logtext::kAdsInitialized);
  LoadRewardAd();
  LoadInterstitial();
}

void QuorvexSDK::handle(const AdEvent& e) {
  using T = AdEvent::Type;
  switch (e.type) {
    case T::InitState: onInitState(e.code); break;

    case T::InterstitialLoaded:
      Debug::Log(logtext::kInterstitialLoaded);
      interstitialReload_.Loaded();
      break;
    case T::InterstitialLoadFailed:
      Debug::Log(failure(logtext::kInterstitialLoadError, e));
      // Only sets the due time; retryDueLoads starts the load in a later Update.
      interstitialReload_.Failed();
      break;
    case T::InterstitialShown:
      Debug::Log(logtext::kInterstitialShown);
      fullScreenUp_ = true;
      break;
    case T::InterstitialClicked: Debug::Log(logtext::kInterstitialClicked); break;
    case T::InterstitialImpression: Debug::Log(logtext::kInterstitialImpression); break;
    case T::InterstitialClosed:
      Debug::Log(logtext::kInterstitialClosed);
      fullScreenUp_ = false;
      isAdshow = false;  // starts the pause before the next one
      LoadInterstitial();  // the next one is ready when the pause is over
      break;
    // isAdshow is left as it is, so a show that failed costs no pause and the next request may try
    // again.
    case T::InterstitialShowFailed:
      Debug::Log(failure(logtext::kInterstitialShowError, e));
      fullScreenUp_ = false;
      LoadInterstitial();
      break;

    case T::RewardLoaded:
      Debug::Log(logtext::kRewardLoaded);
      rewardReload_.Loaded();
      break;
    case T::RewardLoadFailed:
      Debug::Log(failure(logtext::kRewardLoadError, e));
      rewardReload_.Failed();
      break;
    case T::RewardShown:
      Debug::Log(logtext::kRewardShown);
      fullScreenUp_ = true;
      break;
    case T::RewardClicked: break;
    case T::RewardImpression: Debug::Log(logtext::kRewardImpression); break;
    case T::RewardClosed:
      Debug::Log(logtext::kRewardClosed);
      fullScreenUp_ = false;
      LoadRewardAd();  // the next unlock has its video
      break;
    case T::RewardShowFailed:
      Debug::Log(failure(logtext::kRewardShowError, e));
      fullScreenUp_ = false;
      LoadRewardAd();
      break;
    case T::RewardEarned:
      Debug::Log(logtext::kRewardEarned);
      // Exactly once per video shown.
      if (rewardPaid_) break;
      // Set before the listeners run: if one of them calls ShowRewardedAd, that clears the flag
      // for the new video, and setting it afterwards would mark the new reward as already paid.
      rewardPaid_ = true;
      OnRewardAdReward.Invoke();
      break;

    case T::BannerLoaded: Debug::Log(logtext::kBannerLoaded); break;
    case T::BannerOpened: Debug::Log(logtext::kBannerOpened); break;
    case T::BannerClosed: Debug::Log(logtext::kBannerClosed); break;
    case T::BannerImpression: Debug::Log(logtext::kBannerImpression); break;
    // A failed banner load is logged and not retried; the Reload records cover the full-screen
    // kinds.
    case T::BannerLoadFailed:
      Debug::Log(logtext::kBannerShowError + std::to_string(e.code) +
                 logtext::kErrorMessage + e.message);
      break;
  }
}

void QuorvexSDK::ShowBannerBottom() {
  AdsSdk& sdk = AdvertisingSdk();
  if (!sdk.IsInitialized()) return;
  // Configured before bannerCalling, which loads the banner with the layout set last.
  sdk.ConfigureBanner({-1, -1, -1, 0, 0});
  bannerCalling();
}

void QuorvexSDK::ShowBanner() {
  AdsSdk& sdk = AdvertisingSdk();
  if (!sdk.IsInitialized()) return;
  sdk.ConfigureBanner({600, -1, 400, 1, 1});
  bannerCalling();
}

void QuorvexSDK::bannerCalling() {
  AdsSdk& sdk = AdvertisingSdk();
  if (!sdk.IsInitialized()) return;
  sdk.LoadBanner(MakeBannerListener(queue_));
}

void QuorvexSDK::HideBanner() { AdvertisingSdk().CloseBanner(); }

void QuorvexSDK::ShowInterstitial() {
  // A request made during the pause is dropped, not kept for later. Showing does not clear
  // isAdshow; the close event does.
  if (AdvertisingSdk().IsInitialized() && isAdshow) InterstitialAd();
}

void QuorvexSDK::InterstitialAd() {
  AdsSdk& sdk = AdvertisingSdk();
  if (!sdk.IsInterstitialReady()) {
    // Nothing is shown for this request even once the load succeeds; the caller has to ask again.
    LoadInterstitial();
    return;
  }
  sdk.ShowInterstitial(MakeInterstitialShowListener(queue_));
}

void QuorvexSDK::LoadInterstitial() {
  AdsSdk& sdk = AdvertisingSdk();
  if (sdk.IsInterstitialReady()) {
    Debug::Log(logtext::kInterstitialHasLoaded);
    return;
  }
  sdk.LoadInterstitial(MakeLoadListener(queue_, AdKind::Interstitial));
}

void QuorvexSDK::ShowRewardedAd() {
  Debug::Log(logtext::kShowRewarded);
  AdsSdk& sdk = AdvertisingSdk();
  if (sdk.IsRewardedReady()) {
    Debug::Log(logtext::kAdIsReady);
    // Cleared for each new video, not on close, so a reward reported after the close event is
    // still paid, once.
    rewardPaid_ = false;
    sdk.ShowRewarded(MakeRewardShowListener(queue_));
    return;
  }
  Debug::Log(logtext::kRewardNotLoaded);
  LoadRewardAd();
}

void QuorvexSDK::LoadRewardAd() {
  AdsSdk& sdk = AdvertisingSdk();
  if (sdk.IsRewardedReady()) {
    Debug::Log(logtext::kRewardHasLoaded);
    return;
  }
  sdk.LoadRewarded(MakeLoadListener(queue_, AdKind::Reward));
}

bool QuorvexSDK::IsRewardedLoaded() {
  const bool ready = AdvertisingSdk().IsRewardedReady();
  // Logs on every call that finds one ready, so polling this each frame would fill the log.
  if (ready) Debug::Log(logtext::kRewardHasLoaded);
  return ready;
}

bool QuorvexSDK::isRewardAdLoaded() { return IsRewardedLoaded(); }

}  // namespace game
