// The goalkeeper on the engine: prediction and marker, the save chosen once, running out
// for a loose ball at the limits, the scoop, the walk back and reset, freezing, the end
// reactions, and the goal-area volumes, on the real prefab in a small match scene.
#include "tests/match/players/match_fixture.h"

#include "platform/prefs.h"
#include "match/players/goal_area_triggers.h"
#include "match/players/goalkeeper.h"
#include "scenes/goalkeeper_prefabs.h"

#include <cmath>
#include <limits>

namespace game::testing {
using namespace pl;
namespace {

class GoalkeeperTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    scenes::GoalkeeperPrefabDesc d;
    gk = &scenes::BuildGoalkeeper(d);
    Frames(1);  // Start: hub, ball, animator and trigger names taken
  }
  Animator& anim() { return *gk->animator; }
  Transform& self() { return gk->transform(); }
  Transform& ball() { return hub.ball->transform(); }
  // Places everything for a hand-driven step of the per-frame loop (no physics runs).
  void Place(Vector3 keeper, Vector3 ballAt, Vector3 ballVelocity = {0, 0, 0}) {
    self().SetPosition(keeper);
    ball().SetPosition(ballAt);
    hub.ballBody->SetUseGravity(false);
    hub.ballBody->SetVelocity(ballVelocity);
  }
  void ClearTriggers() {
    for (const std::string& n : rig::keeper::TriggerNames()) anim().ResetTrigger(n);
  }
  // The trigger names set and not yet consumed.
  std::vector<std::string> SetTriggers() {
    std::vector<std::string> out;
    for (const std::string& n : rig::keeper::TriggerNames())
      if (anim().GetTrigger(n)) out.push_back(n);
    return out;
  }
  goalkeeper* gk = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(GoalkeeperTest, RegistersFillsTheFifteenNamesAndSubscribesToTheHub) {
  EXPECT_EQ(goalkeeper::instance.get(), gk);
  EXPECT_TRUE(gk->lookAtBallBool);
  const std::string names[] = {gk->goalKeeperIdleAnim,          gk->goalKeeperleftFootStepAnim,
                               gk->goalKeeperRightFootStepAnim, gk->goalKeeperLeftDivingAnim,
                               gk->goalKeeperRightDivingAnim,   gk->goalKeeperRunForwardAnim,
                               gk->goalKeeperScoopBallAnim,     gk->goalKeeperLeftBodyBlockAnim,
                               gk->goalKeeperRightBodyBlockAnim, gk->goalKeeperLeftCatchAnim,
                               gk->goalKeeperRightCatchAnim,    gk->goalKeeperDefeatSadAnim,
                               gk->goalKeeperVictoryAnim,       gk->goalKeeperLeftUpCatchAnim,
                               gk->goalKeeperRightUpCatchAnim};
  ASSERT_EQ(std::size(names), rig::keeper::TriggerNames().size());
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(names[i], rig::keeper::TriggerNames()[i]);
    EXPECT_TRUE(anim().HasParameter(names[i])) << names[i];
  }
  EXPECT_EQ(gk->transform().parent(), nullptr);

  hub.gm->onFreez.Invoke(true);
  EXPECT_TRUE(gk->rb->isKinematic());
  EXPECT_FALSE(anim().enabled());
  hub.gm->onFreez.Invoke(false);
  EXPECT_FALSE(gk->rb->isKinematic());
  EXPECT_TRUE(anim().enabled());
  hub.gm->onPlayerGoal.Invoke();
  EXPECT_EQ(SetTriggers(), Names{"defeat"});
  ClearTriggers();
  hub.gm->onPlayerDefeat.Invoke();
  EXPECT_EQ(SetTriggers(), Names{"clapping"});

  // Disabled, it no longer hears the hub.
  gk->SetEnabled(false);
  ClearTriggers();
  hub.gm->onPlayerGoal.Invoke();
  hub.gm->onFreez.Invoke(true);
  EXPECT_TRUE(SetTriggers().empty());
  EXPECT_TRUE(anim().enabled());
}

TEST_F(GoalkeeperTest, PredictionPlacesTheMarkerAndStoresTheDistances) {
  self().SetPosition({1.f, kPitch, 103.5f});
  ball().SetPosition({0, kPitch + 0.22f, 80.f});
  Transform& marker = *gk->intersecPointObject;
  gk->goalKeeperMovemnetFunc(ball(), {4.f, kPitch + 0.5f, 110.f});
  EXPECT_TRUE(gk->loopBool && gk->sphereBool);
  EXPECT_TRUE(marker.gameObject().activeSelf());
  const float x = 4.f * 25.f / 30.f;  // where the path crosses z = 105
  EXPECT_NEAR(marker.position().x, x, 1e-4f);
  EXPECT_NEAR(marker.position().y, -105.896f, 1e-4f);
  EXPECT_NEAR(marker.position().z, 105.f, 1e-4f);
  EXPECT_NEAR(gk->distaneX, std::fabs(1.f - x), 1e-4f);
  EXPECT_NEAR(gk->leftDistaneX, x + 7.32f, 1e-4f);
  EXPECT_NEAR(gk->rightDistanceX, 7.32f - x, 1e-4f);

  // A path that stops short hides the marker and acts as a crossing at x = 0.
  gk->intersectPointFunc(ball(), {4.f, kPitch, 100.f});
  EXPECT_FALSE(marker.gameObject().activeSelf());
  EXPECT_NEAR(gk->distaneX, 1.f, 1e-5f);
  EXPECT_NEAR(gk->leftDistaneX, 7.32f, 1e-5f);
  EXPECT_NEAR(gk->rightDistanceX, 7.32f, 1e-5f);
}

TEST_F(GoalkeeperTest, SaveIsChosenOnceWhenTheBallIsHisReactionTimeAway) {
  // He commits when the ball is speed × reaction away along z (at least 4 units): a hard
  // shot is answered further out, a soft one later.
  gk->skill.reaction = 0.5f;
  struct Case {
    float speedZ;    // units/s towards him
    float distance;  // where he decides
  };
  const Case cases[] = {{0.f, 4.f}, {4.f, 4.f}, {20.f, 10.f}, {40.f, 20.f}, {80.f, 40.f}};
  for (const Case& c : cases) {
    const float z0 = 103.5f - c.distance - 0.02f;
    Place({0, kPitch, 103.5f}, {0, kPitch + 0.22f, z0}, {0, 0, c.speedZ});
    ClearTriggers();
    gk->lookAtBallBool = true;
    const float tx = 3.f * (115.f - z0) / (105.f - z0);  // crosses at x = 3: a body block
    gk->goalKeeperMovemnetFunc(ball(), {tx, kPitch, 115.f});
    gk->Update();
    EXPECT_TRUE(gk->loopBool) << c.speedZ;  // just beyond: not yet
    EXPECT_TRUE(SetTriggers().empty()) << c.speedZ;
    ball().SetPosition({0, kPitch + 0.22f, 103.5f - c.distance});  // exactly there
    gk->Update();
    EXPECT_FALSE(gk->loopBool) << c.speedZ;
    EXPECT_FALSE(gk->lookAtBallBool) << c.speedZ;
    EXPECT_EQ(SetTriggers(), Names{"left body block"}) << c.speedZ;
    ClearTriggers();
    for (int i = 0; i < 5; ++i) gk->Update();
    EXPECT_TRUE(SetTriggers().empty()) << c.speedZ;
  }
}

TEST_F(GoalkeeperTest, HisGuessWandersWithTheSeedAndRepeatsWithIt) {
  Place({0, kPitch, 103.5f}, {0, kPitch + 0.22f, 80.f});
  gk->skill.guess = 3.f;
  auto read = [&](std::uint32_t seed) {
    Random::InitState(seed);
    gk->intersectPointFunc(ball(), {2.f, kPitch, 115.f});
    return gk->distaneX;
  };
  const float first = read(7);
  EXPECT_FLOAT_EQ(read(7), first);  // the same seed, the same answer
  EXPECT_NE(read(8), first);        // another seed, another read
  // Always within the skill of the level: the true crossing is at x = 1.51.
  for (std::uint32_t seed = 1; seed < 40; ++seed) EXPECT_LE(std::fabs(read(seed) - 1.4286f), 3.f + 0.02f);
  gk->skill.guess = 0.f;
  EXPECT_NEAR(read(7), 1.4286f, 0.02f);
}

TEST_F(GoalkeeperTest, ALongerFlightSharpensHisReadAndLengthensHisGloves) {
  // A shot from the spot (25 units) or nearer meets the level's skill; one that travels
  // further is read better and reached further, the reach growing up to a limit.
  BoxCollider& box = *self().Find("leftHandVolume")->gameObject().GetComponent<BoxCollider>();
  const Vector3 prefab = box.size() / gk->shotReach;
  gk->skill.guess = 3.f;
  gk->skill.reach = 1.2f;
  gk->goalkeeperResetFunc();
  ASSERT_NEAR(box.size().x, prefab.x * 1.2f, 1e-4f);
  struct Case {
    float flight;      // from the ball to the crossing, straight at him
    float readError;   // largest error of his read
    float handsReach;  // scale of his hand volumes
  };
  const Case cases[] = {{15.f, 3.f, 1.2f},  {25.f, 3.f, 1.2f},   {50.f, 1.5f, 1.8f},
                        {75.f, 1.f, 2.4f}, {100.f, 0.75f, 2.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flight);
    Place({0, kPitch, 103.5f}, {0, kPitch + 0.22f, 105.f - c.flight});
    float widest = 0.f;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
      Random::InitState(seed);
      gk->intersectPointFunc(ball(), {0.f, kPitch, 115.f});
      widest = std::fmax(widest, gk->distaneX);  // he stands on the true crossing
    }
    EXPECT_LE(widest, c.readError + 1e-3f);
    EXPECT_GE(widest, 0.8f * c.readError);
    EXPECT_NEAR(box.size().x, prefab.x * c.handsReach, 1e-3f);
    EXPECT_NEAR(box.size().z, prefab.z * c.handsReach, 1e-3f);
    EXPECT_NEAR(box.size().y, prefab.y, 1e-4f);  // longer arms, not taller ones
  }
  // Back at his line he waits for the next shot with the level's reach.
  gk->goalkeeperResetFunc();
  EXPECT_NEAR(box.size().x, prefab.x * 1.2f, 1e-4f);
}

TEST_F(GoalkeeperTest, SaveTableOnTheKeeperInBothModes) {
  struct Case {
    float crossingX;  // keeper at x = 0
    float height;     // ball above the keeper's feet at the choice
    bool training;
    const char* save;  // "" plays nothing
  } cases[] = {
      {4.5f, 0.5f, false, "left diving"},        {-6.5f, 0.5f, false, "right diving"},
      {6.51f, 0.5f, false, "left side steps"},   {6.51f, 0.5f, true, "left diving"},
      {-6.51f, 0.5f, false, "right side steps"}, {2.f, 1.f, false, "left body block"},
      {-2.f, 2.f, false, "right up catch"},      {2.f, 3.f, false, "left_catch"},
      {2.f, 5.f, false, "left up catch"},        {0.f, 1.f, false, ""},
  };
  for (const Case& c : cases) {
    hub.gm->trainingLvlBool = c.training;
    // Heights measured from an exact keeper level so that 2 and 5 are exact.
    Place({0, -106.5f, 103.5f}, {0, -106.5f + c.height, 90.f}, {0, 0, 40.f});
    gk->loopBool = false;
    gk->intersectPointFunc(ball(), {c.crossingX * 2.f, -106.5f, 120.f});  // path from z 90 to 120
    ClearTriggers();
    gk->loopBool = true;
    gk->Update();
    const Names expected = *c.save ? Names{c.save} : Names{};
    EXPECT_EQ(SetTriggers(), expected) << "x " << c.crossingX << " h " << c.height << (c.training ? " training" : "");
  }
}

TEST_F(GoalkeeperTest, NotANumberSelectsNoSaveButStillWaits) {
  gk->distaneX = std::numeric_limits<float>::quiet_NaN();
  gk->decisionFunc();
  EXPECT_TRUE(SetTriggers().empty());
  // The wait runs for the idle state's length, then he walks back (no outcome yet).
  const float wait = anim().GetCurrentStateLength();
  ASSERT_TRUE(std::isfinite(wait));
  EXPECT_TRUE(RunUntil([&] { return gk->backToGoalBool || gk->lookAtGoalBool; }, wait + 0.2f));
}

TEST_F(GoalkeeperTest, WaitAfterTheSaveSkipsTheWalkBackOnceTheAttemptEnded) {
  gk->distaneX = 5.f;
  gk->leftDistaneX = 12.f;
  gk->rightDistanceX = 2.f;
  gk->decisionFunc();
  hub.ball->goalOnce = true;
  Frames(static_cast<int>(4.f * 60));
  EXPECT_FALSE(gk->backToGoalBool);
  EXPECT_FALSE(gk->lookAtGoalBool);
}

TEST_F(GoalkeeperTest, LooseBallRunOutAtTheLimits) {
  // Goal, ball and keeper at exact levels: the distance, speed and height are exact.
  hub.goal->transform().SetPosition({0, -106.5f, 105.f});
  struct Case {
    float distance, speed, height;
    bool runs;
  } cases[] = {
      {15.f, 10.f, 3.f, true},      {15.01f, 10.f, 3.f, false}, {15.f, 10.01f, 3.f, false},
      {15.f, 10.f, 3.01f, false},   {4.f, 0.f, 0.f, true},
  };
  for (const Case& c : cases) {
    gk->sphereBool = false;
    gk->scoopBallBool = false;
    Place({0, -106.5f - c.height, 103.5f}, {c.distance, -106.5f, 105.f}, {0, 0, c.speed});
    gk->Update();
    EXPECT_EQ(gk->scoopBallBool, c.runs) << c.distance << " " << c.speed << " " << c.height;
    EXPECT_EQ(gk->sphereBool, c.runs);
  }
  EXPECT_EQ(log.Count("goal keeper run for ball func call"), 2);

  // Engaged with a kick: no run-out.
  gk->scoopBallBool = false;
  gk->sphereBool = true;
  Place({0, -106.5f, 103.5f}, {5.f, -106.5f, 100.f});
  gk->Update();
  EXPECT_FALSE(gk->scoopBallBool);
  // The attempt over: no run-out either.
  gk->sphereBool = false;
  hub.ball->goalOnce = true;
  gk->Update();
  EXPECT_FALSE(gk->scoopBallBool);
}

TEST_F(GoalkeeperTest, NoRunOutForABallATeamMateHolds) {
  hub.goal->transform().SetPosition({0, -106.5f, 105.f});
  enum class Holder { Nobody, Received, Kinematic };
  for (Holder h : {Holder::Nobody, Holder::Received, Holder::Kinematic}) {
    SCOPED_TRACE(static_cast<int>(h));
    gk->sphereBool = gk->scoopBallBool = false;
    hub.gm->footballTriged = h == Holder::Received;
    Place({0, -106.5f, 103.5f}, {4.f, -106.5f, 105.f});
    hub.ballBody->SetIsKinematic(h == Holder::Kinematic);
    gk->Update();
    gk->runForBallFunc();  // as the goal's outer boundary would
    EXPECT_EQ(gk->scoopBallBool, h == Holder::Nobody);
    EXPECT_EQ(gk->sphereBool, h == Holder::Nobody);
    hub.ballBody->SetIsKinematic(false);
  }
}

TEST_F(GoalkeeperTest, RunForBallOnlyOnceUntilTheWalkBack) {
  gk->lookAtBallBool = false;
  gk->runForBallFunc();
  EXPECT_TRUE(gk->lookAtBallBool && gk->scoopBallBool);
  EXPECT_EQ(SetTriggers(), Names{"run forward"});
  ClearTriggers();
  gk->runForBallFunc();
  EXPECT_TRUE(SetTriggers().empty());
  EXPECT_EQ(log.Count("goal keeper run for ball func call"), 1);
  gk->goBackToGoalNetFunc();
  EXPECT_FALSE(gk->scoopBallBool);
  EXPECT_TRUE(gk->lookAtGoalBool && gk->backToGoalBool);
}

TEST_F(GoalkeeperTest, ScoopHappensJustBelowThreeAndStandsHimUpHalfASecondLater) {
  hub.goal->transform().SetPosition({0, kPitch, 200.f});  // far: no loose-ball rule
  gk->scoopBallBool = true;
  Place({0, kPitch, 90.f}, {3.f, kPitch, 90.f}, {0, 0, 1.f});
  gk->Update();
  EXPECT_TRUE(gk->scoopBallBool);  // exactly 3: not yet
  ball().SetPosition({std::nextafter(3.f, 0.f), kPitch, 90.f});
  gk->Update();
  EXPECT_FALSE(gk->scoopBallBool);
  EXPECT_FALSE(gk->lookAtBallBool);
  EXPECT_EQ(SetTriggers(), Names{"scoop"});
  EXPECT_TRUE(hub.ballBody->isKinematic());
  EXPECT_EQ(ball().parent(), &self());
  EXPECT_NEAR(Math::Distance(ball().position(), gk->ballPoint->transform().position()), 0.f, 1e-4f);
  // Nothing lets go of the ball again: it is decided now and the attempt ends as a save
  // once it is gathered.
  EXPECT_TRUE(hub.ball->goalOnce);
  EXPECT_FALSE(hub.gm->outcomeDecided());

  self().SetPosition({0, kPitch + 0.7f, 90.f});  // lifted by the clip, say
  Frames(27);                                    // 0.45 s
  EXPECT_NEAR(self().position().y, kPitch + 0.7f, 1e-3f);
  Frames(5);
  EXPECT_NEAR(self().position().y, -106.2992f, 1e-4f);
  EXPECT_LT(Math::Angle(self().forward(), Math::Forward), 1.f);
  EXPECT_FALSE(hub.gm->outcomeDecided());
  Frames(25);  // 0.9 s after the scoop
  EXPECT_TRUE(hub.gm->outcomeDecided());
  EXPECT_EQ(hub.ui->missOrOutTxt->text(), "SAVED");
}

TEST_F(GoalkeeperTest, WalkBackEndsAtExactlyTwoWithIdleAndTheReverseHeading) {
  hub.goal->transform().SetPosition({0, kPitch, 105.f});
  gk->sphereBool = true;
  gk->goBackToGoalNetFunc();
  ClearTriggers();
  Place({3.f, kPitch, 102.99f}, {0, kPitch, 40.f});
  gk->Update();
  EXPECT_TRUE(gk->backToGoalBool);
  self().SetPosition({3.f, kPitch, 103.f});
  gk->Update();
  EXPECT_FALSE(gk->backToGoalBool);
  EXPECT_FALSE(gk->lookAtGoalBool);
  EXPECT_FALSE(gk->sphereBool);
  EXPECT_EQ(SetTriggers(), Names{"idle"});
  EXPECT_NEAR(self().eulerAngles().y, 180.f, 1e-3f);
}

TEST_F(GoalkeeperTest, TurnsTowardsTheBallInTheGroundPlane) {
  self().SetRotation(Math::Euler(0, 180.f, 0));
  ball().SetPosition({20.f, kPitch + 5.f, 103.5f});  // to his left, high
  self().SetPosition({0, kPitch, 103.5f});
  Time::deltaTime = 1.f / 60.f;
  gk->lookAtFunc(hub.ball->gameObject());
  const Quaternion half = Math::Slerp(Math::Euler(0, 180.f, 0), Math::Euler(0, 90.f, 0), 0.5f);
  EXPECT_LT(Math::Angle(self().rotation(), half), 0.01f);
  Time::deltaTime = 0.1f;  // 30 × dt beyond 1: all the way
  gk->lookAtFunc(hub.ball->gameObject());
  EXPECT_LT(Math::Angle(self().rotation(), Math::Euler(0, 90.f, 0)), 0.01f);
}

TEST_F(GoalkeeperTest, LeftHandDiveCarriesHimTowardsEndA) {
  const float x0 = self().position().x;
  anim().SetTrigger(gk->goalKeeperLeftDivingAnim);
  gk->lookAtBallBool = false;
  hub.goal->transform().SetPosition({0, kPitch, 500.f});
  ball().SetPosition({0, kPitch, 0});
  Frames(45);
  EXPECT_GT(self().position().x, x0 + 3.f);  // A is the +x end
  EXPECT_GT(gk->vectorLinePointA->position().x, 0.f);
}

TEST_F(GoalkeeperTest, BallSavedByTheHandsMovesWithTheHand) {
  // A ball rolled straight into his gloves: his body never meets it first.
  hub.goal->transform().SetPosition({0, kPitch, 500.f});  // no loose-ball run-out
  gk->lookAtBallBool = false;
  Frames(2);
  Transform& hand = *gk->rightHandTransform;
  Transform& glove = *self().Find("rightHandVolume");
  hub.ballBody->SetUseGravity(false);
  ball().SetPosition(glove.position() + Vector3(0, 0, -6.f));
  hub.ballBody->SetVelocity({0, 0, 30.f});
  ASSERT_TRUE(RunUntil([&] { return hub.ball->goalOnce; }, 1.f));
  EXPECT_TRUE(log.Has("handdddddddddddddddddd"));
  EXPECT_EQ(hub.ui->missOrOutTxt->text(), "SAVED");
  Frames(1);
  EXPECT_EQ(hub.ball->GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(ball().parent(), &hand);
  // He claps (the attempt failed for the user): the ball goes where the hand goes.
  const Vector3 before = ball().position();
  Frames(20);
  EXPECT_GT(Math::Distance(ball().position(), before), 0.2f);
  EXPECT_NEAR(Math::Distance(ball().position(), hand.position()), 0.f, 1e-3f);
  // Turned aside by the save, he comes round to face the field with the ball.
  self().SetRotation(Math::AngleAxis(90.f, Math::Up));
  Frames(60);
  EXPECT_LT(Math::Angle(self().forward(), -Math::Forward), 2.f);
}

// Balls struck past him at several heights, sides and speeds: he stops only those his
// body and arms reach from where he stands or dives; one running out gathers only a
// loose ball at his feet, never a shot flying past.
TEST_F(GoalkeeperTest, CatchesOnlyBallsWithinHisReach) {
  enum class Dive { None, TowardsTheBall, Away };
  struct Case {
    const char* what;
    float side, height, speed;  // across from him, above the pitch, towards the goal
    bool runningOut;
    Dive dive;
    bool stopped;
  } cases[] = {
      {"at his chest", 0.f, 2.f, 30.f, false, Dive::None, true},
      {"at his knees", 0.3f, 0.6f, 30.f, false, Dive::None, true},
      {"at his head", 0.f, 3.2f, 30.f, false, Dive::None, true},
      {"over his head", 0.f, 5.2f, 30.f, false, Dive::None, false},
      {"wide low", 2.6f, 0.3f, 30.f, false, Dive::None, false},
      {"wide low, running out", 2.6f, 0.3f, 30.f, true, Dive::None, false},
      {"wide at his waist, running out", 2.f, 1.4f, 30.f, true, Dive::None, false},
      {"loose at his feet, running out", 2.6f, 0.3f, 6.f, true, Dive::None, true},
      {"far wide", 4.5f, 1.5f, 30.f, false, Dive::None, false},
      {"into his dive", 0.f, 0.f, 30.f, false, Dive::TowardsTheBall, true},
      {"against his dive", 0.f, 0.f, 30.f, false, Dive::Away, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    log.lines.clear();
    SetUp();
    hub.goal->transform().SetPosition({0, kPitch, 500.f});  // no loose-ball rule of its own
    gk->lookAtBallBool = false;
    Frames(2);
    Vector3 at = self().position() + Vector3(c.side, c.height, 0.f);
    if (c.dive != Dive::None) {
      // He dives towards end A (+x); the ball goes where his left glove is by then, or
      // to the same place on the other side.
      anim().SetTrigger(gk->goalKeeperLeftDivingAnim);
      Frames(20);
      const Vector3 glove = self().Find("leftHandVolume")->position();
      const float x0 = self().position().x;
      at = {c.dive == Dive::TowardsTheBall ? glove.x : 2.f * x0 - glove.x, glove.y, self().position().z};
    }
    gk->scoopBallBool = c.runningOut;
    hub.ballBody->SetUseGravity(false);
    ball().SetPosition(at + Vector3(0, 0, -4.f));
    hub.ballBody->SetVelocity({0, 0, c.speed});
    const float pastZ = self().position().z + 3.f;
    RunUntil([&] { return hub.ball->goalOnce || ball().position().z > pastZ; }, 2.f);
    EXPECT_EQ(hub.ball->goalOnce, c.stopped);
  }
}

// ---------------------------------------------------------------------------------------
// Goal-area volumes

class GoalAreaTest : public GoalkeeperTest {
 protected:
  void SetUp() override {
    GoalkeeperTest::SetUp();
    area = scenes::BuildGoalAreaTriggers({});
  }
  static Collider& Volume(GameObject* g) { return *g->GetComponent<Collider>(); }
  scenes::GoalAreaObjects area;
};

TEST_F(GoalAreaTest, SpeedUpOnceForATeamMateAndNeverInAShortMatch) {
  goalkeeperSpeedUpTrigger& t = *area.speedUp->GetComponent<goalkeeperSpeedUpTrigger>();
  TeamPlayer& mate = Mate("mate", 0, 60.f);
  Collider& body = *mate.GetComponent<CapsuleCollider>();
  Collider& legs = Part(mate, "legs");

  // Never in training, whatever the last match was.
  hub.gm->shortMatchBool = false;
  hub.gm->trainingLvlBool = true;
  t.OnTriggerEnter(body);
  EXPECT_FLOAT_EQ(anim().speed(), 1.f);
  hub.gm->trainingLvlBool = false;

  hub.gm->shortMatchBool = true;
  t.OnTriggerEnter(body);
  EXPECT_FLOAT_EQ(anim().speed(), 1.f);
  EXPECT_TRUE(area.speedUpParent->activeSelf());
  EXPECT_FALSE(hub.gm->goalkeeperSpeedUpForOnceBool);

  hub.gm->shortMatchBool = false;
  t.OnTriggerEnter(legs);  // a body-part volume is not the player
  t.OnTriggerEnter(*hub.ball->gameObject().GetComponent<Collider>());
  EXPECT_FLOAT_EQ(anim().speed(), 1.f);
  t.OnTriggerEnter(body);
  EXPECT_FLOAT_EQ(anim().speed(), 1.15f);
  EXPECT_TRUE(hub.gm->goalkeeperSpeedUpForOnceBool);
  EXPECT_FALSE(area.speedUpParent->activeSelf());
  EXPECT_EQ(log.Count("goal keeper speed up"), 1);
  t.OnTriggerEnter(body);
  EXPECT_FLOAT_EQ(anim().speed(), 1.15f);
}

TEST_F(GoalAreaTest, SpeedUpWithoutAParentStaysInPlace) {
  hub.gm->trainingLvlBool = false;
  GameObject& lone = GameObject::Create("lone speed-up");
  auto& t = lone.AddComponent<goalkeeperSpeedUpTrigger>();
  TeamPlayer& mate = Mate("mate", 0, 60.f);
  t.OnTriggerEnter(*mate.GetComponent<CapsuleCollider>());
  t.OnTriggerEnter(*mate.GetComponent<CapsuleCollider>());
  EXPECT_FLOAT_EQ(anim().speed(), 1.15f);
  EXPECT_TRUE(lone.activeSelf());
}

TEST_F(GoalAreaTest, BallEnteringTheOuterBoundaryRunsHimOutAndHimEnteringItSendsHimBack) {
  goalouterboundary& b = *area.outerBoundary->GetComponent<goalouterboundary>();
  b.OnTriggerEnter(*hub.ball->gameObject().GetComponent<Collider>());
  EXPECT_TRUE(gk->scoopBallBool);
  b.OnTriggerEnter(*gk->GetComponent<CapsuleCollider>());
  EXPECT_TRUE(gk->backToGoalBool);
  EXPECT_FALSE(gk->scoopBallBool);
  // Through the physics: the ball rolling across the fence.
  gk->backToGoalBool = gk->lookAtGoalBool = false;
  hub.ballBody->SetUseGravity(false);
  ball().SetPosition({0, kPitch + 0.22f, 68.f});
  hub.ballBody->SetVelocity({0, 0, 8.f});
  EXPECT_TRUE(RunUntil([&] { return gk->scoopBallBool; }, 1.f));
}

TEST_F(GoalAreaTest, OnceTheAttemptIsDecidedHeReactsNoMore) {
  hub.ball->goalOnce = true;  // the ball is in the net, say
  gk->lookAtBallBool = true;
  gk->loopBool = true;
  const Quaternion facing = self().rotation();
  Place(self().position() + Vector3(6, 0, -10), self().position() + Vector3(6, 1, -10));
  Frames(3);
  EXPECT_TRUE(gk->loopBool);  // no save chosen
  EXPECT_LT(Math::Angle(self().forward(), facing * Math::Forward), 1e-3f);
  area.leftDive->GetComponent<leftdive>()->OnTriggerEnter(*hub.ball->gameObject().GetComponent<Collider>());
  area.rightDive->GetComponent<rightdive>()->OnTriggerEnter(*hub.ball->gameObject().GetComponent<Collider>());
  area.outerBoundary->GetComponent<goalouterboundary>()->OnTriggerEnter(*hub.ball->gameObject().GetComponent<Collider>());
  EXPECT_FALSE(gk->scoopBallBool);
  EXPECT_TRUE(gk->lookAtBallBool);
  EXPECT_TRUE(SetTriggers().empty());
}

TEST_F(GoalAreaTest, DiveVolumeOverridesTheChosenSaveAndStopsTheTurning) {
  // A body block chosen, then the ball enters the left dive volume.
  gk->distaneX = 1.f;
  gk->leftDistaneX = 8.f;
  gk->rightDistanceX = 6.f;
  gk->yDistanceFromBall = 0.5f;
  gk->decisionFunc();
  Frames(1);
  EXPECT_EQ(anim().nextStateName(), "left body block");
  gk->lookAtBallBool = true;
  hub.ballBody->SetUseGravity(false);
  const Vector3 at = area.leftDive->transform().position();
  ball().SetPosition(at + Vector3(0, 0, -8.f));
  hub.ballBody->SetVelocity({0, 0, 30.f});
  EXPECT_TRUE(RunUntil([&] { return !gk->lookAtBallBool; }, 1.f));
  Frames(1);
  EXPECT_TRUE(anim().IsInState("left diving") || anim().nextStateName() == "left diving");
  // The right volume the same way, called directly; other tags do nothing.
  ClearTriggers();
  area.rightDive->GetComponent<rightdive>()->OnTriggerEnter(*gk->GetComponent<CapsuleCollider>());
  EXPECT_TRUE(SetTriggers().empty());
  area.rightDive->GetComponent<rightdive>()->OnTriggerEnter(*hub.ball->gameObject().GetComponent<Collider>());
  EXPECT_EQ(SetTriggers(), Names{"right diving"});
}

TEST_F(GoalAreaTest, DiveVolumeAfterTheSameChosenDiveLetsItPlayOn) {
  gk->distaneX = 5.f;
  gk->leftDistaneX = 12.f;
  gk->rightDistanceX = 2.f;
  gk->decisionFunc();
  Frames(9);  // 0.15 s into the dive
  ASSERT_TRUE(anim().IsInState("left diving"));
  const float played = anim().currentNormalizedTime();
  const float x = self().position().x;
  area.leftDive->GetComponent<leftdive>()->OnTriggerEnter(*hub.ball->gameObject().GetComponent<Collider>());
  Frames(3);
  EXPECT_TRUE(anim().IsInState("left diving"));
  EXPECT_GT(anim().currentNormalizedTime(), played);
  EXPECT_GT(self().position().x, x);
  EXPECT_FALSE(anim().GetTrigger("left diving"));  // used up: no second dive later
}

TEST_F(GoalAreaTest, ObstacleEndsTheAttemptOnlyWhenTheBallStrikesIt) {
  GameObject& wall = scenes::BuildStandingObstacle("wall", {0, kPitch, 60.f});
  // A trigger volume on the mannequin: the ball passing through it changes nothing.
  GameObject& aura = GameObject::Create("aura", &wall.transform());
  auto& auraBox = aura.AddComponent<BoxCollider>();
  auraBox.SetIsTrigger(true);
  auraBox.SetSize({8.f, 8.f, 2.f});
  aura.transform().SetLocalPosition({6.f, 2.f, -4.f});
  hub.ballBody->SetUseGravity(false);
  ball().SetPosition({6.f, kPitch + 1.5f, 40.f});
  hub.ballBody->SetVelocity({0, 0, 30.f});
  Frames(60);
  EXPECT_FALSE(hub.ui->blackpanel->activeSelf());
  // Striking the solid mannequin does.
  ball().SetPosition({0, kPitch + 1.5f, 50.f});
  hub.ballBody->SetVelocity({0, 0, 30.f});
  EXPECT_TRUE(RunUntil([&] { return hub.ui->blackpanel->activeSelf(); }, 1.f));
}

}  // namespace
}  // namespace game::testing
