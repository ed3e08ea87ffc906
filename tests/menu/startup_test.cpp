// The start-up scene: the splash, the fixed wait before the menu's load, the consent
// prompt freezing time until it is answered, and exactly one load of the menu whatever
// the order of answers.
#include "menu/loading.h"
#include "menu/splash_screen.h"
#include "tests/menu/menu_fixture.h"

namespace pl::testing {
namespace {

class StartupTest : public MenuTest {
 protected:
  // The menu's load request, seen in the log: the start-up objects may be gone already
  // once the menu has switched in.
  bool loadRequested() const { return Count("start-up: loading the menu") > 0; }
};

TEST_F(StartupTest, FirstStartShowsThePromptAndFreezesTime) {
  PlayerPrefs::SetFloat("gamecompleted", 5.f);
  Load(0);
  EXPECT_EQ(PlayerPrefs::GetFloat("gamecompleted", -1.f), 0.f);
  EXPECT_TRUE(Visible("splash_Panel"));
  EXPECT_TRUE(Visible("GDPR_Popup"));
  EXPECT_EQ(Time::timeScale, 0.f);
  // Frozen: neither the wait nor the bar moves while the prompt is up.
  const float bar = Get<Slider>("slider").value();
  Seconds(10);
  EXPECT_FALSE(loadRequested());
  EXPECT_EQ(Get<Slider>("slider").value(), bar);
  EXPECT_EQ(Count("start-up: loading the menu"), 0);
}

TEST_F(StartupTest, EitherAnswerIsStoredAndTheMenuLoadsOnceAfterTheDelay) {
  const struct {
    const char* button;
    const char* npa;
  } cases[] = {{"OnUserClickAccept", "0"}, {"OnUserClickCancel", "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Engine::Get().Reset();
    PlayerPrefs::DeleteKey("npa");
    PlayerPrefs::DeleteKey("isConsentBox");
    lines.clear();
    Load(0);
    Seconds(1);  // frozen: these seconds count for nothing
    Click(c.button);
    EXPECT_EQ(PlayerPrefs::GetString("npa", "?"), c.npa);
    EXPECT_EQ(PlayerPrefs::GetInt("isConsentBox", 0), 1);
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_FALSE(Visible("GDPR_Popup"));
    Seconds(1.9f);
    EXPECT_FALSE(loadRequested());
    Seconds(0.2f);
    EXPECT_TRUE(loadRequested());
    Seconds(1);
    EXPECT_EQ(Count("start-up: loading the menu"), 1);
  }
}

TEST_F(StartupTest, AnEarlierAnswerSkipsThePromptAndLoadsAfterTheDelay) {
  PlayerPrefs::SetInt("isConsentBox", 1);
  PlayerPrefs::SetString("npa", "1");
  Load(0);
  EXPECT_FALSE(Visible("GDPR_Popup"));
  EXPECT_EQ(Time::timeScale, 1.f);
  Seconds(1.9f);
  EXPECT_FALSE(loadRequested());
  Seconds(0.2f);
  EXPECT_TRUE(loadRequested());
  Seconds(1);
  EXPECT_EQ(Count("start-up: loading the menu"), 1);
}

TEST_F(StartupTest, AStoredAnswerWithoutTheAnsweredFlagShowsNoPromptAndStillLoads) {
  // An answer whose second write was lost: the prompt is not shown, the splash goes on.
  PlayerPrefs::SetString("npa", "0");
  Load(0);
  EXPECT_FALSE(Visible("GDPR_Popup"));
  Seconds(2.1f);
  EXPECT_TRUE(loadRequested());
}

TEST_F(StartupTest, ThePrivacyButtonLeavesThePromptUpAndFrozen) {
  Load(0);
  Click("OnUserClickPrivacyPolicy");
  EXPECT_EQ(Count("start-up: open https://"), 1);
  EXPECT_TRUE(Visible("GDPR_Popup"));
  EXPECT_EQ(Time::timeScale, 0.f);
  Click("OnUserClickAccept");
  Seconds(2.1f);
  EXPECT_TRUE(loadRequested());
}

TEST_F(StartupTest, StoredConsentAnswerReadsTheTextAsAWholeNumber) {
  EXPECT_EQ(game::StoredConsentAnswer(), -1);
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"0", 0}, {"1", 1}, {"-1", -1}, {"yes", -1}, {"1x", -1}, {"", -1}};
  for (const auto& c : cases) {
    PlayerPrefs::SetString("npa", c.text);
    EXPECT_EQ(game::StoredConsentAnswer(), c.expected) << '"' << c.text << '"';
  }
  PlayerPrefs::SetInt("npa", 1);
  EXPECT_EQ(game::StoredConsentAnswer(), 1);
}

TEST_F(StartupTest, TheBarFillsInTwoSecondsAndTheLogoWaitsTwoThenFillsInTwo) {
  GameObject& canvas = Ui::CreateCanvas("canvas");
  Slider& bar = Ui::CreateSlider("bar", canvas.transform(), {}, {}, {});
  bar.SetValueWithoutNotify(0.2f);
  bar.gameObject().AddComponent<game::loadingLSlider>().slider = &bar;
  Image& logo = Ui::CreateImage("logo", canvas.transform());
  logo.type = Image::Type::Filled;
  logo.fillAmount = 0.3f;
  logo.gameObject().AddComponent<game::splashScreen>().brellanImg = &logo;
  Seconds(1);
  EXPECT_GT(bar.value(), 0.2f);
  EXPECT_LT(bar.value(), 1.f);
  EXPECT_EQ(logo.fillAmount, 0.3f);
  Seconds(1.05f);
  EXPECT_EQ(bar.value(), 1.f);
  Seconds(1);
  EXPECT_GT(logo.fillAmount, 0.3f);
  EXPECT_LT(logo.fillAmount, 1.f);
  Seconds(1.1f);
  EXPECT_EQ(logo.fillAmount, 1.f);
}

}  // namespace
}  // namespace pl::testing
