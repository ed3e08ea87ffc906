// The ad service against a scripted SDK: creation, initialisation, the loading policy,
// interstitial pacing, the reward event and the log lines of every SDK callback. Each
// callback is made from a thread other than the main one.
#include "ads/ads_manager.h"
#include "ads_fixture.h"
#include "tests/support/fake_sdk.h"

#include <functional>

namespace pl::testing {
namespace {

class AdsServiceTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    auto sdk = std::make_unique<FakeAdsSdk>();
    fake = sdk.get();
    Install(std::move(sdk));
  }

  // A service whose SDK reported success; the start-up loads are answered "loaded".
  game::QuorvexSDK& Ready(float adTime = 2.f) {
    auto& s = Service(true, adTime);
    fake->initialized = true;
    FromSdkThread([&] { fake->initListener->OnInitState(kAdsInitialized, "ok"); });
    Frames(1);
    fake->interstitialReady = fake->rewardedReady = true;
    fake->calls.clear();
    lines.clear();
    lineThreads.clear();
    return s;
  }

  // Shows an interstitial through the facade and closes it from the SDK's thread.
  void ShowAndClose() {
    game::AdsManager::showInterstitialAd();
    ASSERT_TRUE(fake->interstitialShow);
    auto listener = fake->interstitialShow;
    FromSdkThread([&] {
      listener->OnShown();
      listener->OnClosed();
    });
    Frames(1);
  }

  FakeAdsSdk* fake = nullptr;
};

TEST_F(AdsServiceTest, CreationInitialisesInTheDesignersEnvironment) {
  for (bool testBuild : {true, false}) {
    Engine::Get().Reset();
    fake->calls.clear();
    Service(testBuild);
    const std::vector<std::string> expected = {"init-listener",
                                               testBuild ? "initialize test true" : "initialize release true"};
    EXPECT_EQ(fake->calls, expected);
  }
}

TEST_F(AdsServiceTest, ACopyInitialisesAgainThenGoesAndTheFirstStaysAcrossLoads) {
  auto& first = Service();
  EXPECT_TRUE(first.gameObject().keptAcrossLoads());
  Ref<GameObject> copyObject = &Service(false).gameObject();
  EXPECT_EQ(fake->Count("initialize test true"), 1);
  EXPECT_EQ(fake->Count("initialize release true"), 1);
  Frames(1);
  EXPECT_FALSE(copyObject);
  EXPECT_EQ(game::QuorvexSDK::Instance.get(), &first);

  // The copy's listener replaced the first one in the SDK; its answer still counts.
  fake->initialized = true;
  FromSdkThread([&] { fake->initListener->OnInitState(kAdsInitialized, "again"); });
  Frames(1);
  EXPECT_EQ(Count("QX>> Initialization succeeded."), 1);
}

TEST_F(AdsServiceTest, SuccessLogsThenLoadsTheRewardedAdAndThenTheInterstitial) {
  Service();
  fake->calls.clear();
  fake->initialized = true;
  FromSdkThread([&] { fake->initListener->OnInitState(kAdsInitialized, "ok"); });
  EXPECT_TRUE(lines.empty()) << "acted on before the main thread took it";
  EXPECT_TRUE(fake->calls.empty());
  Frames(1);
  EXPECT_EQ(lines, std::vector<std::string>{"QX>> Initialization succeeded."});
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"load rewarded", "load interstitial"}));

  // Already loaded: each kind says so and asks for nothing.
  fake->interstitialReady = fake->rewardedReady = true;
  fake->calls.clear();
  lines.clear();
  FromSdkThread([&] { fake->initListener->OnInitState(kAdsInitialized, "ok"); });
  Frames(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"QX>> Initialization succeeded.", "QX>> The reward ad has loaded.",
                                             "QX>> The interstitial ad has loaded."}));
  EXPECT_TRUE(fake->calls.empty());
}

TEST_F(AdsServiceTest, AnotherStateIsIgnoredAndNothingRetries) {
  Service();
  fake->calls.clear();
  FromSdkThread([&] { fake->initListener->OnInitState(404, "down"); });
  Frames(120);
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(fake->calls.empty());
  // Banner and interstitial requests stay silent while the SDK is not initialised.
  auto& s = *game::QuorvexSDK::Instance;
  fake->interstitialReady = true;
  s.ShowInterstitial();
  s.ShowBannerBottom();
  s.ShowBanner();
  s.bannerCalling();
  EXPECT_TRUE(fake->calls.empty());
  // Closing the banner and rewarded requests are not gated.
  s.HideBanner();
  s.ShowRewardedAd();
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"close banner", "load rewarded"}));
}

TEST_F(AdsServiceTest, OneInterstitialThenNoneForAdTimeOfGameTimeAfterItCloses) {
  auto& s = Ready(2.f);
  // Ready from creation: the first request shows at once.
  ShowAndClose();
  EXPECT_EQ(fake->Count("show interstitial"), 1);
  EXPECT_EQ(Count("Inter Ad Called"), 1);
  EXPECT_FALSE(s.interstitialAllowed());

  // Inside the pause a request does nothing at all, not even a load; the facade still
  // reports that it was called.
  fake->interstitialReady = false;
  Seconds(1.f);
  game::AdsManager::showInterstitialAd();
  EXPECT_EQ(fake->Count("show interstitial"), 1);
  EXPECT_EQ(fake->Count("load interstitial"), 0);
  EXPECT_EQ(Count("Inter Ad Called"), 2);

  // Frozen game: the count stands still however long the pause panel stays up.
  Time::timeScale = 0.f;
  const float counted = s.pacingSeconds();
  Seconds(10.f);
  EXPECT_FLOAT_EQ(s.pacingSeconds(), counted);
  game::AdsManager::showInterstitialAd();
  EXPECT_EQ(fake->Count("load interstitial"), 0);

  Time::timeScale = 1.f;
  Seconds(0.9f);
  EXPECT_FALSE(s.interstitialAllowed());
  Seconds(0.2f);
  EXPECT_TRUE(s.interstitialAllowed());
  EXPECT_FLOAT_EQ(s.pacingSeconds(), 0.f);
  // After the pause with nothing loaded: this request only starts a load.
  game::AdsManager::showInterstitialAd();
  EXPECT_EQ(fake->Count("load interstitial"), 1);
  EXPECT_EQ(fake->Count("show interstitial"), 1);
  EXPECT_TRUE(s.interstitialAllowed());
  fake->interstitialReady = true;
  game::AdsManager::showInterstitialAd();
  EXPECT_EQ(fake->Count("show interstitial"), 2);
}

TEST_F(AdsServiceTest, TheCountRunsOnScaledTime) {
  auto& s = Ready(2.f);
  ShowAndClose();
  Time::timeScale = 0.5f;
  Seconds(3.5f);  // 1.75 s of game time
  EXPECT_FALSE(s.interstitialAllowed());
  Seconds(0.6f);
  EXPECT_TRUE(s.interstitialAllowed());
}

TEST_F(AdsServiceTest, AFailedShowLeavesTheServiceReadyWithTheLoadedOne) {
  auto& s = Ready(2.f);
  game::AdsManager::showInterstitialAd();
  auto listener = fake->interstitialShow;
  FromSdkThread([&] { listener->OnShowFailed(7, "busy"); });
  Frames(1);
  EXPECT_TRUE(Has("QX>> The interstitial ad show error:7:busy"));
  EXPECT_TRUE(s.interstitialAllowed());
  EXPECT_EQ(fake->Count("load interstitial"), 0);
  game::AdsManager::showInterstitialAd();
  EXPECT_EQ(fake->Count("show interstitial"), 2);
}

// The service keeps one advertisement of each kind loaded: after a close or a failed
// show it loads the next one, and a failed load is tried again after 1 s, then 2 s, 4 s,
// ... of real time (even while the game is frozen) until one loads.
TEST_F(AdsServiceTest, KeepsOneOfEachKindLoadedAndRetriesFailedLoadsWithAGrowingPause) {
  auto& s = Ready();
  fake->interstitialReady = fake->rewardedReady = false;
  fake->interstitialReady = true;
  game::AdsManager::showInterstitialAd();
  fake->interstitialReady = false;  // used up
  auto shown = fake->interstitialShow;
  FromSdkThread([&] { shown->OnClosed(); });
  Frames(1);
  EXPECT_EQ(fake->Count("load interstitial"), 1);

  fake->rewardedReady = true;
  s.ShowRewardedAd();
  fake->rewardedReady = false;
  auto reward = fake->rewardShow;
  FromSdkThread([&] { reward->OnShowFailed(1, "x"); });
  Frames(1);
  EXPECT_EQ(fake->Count("load rewarded"), 1);

  // Failed loads: retried after 1 s, then after 2 s; a success ends the retries.
  Time::timeScale = 0.f;
  auto failLoad = [&] {
    auto load = fake->rewardLoad;
    FromSdkThread([&] { load->OnLoadFailed(204, "no fill"); });
    Frames(1);
  };
  failLoad();
  EXPECT_TRUE(Has("QX>> The reward ad load error:204:no fill"));
  Seconds(0.9f);
  EXPECT_EQ(fake->Count("load rewarded"), 1);
  Seconds(0.2f);
  EXPECT_EQ(fake->Count("load rewarded"), 2);
  failLoad();
  Seconds(1.9f);
  EXPECT_EQ(fake->Count("load rewarded"), 2);
  Seconds(0.2f);
  EXPECT_EQ(fake->Count("load rewarded"), 3);
  auto load = fake->rewardLoad;
  FromSdkThread([&] { load->OnLoaded(); });
  Seconds(10.f);
  EXPECT_EQ(fake->Count("load rewarded"), 3);
  Time::timeScale = 1.f;

  // The readiness queries ask the SDK and load nothing.
  EXPECT_FALSE(s.isRewardAdLoaded());
  fake->rewardedReady = true;
  lines.clear();
  EXPECT_TRUE(s.IsRewardedLoaded());
  EXPECT_EQ(lines, std::vector<std::string>{"QX>> The reward ad has loaded."});
  EXPECT_EQ(fake->Count("load rewarded"), 3);
}

TEST_F(AdsServiceTest, TheRewardFiresOnceOnTheMainThreadAfterItsLineAndNeverForAnEarlyClose) {
  auto& s = Ready();
  int rewards = 0;
  std::vector<std::thread::id> threads;
  int lineAtReward = -1;
  s.OnRewardAdReward.AddListener([&] {
    ++rewards;
    threads.push_back(std::this_thread::get_id());
    lineAtReward = static_cast<int>(lines.size());
  });

  // Watched to the end.
  s.ShowRewardedAd();
  EXPECT_EQ((std::vector<std::string>{lines[0], lines[1]}),
            (std::vector<std::string>{"Show Rewarded ad ", "Ad is Ready"}));
  auto first = fake->rewardShow;
  FromSdkThread([&] {
    first->OnShown();
    first->OnImpression();
    first->OnRewardEarned();
    first->OnClosed();
  });
  EXPECT_EQ(rewards, 0) << "fired on the SDK's thread";
  Frames(1);
  EXPECT_EQ(rewards, 1);
  ASSERT_GE(lineAtReward, 1);
  EXPECT_EQ(lines[lineAtReward - 1], "The reward ad earned.");
  // Closed: the next one is asked for (the fake still reports one ready).
  EXPECT_EQ((std::vector<std::string>(lines.begin() + 2, lines.end())),
            (std::vector<std::string>{"The reward ad shown.", "The reward ad impression.", "The reward ad earned.",
                                      "The reward ad closed.", "QX>> The reward ad has loaded."}));

  // Closed before the end, clicked, or failed: nothing.
  s.ShowRewardedAd();
  auto second = fake->rewardShow;
  FromSdkThread([&] {
    second->OnShown();
    second->OnClicked();
    second->OnClosed();
  });
  s.ShowRewardedAd();
  auto third = fake->rewardShow;
  FromSdkThread([&] { third->OnShowFailed(5, "an ad is already showing"); });
  Frames(2);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(Has("The reward ad show error:5:an ad is already showing"));

  // Each earned reward fires once more.
  s.ShowRewardedAd();
  auto fourth = fake->rewardShow;
  FromSdkThread([&] { fourth->OnRewardEarned(); });
  Frames(1);
  EXPECT_EQ(rewards, 2);
  for (auto id : threads) EXPECT_EQ(id, mainThread);
}

TEST_F(AdsServiceTest, EverySdkCallbackWritesItsLine) {
  auto& s = Ready();
  struct Case {
    std::function<void()> fire;
    std::string line;  // "" for none
  };
  game::AdsManager::showInterstitialAd();
  auto inter = fake->interstitialShow;
  s.ShowRewardedAd();
  auto reward = fake->rewardShow;
  fake->interstitialReady = fake->rewardedReady = false;
  s.LoadInterstitial();
  s.LoadRewardAd();
  auto interLoad = fake->interstitialLoad, rewardLoad = fake->rewardLoad;
  s.ShowBannerBottom();
  auto banner = fake->bannerListener;
  const Case cases[] = {
      {[&] { inter->OnShown(); }, "QX>> The interstitial ad is shown."},
      {[&] { inter->OnClicked(); }, "QX>> The interstitial ad clicked."},
      {[&] { inter->OnImpression(); }, "QX>> The interstitial ad impression."},
      {[&] { inter->OnClosed(); }, "QX>> The interstitial ad closed."},
      {[&] { inter->OnShowFailed(3, "gone"); }, "QX>> The interstitial ad show error:3:gone"},
      {[&] { interLoad->OnLoaded(); }, "QX>> The interstitial ad is loaded."},
      {[&] { interLoad->OnLoadFailed(-1, "timeout"); }, "QX>> The interstitial ad load error:-1:timeout"},
      {[&] { reward->OnShown(); }, "The reward ad shown."},
      {[&] { reward->OnClicked(); }, ""},
      {[&] { reward->OnImpression(); }, "The reward ad impression."},
      {[&] { reward->OnClosed(); }, "The reward ad closed."},
      {[&] { reward->OnShowFailed(2, "gone"); }, "The reward ad show error:2:gone"},
      {[&] { rewardLoad->OnLoaded(); }, "QX>> The reward ad is loaded."},
      {[&] { rewardLoad->OnLoadFailed(9, "no fill"); }, "QX>> The reward ad load error:9:no fill"},
      {[&] { banner->OnLoaded(); }, "QX>> AdLoaded"},
      {[&] { banner->OnOpened(); }, "QX>> AdOpened"},
      {[&] { banner->OnClosed(); }, "QX>> AdClosed"},
      {[&] { banner->OnImpression(); }, "QX>> AdImpression"},
      {[&] { banner->OnLoadFailed(12, "no banner"); },
       "QX>> The banner show error, the error code = 12,error message = no banner"},
  };
  for (const Case& c : cases) {
    lines.clear();
    FromSdkThread(c.fire);
    EXPECT_TRUE(lines.empty());
    Frames(1);
    if (c.line.empty()) EXPECT_TRUE(lines.empty());
    else EXPECT_EQ(lines, std::vector<std::string>{c.line});
  }
}

TEST_F(AdsServiceTest, BannersAreConfiguredWithTheGivenNumbers) {
  auto& s = Ready();
  s.ShowBannerBottom();
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"configure banner", "load banner"}));
  EXPECT_EQ(fake->banner.width, -1);
  EXPECT_EQ(fake->banner.height, -1);
  EXPECT_EQ(fake->banner.leftMargin, -1);
  EXPECT_EQ(fake->banner.vertical, 0);
  EXPECT_EQ(fake->banner.horizontal, 0);
  s.ShowBanner();
  EXPECT_EQ(fake->banner.width, 600);
  EXPECT_EQ(fake->banner.height, -1);
  EXPECT_EQ(fake->banner.leftMargin, 400);
  EXPECT_EQ(fake->banner.vertical, 1);
  EXPECT_EQ(fake->banner.horizontal, 1);
  EXPECT_EQ(fake->Count("load banner"), 2);
}

TEST_F(AdsServiceTest, CallbacksAfterTheServiceIsGoneAreDropped) {
  Ready();
  game::AdsManager::showInterstitialAd();
  auto listener = fake->interstitialShow;
  Engine::Get().Reset();
  lines.clear();
  lineThreads.clear();
  FromSdkThread([&] { listener->OnClosed(); });
  Frames(2);
  EXPECT_TRUE(lines.empty());
  // The facade needs a live service.
  EXPECT_THROW(game::AdsManager::showInterstitialAd(), MissingReference);
}

}  // namespace
}  // namespace pl::testing
