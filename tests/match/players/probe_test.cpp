// The detection probe: nearest by root position with the first returned winning ties,
// the possession hand-over, the delayed run, the goal-range check and the cases where the
// queries find nobody.
#include "match_fixture.h"

namespace game::testing {
using namespace pl;
namespace {

class ProbeTest : public MatchTest {
 protected:
  void Show(Vector3 at) {
    hub.gm->sphereCastFunc(at);
    Frames(1);
  }
  float Movement(TeamPlayer& p) { return p.GetComponent<Animator>()->GetFloat(rig::outfield::kMovement); }
};

TEST_F(ProbeTest, TwoTeamMatesAtTheSameDistanceGoToTheFirstReturned) {
  TeamPlayer& a = Mate("a", -6, 40);
  Mate("b", 6, 40);
  Frames(1);
  Show({0, kPitch, 40});
  EXPECT_EQ(hub.gm->CrntPlayerWithBall.get(), &a.gameObject());
  EXPECT_EQ(hub.probe->player.get(), &a);
  EXPECT_TRUE(log.Has("players count : "));
}

TEST_F(ProbeTest, DistancesAreMeasuredToTheRootNotToTheNearestLimb) {
  // a's legs volume reaches 1.7 towards the probe, yet its root is farther than b's.
  TeamPlayer& a = Mate("a", 0, 46.0f, 180.f);
  TeamPlayer& b = Mate("b", 0, 34.5f, 180.f);
  Frames(1);
  Show({0, kPitch, 40});
  EXPECT_EQ(hub.gm->CrntPlayerWithBall.get(), &b.gameObject());
  EXPECT_NE(hub.gm->CrntPlayerWithBall.get(), &a.gameObject());
  // The chosen collider may be a body-part child; it always leads to b.
  EXPECT_EQ(&hub.probe->nearestplayer->transform().root(), &b.transform());
}

TEST_F(ProbeTest, ThePreviousHolderIdlesOnlyWhenTheChoiceChanges) {
  TeamPlayer& a = Mate("a", 0, 40);
  TeamPlayer& b = Mate("b", 0, 70);
  Frames(1);
  hub.gm->CrntPlayerWithBall = &a.gameObject();
  a.jogrightFunc();
  Show({0, kPitch, 41});  // a again
  EXPECT_EQ(hub.gm->lastPlayerWithBall.get(), &a.gameObject());
  EXPECT_FLOAT_EQ(Movement(a), 4.f);

  Frames(40);  // hidden again
  Show({0, kPitch, 69});  // b now
  EXPECT_EQ(hub.gm->lastPlayerWithBall.get(), &a.gameObject());
  EXPECT_EQ(hub.gm->CrntPlayerWithBall.get(), &b.gameObject());
  EXPECT_FLOAT_EQ(Movement(a), 0.f);
}

TEST_F(ProbeTest, TheChosenTeamMateIsSentAQuarterSecondLater) {
  TeamPlayer& a = Mate("a", 0, 40);
  Frames(1);
  Show({0, kPitch, 42});
  Frames(12);  // 0.2 s
  EXPECT_FALSE(log.Has("active nearest player : a"));
  Frames(6);
  EXPECT_TRUE(log.Has("active nearest player : a"));
  EXPECT_TRUE(log.Has("active player name: a"));
  // Before the scene's first reception the run starts at once.
  Frames(1);
  const Animator& anim = *a.GetComponent<Animator>();
  EXPECT_TRUE(anim.IsInState("run forward") || anim.nextStateName() == "run forward");
}

TEST_F(ProbeTest, TheNearestOpponentChasesAndThePreviousChaserStops) {
  Mate("a", 0, 40);
  opponentPlayerAI& near = Opponent("near", 3, 44);
  opponentPlayerAI& far = Opponent("far", 3, 80);
  Frames(1);
  hub.gm->crntOpponentChasingBall = &far.gameObject();
  Show({0, kPitch, 42});
  EXPECT_EQ(hub.gm->crntOpponentChasingBall.get(), &near.gameObject());
  EXPECT_EQ(hub.gm->lastOpponentChasingBall.get(), &far.gameObject());
  EXPECT_TRUE(log.Has("idle opponent player from spherecast script : far"));
  EXPECT_TRUE(log.Has("run opponent AInear"));
}

TEST_F(ProbeTest, NoOpponentWithinTheRadiusKeepsTheChaser) {
  Mate("a", 0, 40);
  opponentPlayerAI& o = Opponent("o", 0, 100);
  Frames(1);
  hub.probe->radius = 20;
  hub.gm->crntOpponentChasingBall = &o.gameObject();
  Show({0, kPitch, 40});
  EXPECT_EQ(hub.probe->opponentCount, 0);
  EXPECT_EQ(hub.gm->crntOpponentChasingBall.get(), &o.gameObject());
  EXPECT_FALSE(hub.gm->lastOpponentChasingBall);
}

TEST_F(ProbeTest, NobodyAtTheFirstShowingChangesNothingAndLaterKeepsTheEarlierChoice) {
  Frames(1);
  Show({0, kPitch, 40});
  Frames(30);
  EXPECT_EQ(hub.probe->playerCount, 0);
  EXPECT_FALSE(hub.gm->CrntPlayerWithBall);
  EXPECT_FALSE(log.Has("active nearest player"));

  TeamPlayer& a = Mate("a", 0, 40);
  Frames(1);
  Show({0, kPitch, 40});
  Frames(30);
  ASSERT_EQ(hub.gm->CrntPlayerWithBall.get(), &a.gameObject());
  hub.probe->radius = 1;  // a is out of reach now
  Show({0, kPitch, -60});
  EXPECT_EQ(hub.probe->playerCount, 0);
  EXPECT_EQ(hub.gm->CrntPlayerWithBall.get(), &a.gameObject());
  Frames(20);
  EXPECT_EQ(log.Count("active nearest player : a"), 2);
}

TEST_F(ProbeTest, GoalRangeFiresAtExactlyTwentyAndOncePerShowing) {
  struct Case {
    float z;
    bool fires;
  } cases[] = {{85.f, true}, {84.99f, false}, {125.f, true}, {104.f, true}};
  for (const Case& c : cases) {
    hub.gm->throwToGoalBool = false;
    Show({0, kPitch, c.z});
    EXPECT_EQ(hub.gm->throwToGoalBool, c.fires) << "z " << c.z;
    hub.gm->throwToGoalBool = false;
    Frames(5);  // still shown: the check does not fire again
    EXPECT_FALSE(hub.gm->throwToGoalBool) << "z " << c.z;
    Frames(40);  // hidden
  }
}

}  // namespace
}  // namespace game::testing
