/*
 * Turns SDK callbacks into AdEvent values and carries them from the thread they arrive on to the
 * one that drains them. The listeners share ownership of one queue and post through Poster; Drain
 * later takes the whole batch in one swap. The mutex guards the vector, while posted_ lets an idle
 * Drain return without locking. The factories at the end return SDK interface types, so the
 * concrete classes stay private to this code.
 */
#include "ads/ad_events.h"

#include <utility>

namespace game {
using namespace pl;

using Type = AdEvent::Type;

void AdEventQueue::Post(AdEvent event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
  // Set while the lock is held, so a Drain cannot clear the flag after this push without also
  // taking the event.
  posted_.store(true, std::memory_order_release);
}

void AdEventQueue::Drain(std::vector<AdEvent>& out) {
  // Done before the early return, so a caller that reuses its vector does not see the previous
  // batch again.
  out.clear();
  if (!posted_.load(std::memory_order_acquire)) return;
  std::lock_guard lock(mutex_);
  // The queue gets the caller's emptied vector in exchange, so the two buffers trade places and
  // their capacity is reused.
  out.swap(events_);
  // Still under the lock: a Post waiting for it sets the flag again afterwards, so its event is
  // found by the next Drain. Relaxed order is enough because the mutex already orders this store
  // against Post's.
  posted_.store(false, std::memory_order_relaxed);
}

namespace {

// Base of the listeners: posts an event of a type.
class Poster {
 public:
  explicit Poster(std::shared_ptr<AdEventQueue> queue) : queue_(std::move(queue)) {}

 protected:
  void post(Type type, int code = 0, std::string message = {}) const { queue_->Post({type, code, std::move(message)}); }

 private:
  std::shared_ptr<AdEventQueue> queue_;
};

class InitListener final : public pl::AdsInitListener, Poster {
 public:
  using Poster::Poster;
  void OnInitState(int state, std::string message) override { post(Type::InitState, state, std::move(message)); }
};

class LoadListener final : public pl::AdLoadListener, Poster {
 public:
  // Both kinds share one load interface whose callbacks do not name the kind, so it is fixed here
  // and picks the event type later.
  LoadListener(std::shared_ptr<AdEventQueue> queue, AdKind kind) : Poster(std::move(queue)), reward_(kind == AdKind::Reward) {}
  void OnLoaded() override { post(reward_ ? Type::RewardLoaded : Type::InterstitialLoaded); }
  void OnLoadFailed(int code, std::string message) override {
    post(reward_ ? Type::RewardLoadFailed : Type::InterstitialLoadFailed, code, std::move(message));
  }

 private:
  bool reward_;
};

class InterstitialShowListener final : public pl::AdShowListener, Poster {
 public:
  using Poster::Poster;
  void OnShown() override { post(Type::InterstitialShown); }
  void OnImpression() override { post(Type::InterstitialImpression); }
  void OnClicked() override { post(Type::InterstitialClicked); }
  void OnClosed() override { post(Type::InterstitialClosed); }
  void OnShowFailed(int code, std::string message) override { post(Type::InterstitialShowFailed, code, std::move(message)); }
};

class RewardShowListener final : public pl::RewardedShowListener, Poster {
 public:
  using Poster::Poster;
  void OnShown() override { post(Type::RewardShown); }
  void OnImpression() override { post(Type::RewardImpression); }
  void OnClicked() override { post(Type::RewardClicked); }
  void OnClosed() override { post(Type::RewardClosed); }
  void OnShowFailed(int code, std::string message) override { post(Type::RewardShowFailed, code, std::move(message)); }
  void OnRewardEarned() override { post(Type::RewardEarned); }
};

class BannerEvents final : public pl::BannerListener, Poster {
 public:
  using Poster::Poster;
  void OnLoaded() override { post(Type::BannerLoaded); }
  void OnLoadFailed(int code, std::string message) override { post(Type::BannerLoadFailed, code, std::move(message)); }
  void OnOpened() override { post(Type::BannerOpened); }
  void OnClosed() override { post(Type::BannerClosed); }
  void OnImpression() override { post(Type::BannerImpression); }
};

}  // namespace

std::shared_ptr<pl::AdsInitListener> MakeInitListener(std::shared_ptr<AdEventQueue> queue) {
  return std::make_shared<InitListener>(std::move(queue));
}
std::shared_ptr<pl::AdLoadListener> MakeLoadListener(std::shared_ptr<AdEventQueue> queue, AdKind kind) {
  return std::make_shared<LoadListener>(std::move(queue), kind);
}
std::shared_ptr<pl::AdShowListener> MakeInterstitialShowListener(std::shared_ptr<AdEventQueue> queue) {
  return std::make_shared<InterstitialShowListener>(std::move(queue));
}
std::shared_ptr<pl::RewardedShowListener> MakeRewardShowListener(std::shared_ptr<AdEventQueue> queue) {
  return std::make_shared<RewardShowListener>(std::move(queue));
}
std::shared_ptr<pl::BannerListener> MakeBannerListener(std::shared_ptr<AdEventQueue> queue) {
  return std::make_shared<BannerEvents>(std::move(queue));
}

}  // namespace game
