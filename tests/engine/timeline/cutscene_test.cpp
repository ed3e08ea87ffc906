// Cut-scenes: duration, activation windows, camera shots and cues at their times, and
// what stopping leaves behind.
#include "engine/core/engine.h"
#include "platform/animation.h"
#include "platform/cameras.h"
#include "platform/timeline.h"

#include <gtest/gtest.h>

using namespace pl;

namespace {

// Every test starts from and returns to a reset engine, because Engine is one shared object and
// objects left by one test would run in the next. Tests add their tracks to the inactive player
// first, then switch the scene object on, which is what starts play.
class CutsceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    GameObject& main = GameObject::Create("Main Camera");
    brain = &main.AddComponent<CameraBrain>();
    // With no blend the brain cuts straight between cameras; a blend still running would mix both
    // cameras into the position checks.
    brain->defaultBlendTime = 0;
    // The cut-scene object starts inactive, as in a scene.
    scene = &GameObject::Create("intro");
    // Switched off before the player is added, so play cannot begin while a test is still adding
    // tracks.
    scene->SetActive(false);
    player = &scene->AddComponent<CutscenePlayer>();
  }
  void TearDown() override { Engine::Get().Reset(); }
  // Runs frames of 0.1 s (exact in binary sums up to the tenth frame or so: the tests
  // place events between frame times).
  static void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }
  CameraBrain* brain = nullptr;
  GameObject* scene = nullptr;
  CutscenePlayer* player = nullptr;
};

TEST_F(CutsceneTest, DurationIsTheOneSetElseTheEndOfTheLastTrack) {
  EXPECT_EQ(player->duration(), 0.f);
  GameObject& flag = GameObject::Create("flag");
  player->AddActivation(flag, 0.5f, 2.5f);
  player->AddSignal(3.25f, [] {});
  EXPECT_FLOAT_EQ(player->duration(), 3.25f);
  player->SetDuration(6);
  EXPECT_FLOAT_EQ(player->duration(), 6.f);
  // A negative length drops the explicit one, and the duration is again the latest track end: the
  // larger of 2.5 and 3.25.
  player->SetDuration(-1);
  EXPECT_FLOAT_EQ(player->duration(), 3.25f);
}

TEST_F(CutsceneTest, PlaysWhenActivatedAndFiresCuesAtTheirTimes) {
  std::vector<std::pair<std::string, float>> fired;
  player->AddSignal(0.f, [&] { fired.push_back({"start", player->time()}); });
  // Added ahead of the 0.35 cue on purpose: cues have to fire by time, not in the order they were
  // added.
  player->AddSignal(0.95f, [&] { fired.push_back({"b", player->time()}); });
  player->AddSignal(0.35f, [&] { fired.push_back({"a", player->time()}); });
  player->AddSignal(2.f, [&] { fired.push_back({"end", player->time()}); });
  Frames(3);
  EXPECT_TRUE(fired.empty());  // not active yet

  scene->SetActive(true);
  // Activation alone starts play and fires the cue at time 0; no frame has run since SetActive.
  ASSERT_TRUE(player->isPlaying());
  ASSERT_EQ(fired.size(), 1u);
  // Three seconds of frames pass the end at 2, so play stops by itself, and the cue placed exactly
  // on the end still fires.
  Frames(30);
  ASSERT_EQ(fired.size(), 4u);
  EXPECT_EQ(fired[1].first, "a");
  EXPECT_EQ(fired[2].first, "b");
  EXPECT_EQ(fired[3].first, "end");
  // Each in the first frame whose play time reached it.
  EXPECT_GE(fired[1].second, 0.35f);
  // A cue can be late by at most one frame of 0.1 s; the extra 1e-4 absorbs rounding in the summed
  // play time.
  EXPECT_LT(fired[1].second, 0.35f + 0.1f + 1e-4f);
  EXPECT_GE(fired[2].second, 0.95f);
  EXPECT_LT(fired[2].second, 0.95f + 0.1f + 1e-4f);
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(CutsceneTest, ActivationWindowAndRevertOnStop) {
  GameObject& crowd = GameObject::Create("crowd");
  crowd.SetActive(false);
  GameObject& banner = GameObject::Create("banner");
  player->AddActivation(crowd, 0.5f, 1.5f);
  player->AddActivation(banner, 0.f, 1.f, PostPlayback::LeaveAsIs);
  // Longer than both windows, so the player is still running when the test switches it off at 1.1,
  // inside the crowd's window of 0.5 to 1.5.
  player->SetDuration(3);
  scene->SetActive(true);
  Frames(1);
  EXPECT_FALSE(crowd.activeSelf());
  EXPECT_TRUE(banner.activeSelf());
  Frames(6);  // t = 0.6
  EXPECT_TRUE(crowd.activeSelf());
  Frames(5);  // t = 1.1
  EXPECT_FALSE(banner.activeSelf());
  EXPECT_TRUE(crowd.activeSelf());
  // Turning the cut-scene off halfway (a skip) stops it at once.
  scene->SetActive(false);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(crowd.activeSelf());   // reverted to inactive
  EXPECT_FALSE(banner.activeSelf());  // left as the track set it
}

TEST_F(CutsceneTest, CameraShotIsLiveInItsWindowAndFollowsItsKeys) {
  GameObject& gameCamObj = GameObject::Create("gameCam");
  gameCamObj.transform().SetPosition({0, 50, 0});
  gameCamObj.AddComponent<VirtualCamera>();
  GameObject& shotObj = GameObject::Create("flyover", &scene->transform());
  VirtualCamera& shot = shotObj.AddComponent<VirtualCamera>();
  // Outranks the game camera, so the brain picks the shot whenever its object is active.
  shot.priority = 100;
  // Key times count from the start of the shot, not of the cut-scene. At play time 1.5 the shot is
  // 0.5 in, halfway between its keys: x = 10 and field of view 50.
  player->AddCameraShot(shot, 1.f, 2.f,
                        {{0.f, {0, 10, 0}, Math::Identity(), 40.f}, {1.f, {20, 10, 0}, Math::Identity(), 60.f}});
  player->SetDuration(3);
  Frames(1);
  EXPECT_NEAR(brain->transform().position().y, 50.f, 1e-4f);

  scene->SetActive(true);
  Frames(1);
  // The parent is active by now, but the track keeps the shot's own object off until its window
  // opens at 1.
  EXPECT_FALSE(shotObj.activeSelf());
  Frames(14);  // t = 1.5: halfway through the shot
  ASSERT_EQ(brain->liveCamera(), &shot);
  EXPECT_NEAR(brain->transform().position().x, 10.f, 1e-3f);
  EXPECT_NEAR(brain->output().fieldOfView, 50.f, 1e-3f);
  Frames(6);  // t = 2.1: the shot is over, the game camera is back
  EXPECT_FALSE(shotObj.activeSelf());
  EXPECT_NEAR(brain->transform().position().y, 50.f, 1e-4f);
}

TEST_F(CutsceneTest, AnimationTriggerCueSetsTheTrigger) {
  ClipDesc cd;
  cd.name = "c";
  cd.bones = {"hips"};
  cd.keys = {{0.f, {}, {}}};
  ControllerDesc d;
  d.name = "crowd";
  d.parameters = {{"cheer", ParameterType::Trigger}};
  d.states = {{"idle", AnimationClip::Create(cd)}, {"cheer", AnimationClip::Create(cd)}};
  d.transitions = {{"", "cheer", {{"cheer"}}}};
  GameObject& fan = GameObject::Create("fan");
  GameObject::Create("hips", &fan.transform());
  Animator& a = fan.AddComponent<Animator>(AnimatorController::Create(d));
  player->AddAnimationTrigger(a, 0.45f, "cheer");
  scene->SetActive(true);
  // Five frames leave play short of the cue at 0.45, and the sixth carries it past.
  Frames(5);  // t = 0.4
  EXPECT_EQ(a.currentStateName(), "idle");
  Frames(1);
  EXPECT_TRUE(a.IsInState("idle") || a.IsInTransition());
  EXPECT_EQ(a.nextStateName(), "cheer");
}

TEST_F(CutsceneTest, ReactivationRestartsFromTheBeginning) {
  int starts = 0;
  player->AddSignal(0.f, [&] { ++starts; });
  // The one cue sits at 0 and would give a duration of 0; a set length keeps play going until the
  // object is switched off.
  player->SetDuration(10);
  scene->SetActive(true);
  Frames(5);
  scene->SetActive(false);
  scene->SetActive(true);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(player->time(), 0.f);
}

TEST_F(CutsceneTest, StandsStillAtTimeScaleZeroAndHoldWrapKeepsTheLastFrame) {
  GameObject& flag = GameObject::Create("flag");
  player->AddActivation(flag, 0.f, 1.f);
  // No duration is set, so the length is the flag's window end, 1 s.
  player->wrap = CutsceneWrap::Hold;
  scene->SetActive(true);
  Time::timeScale = 0;
  Frames(20);
  EXPECT_EQ(player->time(), 0.f);
  Time::timeScale = 1;
  // Two seconds of frames overrun the one-second length: time stays pinned at 1, the player still
  // counts as playing, and the flag is not reverted because nothing has stopped.
  Frames(20);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_FLOAT_EQ(player->time(), 1.f);
  EXPECT_TRUE(flag.activeSelf());
}

TEST_F(CutsceneTest, ASignalThatThrowsIsReportedAndPlayGoesOn) {
  bool later = false;
  player->AddSignal(0.2f, [] { throw std::runtime_error("boom"); });
  // Shares its time with the throwing cue and was added after it, so it shows that an exception
  // does not swallow the remaining cues of the same frame.
  player->AddSignal(0.2f, [&] { later = true; });
  scene->SetActive(true);
  testing::internal::CaptureStderr();
  Frames(5);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("boom"), std::string::npos);
  EXPECT_TRUE(later);
}

}  // namespace
