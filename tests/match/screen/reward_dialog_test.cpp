// The rewarded-advertisement wait dialog: an advertisement ready is shown and the dialog
// closes in the same frame; none ready leaves the failure text and the close button.
#include "screen_fixture.h"

#include <algorithm>

namespace game::testing {
using namespace pl;
namespace {

using RewardDialogTest = ScreenTest;

int CallsOf(const pl::testing::FakeAdsSdk& sdk, const std::string& call) {
  return static_cast<int>(std::count(sdk.calls.begin(), sdk.calls.end(), call));
}

TEST_F(RewardDialogTest, AReadyAdvertisementIsShownAndTheDialogClosesAtOnce) {
  fake->rewardedReady = true;
  Time::timeScale = 0.f;
  dialog->ShowAdDialog();
  EXPECT_EQ(CallsOf(*fake, "show rewarded"), 1);
  EXPECT_FALSE(dialog->gameObject().activeSelf());
  EXPECT_EQ(Time::timeScale, 1.f);
  Seconds(0.5f);
  EXPECT_EQ(CallsOf(*fake, "show rewarded"), 1);
  EXPECT_FALSE(dialog->gameObject().activeSelf());
}

TEST_F(RewardDialogTest, NoAdvertisementShowsTheFailureAndTheCloseButtonUntilClosed) {
  const int loadsBefore = CallsOf(*fake, "load rewarded");
  dialog->ShowAdDialog();
  EXPECT_TRUE(dialog->gameObject().activeSelf());
  EXPECT_TRUE(dialog->loadFailedText->activeSelf());
  EXPECT_TRUE(dialog->crossButton->activeSelf());
  EXPECT_FALSE(dialog->counterText->gameObject().activeSelf());
  EXPECT_EQ(CallsOf(*fake, "show rewarded"), 0);
  Seconds(1.f);
  EXPECT_TRUE(dialog->gameObject().activeSelf());  // waits for the user
  // The dialog asks for a load, so that the next offer finds a video.
  EXPECT_EQ(CallsOf(*fake, "load rewarded"), loadsBefore + 1);

  Time::timeScale = 0.f;
  dialog->crossBtnFunc();
  EXPECT_FALSE(dialog->gameObject().activeSelf());
  EXPECT_EQ(Time::timeScale, 1.f);

  // Opened again: the failure parts are reset on showing, the text stays hidden.
  fake->rewardedReady = false;
  dialog->gameObject().SetActive(true);
  EXPECT_FALSE(dialog->loadFailedText->activeSelf());
  EXPECT_FALSE(dialog->crossButton->activeSelf());
  EXPECT_FALSE(dialog->counterText->gameObject().activeSelf());
}

TEST_F(RewardDialogTest, EveryWayOfHidingUnfreezes) {
  dialog->ShowAdDialog();
  Time::timeScale = 0.f;
  dialog->CancelDialog();
  EXPECT_FALSE(dialog->gameObject().activeSelf());
  EXPECT_EQ(Time::timeScale, 1.f);
}

}  // namespace
}  // namespace game::testing
