// The simulated ad network (`sim` and `sim-nofill`).
//
// Everything the network decides happens on the main thread at the frame's input step,
// after the UI has handled this frame's presses: due answers change the network's state
// (ready flags, placeholders) and their listener calls are then made, in the order they
// fell due, on the network's own thread while the main thread waits.
#include "engine/ads/ads_backends.h"
#include "engine/ads/callback_thread.h"
#include "engine/ads/sim_overlay.h"
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pl {

namespace {

// After the UI system, so that a press on a placeholder is answered in the same frame.
constexpr int kSimSystemOrder = SystemOrder::Ui + 50;

class SimAdsSdk final : public AdsSdk, private EngineSystem {
 public:
  explicit SimAdsSdk(const SimAdsConfig& config) : config_(config) {
    Engine::Get().AddSystem(this, kSimSystemOrder);
  }
  ~SimAdsSdk() override { Engine::Get().RemoveSystem(this); }

  void SetInitListener(std::shared_ptr<AdsInitListener> listener) override { initListener_ = std::move(listener); }

  void Initialize(std::string_view environment, bool /*debuggable*/) override {
    auto listener = initListener_;
    const bool known = environment == "test" || environment == "release";
    const std::string env(environment);
    post(config_.initDelay, [this, known] {
      if (known) initialized_ = true;
      return true;
    }, [listener, known, env] {
      if (!listener) return;
      if (known) listener->OnInitState(kAdsInitialized, "initialized (" + env + ")");
      else listener->OnInitState(kSimUnknownEnvironment, "unknown environment \"" + env + "\"");
    });
  }
  bool IsInitialized() const override { return initialized_; }

  void LoadInterstitial(std::shared_ptr<AdLoadListener> listener) override { load(interstitialReady_, std::move(listener)); }
  bool IsInterstitialReady() const override { return interstitialReady_; }
  void ShowInterstitial(std::shared_ptr<AdShowListener> listener) override {
    show(interstitialReady_, std::move(listener), nullptr);
  }

  void LoadRewarded(std::shared_ptr<AdLoadListener> listener) override { load(rewardedReady_, std::move(listener)); }
  bool IsRewardedReady() const override { return rewardedReady_; }
  void ShowRewarded(std::shared_ptr<RewardedShowListener> listener) override {
    auto reward = listener;
    show(rewardedReady_, std::move(listener), std::move(reward));
  }

  void ConfigureBanner(const BannerLayout& layout) override { bannerLayout_ = layout; }

  void LoadBanner(std::shared_ptr<BannerListener> listener) override {
    if (!listener) return;
    const std::uint64_t generation = ++bannerGeneration_;
    if (!initialized_ || !config_.fill) {
      const int code = initialized_ ? kSimNoFill : kSimNotInitialized;
      post(config_.loadDelay, nullptr, [listener, code] { listener->OnLoadFailed(code, failureText(code)); });
      return;
    }
    const BannerLayout layout = bannerLayout_;
    // A banner closed (or asked for again) before it arrived never comes up.
    post(config_.loadDelay, [this, listener, generation, layout] {
      if (generation != bannerGeneration_) return false;
      bannerListener_ = listener;
      banner_.Open(layout, [this] { bannerPressed(); });
      return true;
    }, [listener] {
      listener->OnLoaded();
      listener->OnImpression();
    });
  }

  float BannerHeightPixels() const override { return banner_.BottomHeightPixels(); }

  void CloseBanner() override {
    ++bannerGeneration_;
    if (!banner_.Close()) return;
    auto listener = std::move(bannerListener_);
    if (listener) post(0, nullptr, [listener] { listener->OnClosed(); });
  }

 private:
  // A due answer: `apply` (main thread, may be empty) changes the network's state and
  // returns whether `call` (the listener calls, on the network's thread) is still made.
  struct Pending {
    double due;
    std::uint64_t seq;
    std::function<bool()> apply;
    std::function<void()> call;
  };

  static std::string failureText(int code) {
    switch (code) {
      case kSimNotInitialized: return "SDK not initialized";
      case kSimNothingLoaded: return "no ad loaded";
      case kSimAlreadyShowing: return "an ad is already showing";
      case kSimNoFill: return "no fill";
      default: return "error";
    }
  }

  static double now() { return Time::realtimeSinceStartup; }

  void post(float delay, std::function<bool()> apply, std::function<void()> call) {
    pending_.push_back({now() + delay, ++seq_, std::move(apply), std::move(call)});
  }

  void load(bool& ready, std::shared_ptr<AdLoadListener> listener) {
    if (!listener) return;
    if (!initialized_ || !config_.fill) {
      const int code = initialized_ ? kSimNoFill : kSimNotInitialized;
      post(config_.loadDelay, nullptr, [listener, code] { listener->OnLoadFailed(code, failureText(code)); });
      return;
    }
    post(config_.loadDelay, [&ready] {
      ready = true;
      return true;
    }, [listener] { listener->OnLoaded(); });
  }

  // Shows the advertisement `ready` says is loaded; `reward` is set for a rewarded one.
  void show(bool& ready, std::shared_ptr<AdShowListener> listener, std::shared_ptr<RewardedShowListener> reward) {
    if (!listener) return;
    if (showListener_ || !ready) {
      const int code = showListener_ ? kSimAlreadyShowing : kSimNothingLoaded;
      post(0, nullptr, [listener, code] { listener->OnShowFailed(code, failureText(code)); });
      return;
    }
    ready = false;
    showListener_ = listener;
    rewardListener_ = std::move(reward);
    rewardDue_ = now() + config_.rewardSeconds;
    rewardEarned_ = false;
    ads::FullScreenAd::Handlers h;
    h.body = [this] { adPressed(); };
    h.close = [this] { adClosed(); };
    h.skip = [this] { adClosed(); };
    ad_.Open(rewardListener_ != nullptr, std::move(h));
    if (rewardListener_) ad_.SetCountdown(secondsLeft());
    post(0, nullptr, [listener] {
      listener->OnShown();
      listener->OnImpression();
    });
  }

  int secondsLeft() const { return std::max(0, static_cast<int>(std::ceil(rewardDue_ - now() - 1e-6))); }

  void adPressed() {
    if (auto listener = showListener_) post(0, nullptr, [listener] { listener->OnClicked(); });
  }

  // Close or skip: the placeholder goes; a rewarded one closed before its end pays nothing.
  void adClosed() {
    auto listener = std::move(showListener_);
    rewardListener_.reset();
    ad_.Close();
    if (listener) post(0, nullptr, [listener] { listener->OnClosed(); });
  }

  void bannerPressed() {
    if (auto listener = bannerListener_) post(0, nullptr, [listener] { listener->OnOpened(); });
  }

  void BeginFrame() override {
    if (rewardListener_ && !rewardEarned_) {
      if (now() + 1e-6 >= rewardDue_) {
        rewardEarned_ = true;
        ad_.ShowClose();
        auto listener = rewardListener_;
        post(0, nullptr, [listener] { listener->OnRewardEarned(); });
      } else {
        ad_.SetCountdown(secondsLeft());
      }
    }
    deliverDue();
  }

  void deliverDue() {
    if (pending_.empty()) return;
    const double t = now();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      if (pending_[i].due <= t + 1e-9) due_.push_back(std::move(pending_[i]));
      else if (kept != i) pending_[kept++] = std::move(pending_[i]);
      else ++kept;
    }
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept), pending_.end());
    if (due_.empty()) return;
    std::stable_sort(due_.begin(), due_.end(), [](const Pending& a, const Pending& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& p : due_) {
      bool deliver = true;
      if (p.apply) deliver = p.apply();
      if (deliver && p.call) calls_.push_back(std::move(p.call));
    }
    due_.clear();
    worker_.Run(calls_);
  }

  void Reset() override {
    // The engine starts over (tests): its clock restarts and its objects are gone.
    pending_.clear();
    showListener_.reset();
    rewardListener_.reset();
    bannerListener_.reset();
    ad_.Close();
    banner_.Close();
    initialized_ = interstitialReady_ = rewardedReady_ = false;
  }

  SimAdsConfig config_;
  ads::CallbackThread worker_;
  std::vector<Pending> pending_;
  std::vector<Pending> due_;
  std::vector<std::function<void()>> calls_;
  std::uint64_t seq_ = 0;

  std::shared_ptr<AdsInitListener> initListener_;
  bool initialized_ = false;
  bool interstitialReady_ = false;
  bool rewardedReady_ = false;

  std::shared_ptr<AdShowListener> showListener_;  // set while a full-screen ad is up
  std::shared_ptr<RewardedShowListener> rewardListener_;
  double rewardDue_ = 0;
  bool rewardEarned_ = false;
  ads::FullScreenAd ad_;

  BannerLayout bannerLayout_;
  std::shared_ptr<BannerListener> bannerListener_;
  std::uint64_t bannerGeneration_ = 0;
  ads::BannerStrip banner_;
};

void requireTime(float v, bool positive, const char* name) {
  if (!std::isfinite(v) || v < 0.f || (positive && v == 0.f))
    throw std::invalid_argument(std::string("SimAdsConfig.") + name + (positive ? " must be above 0" : " must be 0 or more"));
}

}  // namespace

std::unique_ptr<AdsSdk> CreateSimAdsSdk(const SimAdsConfig& config) {
  requireTime(config.initDelay, false, "initDelay");
  requireTime(config.loadDelay, false, "loadDelay");
  requireTime(config.rewardSeconds, true, "rewardSeconds");
  return std::make_unique<SimAdsSdk>(config);
}

}  // namespace pl
