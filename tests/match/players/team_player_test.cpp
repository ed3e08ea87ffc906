// The team-mate: the reception step (first reception, target choice, turning, the last
// turn near the goal), the stop of play, cameras, the nearest-team-mate search, the
// passing movement and the follow trigger's hand-back delay.
#include "match_fixture.h"

#include <cmath>

namespace game::testing {
using namespace pl;
namespace {

class TeamPlayerTest : public MatchTest {
 protected:
  // A receiver `g` from the goal straight down the pitch, facing away from it.
  TeamPlayer& Receiver(float g, float yaw = 180.f) {
    TeamPlayer& p = Mate("receiver", 0, 105 - g, yaw);
    Frames(1);
    return p;
  }
  bool PlayStopped() const { return !hub.gm->hitBool && hub.gm->deadBool && hub.ballBody->isKinematic(); }
  float Movement(TeamPlayer& p) { return p.GetComponent<Animator>()->GetFloat(rig::outfield::kMovement); }
};

TEST_F(TeamPlayerTest, TheFirstReceptionOfTheSceneStopsPlayAtOnce) {
  TeamPlayer& p = Receiver(40);
  hub.gm->hitBool = true;
  const Quaternion before = p.transform().rotation();
  p.lookATCheckFunc();
  EXPECT_TRUE(hub.gm->lookChekBool);
  EXPECT_TRUE(PlayStopped());
  EXPECT_FALSE(p.LookAtGoalBool);
  EXPECT_LT(Math::Angle(before, p.transform().rotation()), 1e-3f);  // no turning first
  // The stop of play shows the path input and switches the follow triggers off.
  EXPECT_TRUE(hub.gm->linesVector->activeSelf());
  EXPECT_TRUE(hub.gm->camScrollBtn->activeSelf());
  EXPECT_TRUE(hub.gm->lineRender->activeSelf());
  EXPECT_TRUE(hub.gm->footballHitTrigger->activeSelf());
  EXPECT_FALSE(FollowBox(p).enabled());
  EXPECT_FLOAT_EQ(p.GetComponent<CapsuleCollider>()->center().z, -2.f);
  EXPECT_TRUE(p.GetComponent<Rigidbody>()->isKinematic());
  EXPECT_FLOAT_EQ(p.GetComponent<Animator>()->speed(), 0.f);
  // The ball lies at his ballPoint's height ahead of his right boot: he set himself
  // beside it, where his cameras see it clear of his legs.
  const Vector3 ball = p.transform().InverseTransformPoint(hub.gm->football->transform().position());
  EXPECT_LT(Math::Distance(ball, {0.75f, p.ballPoint->localPosition().y, 1.45f}), 1e-3f);
}

TEST_F(TeamPlayerTest, LaterReceptionsTurnTowardsTheGoalBeforeStoppingPlay) {
  TeamPlayer& p = Receiver(40);
  hub.gm->lookChekBool = true;
  hub.gm->hitBool = true;
  p.lookATCheckFunc();
  EXPECT_TRUE(p.searchPlayerBool);
  EXPECT_FALSE(PlayStopped());
  Frames(1);
  EXPECT_TRUE(p.LookAtGoalBool);
  EXPECT_TRUE(hub.gm->playerHaveBallBool);
  EXPECT_FALSE(PlayStopped());
  ASSERT_TRUE(RunUntil([&] { return PlayStopped(); }, 3.f));
  // Facing the goal from where he turned (the ball is kicked from there; he then stepped
  // beside it).
  EXPECT_LE(Math::Angle(p.transform().forward(), kGoal - hub.gm->football->transform().position()), 5.f);
  EXPECT_TRUE(log.Has("look at run  perfect "));
  EXPECT_FLOAT_EQ(p.lookATSpeed, 20.f);
}

TEST_F(TeamPlayerTest, TheTargetIsDrawnOnlyBeyondFortyFiveAndOutsideTraining) {
  struct Case {
    float g;
    bool training;
    bool draws;
  } cases[] = {{45.f, false, false}, {45.5f, false, true}, {80.f, true, false}, {30.f, false, false}};
  for (const Case& c : cases) {
    hub.gm->trainingLvlBool = c.training;
    TeamPlayer& p = Receiver(c.g);
    hub.gm->lookChekBool = true;
    log.lines.clear();
    p.lookATCheckFunc();
    Frames(1);
    EXPECT_EQ(log.Has("player probability  : "), c.draws) << "g " << c.g << " training " << c.training;
    if (!c.draws) {
      EXPECT_EQ(p.objectToFollow.get(), hub.goal) << "g " << c.g;
    }
    p.gameObject().SetActive(false);
  }
}

TEST_F(TeamPlayerTest, AlignedMeansWithinFiveDegrees) {
  // The player faces +z and does not turn this frame; the target sits just inside or
  // just outside 5 degrees off its forward. (An angle of exactly 5.0f cannot be built
  // from float positions here: the double-precision angle steps over it.)
  struct Case {
    float degrees;
    bool aligned;
  } cases[] = {{4.999f, true}, {5.002f, false}, {0.f, true}};
  float x = 0;
  for (const Case& c : cases) {
    const Vector3 at{x, kPitch, 40};
    x += 20;
    TeamPlayer& p = Mate("p", at.x, at.z, 0.f);
    GameObject& target = GameObject::Create("target");
    target.transform().SetPosition(at + Vector3(std::sin(c.degrees * Math::Deg2Rad), 0, std::cos(c.degrees * Math::Deg2Rad)) * 10.f);
    Frames(1);
    hub.gm->hitBool = true;
    log.lines.clear();
    p.objectToFollow = &target;
    p.LookAtGoalBool = true;
    p.lookAtballBool = false;
    p.lookATSpeed = 0.f;
    p.transform().SetRotation(Math::Identity());  // it turned to the ball in its first frame
    Frames(1);
    EXPECT_EQ(!hub.gm->hitBool, c.aligned) << c.degrees;
    EXPECT_EQ(log.Has("look at run  perfect "), !c.aligned) << c.degrees;
    p.gameObject().SetActive(false);
    hub.gm->freezeAllPlayers(false);
  }
}

TEST_F(TeamPlayerTest, AnAngleOfExactlyFiveDegreesCountsAsAligned) {
  // An offset whose angle from +z is exactly 5.0f: found by nudging x and z near the
  // 5 degree line (the float lattice does reach it).
  const float x0 = 10.f * std::sin(5.f * Math::Deg2Rad), z0 = 10.f * std::cos(5.f * Math::Deg2Rad);
  Vector3 offset(0);
  for (int j = -2000; j < 2000 && offset == Vector3(0); ++j) {
    const float x = x0 + static_cast<float>(j) * 1.1e-6f;
    float z = z0;
    for (int i = 0; i < 400; ++i, z = std::nextafter(z, 0.f)) {
      if (Math::Angle(Math::Forward, Vector3(x, 0, z)) == 5.f) {
        offset = Vector3(x, 0, z);
        break;
      }
    }
  }
  ASSERT_NE(offset, Vector3(0));
  // The player at the origin facing +z, held still, so that the offset reads exactly.
  hub.gm->football->transform().SetPosition({0, kPitch + 0.22f, -30});
  TeamPlayer& p = Mate("p", 0, 0, 0.f);
  GameObject& target = GameObject::Create("target");
  target.transform().SetPosition(p.transform().position() + offset);
  Frames(1);
  p.GetComponent<Rigidbody>()->SetIsKinematic(true);
  p.GetComponent<Animator>()->SetSpeed(0.f);
  p.transform().SetPositionAndRotation({0, kPitch, 0}, Math::Identity());
  hub.gm->hitBool = true;
  p.objectToFollow = &target;
  p.LookAtGoalBool = true;
  p.lookAtballBool = false;
  p.lookATSpeed = 0.f;  // no turn this frame: the angle stays 5
  ASSERT_EQ(Math::Angle(p.transform().forward(), target.transform().position() - p.transform().position()), 5.f);
  Frames(1);
  EXPECT_FALSE(hub.gm->hitBool);  // play stopped: aligned
  EXPECT_FALSE(log.Has("look at run  perfect "));
}

TEST_F(TeamPlayerTest, AtExactlyTwentyTheLastTurnStopsPlayAfterAFifthOfASecond) {
  TeamPlayer& p = Receiver(20);
  hub.gm->lookChekBool = true;
  hub.gm->hitBool = true;
  p.lookATCheckFunc();
  Frames(1);
  EXPECT_TRUE(log.Has("distance is less then 20 "));
  EXPECT_TRUE(p.startLookBool);
  EXPECT_FALSE(p.LookAtGoalBool);
  Frames(10);  // 0.167 s
  EXPECT_FALSE(PlayStopped());
  Frames(4);
  EXPECT_TRUE(PlayStopped());
  EXPECT_FALSE(p.startLookBool);
  // It stopped wherever it faced: not yet aligned after 0.2 s from facing away.
  EXPECT_GT(Math::Angle(p.transform().forward(), kGoal - p.transform().position()), 5.f);
}

TEST_F(TeamPlayerTest, JustBeyondTwentyThePlayerTurnsUntilAligned) {
  TeamPlayer& p = Receiver(20.05f);
  hub.gm->lookChekBool = true;
  hub.gm->hitBool = true;
  p.lookATCheckFunc();
  ASSERT_TRUE(RunUntil([&] { return PlayStopped(); }, 3.f));
  EXPECT_FALSE(log.Has("distance is less then 20 "));
  EXPECT_LE(Math::Angle(p.transform().forward(), kGoal - hub.gm->football->transform().position()), 5.f);
}

TEST_F(TeamPlayerTest, CameraRowsByDistanceToGoal) {
  struct Case {
    float g;
    const char* line;
    int cam;  // 0 far, 1 mid, 2 close
  } cases[] = {{61.f, "player far cam", 0}, {60.9f, "player mid cam", 1}, {16.5f, "player mid cam", 1},
               {16.4f, "player close cam", 2}, {90.f, "player far cam", 0}};
  for (const Case& c : cases) {
    TeamPlayer& p = Receiver(c.g);
    hub.gm->CrntPlayerWithBall = &p.gameObject();
    log.lines.clear();
    p.assignCamFunc();
    VirtualCamera* expected[] = {p.farPlayerCam.get(), p.midPlayerCam.get(), p.closePlayerCam.get()};
    EXPECT_TRUE(log.Has(c.line)) << c.g;
    EXPECT_EQ(hub.gm->virtualCam.get(), expected[c.cam]) << c.g;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(expected[i]->gameObject().activeSelf(), i == c.cam) << c.g;
    EXPECT_FALSE(hub.ballCam->gameObject().activeSelf());
    p.gameObject().SetActive(false);
  }
}

TEST_F(TeamPlayerTest, NearestPlayerSearchKeepsItsEarlierChoice) {
  TeamPlayer& p = Mate("p", 0, 40);
  TeamPlayer& q = Mate("q", 8, 60);   // nearer the goal
  Mate("level", -20, 40 - 0.f);       // no nearer the goal than p (farther even)
  Frames(1);
  GameObject& first = p.nearestPlayerFunc();
  EXPECT_EQ(&first.transform().root(), &q.transform());
  EXPECT_TRUE(log.Has("players that comes in radius :  "));
  q.gameObject().SetActive(false);  // nobody qualifies now
  GameObject& second = p.nearestPlayerFunc();
  EXPECT_EQ(&second, &first);
}

TEST_F(TeamPlayerTest, ATeamMateAsFarFromTheGoalIsNotChosenAndNobodyMeansTheGoal) {
  TeamPlayer& p = Mate("p", 10, 40);
  Mate("mirror", -10, 40);  // exactly as far from the goal
  Frames(1);
  EXPECT_EQ(&p.nearestPlayerFunc(), hub.goal);
  EXPECT_FALSE(p.nearestPlayer);
}

TEST_F(TeamPlayerTest, PassingMovementByDistanceAndSide) {
  struct Case {
    float x, z;
    float jog;       // movement right after the event (-1: untouched)
    bool stopLater;  // movement 0 after 1.5 s
  } cases[] = {{15, 40, 4, true}, {-15, 40, 3, true}, {10, 40, -1, true}, {-10, 40, -1, true},
               {0, 75, -1, false}, {0, 74.9f, -1, true}};
  for (const Case& c : cases) {
    TeamPlayer& p = Mate("p", c.x, c.z);
    Frames(1);
    p.jogForwardFunc();  // something for stopFunc to undo
    hub.gm->playersPassingMovementFunc();
    EXPECT_FLOAT_EQ(Movement(p), c.jog < 0 ? 1.f : c.jog) << c.x << "," << c.z;
    p.GetComponent<Animator>()->SetSpeed(0);  // keep it in place
    Frames(95);
    EXPECT_FLOAT_EQ(Movement(p), c.stopLater ? 0.f : (c.jog < 0 ? 1.f : c.jog)) << c.x << "," << c.z;
    p.gameObject().SetActive(false);
  }
}

TEST_F(TeamPlayerTest, TheLastHolderGetsItsFollowTriggerBackOnlyASecondLater) {
  TeamPlayer& last = Mate("last", 0, 40);
  TeamPlayer& other = Mate("other", 20, 40);
  Frames(1);
  hub.gm->lastPlayerWithBall = &last.gameObject();
  hub.gm->followFootballTriggerObjectFunc(false);
  EXPECT_FALSE(FollowBox(last).enabled());
  EXPECT_FALSE(FollowBox(other).enabled());
  hub.gm->followFootballTriggerObjectFunc(true);
  EXPECT_TRUE(FollowBox(other).enabled());
  EXPECT_FALSE(FollowBox(last).enabled());
  Frames(55);
  EXPECT_FALSE(FollowBox(last).enabled());
  Frames(10);
  EXPECT_TRUE(FollowBox(last).enabled());
}

TEST_F(TeamPlayerTest, AHeaderKeepsThePlayerOnThePitchAndStopsPlayAtOnce) {
  TeamPlayer& p = Receiver(40);
  hub.gm->lookChekBool = true;
  p.headShotFunc();
  EXPECT_FLOAT_EQ(p.transform().position().y, kPitch);  // he lands on the pitch
  EXPECT_TRUE(PlayStopped());
  EXPECT_LT(Math::Distance(hub.gm->football->transform().position(), p.headPoint->position()), 1e-4f);
}

TEST_F(TeamPlayerTest, UnfreezingLooksAtTheBallAgainAfterAFifthOfASecond) {
  TeamPlayer& p = Receiver(40);
  p.lookATCheckFunc();  // stops play
  p.lookAtballBool = false;
  p.LookAtGoalBool = true;
  hub.gm->freezeAllPlayers(false);
  EXPECT_FALSE(p.GetComponent<Rigidbody>()->isKinematic());
  Frames(10);
  EXPECT_FALSE(p.lookAtballBool);
  Frames(4);
  EXPECT_TRUE(p.lookAtballBool);
  EXPECT_FALSE(p.LookAtGoalBool);
}

TEST_F(TeamPlayerTest, TheShirtNumberIsFromOneToEleven) {
  for (int i = 0; i < 12; ++i) Mate("m" + std::to_string(i), i * 4.f, 0);
  Frames(1);
  for (auto& [k, v] : NPC_Registery::NpcPlayers()) {
    const int n = std::stoi(v->playerName_Text->text);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 11);
  }
}

}  // namespace
}  // namespace game::testing
