// Developer scene 13 "ads test": the ad service and buttons that ask for each kind of
// advertisement the way the game's screens do, so that scripts can play them through.
#include "ads/ads_manager.h"
#include "base/log_texts.h"
#include "ads/quorvex_sdk.h"
#include "platform/ui.h"
#include "scenes/ads_setup.h"
#include "scenes/scene_registry.h"

#include <string>

namespace pl::scenes {

namespace {

class AdsTestPanel : public Component {
 public:
  Ref<Text> rewardTxt;

  void Start() override { Debug::Log(game::logtext::kAdsTestReady); }
  void OnDestroy() override {
    // The service outlives this scene: leave no listener on a destroyed panel.
    if (auto* service = game::QuorvexSDK::Instance.get())
      service->OnRewardAdReward.RemoveListener(this, &AdsTestPanel::rewardFunc);
  }

  void interstitialFunc() { game::AdsManager::showInterstitialAd(); }
  // The calling contract of every reward offer: one listener, then the advertisement
  // (shown when loaded, else a load starts).
  void rewardedFunc() {
    auto& service = *game::QuorvexSDK::Instance;
    service.OnRewardAdReward.RemoveAllListeners();
    service.OnRewardAdReward.AddListener(this, &AdsTestPanel::rewardFunc);
    service.ShowRewardedAd();
  }
  void bannerFunc() { game::QuorvexSDK::Instance->ShowBannerBottom(); }
  void hideBannerFunc() { game::QuorvexSDK::Instance->HideBanner(); }
  void reloadFunc() { SceneManager::LoadScene(kAdsTestScene); }
  void rewardFunc() {
    ++rewards_;
    Debug::Log(game::logtext::kAdsTestReward + std::to_string(rewards_));
    rewardTxt->SetText("rewards: " + std::to_string(rewards_));
  }

 private:
  int rewards_ = 0;
};

void build() {
  CreateAdService();

  auto& canvas = Ui::CreateCanvas("adsTestUI");
  auto& panel = canvas.AddComponent<AdsTestPanel>();
  Text& title = Ui::CreateText("titleTxt", canvas.transform(), "Ads test", 48);
  Ui::Place(title, {0.5f, 1}, {0.5f, 1}, {0, -60}, {600, 70});
  Text& rewards = Ui::CreateText("rewardTxt", canvas.transform(), "rewards: 0", 36);
  Ui::Place(rewards, {0.5f, 1}, {0.5f, 1}, {0, -130}, {600, 60});
  panel.rewardTxt = &rewards;

  struct Entry {
    const char* name;
    const char* label;
    void (AdsTestPanel::*op)();
  };
  const Entry entries[] = {
      {"interstitialBtn", "Interstitial", &AdsTestPanel::interstitialFunc},
      {"rewardedBtn", "Rewarded", &AdsTestPanel::rewardedFunc},
      {"bannerBtn", "Banner", &AdsTestPanel::bannerFunc},
      {"hideBannerBtn", "Hide banner", &AdsTestPanel::hideBannerFunc},
      {"reloadBtn", "Reload scene", &AdsTestPanel::reloadFunc},
  };
  float y = 150;
  for (const Entry& e : entries) {
    Button& b = Ui::CreateButton(e.name, canvas.transform(), {}, e.label, 30);
    b.GetComponent<Image>()->color = {0.25f, 0.45f, 0.8f, 1};
    Ui::Place(b, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {360, 80});
    b.onClick.AddListener(&panel, e.op);
    y -= 100;
  }
}

}  // namespace

PL_SCENE(kAdsTestScene, "ads test", nullptr, build);

}  // namespace pl::scenes
