// The victory sequence, the level-won screen and the progress it records, and the
// level-lost screen's rewarded retry and refusal.
#include "screen_fixture.h"

#include "platform/prefs.h"
#include "platform/timeline.h"

namespace game::testing {
using namespace pl;
namespace {

using ResultsTest = ScreenTest;

int Pref(const std::string& key) { return PlayerPrefs::GetInt(key, -1); }

// ---- Progress ---------------------------------------------------------------------------

TEST_F(ResultsTest, WinningALevelMarksItAndUnlocksTheNextOne) {
  Catalogue(20);
  RecordLevelWon(9);
  EXPECT_EQ(Pref("lp9"), 1);
  EXPECT_EQ(Pref("lu10"), 1);
  EXPECT_EQ(Pref("lvlNum"), 10);
  // An earlier level won again moves the current level back behind it.
  PlayerPrefs::SetInt("lu15", 1);
  RecordLevelWon(2);
  EXPECT_EQ(Pref("lp2"), 1);
  EXPECT_EQ(Pref("lu3"), 1);
  EXPECT_EQ(Pref("lvlNum"), 3);
  EXPECT_EQ(Pref("lp9"), 1);
}

TEST_F(ResultsTest, WinningTheLastLevelUnlocksTheLowestLockedOne) {
  Catalogue(20);
  for (int i = 1; i < 20; ++i)
    if (i != 4 && i != 7) PlayerPrefs::SetInt("lu" + std::to_string(i), 1);
  RecordLevelWon(19);
  EXPECT_EQ(Pref("lp19"), 1);
  EXPECT_EQ(Pref("lu4"), 1);
  EXPECT_EQ(Pref("lu7"), -1);
  EXPECT_EQ(Pref("lvlNum"), 4);
}

TEST_F(ResultsTest, WithEveryLevelUnlockedTheLastWinDrawsALevelFrom1To19) {
  Catalogue(20);
  for (int i = 1; i < 20; ++i) PlayerPrefs::SetInt("lu" + std::to_string(i), 1);
  for (int round = 0; round < 40; ++round) {
    RecordLevelWon(19);
    const int level = Pref("lvlNum");
    EXPECT_GE(level, 1);
    EXPECT_LE(level, 19);
  }
}

// A level number outside the catalogue is recorded as the nearest real level, never as
// level 0 for a number past the end.
TEST_F(ResultsTest, ALevelBeyondTheCatalogueIsRecordedAsTheNearestLevel) {
  Catalogue(20);
  struct Case {
    int bad, recorded;
  } cases[] = {{20, 19}, {2147483647, 19}, {-1, 0}, {-2147483647 - 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    PlayerPrefs::DeleteKey("lp0");
    PlayerPrefs::DeleteKey("lp19");
    RecordLevelWon(c.bad);
    EXPECT_EQ(Pref("lp" + std::to_string(c.recorded)), 1);
    EXPECT_EQ(Pref(c.recorded == 0 ? "lp19" : "lp0"), -1);
  }
}

// ---- Level-won screen ---------------------------------------------------------------------

TEST_F(ResultsTest, TheWonScreenRecordsAtOnceAndShowsTheFinishedPanelAfter3s) {
  Catalogue(20);
  gm->lvlNum = 0;
  sound->gamePlaySound->Play();
  ui->missOrOutTextFunc("GOAL");
  ui->levelFinish_Img->SetActive(true);
  EXPECT_EQ(finish->lvlNumTxt->text(), "LEVEL NO 1");
  EXPECT_FALSE(ui->topBanner_Img->activeSelf());
  EXPECT_FALSE(ui->missOrOutTxt->gameObject().activeSelf());
  EXPECT_TRUE(sound->finishSound->isPlaying());
  EXPECT_FALSE(sound->gamePlaySound->isPlaying());
  EXPECT_TRUE(finish->levelCompletTxtImg->activeSelf());
  EXPECT_FALSE(finish->levelFinishImg->activeSelf());
  // Progress is kept even if the app is left before the next button.
  EXPECT_EQ(Pref("lp0"), 1);
  EXPECT_EQ(Pref("lu1"), 1);
  EXPECT_EQ(Pref("lvlNum"), 1);

  Seconds(2.9f);
  EXPECT_FALSE(finish->levelFinishImg->activeSelf());
  EXPECT_FALSE(log.Has("Inter Ad Called"));
  Seconds(0.2f);
  EXPECT_TRUE(finish->levelFinishImg->activeSelf());
  EXPECT_FALSE(finish->levelCompletTxtImg->activeSelf());
  EXPECT_EQ(log.Count("Inter Ad Called"), 1);

  finish->nextBtnFunc();
  EXPECT_TRUE(GameManager::openLvlImgBool);
  EXPECT_TRUE(sound->buttonSound->isPlaying());
  EXPECT_TRUE(ui->loading_Panel->activeSelf());
  FinishLoad();
  EXPECT_EQ(menuBuilt, 1);
}

// ---- Victory sequence ---------------------------------------------------------------------

class VictoryTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Catalogue(20);
    timeline = &gm->winigtimeline->AddComponent<WinigTimelineManager>();
  }
  // A cut-scene of `seconds`, inactive until chosen.
  GameObject& Cutscene(const char* name, float seconds) {
    GameObject& g = Hidden(name);
    g.AddComponent<CutscenePlayer>().SetDuration(seconds);
    timeline->winingTimeLinesList.push_back(&g);
    return g;
  }
  WinigTimelineManager* timeline = nullptr;
};

TEST_F(VictoryTest, TwoSecondsThenTheDrawnCutSceneThenTheWonScreen) {
  GameObject* scenes[] = {&Cutscene("win1", 1.5f), &Cutscene("win2", 1.5f), &Cutscene("win3", 1.5f)};
  ui->missOrOutTextFunc("GOAL");
  gm->winigtimeline->SetActive(true);
  const int chosen = timeline->chosen();
  ASSERT_GE(chosen, 0);
  ASSERT_LT(chosen, 3);
  Seconds(1.95f);
  EXPECT_TRUE(ui->missOrOutTxt->gameObject().activeSelf());
  Seconds(0.1f);
  EXPECT_FALSE(ui->missOrOutTxt->gameObject().activeSelf());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(scenes[i]->activeSelf(), i == chosen) << i;
  EXPECT_FALSE(ui->levelFinish_Img->activeSelf());
  // The win is recorded from the last goal on (the menu opens on the level list).
  EXPECT_TRUE(UIManager::activeLvlSelectionBool);
  EXPECT_TRUE(ui->levelWonRecorded);
  Seconds(1.5f);
  EXPECT_TRUE(ui->levelFinish_Img->activeSelf());
}

TEST_F(VictoryTest, EveryCutSceneIsDrawnSoonerOrLater) {
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 3; ++i) Cutscene("win", 0.5f);
  for (int round = 0; round < 60; ++round) {
    gm->winigtimeline->SetActive(true);
    ++seen.at(static_cast<std::size_t>(timeline->chosen()));
    gm->winigtimeline->SetActive(false);
  }
  for (int n : seen) EXPECT_GT(n, 0);
}

TEST_F(VictoryTest, WithoutCutScenesTheWonScreenFollowsThePause) {
  gm->winigtimeline->SetActive(true);
  Seconds(2.05f);
  EXPECT_TRUE(ui->levelFinish_Img->activeSelf());
}

// ---- Level-lost screen --------------------------------------------------------------------

TEST_F(ResultsTest, ThePaidRewardRetriesTheAttemptWithTheMatchKept) {
  GameManager::startNewMatchBool = true;
  GameManager::crntGoalNum = 1;
  sound->gamePlaySound->Play();
  ui->levelFail_Img->SetActive(true);
  EXPECT_FALSE(sound->gamePlaySound->isPlaying());
  EXPECT_TRUE(sound->replaySound->isPlaying());

  int stale = 0;
  service->OnRewardAdReward.AddListener([&] { ++stale; });
  fake->rewardedReady = true;
  fail->restartBtnFunc();
  EXPECT_TRUE(sound->buttonSound->isPlaying());
  EXPECT_EQ(service->OnRewardAdReward.listenerCount(), 1);
  EXPECT_EQ(fake->calls.back(), "show rewarded");
  EXPECT_FALSE(ui->rewardAD_Panel->gameObject().activeSelf());

  // No reward yet: the screen stays up and nothing loads.
  Seconds(1.f);
  EXPECT_TRUE(ui->levelFail_Img->activeSelf());
  EXPECT_FALSE(ui->loading_Panel->activeSelf());

  service->OnRewardAdReward.Invoke();
  EXPECT_EQ(stale, 0);
  EXPECT_TRUE(fail->retryPending());
  EXPECT_FALSE(ui->loading_Panel->activeSelf());  // the reload waits for the screen's step
  const int loads = SceneManager::loadCount();
  Frames(1);
  // A quick loader may switch scenes within that frame; the screen's objects (and the
  // fixture's pointers to them) are gone then, and only the outcome below is checked.
  if (SceneManager::loadCount() == loads) {
    EXPECT_FALSE(fail->retryPending());
    EXPECT_TRUE(ui->loading_Panel->activeSelf());
    FinishLoad();
  }
  EXPECT_EQ(gameplayBuilt, 1);
  EXPECT_TRUE(GameManager::startNewMatchBool);
  EXPECT_EQ(GameManager::crntGoalNum, 1);
}

TEST_F(ResultsTest, DecliningTheRetryRestartsTheMatchThroughTheBlackPanel) {
  GameManager::startNewMatchBool = true;
  ui->levelFail_Img->SetActive(true);
  fail->crossBtnFunc();
  EXPECT_TRUE(sound->buttonSound->isPlaying());
  EXPECT_FALSE(ui->levelFail_Img->activeSelf());
  EXPECT_FALSE(GameManager::startNewMatchBool);
  EXPECT_TRUE(ui->blackpanel->activeSelf());
  Seconds(2.1f);
  EXPECT_EQ(gameplayBuilt, 1);
}

}  // namespace
}  // namespace game::testing
