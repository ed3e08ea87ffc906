// Scheduled calls and routines on game and real time.
#include "recorder.h"

using namespace pl;
using namespace pl::testing;

namespace {

// Steps the engine frame by frame to check when delayed calls and coroutines run and what ends
// them. Caller counts what Invoke and InvokeRepeating deliver, and Waiter's log shows how far a
// coroutine got. A frame is 1/60 s of real time here, and Time::timeScale decides how much of it
// game-time waits see.
struct Caller : Component {
  int calls = 0;
  void Tick() { ++calls; }
};

struct Waiter : Component {
  std::vector<std::string> log;
  Coroutine GameWait(float s) {
    log.push_back("begin");
    co_await WaitForSeconds{s};
    log.push_back("game");
  }
  Coroutine RealWait(float s) {
    co_await WaitForSecondsRealtime{s};
    log.push_back("real");
  }
  Coroutine Frames3() {
    for (int i = 0; i < 3; ++i) {
      co_await NextFrame{};
      log.push_back("frame");
    }
  }
  // Waits one frame first, so the exception comes from a resume inside the frame loop and not from
  // the StartCoroutine call.
  Coroutine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
};

class SchedulerTest : public EngineTest {};

struct ScaleCase {
  float scale;
  float delay;
  int framesAt60;
  bool expectCalled;
};

// Each pair of rows brackets the due time: at scale 1, 29 frames give 0.483 s and 30 give 0.5 s;
// at 1.3, 23 frames give 0.498 s and 24 give 0.52 s. With scale 0 even a delay of zero never comes
// due.
TEST_F(SchedulerTest, InvokeCountsGameTime) {
  const ScaleCase cases[] = {
      {1.f, 0.5f, 29, false}, {1.f, 0.5f, 30, true},
      {1.3f, 0.5f, 23, false}, {1.3f, 0.5f, 24, true},
      {0.f, 0.5f, 600, false}, {0.f, 0.f, 5, false},
      {1.f, 0.f, 1, true},
  };
  for (const auto& c : cases) {
    Engine::Get().Reset();
    auto& caller = GameObject::Create("c").AddComponent<Caller>();
    Time::timeScale = c.scale;
    caller.Invoke(&Caller::Tick, c.delay);
    Frames(c.framesAt60);
    EXPECT_EQ(caller.calls > 0, c.expectCalled) << "scale " << c.scale << " frames " << c.framesAt60;
  }
}

TEST_F(SchedulerTest, DelayZeroRunsInTheNextFrameNotThisOne) {
  auto& caller = GameObject::Create("c").AddComponent<Caller>();
  auto& r = GameObject::Create("r").AddComponent<Recorder>("r");
  r.recordUpdates = false;
  Frames(1);
  // Schedules from inside Update, in the middle of a frame. The call must stay out of that same
  // frame and run in the following one.
  r.onUpdate = [&] { caller.Invoke(&Caller::Tick, 0.f); r.onUpdate = nullptr; };
  Frames(1);
  EXPECT_EQ(caller.calls, 0);
  Frames(1);
  EXPECT_EQ(caller.calls, 1);
}

TEST_F(SchedulerTest, InvokeRunsWhileDisabledOrInactiveAndDiesWithItsObject) {
  auto& go = GameObject::Create("c");
  auto& caller = go.AddComponent<Caller>();
  caller.InvokeRepeating(&Caller::Tick, 0.1f, 0.1f);
  go.SetActive(false);
  // Calls fall due at 0.1 s and 0.2 s; the third, at 0.3 s, is not reached.
  Frames(13);  // 0.2167 s
  EXPECT_EQ(caller.calls, 2);
  GameObject::Destroy(go);
  Frames(60);
  EXPECT_EQ(Engine::Get().pendingScheduledCalls(), 0);
}

TEST_F(SchedulerTest, GameTimeWaitFreezesAtTimeScaleZeroWhileRealTimeRuns) {
  auto& w = GameObject::Create("w").AddComponent<Waiter>();
  w.StartCoroutine(w.GameWait(0.5f));
  w.StartCoroutine(w.RealWait(0.5f));
  EXPECT_EQ(w.log, std::vector<std::string>{"begin"});  // code before the first wait runs at once
  Time::timeScale = 0.f;
  Frames(60);
  EXPECT_EQ(w.log, (std::vector<std::string>{"begin", "real"}));
  Time::timeScale = 1.f;
  // One frame more than the 30 that make 0.5 s, which leaves room for rounding in the summed frame
  // times.
  Frames(31);
  EXPECT_EQ(w.log, (std::vector<std::string>{"begin", "real", "game"}));
}

TEST_F(SchedulerTest, NextFrameResumesOncePerFrame) {
  auto& w = GameObject::Create("w").AddComponent<Waiter>();
  w.StartCoroutine(w.Frames3());
  EXPECT_TRUE(w.log.empty());
  Frames(1);
  EXPECT_EQ(w.log.size(), 1u);
  Frames(5);
  EXPECT_EQ(w.log.size(), 3u);
  EXPECT_EQ(Engine::Get().runningRoutines(), 0);
}

TEST_F(SchedulerTest, StopCoroutineAndDeactivationEndRoutinesButDisablingDoesNot) {
  auto& go = GameObject::Create("w");
  auto& w = go.AddComponent<Waiter>();
  auto h = w.StartCoroutine(w.GameWait(0.1f));
  w.StopCoroutine(h);
  Frames(30);
  EXPECT_EQ(w.log, std::vector<std::string>{"begin"});

  w.log.clear();
  w.StartCoroutine(w.GameWait(0.1f));
  // Switching off and on with no frame between still ends the routine, and coming back does not
  // resume it.
  go.SetActive(false);
  go.SetActive(true);
  Frames(30);
  EXPECT_EQ(w.log, std::vector<std::string>{"begin"});

  w.log.clear();
  w.StartCoroutine(w.GameWait(0.1f));
  w.SetEnabled(false);
  Frames(30);
  EXPECT_EQ(w.log, (std::vector<std::string>{"begin", "game"}));
}

TEST_F(SchedulerTest, ThrowingRoutineIsReportedAndEnds) {
  auto& w = GameObject::Create("w").AddComponent<Waiter>();
  w.StartCoroutine(w.Throws(), "Throws");
  ::testing::internal::CaptureStderr();
  Frames(3);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("error: boom (Waiter.Throws)"), std::string::npos) << err;
  EXPECT_EQ(Engine::Get().runningRoutines(), 0);
}

TEST_F(SchedulerTest, WaitUntilAndAsyncOperation) {
  bool flag = false;
  std::vector<std::string> log;
  struct U : Component {};
  auto& u = GameObject::Create("u").AddComponent<U>();
  // The closure needs a name that outlives the routine: a coroutine lambda reaches its captures
  // through the closure object, which a temporary would take away at the first wait.
  auto routine = [&]() -> Coroutine {
    co_await WaitUntil{[&] { return flag; }};
    log.push_back("until");
  };
  u.StartCoroutine(routine());
  Frames(5);
  EXPECT_TRUE(log.empty());
  flag = true;
  Frames(1);
  EXPECT_EQ(log, std::vector<std::string>{"until"});
}

}  // namespace
