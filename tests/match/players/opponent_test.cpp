// The opponent: the tackle's drawn delay and turn, the clearance out of play, holding the
// ball, group animations, freezing.
#include "match_fixture.h"

#include <cstdlib>

namespace game::testing {
using namespace pl;
namespace {

// These tests put an opponent in possession and check what follows: a tackle that draws a random
// delay and turns him, then a clearance that sends the ball out when the delay ends. Capture calls
// the ball's contact callback directly, so no real collision has to be staged, and LoggedP
// recovers the drawn delay from the game log. CrntPlayerWithBall has to be set before the tackle,
// because the turn depends on where the opponent stands relative to that holder. Players get one
// frame to start up before a test acts on them.
class OpponentTest : public MatchTest {
 protected:
  // The ball strikes o's body while `holder` had it last.
  void Capture(opponentPlayerAI& o) {
    Collision col;
    col.gameObject = &o.gameObject();
    hub.ball->OnCollisionEnter(col);
  }
  // The prefix is 14 characters long, so the number starts at offset 14, and the first matching
  // line wins. Without such a line the result is -1, which fails the lower bound of 0.5 in the
  // caller.
  float LoggedP() const {
    for (const std::string& l : log.lines)
      if (l.rfind("random time : ", 0) == 0) return std::strtof(l.c_str() + 14, nullptr);
    return -1.f;
  }
};

TEST_F(OpponentTest, TheClearanceComesExactlyTheDrawnDelayLater) {
  TeamPlayer& holder = Mate("holder", 0, 20);
  opponentPlayerAI& o = Opponent("o", 0, 40);
  Frames(1);
  hub.gm->CrntPlayerWithBall = &holder.gameObject();
  Capture(o);
  const float p = LoggedP();
  ASSERT_GE(p, 0.5f);
  ASSERT_LE(p, 1.5f);
  EXPECT_FLOAT_EQ(o.lastTackleDelay(), p);
  EXPECT_TRUE(log.Has("dot of player : "));
  // The flag is polled once per step, so the measured time is only as fine as dt. The check allows
  // two steps, 0.01 s, and the 3 s cap is twice the longest draw, so a missing clearance ends the
  // loop.
  const float dt = 0.005f;
  float elapsed = 0;
  while (!hub.gm->outBool && elapsed < 3.f) {
    Frames(1, dt);
    elapsed += dt;
  }
  EXPECT_TRUE(hub.gm->outBool);
  EXPECT_NEAR(elapsed, p, 2 * dt);
  EXPECT_EQ(hub.ui->missOrOutTxt->text(), "OUT");
  EXPECT_FALSE(o.ballChildBool);
}

TEST_F(OpponentTest, ATurnByAFractionOfOneOrMoreReachesTheFixedHeading) {
  TeamPlayer& holder = Mate("holder", 0, 20);  // faces +z: the opponent is in front
  // The drawn delay is also the fraction of the turn, so only a draw of 1 or more completes it.
  // Seeds are tried until one gives such a draw.
  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    Random::InitState(seed);
    opponentPlayerAI& o = Opponent("o" + std::to_string(seed), 0, 40, 180.f);
    Frames(1);
    hub.gm->CrntPlayerWithBall = &holder.gameObject();
    const Quaternion q = o.transform().rotation();
    o.tackelAndOutFunc();
    if (o.lastTackleDelay() >= 1.f) {
      // q.y is the quaternion's y component, between -1 and 1, not a yaw in degrees. The target
      // therefore lies between -51 and -49 degrees whatever the starting heading. q has to be read
      // before the tackle, which rotates him.
      const Quaternion target = Math::AngleAxis(q.y - 50.f, Math::Up);
      EXPECT_LT(Math::Angle(o.transform().rotation(), target), 0.01f) << seed;
      return;
    }
    o.gameObject().SetActive(false);
  }
  // Without this failure the test would pass having checked nothing.
  FAIL() << "no draw of 1 or more in 39 seeds";
}

TEST_F(OpponentTest, AnOpponentBesideTheHolderTurnsToTheIdentity) {
  TeamPlayer& holder = Mate("holder", 0, 20);  // forward +z; the opponent stands at its side
  opponentPlayerAI& o = Opponent("o", 10, 20, 90.f);
  Frames(1);
  hub.gm->CrntPlayerWithBall = &holder.gameObject();
  // The frame before may have turned the holder, so his forward is set back to exactly +z. The
  // offset to the opponent is (10, 0, 0), and its dot product with (0, 0, 1) is 0.
  holder.transform().SetRotation(Math::Identity());
  Random::InitState(3);
  o.tackelAndOutFunc();
  EXPECT_TRUE(log.Has("dot of player : 0"));
  const float p = o.lastTackleDelay();
  // A smaller draw leaves the turn part-way, so the final heading is checked only for a complete
  // one.
  if (p >= 1.f) {
    EXPECT_LT(Math::Angle(o.transform().rotation(), Math::Identity()), 0.01f);
  }
}

TEST_F(OpponentTest, ATackleWithNoTeamMateOnRecordStillClears) {
  opponentPlayerAI& o = Opponent("o", 0, 40);
  Frames(1);
  ASSERT_FALSE(hub.gm->CrntPlayerWithBall);
  Capture(o);
  EXPECT_TRUE(log.Has("dot of player : 0"));
  EXPECT_EQ(hub.gm->opponentWithBall.get(), &o.gameObject());
  // The longest delay is 1.5 s, so 2 s leaves room for any draw.
  EXPECT_TRUE(RunUntil([&] { return hub.gm->outBool; }, 2.f));
}

TEST_F(OpponentTest, TheClearanceKicksTheBallOutOfPlay) {
  TeamPlayer& holder = Mate("holder", 0, 20);
  opponentPlayerAI& o = Opponent("o", 0, 40);
  Frames(1);
  hub.gm->CrntPlayerWithBall = &holder.gameObject();
  // With the ball at rest, the velocity read later comes from the kick and one step of gravity
  // alone: 35 - 19.62 * 0.02 is about 34.61 upwards.
  hub.ballBody->SetVelocity(Vector3(0));
  o.ballChildBool = true;
  o.transform().SetRotation(Math::Euler(0, 90, 0));  // heading +x
  o.throwBallFunc();
  EXPECT_TRUE(hub.gm->outBool);
  EXPECT_FALSE(hub.ballCam->follow);
  Frames(1, 0.02f);  // one physics step
  const Vector3 v = hub.ballBody->velocity();
  EXPECT_NEAR(v.x, 30.f, 0.5f);
  EXPECT_NEAR(v.z, 0.f, 0.5f);
  EXPECT_NEAR(v.y, 35.f - 19.62f * 0.02f, 0.5f);
  // The animator may already have used up the trigger by starting the kick during that frame, so
  // either sign counts.
  EXPECT_TRUE(o.GetComponent<Animator>()->GetTrigger(rig::outfield::kKick) ||
              o.GetComponent<Animator>()->nextStateName() == "kick");
}

TEST_F(OpponentTest, AClearanceAfterTheBallWasTakenBackDoesNothing) {
  TeamPlayer& holder = Mate("holder", 0, 20);
  TeamPlayer& taker = Mate("taker", 0, 38);
  opponentPlayerAI& o = Opponent("o", 0, 40);
  Frames(1);
  hub.gm->CrntPlayerWithBall = &holder.gameObject();
  Capture(o);
  hub.gm->deadBool = false;
  hub.ball->OnTriggerEnter(Part(taker, "legs"));
  EXPECT_FALSE(o.ballChildBool);
  // That is 2 s of play, past the 1.5 s limit, so the pending clearance has come due and must have
  // left no mark.
  Frames(100, 0.02f);  // beyond any drawn delay
  EXPECT_FALSE(hub.gm->outBool);
  EXPECT_FALSE(hub.gm->outcomeDecided());
}

TEST_F(OpponentTest, TheHeldBallFollowsTheBallPointEveryFrame) {
  opponentPlayerAI& o = Opponent("o", 0, 40);
  Frames(1);
  o.ballChildBool = true;
  // Turning towards the ball would swing the ball point during the frame, so it is switched off.
  o.lookAtballBool = false;
  for (int i = 0; i < 3; ++i) {
    // From the second pass on he moves about 1.41 units at a time, so a ball lagging one frame
    // behind would miss the 0.05 tolerance.
    o.transform().SetPosition({float(i), kPitch, 40.f + i});
    Frames(1);
    EXPECT_LT(Math::Distance(hub.gm->football->transform().position(), o.ballPoint->position()), 0.05f);
  }
}

TEST_F(OpponentTest, GroupAnimationsLeaveTheCurrentChaserAlone) {
  opponentPlayerAI& chaser = Opponent("chaser", 0, 40);
  opponentPlayerAI& other = Opponent("other", 10, 40);
  Frames(1);
  hub.gm->crntOpponentChasingBall = &chaser.gameObject();
  hub.gm->playAnyOpponentAnimFunc(rig::outfield::kClap);
  // No frame has run since the call, so a trigger that was set is still waiting to be read.
  EXPECT_FALSE(chaser.GetComponent<Animator>()->GetTrigger(rig::outfield::kClap));
  EXPECT_TRUE(other.GetComponent<Animator>()->GetTrigger(rig::outfield::kClap));
}

TEST_F(OpponentTest, UnfreezingFacesTheBallAgainAtOnce) {
  opponentPlayerAI& o = Opponent("o", 0, 40, 0.f);  // facing away from the ball
  Frames(1);
  hub.gm->freezeAllPlayers(true);
  EXPECT_FALSE(o.lookAtballBool);
  EXPECT_TRUE(o.GetComponent<Rigidbody>()->isKinematic());
  EXPECT_FLOAT_EQ(o.GetComponent<Animator>()->speed(), 0.f);
  hub.gm->freezeAllPlayers(false);
  EXPECT_TRUE(o.lookAtballBool);
  EXPECT_FLOAT_EQ(o.GetComponent<Animator>()->speed(), o.opponentAnimSpeed);
  // He stands at z = 40 facing +z with the ball behind him, so there is a large turn left and one
  // frame must cover more than a degree of it.
  const Quaternion before = o.transform().rotation();
  Frames(1);
  EXPECT_GT(Math::Angle(before, o.transform().rotation()), 1.f);
}

TEST_F(OpponentTest, TheLastChaserGetsItsFollowTriggerBackASecondLater) {
  opponentPlayerAI& last = Opponent("last", 0, 40);
  opponentPlayerAI& other = Opponent("other", 10, 40);
  Frames(1);
  hub.gm->lastOpponentChasingBall = &last.gameObject();
  hub.gm->followFootballTriggerObjectFunc(false);
  hub.gm->followFootballTriggerObjectFunc(true);
  EXPECT_TRUE(FollowBox(other).enabled());
  EXPECT_FALSE(FollowBox(last).enabled());
  // 65 frames at 1/60 s are about 1.08 s, just over the one-second wait.
  Frames(65);
  EXPECT_TRUE(FollowBox(last).enabled());
}

}  // namespace
}  // namespace game::testing
