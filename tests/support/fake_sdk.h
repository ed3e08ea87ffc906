// An SDK whose answers the test sets and whose listeners the test calls, from a thread
// of its own as the real SDK may. It records every request in order.
#pragma once

#include "platform/ads_sdk.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace pl::testing {

class FakeAdsSdk final : public AdsSdk {
 public:
  // Requests in order: "init-listener", "initialize test true", "load interstitial", ...
  std::vector<std::string> calls;
  bool initialized = false;
  bool interstitialReady = false;
  bool rewardedReady = false;
  BannerLayout banner;

  std::shared_ptr<AdsInitListener> initListener;
  std::shared_ptr<AdLoadListener> interstitialLoad, rewardLoad;
  std::shared_ptr<AdShowListener> interstitialShow;
  std::shared_ptr<RewardedShowListener> rewardShow;
  std::shared_ptr<BannerListener> bannerListener;

  void SetInitListener(std::shared_ptr<AdsInitListener> l) override {
    calls.push_back("init-listener");
    initListener = std::move(l);
  }
  void Initialize(std::string_view env, bool debuggable) override {
    calls.push_back("initialize " + std::string(env) + (debuggable ? " true" : " false"));
  }
  bool IsInitialized() const override { return initialized; }
  void LoadInterstitial(std::shared_ptr<AdLoadListener> l) override {
    calls.push_back("load interstitial");
    interstitialLoad = std::move(l);
  }
  bool IsInterstitialReady() const override { return interstitialReady; }
  void ShowInterstitial(std::shared_ptr<AdShowListener> l) override {
    calls.push_back("show interstitial");
    interstitialShow = std::move(l);
  }
  void LoadRewarded(std::shared_ptr<AdLoadListener> l) override {
    calls.push_back("load rewarded");
    rewardLoad = std::move(l);
  }
  bool IsRewardedReady() const override { return rewardedReady; }
  void ShowRewarded(std::shared_ptr<RewardedShowListener> l) override {
    calls.push_back("show rewarded");
    rewardShow = std::move(l);
  }
  void ConfigureBanner(const BannerLayout& layout) override {
    calls.push_back("configure banner");
    banner = layout;
  }
  void LoadBanner(std::shared_ptr<BannerListener> l) override {
    calls.push_back("load banner");
    bannerListener = std::move(l);
  }
  void CloseBanner() override { calls.push_back("close banner"); }

  // Number of recorded requests equal to `call`.
  int Count(const std::string& call) const {
    int n = 0;
    for (auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }
};

// Runs `fn` on a new thread and waits for it: a callback from the SDK's own thread.
inline void FromSdkThread(const std::function<void()>& fn) { std::thread(fn).join(); }

}  // namespace pl::testing
