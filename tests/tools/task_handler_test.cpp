// The timed task scheduler: due times on game time, single versus repeating tasks, the
// scan's removals and additions, and where the list is scanned.
#include "tools_fixture.h"

#include <sstream>
#include <stdexcept>

namespace game::testing {
using namespace pl;
namespace {

// Frames of 0.25 s: every game time below is exact in binary, so no case sits on a
// rounding edge.
constexpr float kQuarter = 0.25f;

class TaskHandlerTest : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    handler = &GameObject::Create("taskHandler").AddComponent<TaskHandler>();
  }
  TaskHandler* handler = nullptr;
};

struct DueCase {
  float timeScale;
  float delay;
  bool repeating;
  int frames;  // of 0.25 s real time
  int runs;
};

TEST_F(TaskHandlerTest, RunsWhenItsDelayOfGameTimeHasPassed) {
  const DueCase cases[] = {
      {1.f, 1.f, false, 3, 0},    {1.f, 1.f, false, 4, 1},  {1.f, 1.f, false, 40, 1},
      {0.5f, 1.f, false, 7, 0},   {0.5f, 1.f, false, 8, 1},
      {1.25f, 1.f, false, 3, 0},  {1.25f, 1.f, false, 4, 1},
      {1.f, 1.f, true, 12, 3},    {1.f, 1.f, true, 11, 2},  {1.f, 0.f, true, 10, 10},
      // Intervals count from the frame of the last run: due at 0.5, then 1.0, 1.5, ...
      {1.f, 0.3f, true, 8, 4},
      {0.f, 1.f, false, 50, 0},   {0.f, 1.f, true, 50, 0},
      // A delay of 0 is due at once, frozen time or not.
      {0.f, 0.f, false, 50, 1},
  };
  for (const DueCase& c : cases) {
    Engine::Get().Reset();
    TaskHandler::tasks.clear();
    GameObject::Create("taskHandler").AddComponent<TaskHandler>();
    Time::timeScale = c.timeScale;
    int runs = 0;
    TaskHandler::AddTask(c.delay, c.repeating, [&] { ++runs; });
    Frames(c.frames, kQuarter);
    EXPECT_EQ(runs, c.runs) << "scale " << c.timeScale << " delay " << c.delay << " repeating "
                            << c.repeating << " frames " << c.frames;
    // A single task leaves the list once it ran; a repeating one stays.
    const std::size_t left = c.repeating || c.runs == 0 ? 1u : 0u;
    EXPECT_EQ(TaskHandler::tasks.size(), left);
  }
}

TEST_F(TaskHandlerTest, EntryStartsAtTheGameTimeOfItsAddition) {
  Time::timeScale = 1.f;
  Frames(6, kQuarter);  // game time 1.5
  TimerTask task{[] {}, 2.f, true};
  TaskHandler::AddTask(task);
  ASSERT_EQ(TaskHandler::tasks.size(), 1u);
  EXPECT_FLOAT_EQ(TaskHandler::tasks[0].StartTime, 1.5f);
  EXPECT_FALSE(TaskHandler::tasks[0].IsExecuted);
  EXPECT_FLOAT_EQ(TaskHandler::tasks[0].Task.Delay, 2.f);
  EXPECT_TRUE(TaskHandler::tasks[0].Task.IsRepeatble);

  Frames(8, kQuarter);  // game time 3.5: ran, restarted from now
  EXPECT_FLOAT_EQ(TaskHandler::tasks[0].StartTime, 3.5f);
  EXPECT_FALSE(TaskHandler::tasks[0].IsExecuted);
}

TEST_F(TaskHandlerTest, FrozenTimeHoldsTasksAndTheRestOfTheDelayRunsAfter) {
  int runs = 0;
  TaskHandler::AddTask(1.f, false, [&] { ++runs; });
  Frames(2, kQuarter);  // 0.5 of 1 s passed
  Time::timeScale = 0.f;
  Frames(100, kQuarter);
  EXPECT_EQ(runs, 0);
  Time::timeScale = 1.f;
  Frames(1, kQuarter);
  EXPECT_EQ(runs, 0);
  Frames(1, kQuarter);
  EXPECT_EQ(runs, 1);
}

TEST_F(TaskHandlerTest, AfterARemovalTheNextEntryWaitsForTheNextScan) {
  std::vector<std::string> order;
  TaskHandler::AddTask(0.f, false, [&] { order.push_back("a"); });
  TaskHandler::AddTask(0.f, false, [&] { order.push_back("b"); });
  TaskHandler::AddTask(0.f, true, [&] { order.push_back("r"); });
  Frames(1);
  // a ran and left index 0; b moved into it and is skipped; r (now index 1) ran.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "r"}));
  Frames(1);
  // b ran and left index 0; r moved into it and waits once more.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "r", "b"}));
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "r", "b", "r"}));
  ASSERT_EQ(TaskHandler::tasks.size(), 1u);
  EXPECT_TRUE(TaskHandler::tasks[0].Task.IsRepeatble);
}

TEST_F(TaskHandlerTest, TasksAddedByATaskAreExaminedInTheSameScan) {
  std::vector<std::string> order;
  bool added = false;
  TaskHandler::AddTask(0.f, true, [&] {
    if (added) return;
    added = true;
    order.push_back("outer");
    TaskHandler::AddTask(0.f, false, [&] { order.push_back("due now"); });
    TaskHandler::AddTask(0.5f, false, [&] { order.push_back("later"); });
  });
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "due now"}));
  Frames(40);
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "due now", "later"}));
  EXPECT_EQ(TaskHandler::tasks.size(), 1u);
}

TEST_F(TaskHandlerTest, ASingleTaskThatAddsOneLeavesItForTheNextScan) {
  // The single task is removed after its action, so the task it appended moves into its
  // index and is examined one scan later.
  std::vector<std::string> order;
  TaskHandler::AddTask(0.f, false, [&] {
    order.push_back("outer");
    TaskHandler::AddTask(0.f, false, [&] { order.push_back("added"); });
  });
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"outer"}));
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "added"}));
  EXPECT_TRUE(TaskHandler::tasks.empty());
}

TEST_F(TaskHandlerTest, ARepeatingTaskThatGrowsTheListKeepsItsOwnEntry) {
  // Enough additions to make the list's storage grow while the task's action runs.
  int added = 0;
  TaskHandler::AddTask(0.f, true, [&] {
    for (int i = 0; i < 200; ++i) TaskHandler::AddTask(60.f, false, [] {});
    added += 200;
  });
  Frames(3);
  EXPECT_EQ(added, 600);
  ASSERT_EQ(TaskHandler::tasks.size(), 601u);
  EXPECT_TRUE(TaskHandler::tasks[0].Task.IsRepeatble);
  EXPECT_FLOAT_EQ(TaskHandler::tasks[0].StartTime, Time::time);
}

TEST_F(TaskHandlerTest, AThrowingTaskIsReportedAndCountsAsRun) {
  int after = 0;
  TaskHandler::AddTask(0.f, false, [] { throw std::runtime_error("task failed"); });
  TaskHandler::AddTask(0.f, true, [&] { ++after; });
  ::testing::internal::CaptureStderr();
  Frames(2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("error: task failed (TaskHandler.Task)"), std::string::npos) << err;
  EXPECT_EQ(TaskHandler::tasks.size(), 1u);
  EXPECT_EQ(after, 1);  // skipped in the first scan (moved into the freed index), run in the second
}

TEST_F(TaskHandlerTest, AScanStartedFromInsideATaskDoesNothing) {
  int inner = 0;
  TaskHandler::AddTask(0.f, false, [] { TaskHandler::CheckTask(); });
  TaskHandler::AddTask(0.f, true, [&] { ++inner; });
  Frames(1);
  EXPECT_EQ(inner, 0);
  Frames(1);
  EXPECT_EQ(inner, 1);
}

TEST_F(TaskHandlerTest, TheListOutlivesSceneLoadsButIsScannedOnlyWithAnActiveHandler) {
  const int kBare = 90, kWithHandler = 91;
  SceneManager::Register(kBare, {"bare", nullptr, [] { GameObject::Create("nothing"); }});
  SceneManager::Register(kWithHandler, {"handled", nullptr, [] {
                                          GameObject::Create("taskHandler").AddComponent<TaskHandler>();
                                        }});
  int runs = 0;
  TaskHandler::AddTask(0.5f, false, [&] { ++runs; });
  SceneManager::LoadScene(kBare);
  Frames(10, kQuarter);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(TaskHandler::tasks.size(), 1u);

  SceneManager::LoadScene(kWithHandler);
  Frames(2, kQuarter);
  EXPECT_EQ(runs, 1);

  // An inactive handler scans nothing either.
  TaskHandler::AddTask(0.f, false, [&] { ++runs; });
  GameObject::Find("taskHandler")->SetActive(false);
  Frames(4, kQuarter);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace game::testing
