// The pitch-colour panel as the menu builds it: locks and marks on a fresh install, a
// locked colour pressed, a colour bought with a rewarded advertisement, an unlocked
// colour pressed and then selected, and a single reward listener however often the
// advertisement is asked for.
#include "menu/pitch_colour.h"
#include "tests/support/menu_panels_fixture.h"
#include "platform/prefs.h"
#include "scenes/pitch_colour_prefab.h"

#include <algorithm>
#include <string>

namespace pl::testing {
namespace {

using game::GroundColour;

class PitchColourTest : public MenuPanelsTest {
 protected:
  GroundColour& Show() {
    GameObject& root = scenes::BuildPitchColourPanel(*canvas);
    root.SetActive(true);
    Frames(1);
    return *root.GetComponent<GroundColour>();
  }
  static bool LockShown(const GroundColour& p, int n) {
    return p.locks[static_cast<std::size_t>(n)]->transform().GetChild(0).gameObject().activeSelf();
  }
  static bool Marked(const GroundColour& p, int n) {
    return p.locks[static_cast<std::size_t>(n)]->transform().GetChild(1).gameObject().activeSelf();
  }
  // The colours 0..6 that carry the selection mark.
  static std::vector<int> Marks(const GroundColour& p) {
    std::vector<int> out;
    for (int n = 0; n < GroundColour::kColourCount; ++n)
      if (Marked(p, n)) out.push_back(n);
    return out;
  }
  static int Pref(const std::string& key) { return PlayerPrefs::GetInt(key, -1); }
};

TEST_F(PitchColourTest, FreshInstallShowsColourOneOpenAndTheFirstEntryMarked) {
  GroundColour& panel = Show();
  ASSERT_EQ(panel.locks.size(), 7u);
  EXPECT_EQ(panel.locks[1]->name, "colour1");
  EXPECT_EQ(Pref("button1"), 1);
  EXPECT_FALSE(LockShown(panel, 1));
  for (int n = 2; n <= 6; ++n) EXPECT_TRUE(LockShown(panel, n)) << n;
  EXPECT_EQ(Marks(panel), std::vector<int>{0});
  EXPECT_FALSE(panel.watchadButton->activeSelf());
}

TEST_F(PitchColourTest, ALockedColourOffersTheAdvertisementAndChangesNothingElse) {
  PlayerPrefs::SetInt("groundColour", 2);
  PlayerPrefs::SetInt("button2", 1);
  GroundColour& panel = Show();
  panel.lockFunction(4);
  EXPECT_EQ(Pref("click"), 4);
  EXPECT_TRUE(panel.watchadButton->activeSelf());
  EXPECT_EQ(Marks(panel), std::vector<int>{2});
  EXPECT_EQ(Pref("groundColour"), 2);
}

TEST_F(PitchColourTest, TheRewardUnlocksMarksAndStoresTheColourForGood) {
  GroundColour& panel = Show();
  panel.lockFunction(4);
  panel.adCall();
  panel.adCall();  // asked twice: still one listener, one colour per reward
  EXPECT_EQ(service->OnRewardAdReward.listenerCount(), 1);
  EarnReward();
  EXPECT_EQ(Pref("button4"), 1);
  EXPECT_EQ(Pref("groundColour"), 4);
  EXPECT_FALSE(LockShown(panel, 4));
  EXPECT_FALSE(panel.watchadButton->activeSelf());
  // Exactly one tile is marked: colour 0's mark moves too.
  EXPECT_EQ(Marks(panel), std::vector<int>{4});
  for (int n : {2, 3, 5, 6}) EXPECT_TRUE(LockShown(panel, n)) << n;

  // The next visit: colour 4 open and marked.
  GameObject::Destroy(panel.gameObject());
  Frames(1);
  GroundColour& again = Show();
  EXPECT_FALSE(LockShown(again, 4));
  EXPECT_EQ(Marks(again), std::vector<int>{4});
}

TEST_F(PitchColourTest, AnUnlockedColourTakesTheMarkButIsStoredOnlyWhenSelected) {
  PlayerPrefs::SetInt("groundColour", 3);
  PlayerPrefs::SetInt("button3", 1);
  GroundColour& panel = Show();
  panel.lockFunction(4);  // locked: offer shown
  panel.lockFunction(1);  // unlocked: offer hidden, mark moves
  EXPECT_FALSE(panel.watchadButton->activeSelf());
  EXPECT_EQ(Marks(panel), std::vector<int>{1});
  EXPECT_EQ(Pref("groundColour"), 3);
  panel.selectGround();
  EXPECT_EQ(Pref("groundColour"), 1);
  EXPECT_EQ(Marks(panel), std::vector<int>{1});
}

// SELECT after pressing a locked colour picks nothing: the stored colour and the one
// mark stay. The original green has its own tile and can be chosen again at any time.
TEST_F(PitchColourTest, SelectOnALockedColourChangesNothingAndColourZeroCanBeChosenAgain) {
  PlayerPrefs::SetInt("groundColour", 1);
  GroundColour& panel = Show();
  EXPECT_FALSE(LockShown(panel, 0));
  panel.lockFunction(5);
  panel.selectGround();
  EXPECT_EQ(Pref("groundColour"), 1);
  EXPECT_EQ(Marks(panel), std::vector<int>{1});
  EXPECT_EQ(Pref("button5"), -1);

  panel.lockFunction(0);
  EXPECT_FALSE(panel.watchadButton->activeSelf());
  panel.selectGround();
  EXPECT_EQ(Pref("groundColour"), 0);
  EXPECT_EQ(Marks(panel), std::vector<int>{0});
}

// A stored colour out of range, or one that is locked, is never shown as chosen: the
// original green is marked instead, with one warning line.
TEST_F(PitchColourTest, ABadStoredColourShowsColourZero) {
  for (int stored : {99, -3, 4}) {
    SCOPED_TRACE(stored);
    PlayerPrefs::SetInt("groundColour", stored);
    ::testing::internal::CaptureStderr();
    GroundColour& panel = Show();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(Marks(panel), std::vector<int>{0});
    GameObject::Destroy(panel.gameObject());
    Frames(1);
  }
}

TEST_F(PitchColourTest, TilesAreBoundToTheirColours) {
  GroundColour& panel = Show();
  Ui::LayoutNow();
  std::string error;
  ASSERT_TRUE(Ui::Click("colour5", &error)) << error;
  Frames(1);
  EXPECT_EQ(Pref("click"), 5);
  EXPECT_TRUE(panel.watchadButton->activeSelf());
}

TEST_F(PitchColourTest, StoredColoursOutsideThePanelFallBackToTheFirstEntry) {
  PlayerPrefs::SetInt("groundColour", 9);
  GroundColour& panel = Show();
  EXPECT_EQ(Marks(panel), std::vector<int>{0});
  PlayerPrefs::SetInt("click", -2);
  panel.selectGround();
  EXPECT_EQ(Pref("groundColour"), 0);
}

TEST_F(PitchColourTest, ADestroyedPanelLeavesNoRewardListener) {
  GroundColour& panel = Show();
  panel.lockFunction(6);
  panel.adCall();
  GameObject::Destroy(panel.gameObject());
  Frames(1);
  EXPECT_EQ(service->OnRewardAdReward.listenerCount(), 0);
  EarnReward();
  EXPECT_EQ(Pref("button6"), -1);
}

}  // namespace
}  // namespace pl::testing
