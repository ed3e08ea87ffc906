// The `off` backend: the build has no advertising SDK.
#include "engine/ads/ads_backends.h"

namespace pl {

namespace {

// Keeps no state and drops the listeners it is given without calling them, so a caller must not
// wait for an answer to a load or show. AdvertisingSdk() falls back to it when no other SDK is
// installed.
class OffAdsSdk final : public AdsSdk {
 public:
  void SetInitListener(std::shared_ptr<AdsInitListener>) override {}
  void Initialize(std::string_view, bool) override {}
  // Stays false even after Initialize.
  bool IsInitialized() const override { return false; }
  void LoadInterstitial(std::shared_ptr<AdLoadListener>) override {}
  bool IsInterstitialReady() const override { return false; }
  void ShowInterstitial(std::shared_ptr<AdShowListener>) override {}
  void LoadRewarded(std::shared_ptr<AdLoadListener>) override {}
  bool IsRewardedReady() const override { return false; }
  void ShowRewarded(std::shared_ptr<RewardedShowListener>) override {}
  void ConfigureBanner(const BannerLayout&) override {}
  void LoadBanner(std::shared_ptr<BannerListener>) override {}
  void CloseBanner() override {}
};

}  // namespace

std::unique_ptr<AdsSdk> CreateOffAdsSdk() { return std::make_unique<OffAdsSdk>(); }

}  // namespace pl
