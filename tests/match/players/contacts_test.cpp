// The ball's contact rules: the reception volumes with their conditions, the outcome
// zones, the follow-trigger hand-over, ground contacts and an opponent's capture.
#include "match_fixture.h"

#include "platform/tween.h"
#include "base/tags.h"

namespace game::testing {
using namespace pl;
namespace {

// Calls the ball's contact handlers directly, so no physics step has to bring the ball to a
// volume. Enter passes a trigger to OnTriggerEnter, and Hit wraps an object in a Collision for
// OnCollisionEnter. A test sets up players, presets flags on gm and the ball, makes the contact
// and then reads possession, chase, outcome and effects. Those flags decide which contacts still
// count, so tests that loop over cases reset the engine and rebuild hub first, and create their
// players again afterwards.
class ContactsTest : public MatchTest {
 protected:
  void Enter(Collider& c) { hub.ball->OnTriggerEnter(c); }
  void Hit(GameObject& g) {
    // Only gameObject and collider are filled in; whatever else a Collision holds keeps its
    // default.
    Collision col;
    col.gameObject = &g;
    col.collider = g.GetComponent<Collider>();
    hub.ball->OnCollisionEnter(col);
  }
  void Fly(Vector3 v = {0, 0, 20}) {
    hub.ballBody->SetVelocity(v);
    // 0.3 differs from the drags the contacts set (0 on a reception, 1.5 in the net, 0.5 on the
    // first landing), so a change always shows.
    hub.ballBody->SetDrag(0.3f);
  }
  // Looks hub up on each call, so it stays right after a test has replaced hub with a newly built
  // one.
  GameManager& gm() { return *hub.gm; }
};

// Chest, legs and head are ignored once a reception happened, after an opponent's
// clearance, and once the ball decided the attempt.
TEST_F(ContactsTest, ReceptionVolumesObeyTheirConditions) {
  // The setter receives both objects because the flags live in two places: footballTriged and
  // outBool on the manager, goalOnce on the ball.
  struct Blocker {
    const char* name;
    void (*set)(GameManager&, football&);
  } blockers[] = {{"none", [](GameManager&, football&) {}},
                  {"footballTriged", [](GameManager& g, football&) { g.footballTriged = true; }},
                  {"outBool", [](GameManager& g, football&) { g.outBool = true; }},
                  {"goalOnce", [](GameManager&, football& b) { b.goalOnce = true; }}};
  for (const char* part : {"chest", "legs", "head"}) {
    for (const Blocker& b : blockers) {
      SCOPED_TRACE(std::string(part) + " / " + b.name);
      Engine::Get().Reset();
      hub = BuildHub();
      TeamPlayer& p = Mate("p", 0, 40);
      Frames(1);
      // The flag goes in after the players exist and before the contact, so it is the only
      // difference from the round named none.
      b.set(gm(), *hub.ball);
      Fly();
      Enter(Part(p, part));
      const bool applies = std::string(b.name) == "none";
      // In its own round footballTriged is true because the setter made it so, not because of the
      // contact; deadBool below tells the two apart.
      EXPECT_EQ(gm().footballTriged, applies || std::string(b.name) == "footballTriged");
      // Every applying reception ends in a stop of play (first reception of the scene).
      EXPECT_EQ(gm().deadBool, applies);
      if (applies) {
        EXPECT_FLOAT_EQ(hub.ballBody->drag(), 0.f);
      }
    }
  }
}

TEST_F(ContactsTest, AChestContactLeavesPossessionAndFollowTriggersAlone) {
  TeamPlayer& holder = Mate("holder", 20, 20);
  TeamPlayer& p = Mate("p", 0, 40);
  Frames(1);
  gm().CrntPlayerWithBall = &holder.gameObject();
  gm().lookChekBool = true;  // a later reception: turning comes first, play goes on
  Fly();
  Enter(Part(p, "chest"));
  EXPECT_TRUE(gm().footballTriged);
  // The chest only stops the ball. Possession, the last holder and both follow triggers stay as
  // they were, unlike a legs contact, which changes them all.
  EXPECT_FALSE(gm().ballPickedByPlayerBool);
  EXPECT_EQ(gm().CrntPlayerWithBall.get(), &holder.gameObject());
  EXPECT_FALSE(gm().lastPlayerWithBall);
  EXPECT_TRUE(FollowBox(p).enabled());
  EXPECT_TRUE(FollowBox(holder).enabled());
  EXPECT_TRUE(p.searchPlayerBool);
  EXPECT_EQ(hub.ballBody->velocity(), Vector3(0));
}

TEST_F(ContactsTest, ALegsContactTakesPossessionAndTakesTheBallBackFromAnOpponent) {
  TeamPlayer& holder = Mate("holder", 20, 20);
  TeamPlayer& p = Mate("p", 0, 40);
  opponentPlayerAI& o = Opponent("o", 0, 45);
  Frames(1);
  // Sets the holder moving, so the zero expected later for kMovement shows that losing possession
  // stopped him.
  holder.jogrightFunc();
  gm().CrntPlayerWithBall = &holder.gameObject();
  // An opponent's possession is recorded twice, here and in his own ballChildBool. The contact has
  // to clear both, or one side would go on treating the ball as his.
  gm().opponentWithBall = &o.gameObject();
  o.ballChildBool = true;
  gm().lookChekBool = true;
  Fly();
  Enter(Part(p, "legs"));
  EXPECT_TRUE(gm().ballPickedByPlayerBool);
  EXPECT_FALSE(o.ballChildBool);
  EXPECT_FALSE(gm().opponentWithBall);
  EXPECT_EQ(gm().CrntPlayerWithBall.get(), &p.gameObject());
  // Possession moves along a chain: the old holder becomes the last one as the new player becomes
  // the current one.
  EXPECT_EQ(gm().lastPlayerWithBall.get(), &holder.gameObject());
  EXPECT_FLOAT_EQ(holder.GetComponent<Animator>()->GetFloat(rig::outfield::kMovement), 0.f);
  EXPECT_FALSE(FollowBox(p).enabled());
  EXPECT_FALSE(FollowBox(o).enabled());
  EXPECT_TRUE(log.Has("PLayer leg touched :  p Player name: p"));
}

TEST_F(ContactsTest, AHeaderShootsWithoutTheReceptionCheck) {
  TeamPlayer& p = Mate("p", 0, 40);
  Frames(1);
  // Starts away from 1, so that the check below proves the header restored normal speed.
  Time::timeScale = 1.3f;
  Fly({0, -5, 20});
  Enter(Part(p, "head"));
  EXPECT_FALSE(gm().lookChekBool);  // lookATCheckFunc was not called
  EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
  EXPECT_FLOAT_EQ(p.transform().position().y, kPitch);  // he lands on the pitch
  EXPECT_TRUE(gm().deadBool);
  EXPECT_EQ(gm().CrntPlayerWithBall.get(), &p.gameObject());
  EXPECT_TRUE(log.Has("head touched :  p      aiPlayer name: p"));
  EXPECT_TRUE(p.GetComponent<Animator>()->GetTrigger(rig::outfield::kHeader));
}

TEST_F(ContactsTest, AContactWithAnUnregisteredBodyPartReachesNoPlayer) {
  GameObject& stray = GameObject::Create("stray");
  // The legs tag alone makes the ball react, but no player owns this volume. The stop depends on
  // the tag, and possession on finding a player.
  stray.SetTag(game::tags::kLegs);
  auto& box = stray.AddComponent<BoxCollider>();
  box.SetIsTrigger(true);
  Fly();
  Enter(box);
  EXPECT_TRUE(gm().footballTriged);  // the ball still stopped
  EXPECT_FALSE(gm().CrntPlayerWithBall);
  EXPECT_FALSE(gm().lookChekBool);
}

TEST_F(ContactsTest, TheFirstOutcomeDecidesAndLaterOnesChangeNothing) {
  Fly();
  Enter(Zone("net"));
  EXPECT_TRUE(hub.ball->goalOnce);
  EXPECT_FLOAT_EQ(hub.ballBody->drag(), 1.5f);
  EXPECT_EQ(GameManager::crntGoalNum, 1);
  // These three contacts come after goalOnce is set. The second net matters most: without the
  // guard it would count the same ball as two goals.
  Enter(Zone("out"));
  Enter(Zone("miss"));
  Enter(Zone("net"));
  EXPECT_FALSE(hub.ball->missOrOutBool);
  EXPECT_EQ(GameManager::crntGoalNum, 1);
  EXPECT_EQ(hub.ui->missOrOutTxt->text(), "GOAL");
}

// Which outcome volumes still decide, by the ball's two flags. The net and the
// goalkeeper need only goalOnce clear; the out and miss zones also missOrOutBool.
TEST_F(ContactsTest, OutcomeVolumesObeyTheirConditions) {
  struct Case {
    const char* tag;
    bool goalOnce, missOrOut;
    bool decides;
  } cases[] = {
      {"net", false, false, true},           {"net", false, true, true},
      {"net", true, false, false},           {"out", false, false, true},
      {"out", false, true, false},           {"out", true, false, false},
      {"miss", false, false, true},          {"miss", false, true, false},
      {"miss", true, false, false},          {"goalkeeperbody", false, true, true},
      {"goalkeeperbody", true, false, false}, {"goalkeeperhand", false, true, true},
      {"goalkeeperhand", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " goalOnce " + std::to_string(c.goalOnce) + " missOrOut " +
                 std::to_string(c.missOrOut));
    Engine::Get().Reset();
    // The goal count is static and survives the engine's reset, so a goal from one case would
    // otherwise carry into the next.
    ResetHubStatics();
    hub = BuildHub();
    hub.ball->goalOnce = c.goalOnce;
    hub.ball->missOrOutBool = c.missOrOut;
    Fly();
    Enter(Zone(c.tag));
    EXPECT_EQ(hub.gm->outcomeDecided(), c.decides);
    // Read this as an implication: a contact that decides must leave goalOnce set, and for one
    // that does not decide the line passes whatever the flag is.
    EXPECT_TRUE(hub.ball->goalOnce || !c.decides);
  }
}

TEST_F(ContactsTest, OutAndMissZonesShowTheirTexts) {
  struct Case {
    const char* tag;
    const char* text;
  } cases[] = {{"out", "OUT"}, {"miss", "MISSED"}};
  for (const Case& c : cases) {
    Engine::Get().Reset();
    hub = BuildHub();
    Time::timeScale = 1.3f;
    Enter(Zone(c.tag));
    // An out or a miss sets both flags, whereas a goal leaves missOrOutBool false.
    EXPECT_TRUE(hub.ball->missOrOutBool) << c.tag;
    EXPECT_TRUE(hub.ball->goalOnce) << c.tag;
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_EQ(hub.ui->missOrOutTxt->text(), c.text);
  }
}

TEST_F(ContactsTest, TheGoalkeepersBodyMirrorsTheBallAtAFixedSpeed) {
  Collider& body = Zone("goalkeeperbody");
  body.transform().SetRotation(Math::Euler(-90, 0, 0));  // its up faces -z, towards the ball
  const Vector3 n = body.transform().up();
  Fly({3, 0, 40});
  // Fixed by hand because the rebound speed contains the frame time: 1000 times 0.02 gives 20
  // units per second.
  Time::deltaTime = 0.02f;
  Enter(body);
  const Vector3 u = Math::Normalized(Vector3(3, 0, 40));
  // The direction u is mirrored on the body's up vector n, and the incoming speed drops out. Here
  // n is (0, 0, -1) and u about (0.075, 0, 0.997), so the mirrored direction is (0.075, 0, -0.997)
  // and the velocity about (1.5, 0, -19.9).
  const Vector3 expected = (u - 2.f * glm::dot(u, n) * n) * 1000.f * 0.02f;
  EXPECT_NEAR(hub.ballBody->velocity().x, expected.x, 1e-3f);
  EXPECT_NEAR(hub.ballBody->velocity().z, expected.z, 1e-3f);
  EXPECT_LT(hub.ballBody->velocity().z, 0.f);
  EXPECT_TRUE(log.Has("bodyyyyyyyyyyyyyyyyyy"));
  EXPECT_EQ(hub.ui->missOrOutTxt->text(), "SAVED");
}

TEST_F(ContactsTest, ACatchRemovesTheBodyAndTheBallMovesWithTheHand) {
  GameObject& hand = GameObject::Create("hand");
  hand.transform().SetPosition({1, kPitch + 2, 100});
  hand.SetTag(game::tags::kGoalkeeperHand);
  auto& box = hand.AddComponent<BoxCollider>();
  box.SetIsTrigger(true);
  Fly();
  Enter(box);
  // The removal of the body is looked for only after a frame has run.
  Frames(1);
  EXPECT_EQ(hub.gm->football->GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(hub.gm->football->transform().parent(), &hand.transform());
  // With no body left, only the parent link can move the ball. It must follow at no offset,
  // landing within 1e-4 of the hand's new position.
  hand.transform().SetPosition({4, kPitch + 1, 101});
  EXPECT_LT(Math::Distance(hub.gm->football->transform().position(), Vector3(4, kPitch + 1, 101)), 1e-4f);
  EXPECT_TRUE(log.Has("handdddddddddddddddddd"));
}

TEST_F(ContactsTest, FollowTriggersWaitForTheFirstGroundContact) {
  TeamPlayer& holder = Mate("holder", 20, 20);
  TeamPlayer& last = Mate("last", -20, 20);
  TeamPlayer& p = Mate("p", 0, 40);
  Frames(1);
  gm().CrntPlayerWithBall = &holder.gameObject();
  gm().lastPlayerWithBall = &last.gameObject();
  // groundHitCount is still 0 here, so this contact must change nothing; the same contact is
  // repeated after the count becomes 1.
  Enter(Part(p, "followTrigger"));
  EXPECT_EQ(gm().CrntPlayerWithBall.get(), &holder.gameObject());
  gm().groundHitCount = 1;
  Enter(Part(p, "followTrigger"));
  EXPECT_EQ(gm().CrntPlayerWithBall.get(), &p.gameObject());
  EXPECT_EQ(gm().lastPlayerWithBall.get(), &holder.gameObject());
  EXPECT_FALSE(FollowBox(p).enabled());
  EXPECT_TRUE(log.Has("followwwwwwwwwwwp"));
  EXPECT_TRUE(log.Has("followfootball trigged  :  p      aiPlayer name: p"));
}

TEST_F(ContactsTest, FollowTriggerTeamHalfCases) {
  struct Case {
    const char* name;
    bool setLast, setCrnt, holderEnters, haveBall, picked;
    // Two separate results, because a picked ball turns the follow box off without passing
    // possession on.
    bool takesOver, boxOff;
  } cases[] = {
      {"plain", true, true, false, false, false, true, true},
      {"no last holder", false, true, false, false, false, false, false},
      {"no holder", true, false, false, false, false, false, false},
      {"holder's own trigger", true, true, true, false, false, false, false},
      {"a team-mate holds the ball", true, true, false, true, false, false, false},
      {"ball picked", true, true, false, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Get().Reset();
    hub = BuildHub();
    TeamPlayer& holder = Mate("holder", 20, 20);
    TeamPlayer& last = Mate("last", -20, 20);
    TeamPlayer& p = Mate("p", 0, 40);
    Frames(1);
    if (c.setCrnt) gm().CrntPlayerWithBall = &holder.gameObject();
    if (c.setLast) gm().lastPlayerWithBall = &last.gameObject();
    gm().playerHaveBallBool = c.haveBall;
    gm().ballPickedByPlayerBool = c.picked;
    // Past the first landing, so the ground condition is met and only the case's own flags can
    // refuse the hand-over.
    gm().groundHitCount = 2;
    // The holder's own trigger is the one case where the entering player already has possession;
    // all others enter through p.
    TeamPlayer& entered = c.holderEnters ? holder : p;
    Enter(Part(entered, "followTrigger"));
    EXPECT_EQ(gm().CrntPlayerWithBall.get() == &p.gameObject(), c.takesOver);
    EXPECT_EQ(!FollowBox(entered).enabled(), c.boxOff);
  }
}

TEST_F(ContactsTest, FollowTriggerOpponentHalfHandsTheChaseOver) {
  TeamPlayer& holder = Mate("holder", 20, 20);
  TeamPlayer& last = Mate("last", -20, 20);
  opponentPlayerAI& chaser = Opponent("chaser", 0, 70);
  opponentPlayerAI& before = Opponent("before", 10, 70);
  opponentPlayerAI& o = Opponent("o", 0, 50);
  Frames(1);
  gm().CrntPlayerWithBall = &holder.gameObject();
  gm().lastPlayerWithBall = &last.gameObject();
  gm().groundHitCount = 1;

  // Without an earlier chaser the opponent half ends at its comparison.
  gm().crntOpponentChasingBall = &chaser.gameObject();
  Enter(Part(o, "followTrigger"));
  EXPECT_EQ(gm().crntOpponentChasingBall.get(), &chaser.gameObject());

  gm().lastOpponentChasingBall = &before.gameObject();
  Enter(Part(o, "followTrigger"));
  // The chase shifts by one: o becomes the current chaser, chaser becomes the last one, and before
  // drops out.
  EXPECT_EQ(gm().crntOpponentChasingBall.get(), &o.gameObject());
  EXPECT_EQ(gm().lastOpponentChasingBall.get(), &chaser.gameObject());
  EXPECT_TRUE(log.Has("follow AIIIIIIIo"));
  EXPECT_TRUE(log.Has("idle opponent player from football script : chaser"));
  EXPECT_TRUE(log.Has("active player from football script : o  o"));
  EXPECT_TRUE(chaser.GetComponent<Animator>()->GetTrigger(rig::outfield::kIdle));

  // With the team-mate possession unset nothing at all happens.
  gm().lastPlayerWithBall.reset();
  Enter(Part(chaser, "followTrigger"));
  EXPECT_EQ(gm().crntOpponentChasingBall.get(), &o.gameObject());
}

TEST_F(ContactsTest, GroundContactsCountAndOnlyTheFirstLandingPlaysItsEffects) {
  // An endless spin never finishes by itself, so when it is no longer playing, the landing must
  // have stopped it.
  Tween spin = Tweens::LocalRotate(*hub.ball->ballMesh, {0, 180, 0}, 0.2f).SetLoops(-1, LoopType::Incremental);
  Frames(1);
  gm().footballhitgroundBool = true;
  Time::timeScale = 1.3f;
  Fly();
  Hit(*hub.ground);
  EXPECT_EQ(gm().groundHitCount, 1);
  EXPECT_FALSE(spin.isPlaying());
  EXPECT_FALSE(gm().footballhitgroundBool);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
  EXPECT_FLOAT_EQ(hub.ballBody->drag(), 0.5f);
  EXPECT_TRUE(hub.ball->dustParticle->isPlaying() || log.Has("dirttttt"));
  // Drag and time scale are moved away from the landing's values of 0.5 and 1, so a second run of
  // the effects would be visible in both.
  hub.ballBody->SetDrag(0.f);
  Time::timeScale = 1.3f;
  Hit(*hub.ground);
  Hit(*hub.ground);
  // Each contact counts, but the dust message stays at one entry, so the effects belong to the
  // first landing alone.
  EXPECT_EQ(gm().groundHitCount, 3);
  EXPECT_EQ(log.Count("dirttttt"), 1);
  EXPECT_FLOAT_EQ(hub.ballBody->drag(), 0.f);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.3f);
}

TEST_F(ContactsTest, AnOpponentsBodyCapturesTheBallOnce) {
  TeamPlayer& holder = Mate("holder", 0, 20);
  opponentPlayerAI& o = Opponent("o", 0, 40);
  opponentPlayerAI& other = Opponent("other", 8, 40);
  Frames(1);
  gm().CrntPlayerWithBall = &holder.gameObject();
  Fly();
  Hit(o.gameObject());
  EXPECT_TRUE(gm().deadBool);
  // The capture writes both records of an opponent's possession, his own flag and the manager's
  // reference further down, and turns his follow box off.
  EXPECT_TRUE(o.ballChildBool);
  EXPECT_FALSE(o.lookAtballBool);
  EXPECT_FALSE(FollowBox(o).enabled());
  EXPECT_EQ(gm().opponentWithBall.get(), &o.gameObject());
  EXPECT_TRUE(log.Has("opponent hit...."));
  EXPECT_TRUE(log.Has("random time : "));
  Hit(other.gameObject());  // deadBool blocks a second capture
  EXPECT_FALSE(other.ballChildBool);
  EXPECT_EQ(gm().opponentWithBall.get(), &o.gameObject());
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// Once a team-mate has received the ball it is his: an opponent running into it while he
// turns with it takes nothing, and one who held it before lets go when play stops.
TEST_F(ContactsTest, AReceivedBallIsTheTeamMatesAgainstEveryOpponent) {
  TeamPlayer& holder = Mate("holder", 0, 20);
  opponentPlayerAI& runner = Opponent("runner", 0, 24);
  opponentPlayerAI& taker = Opponent("taker", 6, 30);
  Frames(1);
  gm().CrntPlayerWithBall = &holder.gameObject();
  gm().footballTriged = true;  // the chest took it; he turns with it
  // deadBool by itself already blocks a capture, so it is held false here to show that
  // footballTriged is enough.
  gm().deadBool = false;
  Hit(runner.gameObject());
  EXPECT_FALSE(runner.ballChildBool);
  EXPECT_FALSE(log.Has("opponent hit...."));

  // An opponent who had captured the ball before the reception.
  taker.ballChildBool = true;
  gm().opponentWithBall = &taker.gameObject();
  holder.lookATCheckFunc();  // the first reception of the scene stops play at once
  EXPECT_FALSE(taker.ballChildBool);
  EXPECT_FALSE(gm().opponentWithBall);
  Frames(120);  // two seconds: his clearance comes to nothing
  // Had the opponent's clearance still gone ahead, it could have ended the attempt within those
  // frames.
  EXPECT_FALSE(gm().outcomeDecided());
}

}  // namespace
}  // namespace game::testing
