// A scene's preparation steps: on a worker thread, or a few at the end of each frame
// within a time budget; both forms make the same content with the same progress.
#include "recorder.h"

#include <mutex>
#include <optional>

using namespace pl;
using namespace pl::testing;
using ::testing::ElementsAre;
using ::testing::FloatEq;

namespace {

constexpr int kStepped = 6;
constexpr double kStepSeconds = 0.002;  // each step's cost on the test clock
constexpr double kBudget = 0.005;       // two steps fit, a third would not

// A scene of five steps. Each step notes its name and the load's progress as it began
// and costs kStepSeconds of the test clock; the build notes how many steps came before.
// The last step reads what only the main thread may: it notes its thread and, so that
// the order is the same in both forms, waits for the worker's four.
struct SteppedScene {
  std::mutex mutex;
  std::vector<std::string> made;
  std::vector<float> seen;
  std::thread::id musicThread;
  std::optional<std::size_t> builtAfter;
  std::atomic<double> now{0};
  std::atomic<bool> go{false};  // the worker's first step waits until the load is known
  std::optional<AsyncOperation> op;

  void note(const char* name) {
    std::lock_guard<std::mutex> lock(mutex);
    seen.push_back(op ? op->progress() : -1.f);
    made.push_back(name);
    now = now + kStepSeconds;
  }
  std::size_t madeCount() {
    std::lock_guard<std::mutex> lock(mutex);
    return made.size();
  }
  PrepareSteps steps() {
    auto step = [this](const char* name) {
      return [this, name] {
        while (!go) std::this_thread::yield();
        note(name);
      };
    };
    return {step("meshes"), step("crowd"), step("boards"), step("pitch"), PrepareSteps::OnMainThread([this] {
              while (madeCount() < 4) std::this_thread::yield();
              musicThread = std::this_thread::get_id();
              note("music");
            })};
  }
  void Register() {
    SceneManager::Register(kStepped, {"stepped", steps(), [this] { builtAfter = madeCount(); }});
  }
};

class SceneStepsTest : public EngineTest {
 protected:
  void TearDown() override {
    EngineTest::TearDown();
    Engine::Get().SetLoadStepping({});
    Engine::Get().SetDeterministicLoads(false);
  }
  void Stepping(SteppedScene& s, bool threaded) {
    Engine::Get().SetLoadStepping({threaded, kBudget, [&s] { return s.now.load(); }});
  }

  // Loads the stepped scene; per frame, the progress after it and the test clock's time
  // it took.
  struct Trace {
    std::vector<float> progress;
    std::vector<double> frameCost;
  };
  Trace Load(SteppedScene& s) {
    s.op = SceneManager::LoadSceneAsync(kStepped);
    s.go = true;
    Trace t;
    for (int i = 0; i < 5000 && !s.op->isDone(); ++i) {
      const double before = s.now;
      Frames(1);
      t.progress.push_back(s.op->progress());
      t.frameCost.push_back(s.now - before);
      if (!s.op->isDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return t;
  }
};

TEST_F(SceneStepsTest, WithoutThreadsALoadRunsItsStepsOverFramesWithinTheBudget) {
  SteppedScene s;
  s.Register();
  Stepping(s, false);
  const Trace t = Load(s);
  // Two steps a frame, the fifth alone; the switch waits for the frame after the last.
  EXPECT_THAT(t.progress, ElementsAre(FloatEq(0.36f), FloatEq(0.72f), FloatEq(0.9f), FloatEq(1.f)));
  for (double cost : t.frameCost) EXPECT_LE(cost, kBudget + 1e-9);
  EXPECT_EQ(s.builtAfter, 5u);
  EXPECT_EQ(SceneManager::activeSceneIndex(), kStepped);
}

TEST_F(SceneStepsTest, BothFormsMakeTheSameContentWithTheSameProgress) {
  std::vector<std::vector<std::string>> made;
  std::vector<std::vector<float>> seen;
  for (bool threaded : {false, true}) {
    Engine::Get().Reset();
    SteppedScene s;
    s.Register();
    Stepping(s, threaded);
    const Trace t = Load(s);
    ASSERT_TRUE(s.op->isDone()) << "threaded " << threaded;
    EXPECT_FLOAT_EQ(t.progress.back(), 1.f);
    EXPECT_EQ(s.builtAfter, 5u) << "threaded " << threaded;
    EXPECT_EQ(s.musicThread, std::this_thread::get_id()) << "threaded " << threaded;
    made.push_back(s.made);
    seen.push_back(s.seen);
  }
  EXPECT_THAT(made[0], ElementsAre("meshes", "crowd", "boards", "pitch", "music"));
  EXPECT_EQ(made[1], made[0]);
  EXPECT_THAT(seen[0], ElementsAre(FloatEq(0.f), FloatEq(0.18f), FloatEq(0.36f), FloatEq(0.54f), FloatEq(0.72f)));
  EXPECT_EQ(seen[1], seen[0]);
}

TEST_F(SceneStepsTest, DeterministicLoadsSwitchOnTheFrameAfterTheRequestInBothForms) {
  for (bool threaded : {false, true}) {
    Engine::Get().Reset();
    SteppedScene s;
    s.Register();
    Stepping(s, threaded);
    Engine::Get().SetDeterministicLoads(true);
    s.op = SceneManager::LoadSceneAsync(kStepped);
    s.go = true;
    Frames(1);
    EXPECT_FALSE(s.op->isDone()) << "threaded " << threaded;
    Frames(1);  // the steps left run (or the worker is waited for) and the scene switches
    EXPECT_TRUE(s.op->isDone()) << "threaded " << threaded;
    EXPECT_EQ(s.builtAfter, 5u) << "threaded " << threaded;
  }
}

TEST_F(SceneStepsTest, AnEarlyPreparationWithoutThreadsUsesSpareFramesAndALoadTakesItOver) {
  SteppedScene s;
  s.go = true;
  s.Register();
  Stepping(s, false);
  SceneManager::PrepareInBackground(kStepped);
  Frames(1);
  EXPECT_THAT(s.made, ElementsAre("meshes", "crowd"));
  EXPECT_NE(SceneManager::activeSceneIndex(), kStepped);
  // The load starts over with the steps (each keeps what it made) and the early one ends.
  s.op = SceneManager::LoadSceneAsync(kStepped);
  for (int i = 0; i < 10 && !s.op->isDone(); ++i) Frames(1);
  EXPECT_TRUE(s.op->isDone());
  EXPECT_EQ(s.made.size(), 7u);
  Frames(5);
  EXPECT_EQ(s.made.size(), 7u);
}

TEST_F(SceneStepsTest, AFailingStepIsReportedAndTheLoadGoesOn) {
  int later = 0;
  SceneManager::Register(kStepped, {"failing", {[] { throw std::runtime_error("no texture"); }, [&] { ++later; }},
                                    [] { GameObject::Create("built anyway"); }});
  Engine::Get().SetLoadStepping({false, kBudget, {}});
  const AsyncOperation op = SceneManager::LoadSceneAsync(kStepped);
  for (int i = 0; i < 10 && !op.isDone(); ++i) Frames(1);
  EXPECT_TRUE(op.isDone());
  EXPECT_EQ(later, 1);
  EXPECT_NE(GameObject::Find("built anyway"), nullptr);
}

}  // namespace
