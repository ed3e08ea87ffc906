// The pause button, the 3-2-1 countdown, the pause panel's buttons, the loading screen,
// restart and the final lost panel.
#include "screen_fixture.h"

namespace game::testing {
using namespace pl;
namespace {

using PauseTest = ScreenTest;

// The counter goes on changing while the time scale is 0, so it has to run on unscaled time; a
// countdown on game time would stay at 3 and the pause panel would never open.
TEST_F(PauseTest, PauseFreezesAtOnceAndCountsDownOnRealTime) {
  sound->gamePlaySound->Play();
  Frames(1);
  ui->pauseBtnFunc();
  EXPECT_EQ(Time::timeScale, 0.f);
  EXPECT_FALSE(sound->gamePlaySound->isPlaying());
  EXPECT_TRUE(sound->buttonSound->isPlaying());
  EXPECT_EQ(counter->counterTxt->text(), "3");
  const float gameTime = Time::time;

  // The steps straddle each second mark: 0.99 s in all still shows 3, 1.02 s shows 2, 2.02 s shows
  // 1, and 3.02 s has closed the counter and opened the panel.
  Seconds(0.99f);
  EXPECT_EQ(counter->counterTxt->text(), "3");
  Seconds(0.03f);
  EXPECT_EQ(counter->counterTxt->text(), "2");
  Seconds(1.f);
  EXPECT_EQ(counter->counterTxt->text(), "1");
  EXPECT_FALSE(ui->pause_Panel->activeSelf());
  EXPECT_FALSE(log.Has("Inter Ad Called"));
  Seconds(1.f);
  EXPECT_TRUE(ui->pause_Panel->activeSelf());
  EXPECT_FALSE(ui->adCounter_Panel->activeSelf());
  EXPECT_EQ(log.Count("Inter Ad Called"), 1);
  // The game stays frozen until the panel's resume.
  EXPECT_EQ(Time::timeScale, 0.f);
  // Two more seconds of frames must leave the game clock at the value read right after the press,
  // and must not log a second advertisement.
  Seconds(2.f);
  EXPECT_EQ(Time::time, gameTime);
  EXPECT_EQ(log.Count("Inter Ad Called"), 1);
}

TEST_F(PauseTest, ResumeUnfreezesAndStartsTheMusicOver) {
  sound->gamePlaySound->Play();
  // Two seconds of play move the clip off its start, so the position of 0 after resuming can only
  // come from a restart.
  Seconds(2.f);
  ui->pauseBtnFunc();
  Seconds(3.1f);
  ASSERT_TRUE(ui->pause_Panel->activeSelf());
  pausePanel->resumeBtnFunc();
  EXPECT_EQ(Time::timeScale, 1.f);
  EXPECT_FALSE(ui->pause_Panel->activeSelf());
  EXPECT_TRUE(sound->buttonSound->isPlaying());
  EXPECT_TRUE(sound->gamePlaySound->isPlaying());
  EXPECT_FLOAT_EQ(sound->gamePlaySound->time(), 0.f);
}

TEST_F(PauseTest, ReplayAndRestartBeginTheLevelAfreshBehindTheLoadingScreen) {
  for (bool fromPausePanel : {true, false}) {
    SCOPED_TRACE(fromPausePanel);
    // Both passes expect exactly two advertisement lines and one gameplay build, so the log and
    // the build count have to start from zero again here.
    Restart();
    GameManager::startNewMatchBool = true;
    ui->pauseBtnFunc();
    Seconds(3.1f);
    // Started by hand, so that silence after restartFunction() means the call stopped the sound
    // and not that it had never begun.
    sound->buttonSound->Play();
    if (fromPausePanel) pausePanel->replayBtnFunc();
    else ui->restartFunction();
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_FALSE(GameManager::startNewMatchBool);
    EXPECT_TRUE(ui->loading_Panel->activeSelf());
    // Replay clicks; restart cuts the click short.
    EXPECT_EQ(sound->buttonSound->isPlaying(), fromPausePanel);
    EXPECT_EQ(log.Count("Inter Ad Called"), 2);  // the countdown's, then this one
    FinishLoad();
    EXPECT_EQ(gameplayBuilt, 1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
  }
}

TEST_F(PauseTest, HomeLoadsTheMenuWithTheGameStillFrozen) {
  GameManager::startNewMatchBool = true;
  ui->pauseBtnFunc();
  Seconds(3.1f);
  pausePanel->homeBtnFunc();
  EXPECT_FALSE(GameManager::startNewMatchBool);
  EXPECT_TRUE(sound->buttonSound->isPlaying());
  EXPECT_TRUE(ui->loading_Panel->activeSelf());
  EXPECT_EQ(Time::timeScale, 0.f);
  FinishLoad();
  EXPECT_EQ(menuBuilt, 1);
  EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
  EXPECT_EQ(Time::timeScale, 0.f);  // the menu scene itself sets it back
}

TEST_F(PauseTest, TheLoadingBarFollowsTheLoadUntilTheSceneSwitches) {
  // The loader's prepare step reads this flag while the test writes it, hence the atomic; the
  // lambda holds its own shared_ptr, so the flag lives as long as the registered scene may use it.
  auto release = std::make_shared<std::atomic<bool>>(false);
  SceneManager::Register(1, {"menu", [release] { while (!*release) std::this_thread::yield(); },
                             [this] { ++menuBuilt; }});
  // A leftover value is planted so that the 0 read below shows the bar being reset.
  ui->loading_Slider->SetValueWithoutNotify(0.7f);
  ui->menuSceneFunc();
  EXPECT_TRUE(ui->loading_Panel->activeSelf());
  EXPECT_FLOAT_EQ(ui->loading_Slider->value(), 0.f);  // set in the same step
  Frames(3);
  EXPECT_FLOAT_EQ(ui->loading_Slider->value(), 0.f);
  *release = true;
  FinishLoad();
  EXPECT_EQ(menuBuilt, 1);
}

TEST(LoadingBarTest, ProgressOverNineTenthsClamped) {
  struct Case {
    float progress, bar;
  };
  // The bar is progress / 0.9 clamped to 0..1: 0.45 gives 0.5, 0.9 is already full, 1 would give
  // 1.11 and is cut to 1, and -0.2 is raised to 0.
  for (const Case& c : {Case{0.f, 0.f}, Case{0.45f, 0.5f}, Case{0.9f, 1.f}, Case{1.f, 1.f}, Case{-0.2f, 0.f}}) {
    SCOPED_TRACE(c.progress);
    EXPECT_FLOAT_EQ(GamePlay_UIManager::LoadingBarValue(c.progress), c.bar);
  }
}

TEST_F(PauseTest, HomeFunctionLoadsTheMenuAtOnceAndCrossReviveShowsTheFinalPanel) {
  sound->replaySound->Play();
  ui->crossRevive();
  EXPECT_FALSE(sound->replaySound->isPlaying());
  EXPECT_TRUE(ui->failPanel->activeSelf());
  ui->homeFunction();
  // One frame has to be enough here, whereas the loads behind the loading screen are waited for
  // with FinishLoad().
  Frames(1);
  EXPECT_EQ(menuBuilt, 1);
}

}  // namespace
}  // namespace game::testing
