// The advertising SDK the game talks to: initialisation with an environment text and a
// listener, a banner, interstitials and rewarded advertisements, each with load, ready
// query, show and listener callbacks.
//
// Threads. Every operation of AdsSdk is called on the main thread. Listeners may be
// called on a thread of the SDK's own, at any later time; a listener must hand what it
// learns over to the main thread before the game acts on it, and must not call back
// into the SDK. A request that takes a listener gets a new listener object each time;
// the SDK keeps it alive (shared ownership) until it has made its last call.
//
//   auto& sdk = pl::AdvertisingSdk();
//   sdk.SetInitListener(std::make_shared<MyInitListener>(queue));
//   sdk.Initialize("test", true);
//   if (sdk.IsInterstitialReady()) sdk.ShowInterstitial(std::make_shared<MyShowListener>(queue));
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace pl {

// State reported to the initialisation listener once the SDK is ready for requests.
inline constexpr int kAdsInitialized = 200;

// Receives the SDK's initialisation state changes.
class AdsInitListener {
 public:
  virtual ~AdsInitListener() = default;
  // A new state: kAdsInitialized when ready; any other value is the SDK's own.
  virtual void OnInitState(int state, std::string message) = 0;
};

// Receives the answer to one load request (interstitial or rewarded).
class AdLoadListener {
 public:
  virtual ~AdLoadListener() = default;
  // An advertisement of the requested kind is ready to show.
  virtual void OnLoaded() = 0;
  // The load failed; code and message are the SDK's.
  virtual void OnLoadFailed(int code, std::string message) = 0;
};

// Receives the events of one shown full-screen advertisement.
class AdShowListener {
 public:
  virtual ~AdShowListener() = default;
  // The advertisement covers the screen.
  virtual void OnShown() = 0;
  // The advertisement was counted as seen.
  virtual void OnImpression() = 0;
  // The user pressed the advertisement itself.
  virtual void OnClicked() = 0;
  // The advertisement was dismissed; the game is uncovered.
  virtual void OnClosed() = 0;
  // Nothing could be shown; code and message are the SDK's.
  virtual void OnShowFailed(int code, std::string message) = 0;
};

// The events of one shown rewarded advertisement: those of a full-screen one plus the
// reward, reported at most once and only when the advertisement was watched to the end.
class RewardedShowListener : public AdShowListener {
 public:
  // The user earned the reward.
  virtual void OnRewardEarned() = 0;
};

// Receives the events of the banner.
class BannerListener {
 public:
  virtual ~BannerListener() = default;
  // The banner is loaded and on screen.
  virtual void OnLoaded() = 0;
  // The banner could not be loaded; code and message are the SDK's.
  virtual void OnLoadFailed(int code, std::string message) = 0;
  // The user pressed the banner.
  virtual void OnOpened() = 0;
  // The banner was closed.
  virtual void OnClosed() = 0;
  // The banner was counted as seen.
  virtual void OnImpression() = 0;
};

// Where and how large the banner is drawn. Integers whose meaning is the SDK's; -1
// leaves a value to the SDK's default.
struct BannerLayout {
  int width = -1;
  int height = -1;
  int leftMargin = -1;
  int vertical = 0;
  int horizontal = 0;
};

// The advertising SDK. Main thread only (see the file comment).
class AdsSdk {
 public:
  virtual ~AdsSdk() = default;

  // Replaces the listener of initialisation state changes.
  virtual void SetInitListener(std::shared_ptr<AdsInitListener> listener) = 0;
  // Starts initialisation in `environment` ("test" or "release"); the listener is told.
  virtual void Initialize(std::string_view environment, bool debuggable) = 0;
  // True once initialisation succeeded.
  virtual bool IsInitialized() const = 0;

  // Starts loading an interstitial; `listener` gets the answer.
  virtual void LoadInterstitial(std::shared_ptr<AdLoadListener> listener) = 0;
  // True while a loaded interstitial waits to be shown.
  virtual bool IsInterstitialReady() const = 0;
  // Shows the loaded interstitial (using it up); `listener` gets its events.
  virtual void ShowInterstitial(std::shared_ptr<AdShowListener> listener) = 0;

  // Starts loading a rewarded advertisement; `listener` gets the answer.
  virtual void LoadRewarded(std::shared_ptr<AdLoadListener> listener) = 0;
  // True while a loaded rewarded advertisement waits to be shown.
  virtual bool IsRewardedReady() const = 0;
  // Shows the loaded rewarded advertisement (using it up); `listener` gets its events.
  virtual void ShowRewarded(std::shared_ptr<RewardedShowListener> listener) = 0;

  // Sets where the next banner is drawn.
  virtual void ConfigureBanner(const BannerLayout& layout) = 0;
  // Loads the banner and shows it once loaded; `listener` gets its events.
  virtual void LoadBanner(std::shared_ptr<BannerListener> listener) = 0;
  // Removes the banner (nothing when none is up).
  virtual void CloseBanner() = 0;
  // Height in screen pixels of the strip a banner covers along the bottom edge of the
  // screen now; 0 while no banner is up there. The game keeps its controls above it.
  virtual float BannerHeightPixels() const { return 0.f; }
};

// The SDK of this run, installed by the runner before the first scene loads; one that
// answers every query false and ignores every request when none was installed. The
// reference stays valid until another SDK is installed.
AdsSdk& AdvertisingSdk();

}  // namespace pl
