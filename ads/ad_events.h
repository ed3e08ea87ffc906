// What the advertising SDK tells the ad service, as plain values, and the listeners that
// turn each SDK callback into one of them. The listeners may be called on any thread:
// they only post the event to a queue that the service drains on the main thread.
#pragma once

#include "platform/ads_sdk.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace game {

// One SDK callback. `code` and `message` are set for the state and the failures.
struct AdEvent {
  enum class Type {
    InitState,
    InterstitialLoaded, InterstitialLoadFailed,
    InterstitialShown, InterstitialImpression, InterstitialClicked, InterstitialClosed, InterstitialShowFailed,
    RewardLoaded, RewardLoadFailed,
    RewardShown, RewardImpression, RewardClicked, RewardClosed, RewardShowFailed, RewardEarned,
    BannerLoaded, BannerLoadFailed, BannerOpened, BannerClosed, BannerImpression,
  };
  Type type = Type::InitState;
  int code = 0;
  std::string message;
};

// Hands events from the SDK's threads to the main thread. Post from any thread; Drain on
// the main thread. Shared by the service and every listener it gave out, so a late
// callback after the service is gone lands in a queue nobody reads.
class AdEventQueue {
 public:
  // Adds an event (any thread).
  void Post(AdEvent event);
  // Moves every posted event, oldest first, into `out` (cleared first). Main thread;
  // takes no lock and allocates nothing when nothing was posted.
  void Drain(std::vector<AdEvent>& out);

 private:
  std::mutex mutex_;
  std::vector<AdEvent> events_;
  std::atomic<bool> posted_{false};
};

// Which kind of full-screen advertisement a listener serves.
enum class AdKind { Interstitial, Reward };

// New listeners that post to `queue` (one per request).
std::shared_ptr<pl::AdsInitListener> MakeInitListener(std::shared_ptr<AdEventQueue> queue);
std::shared_ptr<pl::AdLoadListener> MakeLoadListener(std::shared_ptr<AdEventQueue> queue, AdKind kind);
std::shared_ptr<pl::AdShowListener> MakeInterstitialShowListener(std::shared_ptr<AdEventQueue> queue);
std::shared_ptr<pl::RewardedShowListener> MakeRewardShowListener(std::shared_ptr<AdEventQueue> queue);
std::shared_ptr<pl::BannerListener> MakeBannerListener(std::shared_ptr<AdEventQueue> queue);

}  // namespace game
