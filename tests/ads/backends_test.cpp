// The service over the real backends: the simulated network with its placeholders and
// worker thread, its no-fill variant, and `off`.
#include "ads/ads_manager.h"
#include "ads_fixture.h"
#include "platform/ui.h"

#include <stdexcept>

namespace pl::testing {
namespace {

// The waits in the tests are worked out from these delays: a load asked for as soon as
// initialisation ends is answered 0.2 + 0.5 = 0.7 s after the start, inside the usual
// Seconds(1.f). Changing a delay means checking every wait again.
SimAdsConfig Quick(bool fill = true) {
  SimAdsConfig c;
  c.initDelay = 0.2f;
  c.loadDelay = 0.5f;
  c.rewardSeconds = 2.f;
  c.fill = fill;
  return c;
}

// Records the thread of each listener call.
struct ThreadProbe final : AdLoadListener {
  // One entry per answer, success or failure alike, so the size counts the answers but does not
  // tell which kind they were.
  std::vector<std::thread::id> threads;
  void OnLoaded() override { threads.push_back(std::this_thread::get_id()); }
  void OnLoadFailed(int, std::string) override { threads.push_back(std::this_thread::get_id()); }
};

class SimTest : public AdsTest {
 protected:
  // A failed ASSERT_TRUE leaves only this helper, so the calling test carries on after a refused
  // click. The frame afterwards lets the main thread take the callbacks that the click caused,
  // before the caller checks the lines.
  void Click(const char* name) {
    std::string why;
    ASSERT_TRUE(Ui::Click(name, &why)) << name << ": " << why;
    Frames(1);
  }
  static bool Visible(const char* name) { return Ui::FindVisible(name) != nullptr; }
};

TEST_F(SimTest, CallsItsListenersOnItsOwnThreadAfterTheLoadDelay) {
  Install(CreateSimAdsSdk(Quick()));
  Service();
  Seconds(0.3f);
  ASSERT_TRUE(AdvertisingSdk().IsInitialized());
  auto probe = std::make_shared<ThreadProbe>();
  // The probe goes straight to the SDK and not through the service, so it sees the thread of the
  // raw callback, before anything is handed over to the main thread.
  AdvertisingSdk().LoadInterstitial(probe);
  // 0.45 s stops just short of the 0.5 s load delay; the 0.1 s below brings the total to 0.55 s,
  // just past it.
  Seconds(0.45f);
  EXPECT_TRUE(probe->threads.empty());
  Seconds(0.1f);
  ASSERT_EQ(probe->threads.size(), 1u);
  EXPECT_NE(probe->threads[0], mainThread);
}

TEST_F(SimTest, AnInterstitialCoversTheGameUntilClosedThenThePauseHolds) {
  Install(CreateSimAdsSdk(Quick()));
  // The 30 s pause is far longer than the rest of the test, so the second request further down is
  // sure to fall inside it.
  Service(true, 30.f);
  Seconds(1.f);
  EXPECT_EQ(lines, (std::vector<std::string>{"QX>> Initialization succeeded.", "QX>> The reward ad is loaded.",
                                             "QX>> The interstitial ad is loaded."}));
  lines.clear();
  game::AdsManager::showInterstitialAd();
  EXPECT_TRUE(Visible("adCloseBtn"));
  // The placeholder is up as soon as the request returns, but the shown and impression lines need
  // a frame to reach the main thread.
  Frames(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"Inter Ad Called", "QX>> The interstitial ad is shown.",
                                             "QX>> The interstitial ad impression."}));
  // Above every game canvas.
  EXPECT_EQ(Ui::HitTest({640, 360})->name, "adBody");
  Click("adBody");
  EXPECT_TRUE(Has("QX>> The interstitial ad clicked."));
  Click("adCloseBtn");
  EXPECT_TRUE(Has("QX>> The interstitial ad closed."));
  EXPECT_FALSE(Visible("adBody"));

  // Closing it asks for the next one, ready when the pause is over; inside the pause a
  // request shows nothing.
  lines.clear();
  game::AdsManager::showInterstitialAd();
  Seconds(1.f);
  // The load was started by the close, not by this request, which adds nothing but the facade's
  // own line.
  EXPECT_EQ(lines, (std::vector<std::string>{"Inter Ad Called", "QX>> The interstitial ad is loaded."}));
  EXPECT_TRUE(AdvertisingSdk().IsInterstitialReady());
  EXPECT_FALSE(Visible("adBody"));
}

TEST_F(SimTest, ARewardedAdPaysOnlyWhenWatchedToTheEndOfItsCountdown) {
  Install(CreateSimAdsSdk(Quick()));
  auto& s = Service();
  int rewards = 0;
  s.OnRewardAdReward.AddListener([&] { ++rewards; });
  Seconds(1.f);

  // Watched while the game is frozen: the countdown runs on real time.
  Time::timeScale = 0.f;
  ASSERT_TRUE(s.isRewardAdLoaded());
  s.ShowRewardedAd();
  Frames(1);
  EXPECT_TRUE(Has("The reward ad shown."));
  // While the countdown runs there is no close button; leaving early goes through adSkipBtn, and
  // the two swap once the reward is earned.
  EXPECT_FALSE(Visible("adCloseBtn"));
  auto* countdown = Ui::FindVisible("adCountdownTxt");
  ASSERT_TRUE(countdown);
  EXPECT_EQ(countdown->GetComponent<Text>()->text(), "Reward in 2 s");
  Seconds(1.2f);
  // 2 - 1.2 leaves 0.8 s, which reads as 1: the remaining time is not cut down to whole seconds,
  // or the text would say 0 before the reward is due.
  EXPECT_EQ(countdown->GetComponent<Text>()->text(), "Reward in 1 s");
  EXPECT_EQ(rewards, 0);
  // 1.2 + 0.9 = 2.1 s, just past the 2 s countdown.
  Seconds(0.9f);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(Visible("adCloseBtn"));
  EXPECT_FALSE(Visible("adSkipBtn"));
  Click("adCloseBtn");
  EXPECT_TRUE(Has("The reward ad closed."));
  EXPECT_EQ(Count("The reward ad earned."), 1);

  // The network does not reload by itself; the next request loads, the one after shows,
  // and skipping before the end forfeits.
  lines.clear();
  s.ShowRewardedAd();
  EXPECT_EQ(lines, (std::vector<std::string>{"Show Rewarded ad ", "The reward ad has not been loaded."}));
  Seconds(0.6f);
  EXPECT_TRUE(Has("QX>> The reward ad is loaded."));
  s.ShowRewardedAd();
  Seconds(1.f);
  Click("adSkipBtn");
  // The skip came about 1 s into the countdown. Waiting 3 s more goes well past its 2 s end, so a
  // countdown still running after the skip would show up as a second reward.
  Seconds(3.f);
  EXPECT_TRUE(Has("The reward ad closed."));
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(Has("The reward ad earned."));
}

TEST_F(SimTest, TheBannerComesUpAtTheBottomAndGoesWhenHidden) {
  Install(CreateSimAdsSdk(Quick()));
  auto& s = Service();
  Seconds(1.f);
  lines.clear();
  s.ShowBannerBottom();
  Seconds(0.6f);
  EXPECT_EQ(lines, (std::vector<std::string>{"QX>> AdLoaded", "QX>> AdImpression"}));
  GameObject* banner = Ui::FindVisible("adBanner");
  ASSERT_TRUE(banner);
  const Rect r = banner->GetComponent<RectTransform>()->screenRect();
  EXPECT_FLOAT_EQ(r.y, 0.f);
  EXPECT_FLOAT_EQ(r.width, 1280.f);
  Click("adBanner");
  EXPECT_TRUE(Has("QX>> AdOpened"));
  s.HideBanner();
  Frames(1);
  EXPECT_TRUE(Has("QX>> AdClosed"));
  EXPECT_FALSE(Visible("adBanner"));

  // Hidden before it arrived: it never comes up.
  s.ShowBannerBottom();
  // No time passes between the two calls, so the hide lands inside the 0.5 s load delay; the 1 s
  // wait then outlasts that delay.
  s.HideBanner();
  Seconds(1.f);
  EXPECT_FALSE(Visible("adBanner"));
}

TEST_F(SimTest, NoFillFailsEveryLoadWithItsCodeAndNothingIsShown) {
  // Created by name, so the delays from Quick do not apply here and the waits have to suit this
  // variant's own.
  Install(CreateAdsSdk("sim-nofill"));
  auto& s = Service();
  int rewards = 0;
  s.OnRewardAdReward.AddListener([&] { ++rewards; });
  Seconds(1.f);
  EXPECT_EQ(lines, (std::vector<std::string>{"QX>> Initialization succeeded.",
                                             "QX>> The reward ad load error:204:no fill",
                                             "QX>> The interstitial ad load error:204:no fill"}));
  lines.clear();
  game::AdsManager::showInterstitialAd();
  s.ShowRewardedAd();
  s.ShowBannerBottom();
  Seconds(1.f);
  // The errors follow the order of the requests: interstitial, rewarded, banner. The list is
  // exact, and the service tries failed loads again after a pause, so a longer wait could add
  // lines.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Inter Ad Called", "Show Rewarded ad ", "The reward ad has not been loaded.",
                       "QX>> The interstitial ad load error:204:no fill", "QX>> The reward ad load error:204:no fill",
                       "QX>> The banner show error, the error code = 204,error message = no fill"}));
  EXPECT_FALSE(Visible("adBody"));
  EXPECT_FALSE(Visible("adBanner"));
  EXPECT_EQ(rewards, 0);
}

TEST_F(SimTest, AnUnknownEnvironmentIsNotInitialised) {
  Install(CreateSimAdsSdk(Quick()));
  auto probe = std::make_shared<ThreadProbe>();
  // The service itself passes only "test" or "release", so the SDK is called directly to give it
  // another name.
  AdvertisingSdk().Initialize("staging", true);
  Seconds(1.f);
  EXPECT_FALSE(AdvertisingSdk().IsInitialized());
  AdvertisingSdk().LoadRewarded(probe);
  Seconds(1.f);
  // The load is still answered, once. The probe cannot tell success from failure, so the readiness
  // check below is what rules out a loaded ad.
  EXPECT_EQ(probe->threads.size(), 1u);
  EXPECT_FALSE(AdvertisingSdk().IsRewardedReady());
}

TEST_F(SimTest, OffShowsNothingAndNeverRewards) {
  for (const char* name : {"off", "none"}) {
    Engine::Get().Reset();
    lines.clear();
    // Covers both ways of having no ads: the backend named "off", and no SDK installed at all. The
    // std::string makes this a comparison of text; two const char* would compare addresses.
    Install(name == std::string("off") ? CreateAdsSdk(name) : nullptr);
    EXPECT_EQ(CreateAdsSdk("none"), nullptr);
    auto& s = Service();
    int rewards = 0;
    s.OnRewardAdReward.AddListener([&] { ++rewards; });
    Seconds(2.f);
    game::AdsManager::showInterstitialAd();
    s.ShowBannerBottom();
    EXPECT_FALSE(s.isRewardAdLoaded());
    s.ShowRewardedAd();
    Seconds(2.f);
    EXPECT_EQ(lines, (std::vector<std::string>{"Inter Ad Called", "Show Rewarded ad ",
                                               "The reward ad has not been loaded."}))
        << name;
    EXPECT_EQ(rewards, 0);
    // Counts objects rather than visible ones, so a placeholder that was created but kept hidden
    // would fail here too. The Reset at the top of the loop keeps the first pass out of the count.
    EXPECT_EQ(Engine::Get().objectCount(), 1) << "only the service object";
  }
}

TEST(SimConfigTest, RejectsTimesThatCannotBeMet) {
  SimAdsConfig bad = Quick();
  bad.rewardSeconds = 0.f;
  EXPECT_THROW(CreateSimAdsSdk(bad), std::invalid_argument);
  // Starts again from good values, so that the negative delay is the only reason left to refuse.
  bad = Quick();
  bad.loadDelay = -1.f;
  EXPECT_THROW(CreateSimAdsSdk(bad), std::invalid_argument);
}

}  // namespace
}  // namespace pl::testing
