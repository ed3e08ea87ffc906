// Training levels: the layouts file, counters across the reloads of the scene, a miss
// repeating the same attempt, and the hand hint shown after 1 s and hidden again.
#include "match_fixture.h"

#include "match/modes/training_levels_manager.h"
#include "match/modes/training_manager.h"
#include "platform/data_files.h"
#include "platform/prefs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace game::testing {
using namespace pl;
namespace {

// Three attempts straight in front of the goal.
std::vector<TrainingLayoutData> ThreeAttempts() {
  // Two layouts come back: index 0 with a single attempt and index 1 with three. The second and
  // third attempts mirror each other across x = 0, with the sign of the angle-like third value
  // flipped too.
  TrainingLayoutData one{"one", {{{0, 60}, {0, 66}, 0, {0, 66}}}};
  TrainingLayoutData three{"three", {{{0, 60}, {0, 66}, 0, {0, 66}},
                                     {{-20, 62}, {-17, 67}, 15, {-17, 67}},
                                     {{20, 62}, {17, 67}, -15, {17, 67}}}};
  return {one, three};
}

class TrainingTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    // The gameplay scene of these tests: the small hub plus the layouts, started the way
    // the hub starts a training scene.
    SceneManager::Register(2, {"training", nullptr, [this] { BuildScene(); }});
    // Index 1 selects the three-attempt layout. The value must be stored before Load, because the
    // choice is made while the scene is being built.
    PlayerPrefs::SetInt("trainingLvlNum", 1);
  }
  // Runs again on every reload of scene 2, so hub and levels always point into the current scene,
  // while references a test took before a reload go stale. The call to trainingManagerfunc comes
  // last, since it needs the layouts built and the hub linked to the manager.
  void BuildScene() {
    hub = BuildHub(true);
    GameObject& g = GameObject::Create("trainingLevelsManager");
    levels = &g.AddComponent<TrainingLevelsManager>();
    scenes::BuildTrainingLayouts(*levels, ThreeAttempts(), rig::Look{});
    hub.gm->trainingLevelsManager = levels;
    levels->trainingManagerfunc();
  }
  void Load() {
    SceneManager::LoadScene(2);
    Frames(1);
  }
  // Fixed to index 1, so it suits only tests that play the three-attempt layout.
  TrainingManager& Layout() { return *levels->trainingManagersList.at(1); }
  // Gives -1 when no trainer is active and the highest index when several are.
  int ActiveTrainer() {
    int active = -1;
    for (std::size_t i = 0; i < Layout().trainingNpcList.size(); ++i)
      if (Layout().trainingNpcList[i]->activeSelf()) active = static_cast<int>(i);
    return active;
  }
  TrainingLevelsManager* levels = nullptr;
};

TEST_F(TrainingTest, AThreeTrainerLayoutAsksForThreeGoalsAndPlacesEachInTurn) {
  Load();
  EXPECT_EQ(GameManager::totalGoals, 3);
  EXPECT_EQ(GameManager::crntGoalNum, 0);
  EXPECT_TRUE(GameManager::startNewMatchBool);
  EXPECT_EQ(ActiveTrainer(), 0);
  EXPECT_LT(Math::Distance(hub.gm->football->transform().position(),
                           Layout().footballTransformList[0]->transform().position()), 1e-4f);

  // The goal count doubles as the index of the next attempt: after goal 1 the scene reloads with
  // trainer 1 and ball position 1. The loop ends at 2 because the third goal finishes the level
  // and is checked separately.
  for (int goal = 1; goal <= 2; ++goal) {
    hub.gm->goalFunc();
    Frames(4 * 60 + 10);  // black panel after 2 s, reload 2 s later
    EXPECT_EQ(GameManager::crntGoalNum, goal);
    EXPECT_EQ(ActiveTrainer(), goal);
    EXPECT_EQ(hub.ui->myTeamGoaltxt->text(), std::to_string(goal));
    EXPECT_LT(Math::Distance(hub.gm->football->transform().position(),
                             Layout().footballTransformList[goal]->transform().position()), 1e-4f);
  }
  // The count reaches the total of 3, so the win shows at once, with no frames run and no reload
  // needed.
  hub.gm->goalFunc();
  EXPECT_TRUE(log.Has("total goal : 3   crnt goal num : 3"));
  EXPECT_FALSE(GameManager::startNewMatchBool);
  EXPECT_TRUE(hub.gm->winigtimeline->activeSelf());
}

TEST_F(TrainingTest, AMissRepeatsTheSameAttemptWithTheScoreUnchanged) {
  Load();
  hub.gm->goalFunc();
  Frames(4 * 60 + 10);
  ASSERT_EQ(ActiveTrainer(), 1);
  // A miss takes the same timed reload as a goal but leaves the count at 1, and that count picks
  // attempt 1 again.
  hub.gm->missedOrOutFunc("MISSED");
  Frames(4 * 60 + 10);
  EXPECT_EQ(GameManager::crntGoalNum, 1);
  EXPECT_EQ(GameManager::totalGoals, 3);
  EXPECT_EQ(ActiveTrainer(), 1);
  EXPECT_EQ(hub.ui->myTeamGoaltxt->text(), "1");
}

TEST_F(TrainingTest, ChoosingTheLevelAgainResetsTheCounters) {
  Load();
  hub.gm->goalFunc();
  Frames(4 * 60 + 10);
  ASSERT_EQ(GameManager::crntGoalNum, 1);
  // The counters are static and outlive the scene. With this flag still true the next load would
  // count as a continuation and keep the score; cleared, it starts from 0 and takes its total from
  // layout 0, which has one attempt.
  GameManager::startNewMatchBool = false;  // what the level selection does
  PlayerPrefs::SetInt("trainingLvlNum", 0);
  Load();
  EXPECT_EQ(GameManager::crntGoalNum, 0);
  EXPECT_EQ(GameManager::totalGoals, 1);
}

TEST_F(TrainingTest, TheHintShowsAfterOneSecondAndIsHiddenAgainWithinTwo) {
  Load();
  GameObject& hand = *Layout().handImg[0];
  // Still under a second after the placement, so the hint must not be up yet.
  Frames(50);
  EXPECT_FALSE(hand.activeSelf());
  // Hiding a hint that has not appeared must not cancel its appearance; it only starts the
  // repeating hide, whose first turn comes after the hint is up.
  levels->disableHandfunc();  // the user released a path before the hint came up
  Frames(15);                 // 1.08 s after the placement
  EXPECT_TRUE(hand.activeSelf());
  Frames(2 * 60);
  EXPECT_FALSE(hand.activeSelf());
  // And it stays hidden: the hide repeats every 2 s until the scene goes.
  for (int i = 0; i < 5; ++i) {
    // The hand is forced on at an arbitrary point of the cycle. Waiting 122 frames, slightly
    // longer than the 2 s period, guarantees that at least one hide falls inside the wait.
    hand.SetActive(true);
    Frames(2 * 60 + 2);
    EXPECT_FALSE(hand.activeSelf());
  }
}

TEST_F(TrainingTest, AStoredLayoutIndexBeyondTheListFallsBackToTheFirst) {
  // The list has two layouts, so 9 is out of range. The fallback to index 0 shows in the total of
  // 1, where index 1 would give 3.
  PlayerPrefs::SetInt("trainingLvlNum", 9);
  ::testing::internal::CaptureStderr();
  Load();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(levels->layoutIndex(), 0);
  EXPECT_EQ(GameManager::totalGoals, 1);
  EXPECT_NE(err.find("trainingLvlNum"), std::string::npos) << err;
}

TEST_F(TrainingTest, AnAttemptBeyondTheLayoutsListsStopsWithAnErrorAndChangesNothing) {
  Load();
  TrainingManager& layout = Layout();
  layout.footballTransformList.pop_back();  // a designer's list one short
  const Vector3 ball = hub.gm->football->transform().position();
  // Attempt 2 still exists in the trainer list but no longer in the ball list. Every list
  // therefore has to be checked before anything moves; otherwise trainer 2 would already be active
  // when the exception came.
  EXPECT_THROW(layout.setTrainersPositionsFunc(2), std::out_of_range);
  EXPECT_THROW(layout.setTrainersPositionsFunc(-1), std::out_of_range);
  EXPECT_EQ(hub.gm->football->transform().position(), ball);
  EXPECT_FALSE(layout.trainingNpcList[2]->activeSelf());
  EXPECT_EQ(layout.attempt(), 0);
}

TEST(TrainingLayoutsFileTest, HoldsAtLeastSixLayoutsOfOneToFourAttempts) {
  const std::vector<TrainingLayoutData> layouts = TrainingLevelsManager::LoadLayouts();
  ASSERT_GE(layouts.size(), 6u);
  bool three = false;
  for (const TrainingLayoutData& l : layouts) {
    EXPECT_GE(l.attempts.size(), 1u) << l.name;
    EXPECT_LE(l.attempts.size(), 4u) << l.name;
    // Remembers whether any layout has exactly three attempts, since the file must hold at least
    // one.
    three = three || l.attempts.size() == 3;
    for (const TrainingAttemptData& a : l.attempts) {
      // The trainer stands a few steps from its ball and the ball is in the attacking half.
      const float d = glm::length(a.ball - a.trainer);
      EXPECT_GT(d, 3.f) << l.name;
      EXPECT_LT(d, 10.f) << l.name;
      // These are two-part vectors whose y holds the pitch's z, so a positive value lies in the
      // half of the goal being attacked.
      EXPECT_GT(a.ball.y, 0.f) << l.name;
    }
  }
  EXPECT_TRUE(three);
}

TEST(TrainingLayoutsFileTest, MalformedFilesNameTheFieldAtFault) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "pl_training_data";
  fs::create_directories(dir);
  // Each message gives the path to the faulty field with its indexes. An empty list and a
  // misspelled key are told apart: the first asks for at least one layout, the second reports the
  // field as missing.
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"layouts": []})", "data/training.json: layouts: at least one layout is needed"},
      {R"({"layouts": [{"attempts": []}]})", "data/training.json: layouts[0].attempts: one to four attempts are needed"},
      {R"({"layouts": [{"attempts": [{"trainer": [0, 1], "ball": [0], "hint": [0, 1]}]}]})",
       "data/training.json: layouts[0].attempts[0].ball: expected [x, z]"},
      {R"({"layouts": [{"attempts": [{"trainer": [0, 300], "ball": [0, 1], "hint": [0, 1]}]}]})",
       "data/training.json: layouts[0].attempts[0].trainer[1] (z): 300 is outside -105 to 105"},
      {R"({"layout": []})", "data/training.json: layouts: missing"},
  };
  const char* old = std::getenv("PITCHLINE_DATA");
  // Copied at once, because the pointer from getenv may no longer be valid after setenv.
  const std::string saved = old ? old : "";
  setenv("PITCHLINE_DATA", dir.c_str(), 1);
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read, and opening it again replaces the previous case's text.
    std::ofstream(dir / "training.json") << c.json;
    try {
      TrainingLevelsManager::LoadLayouts();
      // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const DataFileError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // Tests the pointer and not the saved text, because a variable set to an empty string and one
  // not set at all both leave that text empty.
  if (old) setenv("PITCHLINE_DATA", saved.c_str(), 1);
  else unsetenv("PITCHLINE_DATA");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace game::testing
