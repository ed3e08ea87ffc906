// The level list as the menu builds it (the real panel over data/levels.json: level 1 open
// by default, the rest locked): the buttons' looks, what choosing a level writes, the
// rewarded unlock of a locked level, the scroll rule, the card reopened after a win, and
// the catalogue the gameplay scene reads once the menu is gone.
#include "levels/level_card.h"
#include "levels/level_details.h"
#include "levels/ui_level_selection.h"
#include "match/game_manager.h"
#include "tests/support/menu_panels_fixture.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "scenes/level_selection_prefab.h"

#include <set>

namespace pl::testing {
namespace {

using game::LevelDetails;
using game::UI_LevelSelection;

// Levels of data/levels.json used below (zero-based).
constexpr int kFirstTraining = 0;   // training layout 0, open by default
constexpr int kSecondTraining = 1;  // training layout 1
constexpr int kShortMatch = 2;      // short match, layout 0
constexpr int kFullMatch = 4;       // full match

class LevelSelectionTest : public MenuPanelsTest {
 protected:
  void SetUp() override {
    MenuPanelsTest::SetUp();
    game::GameManager::openLvlImgBool = false;
    game::GameManager::startNewMatchBool = true;
  }
  void TearDown() override {
    game::GameManager::openLvlImgBool = false;
    game::GameManager::startNewMatchBool = false;
    MenuPanelsTest::TearDown();
  }

  // Builds the panel and shows it.
  UI_LevelSelection& Show() {
    GameObject& root = scenes::BuildLevelSelectionPanel(*canvas);
    root.SetActive(true);
    Frames(1);
    return *root.GetComponent<UI_LevelSelection>();
  }
  static LevelDetails& Level(UI_LevelSelection& p, int i) { return *p.levelsList.at(static_cast<std::size_t>(i)); }
  static bool Shown(const Ref<GameObject>& o) { return o->activeSelf(); }
  static int Pref(const char* key) { return PlayerPrefs::GetInt(key, -1); }
};

TEST_F(LevelSelectionTest, ButtonsShowLockedUnlockedAndWonLooks) {
  PlayerPrefs::SetInt("lu1", 1);
  PlayerPrefs::SetInt("lp1", 1);
  PlayerPrefs::SetInt("lu2", 1);
  UI_LevelSelection& panel = Show();
  ASSERT_GE(panel.levelsList.size(), 20u);
  EXPECT_EQ(panel.levelsList[0]->gameObject().name, "level1");

  LevelDetails& open = Level(panel, 0);  // unlocked by default, fresh install
  EXPECT_FALSE(Shown(open.unPlayed_Img));
  EXPECT_TRUE(Shown(open.flag_Img));
  EXPECT_FALSE(Shown(open.played_Img));
  EXPECT_EQ(open.greenLine_Img->sprite, open.WhiteLine);
  EXPECT_EQ(open.lvlNumList[0]->text(), "1");

  LevelDetails& won = Level(panel, 1);
  EXPECT_FALSE(Shown(won.unPlayed_Img));
  EXPECT_FALSE(Shown(won.flag_Img));
  EXPECT_TRUE(Shown(won.played_Img));
  EXPECT_EQ(won.greenLine_Img->sprite, won.greenLine);

  LevelDetails& next = Level(panel, 2);
  EXPECT_TRUE(Shown(next.flag_Img));
  EXPECT_FALSE(Shown(next.unPlayed_Img));

  LevelDetails& locked = Level(panel, 3);  // the scene's own look
  EXPECT_TRUE(Shown(locked.unPlayed_Img));
  EXPECT_FALSE(Shown(locked.flag_Img));
  EXPECT_FALSE(Shown(locked.played_Img));
  EXPECT_EQ(locked.lvlNumList[0]->text(), "4");
}

TEST_F(LevelSelectionTest, ChoosingALevelWritesItsSetUpAndOpensItsCard) {
  PlayerPrefs::SetInt("lu1", 1);
  PlayerPrefs::SetInt("lu2", 1);
  PlayerPrefs::SetInt("lu4", 1);
  UI_LevelSelection& panel = Show();

  // Full tournament match after a short one: shortmatch back to 0, tShortLvlNum kept.
  Level(panel, kShortMatch).levelSelectBtnFunc();
  EXPECT_EQ(Pref("lvlNum"), kShortMatch);
  EXPECT_EQ(Pref("match"), 1);
  EXPECT_EQ(Pref("showTimeLine"), 1);
  EXPECT_EQ(Pref("shortmatch"), 1);
  EXPECT_EQ(Pref("tShortLvlNum"), 0);
  EXPECT_TRUE(Shown(panel.vsObject));
  EXPECT_FALSE(Shown(panel.trainingObject));
  EXPECT_EQ(panel.lvlNum->text(), "LEVEL 3");
  EXPECT_FALSE(game::GameManager::startNewMatchBool);

  PlayerPrefs::SetInt("tShortLvlNum", 7);
  PlayerPrefs::SetInt("showTimeLine", 0);
  Level(panel, kFullMatch).levelSelectBtnFunc();
  EXPECT_EQ(Pref("lvlNum"), kFullMatch);
  EXPECT_EQ(Pref("match"), 1);
  EXPECT_EQ(Pref("showTimeLine"), 1);
  EXPECT_EQ(Pref("shortmatch"), 0);
  EXPECT_EQ(Pref("tShortLvlNum"), 7);
  EXPECT_EQ(panel.lvlDescription->text(), panel.lvlsDescriptionList[kFullMatch]);

  // Training after a short match: mode and layout only; the rest stays as it was.
  Level(panel, kShortMatch).levelSelectBtnFunc();
  const int kits[] = {Pref("PTexture"), Pref("OTexture"), Pref("GKTexture")};
  panel.vs_Img->SetActive(false);
  Level(panel, kSecondTraining).levelSelectBtnFunc();
  EXPECT_EQ(Pref("lvlNum"), kSecondTraining);
  EXPECT_EQ(Pref("match"), 0);
  EXPECT_EQ(Pref("trainingLvlNum"), 1);
  EXPECT_EQ(Pref("shortmatch"), 1);
  EXPECT_EQ(Pref("showTimeLine"), 1);
  EXPECT_EQ(Pref("PTexture"), kits[0]);
  EXPECT_EQ(Pref("OTexture"), kits[1]);
  EXPECT_EQ(Pref("GKTexture"), kits[2]);
  EXPECT_TRUE(Shown(panel.vs_Img));
  EXPECT_TRUE(Shown(panel.trainingObject));
  EXPECT_FALSE(Shown(panel.vsObject));
  EXPECT_EQ(panel.lvlNum->text(), "LEVEL 2");

  // Nothing is loaded until the card's play button.
  EXPECT_EQ(SceneManager::loadCount(), 0);
}

TEST_F(LevelSelectionTest, TournamentKitsAreThreeDifferentOnes) {
  PlayerPrefs::SetInt("lu4", 1);
  UI_LevelSelection& panel = Show();
  LevelDetails& level = Level(panel, kFullMatch);
  std::set<int> userKits;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    Random::InitState(seed);
    level.levelSelectBtnFunc();
    const int p = Pref("PTexture"), o = Pref("OTexture"), g = Pref("GKTexture");
    EXPECT_EQ(std::set<int>({p, o, g}), std::set<int>({0, 1, 2})) << "seed " << seed;
    EXPECT_EQ(level.playerTeamJersyNum, p);
    EXPECT_EQ(level.opponentTeamJersyNum, o);
    EXPECT_EQ(level.goalKeeperJersyNum, g);
    userKits.insert(p);
    // The versus card shows the two team kits just drawn.
    const auto& card = *panel.vsObject->GetComponent<game::teamVsopponentObject>();
    EXPECT_EQ(card.myTeamShirt_Img->sprite, card.shirtsList.at(static_cast<std::size_t>(p)));
    EXPECT_EQ(card.opponentTeamShirt_Img->sprite, card.shirtsList.at(static_cast<std::size_t>(o)));
    panel.vs_Img->SetActive(false);
  }
  EXPECT_EQ(userKits.size(), 3u);
}

TEST_F(LevelSelectionTest, LockedLevelUnlocksOnlyForTheLastOneOfferedAndOnlyWhenPaid) {
  UI_LevelSelection& panel = Show();
  LevelDetails& third = Level(panel, 2);
  LevelDetails& fourth = Level(panel, 3);
  third.levelSelectBtnFunc();
  EXPECT_TRUE(Shown(hub->adConfirmationPanel));
  EXPECT_FALSE(Shown(panel.vs_Img));
  EXPECT_EQ(Pref("lvlNum"), -1);  // nothing chosen
  fourth.levelSelectBtnFunc();

  hub->adYesBtn->onClick.Invoke();
  EXPECT_EQ(fake->Count("show rewarded"), 1);
  EXPECT_EQ(service->OnRewardAdReward.listenerCount(), 1);
  Frames(3);
  EXPECT_FALSE(fourth.unlock()) << "unlocked before the reward";

  EarnReward();
  EXPECT_TRUE(fourth.unlock());
  EXPECT_FALSE(third.unlock());
  EXPECT_EQ(Pref("lu3"), 1);
  EXPECT_TRUE(Shown(fourth.flag_Img));
  EXPECT_FALSE(Shown(fourth.unPlayed_Img));
  EXPECT_FALSE(Shown(panel.vs_Img));  // unlocked, not chosen
  EXPECT_EQ(Pref("lvlNum"), -1);
}

TEST_F(LevelSelectionTest, AnAdvertisementClosedEarlyUnlocksNothing) {
  UI_LevelSelection& panel = Show();
  LevelDetails& locked = Level(panel, 5);
  locked.unlockLevelOnRewardADFunc();
  auto listener = fake->rewardShow;
  ASSERT_TRUE(listener);
  FromSdkThread([&] {
    listener->OnShown();
    listener->OnClosed();
  });
  Frames(3);
  EXPECT_FALSE(locked.unlock());
  EXPECT_TRUE(Shown(locked.unPlayed_Img));
}

TEST_F(LevelSelectionTest, ADestroyedLevelLeavesNoRewardListener) {
  UI_LevelSelection& panel = Show();
  Level(panel, 6).unlockLevelOnRewardADFunc();
  EXPECT_EQ(service->OnRewardAdReward.listenerCount(), 1);
  GameObject::Destroy(panel.gameObject());
  Frames(1);
  EXPECT_EQ(service->OnRewardAdReward.listenerCount(), 0);
  EarnReward();  // nothing left to call
  EXPECT_EQ(PlayerPrefs::GetInt("lu6", 0), 0);
}

TEST(LevelScrollTest, TargetIsLevelOverRowsClamped) {
  struct Case {
    int level, children;
    float target;
  };
  const Case cases[] = {
      {0, 41, 0.f}, {10, 41, 0.5f}, {20, 41, 1.f}, {25, 41, 1.f}, {5, 24, 5.f / 11.f}, {-3, 41, 0.f},
      // No rows to divide by: the list fits, nothing to scroll.
      {4, 2, 0.f}, {0, 0, 0.f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(UI_LevelSelection::ScrollTarget(c.level, c.children), c.target)
        << "level " << c.level << " of " << c.children;
}

TEST_F(LevelSelectionTest, ShowingThePanelScrollsToTheCurrentLevelOverOneSecond) {
  // The list opens at its top end; the first levels sit at the bottom end.
  UI_LevelSelection& panel = Show();
  ScrollRect& scroll = *panel.lvlScrollView;
  Ui::LayoutNow();
  EXPECT_GT(scroll.verticalNormalizedPosition(), 0.9f);
  Seconds(0.5f);
  const float half = scroll.verticalNormalizedPosition();
  EXPECT_GT(half, 0.f);
  EXPECT_LT(half, 0.9f);
  Seconds(0.6f);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.f, 1e-4f);

  // The content holds two children per level (the kick-off spot, the buttons and the
  // balls between them): rows = levels - 1, so the last level scrolls to the top end.
  const int levels = static_cast<int>(panel.levelsList.size());
  EXPECT_EQ(scroll.content->transform().childCount(), 2 * levels);
  for (int level : {5, levels - 1}) {
    PlayerPrefs::SetInt("lvlNum", level);
    panel.gameObject().SetActive(false);
    panel.gameObject().SetActive(true);
    Seconds(1.1f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), static_cast<float>(level) / static_cast<float>(levels - 1), 1e-4f);
  }
}

TEST_F(LevelSelectionTest, AfterAWinTheCurrentLevelsCardOpensOneSecondAfterShowing) {
  PlayerPrefs::SetInt("lu1", 1);
  PlayerPrefs::SetInt("lvlNum", 1);
  game::GameManager::openLvlImgBool = true;
  UI_LevelSelection& panel = Show();
  Seconds(0.9f);
  EXPECT_FALSE(Shown(panel.vs_Img));
  Seconds(0.2f);
  EXPECT_TRUE(Shown(panel.vs_Img));
  EXPECT_EQ(panel.lvlNum->text(), "LEVEL 2");

  // Closing the card forgets the reopen; the next showing opens nothing.
  panel.vsImgCrossBtnFunc();
  EXPECT_FALSE(game::GameManager::openLvlImgBool);
  panel.gameObject().SetActive(false);
  panel.gameObject().SetActive(true);
  Seconds(1.5f);
  EXPECT_FALSE(Shown(panel.vs_Img));
}

TEST_F(LevelSelectionTest, ReopeningALevelBeyondTheListFallsBackToTheFirst) {
  UI_LevelSelection& panel = Show();
  PlayerPrefs::SetInt("lvlNum", 99);
  panel.openLvlImgFunc();
  EXPECT_TRUE(Shown(panel.vs_Img));
  EXPECT_EQ(panel.lvlNum->text(), "LEVEL 1");
}

TEST_F(LevelSelectionTest, PlayLoadsTheGameplaySceneAndBackReturnsToTheMainMenu) {
  bool built = false;
  SceneManager::Register(2, {"gameplay", nullptr, [&] { built = true; }});
  UI_LevelSelection& panel = Show();
  Level(panel, 0).levelSelectBtnFunc();
  panel.backBtnFunc();
  EXPECT_FALSE(panel.gameObject().activeSelf());
  EXPECT_TRUE(Shown(hub->mainMenu_Panel));
  EXPECT_EQ(fake->Count("close banner"), 1);

  panel.gameObject().SetActive(true);
  panel.playBtnFunc();
  EXPECT_TRUE(Shown(hub->loading_Panel));
  EXPECT_EQ(fake->Count("load banner"), 1);
  for (int i = 0; i < 120 && !built; ++i) Frames(1);
  EXPECT_TRUE(built);
}

TEST_F(LevelSelectionTest, LevelTypeButtonStoresItsNumberAndLoadsTheMenu) {
  bool built = false;
  SceneManager::Register(1, {"menu", nullptr, [&] { built = true; }});
  auto& button = GameObject::Create("levelTypeBtn").AddComponent<game::leveltype>();
  button.levelTypeFunc(7);
  EXPECT_EQ(Pref("levelNum"), 7);
  Frames(1);
  EXPECT_TRUE(built);
}

TEST_F(LevelSelectionTest, TheCatalogueOutlivesTheMenuAndFindsTheLowestLockedLevel) {
  UI_LevelSelection& panel = Show();
  const std::size_t count = panel.levelsList.size();
  Engine::Get().Reset();  // the menu scene is gone
  EXPECT_FALSE(UI_LevelSelection::instance);
  const auto& catalogue = UI_LevelSelection::catalogue();
  ASSERT_EQ(catalogue.size(), count);

  // Every level but the fifth unlocked (the rest through advertisements).
  for (std::size_t i = 1; i < count; ++i)
    if (i != 4) PlayerPrefs::SetInt(catalogue[i].levelUnlockPrefs, 1);
  UI_LevelSelection::checkForLowestunlockLvlFunc();
  EXPECT_EQ(Pref("lvlNum"), 4);
  EXPECT_EQ(Pref("lu4"), 1);

  std::set<int> drawn;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    Random::InitState(seed);
    UI_LevelSelection::checkForLowestunlockLvlFunc();
    const int level = Pref("lvlNum");
    EXPECT_GE(level, 1);
    EXPECT_LE(level, 19);
    drawn.insert(level);
  }
  EXPECT_EQ(drawn.size(), 19u);
}

}  // namespace
}  // namespace pl::testing
