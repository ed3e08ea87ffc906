// The ball's launch and flight: the release check, the elevation and impulse rule, the
// long pass, the shot doubling, the curve table and its tween, the speed check, the shot
// ray and the snap to mesh; a physics check of where kicks land.
#include "tests/support/hub_fixture.h"

#include "match/players/goalkeeper.h"
#include "match/players/log_text.h"

#include <cmath>

namespace game::testing {
using namespace pl;
namespace {

class BallTest : public HubTest {
 protected:
  // Frees the ball high above the pitch so that nothing but gravity acts on it.
  void FreeInTheAir(float height = 30.f) {
    // The scene is built with a kinematic ball, which takes no gravity or impulse, so it has to be
    // released before a launch.
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
    gm->football->transform().SetPosition({0, kPitch + height, 0});
    Frames(1, 0.02f);
    // The frame above let gravity act, so the speed gained is cleared; LaunchVelocity takes out
    // the gravity of its own step and no more.
    body->SetVelocity({0, 0, 0});
  }
  // Velocity after the launch's impulse has been applied by one fixed step, with that
  // step's gravity taken back out.
  Vector3 LaunchVelocity(Vector3 target) {
    ball->LaunchAsProjectile(gm->football->transform().position(), target);
    Frames(1, 0.02f);
    return body->velocity() - Physics::gravity() * 0.02f;
  }
  static float Horizontal(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
};

TEST_F(BallTest, ElevationAndImpulseByDistance) {
  struct Case {
    float distance;
    float degrees;
    float horizontalFactor;  // of v·cos(elevation)
    float timeScale;
  };
  const Case cases[] = {
      {30.f, 12.f, 1.f, 1.f}, {34.9f, 12.f, 1.f, 1.f}, {35.f, 12.f, 1.f, 1.f},
      {99.9f, 12.f, 1.f, 1.f}, {100.f, 22.5f, 1.f, 1.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    Restart();
    FreeInTheAir();
    const Vector3 from = gm->football->transform().position();
    const Vector3 v = LaunchVelocity(from + Vector3(0, 0, c.distance));
    const float rad = c.degrees * 0.017453292f;
    const float speed = std::sqrt(c.distance * 19.62f / std::sin(2 * rad));
    EXPECT_NEAR(ball->distance, c.distance, 1e-3f);
    EXPECT_FLOAT_EQ(ball->upwardDegree, c.degrees);
    EXPECT_NEAR(ball->forwardForce, speed * std::cos(rad), 1e-3f);
    EXPECT_NEAR(v.y, speed * std::sin(rad), 1e-3f);
    EXPECT_NEAR(v.z, speed * std::cos(rad) * c.horizontalFactor, 1e-3f);
    // Sideways only by the bend, which a kick of 30 to 35 has whatever the path.
    if (football::CurveOffset(c.distance, 0.f) == 0.f) {
      EXPECT_NEAR(v.x, 0.f, 1e-4f);
    }
    EXPECT_FLOAT_EQ(Time::timeScale, c.timeScale);
  }
}

TEST_F(BallTest, AShotIsDoubledOnceOutsideTrainingAndNeverInTraining) {
  for (bool training : {false, true}) {
    SCOPED_TRACE(training ? "training" : "tournament");
    Restart();
    gm->trainingLvlBool = training;
    FreeInTheAir();
    gm->throwToGoalBool = true;
    Vector3 from = gm->football->transform().position();
    Vector3 v = LaunchVelocity(from + Vector3(0, 0, 50));
    // Doubled, but no kick leaves the foot faster than 35 m/s.
    const float doubled = std::fmin(2.f * ball->forwardForce, std::sqrt(kMaxShotSpeed * kMaxShotSpeed - v.y * v.y));
    EXPECT_NEAR(v.z, training ? ball->forwardForce : doubled, 1e-3f);
    EXPECT_EQ(gm->throwToGoalBool, training);  // cleared only when it doubled

    body->SetVelocity({0, 0, 0});
    from = gm->football->transform().position();
    v = LaunchVelocity(from + Vector3(0, 0, 50));
    EXPECT_NEAR(v.z, ball->forwardForce, 1e-3f);  // the next kick is plain
  }
}

// A ball put in play within 20 of the goal (a cut-back from the byline): the user's first
// kick is a pass and goes at its plain speed; the next shot is doubled as ever.
TEST_F(BallTest, TheFirstKickOfABallPutInPlayNearTheGoalIsNotDoubled) {
  gm->trainingLvlBool = false;
  FreeInTheAir();
  gm->Goal->transform().SetPosition(gm->football->transform().position() + Vector3(20, 0, 12));
  gm->roundStartFunc();
  EXPECT_TRUE(gm->ballPlacedNearGoal);
  gm->throwToGoalBool = true;
  Vector3 from = gm->football->transform().position();
  Vector3 v = LaunchVelocity(from + Vector3(0, 0, 10));
  EXPECT_NEAR(v.z, ball->forwardForce, 1e-3f);
  EXPECT_FALSE(gm->ballPlacedNearGoal);

  body->SetVelocity({0, 0, 0});
  gm->throwToGoalBool = true;
  from = gm->football->transform().position();
  v = LaunchVelocity(from + Vector3(0, 0, 10));
  EXPECT_NEAR(v.z, 2.f * ball->forwardForce, 1e-3f);

  // Put in play farther out: the rule does not apply.
  gm->Goal->transform().SetPosition(gm->football->transform().position() + Vector3(0, 0, 20.5f));
  gm->roundStartFunc();
  EXPECT_FALSE(gm->ballPlacedNearGoal);
}

TEST_F(BallTest, KicksLandWhereTheFormulaSays) {
  struct Case {
    float distance;
    float lands;  // a long pass too comes down at the path's end
  };
  for (const Case c : {Case{40.f, 40.f}, Case{99.f, 99.f}, Case{100.f, 100.f}, Case{120.f, 120.f}, Case{150.f, 150.f}}) {
    SCOPED_TRACE(c.distance);
    Restart();
    FreeInTheAir(40.f);
    const Vector3 start = gm->football->transform().position();
    ball->LaunchAsProjectile(start, start + Vector3(0, 0, c.distance));
    Vector3 prev = start;
    float landed = -1.f;
    for (int step = 0; step < 2000 && landed < 0.f; ++step) {
      Frames(1, 0.02f);
      const Vector3 p = gm->football->transform().position();
      if (step > 0 && p.y < start.y && prev.y >= start.y) {
        const float u = (prev.y - start.y) / (prev.y - p.y);
        landed = (prev.z + (p.z - prev.z) * u) - start.z;
      }
      prev = p;
    }
    EXPECT_NEAR(landed, c.lands, c.lands * 0.02f);
    RecordProperty("landed_" + std::to_string(static_cast<int>(c.distance)), std::to_string(landed));
  }
}

TEST_F(BallTest, NoShotIsFasterThanAHardRealOne) {
  for (float d : {10.f, 30.f, 50.f, 70.f, 92.f, 99.f}) {
    SCOPED_TRACE(d);
    Restart();
    gm->trainingLvlBool = false;
    FreeInTheAir();
    gm->throwToGoalBool = true;
    const Vector3 from = gm->football->transform().position();
    const Vector3 v = LaunchVelocity(from + Vector3(0, 0, d));
    EXPECT_LE(Math::Magnitude(v), kMaxShotSpeed + 1e-2f);
  }
}

TEST_F(BallTest, APathEndingInsideTheGoalSetsTheHeightAtTheLine) {
  // The deeper past the line the path ends, the higher the ball crosses it: from the
  // grass to just under the bar, in training and at match pace, from near and far.
  struct Case {
    float fromZ, depth, height;
  };
  const Case cases[] = {{85.f, 0.6f, 0.3f + 0.1f * 4.25f}, {85.f, 3.f, 0.3f + 0.5f * 4.25f}, {85.f, 6.f, 4.55f},
                        {85.f, 9.f, 4.55f},                {60.f, 6.f, 4.55f},                {40.f, 4.5f, 0.3f + 0.75f * 4.25f}};
  for (bool training : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(training ? "training" : "tournament") + " from " + std::to_string(c.fromZ) + " depth " +
                   std::to_string(c.depth));
      Restart();
      gm->trainingLvlBool = training;
      body->SetIsKinematic(false);
      body->SetUseGravity(true);
      gm->football->transform().SetPosition({3.f, kPitch + 0.22f, c.fromZ});
      Frames(1, 0.02f);
      body->SetVelocity({0, 0, 0});
      gm->throwToGoalBool = true;
      const Vector3 start = gm->football->transform().position();
      ball->LaunchAsProjectile(start, {-2.f, kPitch + 0.5f, 105.f + c.depth});
      Vector3 prev = start;
      float atLine = -100.f;
      for (int step = 0; step < 400 && atLine < -50.f; ++step) {
        Frames(1, 0.02f);
        const Vector3 p = gm->football->transform().position();
        if (step == 0) {
          EXPECT_LE(Math::Magnitude(body->velocity()), kMaxShotSpeed + 0.5f);
        }
        if (prev.z < 105.f && p.z >= 105.f) atLine = prev.y + (p.y - prev.y) * (105.f - prev.z) / (p.z - prev.z) - kPitch;
        prev = p;
      }
      EXPECT_NEAR(atLine, c.height, 0.2f);
    }
  }
}

TEST_F(BallTest, CurveOffsetTable) {
  struct Case {
    float distance, side, offset;
  };
  const Case cases[] = {
      {30.f, 40.f, 0.f},   {30.01f, 40.f, 3.f}, {34.9f, -40.f, 3.f}, {34.9f, 0.f, 3.f},
      {35.f, 0.f, 0.f},    {35.f, 5.f, 0.f},    {35.f, -5.f, 0.f},   {35.f, 5.01f, 5.f},
      {35.f, 15.f, 5.f},   {35.f, 15.01f, 7.5f}, {35.f, 25.f, 7.5f}, {35.f, 25.01f, 10.f},
      {35.f, 90.f, 10.f},  {35.f, -5.01f, -5.f}, {35.f, -15.f, -5.f}, {35.f, -15.01f, -7.5f},
      {35.f, -25.f, -7.5f}, {35.f, -25.01f, -10.f}, {80.f, -170.f, -10.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "distance " << c.distance << " side " << c.side);
    EXPECT_FLOAT_EQ(football::CurveOffset(c.distance, c.side), c.offset);
  }
}

TEST_F(BallTest, SideIsSignedByThePathsBend) {
  // Target straight ahead; a middle point bent to +x gives a positive side.
  EXPECT_NEAR(football::SignedSide({0, 0, 10}, {5, 0, 5}), 45.f, 1e-3f);
  EXPECT_NEAR(football::SignedSide({0, 0, 10}, {-5, 0, 5}), -45.f, 1e-3f);
  EXPECT_FLOAT_EQ(football::SignedSide({0, 0, 0}, {1, 0, 1}), 0.f);
  EXPECT_FLOAT_EQ(football::SignedSide({0, 0, 10}, {0, 0, 3}), 0.f);
}

TEST_F(BallTest, CurveLogsTheBendAndChecksTheSpeedAfterItsTime) {
  const Vector3 at = gm->football->transform().position();
  ball->distance = 40.f;
  ball->forwardForce = 40.f;
  ball->targetPoint = at + Vector3(0, 0, 40);
  ball->centerPoint = at + Vector3(8, 0, 20);  // bent right by about 21.8°
  ball->curveFunc();
  const float time = 40.f / 40.f / 2.2f;
  EXPECT_TRUE(log.Has("distance: 40 __speed : 40 __time :  0.4545"));
  const std::string side = log.First("Curve Side : ");
  ASSERT_FALSE(side.empty());
  EXPECT_NEAR(std::stof(side.substr(13)), 21.801f, 1e-2f);
  EXPECT_TRUE(log.Has("curve length : 7.5"));
  Seconds(time + 0.02f);
  EXPECT_EQ(log.Count("ball speed : "), 1);
}

// The bend moves the body itself, out to the side and back onto the kick's line, while
// the visible mesh stays centred on it; a doubled shot bends in half the time, so that
// it is back on its line when it arrives.
TEST_F(BallTest, TheBendMovesTheBodyOutAndBackWithTheMeshOnIt) {
  for (bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "doubled shot" : "pass");
    Restart();
    gm->trainingLvlBool = false;
    FreeInTheAir(40.f);
    gm->throwToGoalBool = doubled;
    const Vector3 from = gm->football->transform().position();
    ball->targetPoint = from + Vector3(0, 0, 40);
    ball->centerPoint = from + Vector3(8, 0, 20);
    ball->LaunchAsProjectile(from, ball->targetPoint);
    // A doubled shot is capped at the fastest kick.
    const float up = ball->forwardForce * std::tan(12.f * 0.017453292f);
    const float speed =
        doubled ? std::fmin(2.f * ball->forwardForce, std::sqrt(kMaxShotSpeed * kMaxShotSpeed - up * up)) : ball->forwardForce;
    const float time = 40.f / speed / 2.2f;
    EXPECT_TRUE(log.Has(" __time :  " + NumText(time)));
    float widest = 0.f;
    // Until it arrives: it has covered the kick's distance along the pitch.
    for (int step = 0; step < 200 && gm->football->transform().position().z - from.z < 40.f; ++step) {
      Frames(1, 0.02f);
      widest = std::max(widest, gm->football->transform().position().x - from.x);
      EXPECT_NEAR(ball->ballMesh->localPosition().x, 0.f, 1e-6f);
    }
    EXPECT_NEAR(widest, 7.5f, 0.35f);
    // Back on its line, within the ball's radius, and going straight on.
    EXPECT_NEAR(gm->football->transform().position().x, from.x, 0.22f);
    Frames(5, 0.02f);
    EXPECT_FALSE(ball->isCurving());
    EXPECT_NEAR(body->velocity().x, 0.f, 0.05f);
  }
}

TEST_F(BallTest, ShortKicksHaveNoCurveAndNoSpeedCheck) {
  ball->distance = 25.f;
  ball->forwardForce = 30.f;
  ball->curveFunc();
  EXPECT_TRUE(log.Has("distance: 25 __speed : 30 __time :  "));
  Seconds(1.f);
  EXPECT_FALSE(log.Has("Curve Side : "));
  EXPECT_FALSE(log.Has("ball speed : "));
  EXPECT_EQ(Tweens::ActiveCount(&*ball->ballMesh), 0);
  EXPECT_FALSE(ball->isCurving());
}

TEST_F(BallTest, SnapToMesh) {
  Transform& self = gm->football->transform();
  Transform& mesh = *ball->ballMesh;
  // At world x 0 nothing happens, not even the pause.
  self.SetPosition({-2, kPitch + 0.22f, 50});
  mesh.SetLocalPosition({2, 0, 0});
  Tween t = Tweens::LocalMoveX(mesh, 5, 1);
  ball->ballRepositionFunc();
  EXPECT_EQ(self.position(), Vector3(-2, kPitch + 0.22f, 50));
  EXPECT_TRUE(t.isPlaying());

  self.SetPosition({1, kPitch + 0.22f, 50});
  mesh.SetLocalPosition({3, 0.1f, 0});
  ball->ballRepositionFunc();
  EXPECT_FLOAT_EQ(self.position().x, 4.f);
  EXPECT_FLOAT_EQ(self.position().y, kPitch + 0.22f);
  EXPECT_FLOAT_EQ(self.position().z, 50.f);
  EXPECT_EQ(mesh.parent(), &self);
  EXPECT_EQ(mesh.localPosition(), Vector3(0, 0, 0));
  EXPECT_FALSE(t.isPlaying());
}

TEST_F(BallTest, ShotRayWarnsTheGoalkeeperOnlyWhenItMeetsTheGoal) {
  GameObject& keeperObj = GameObject::Create("goalkeeper");
  goalkeeper& keeper = keeperObj.AddComponent<goalkeeper>();
  keeper.SetEnabled(false);
  keeper.vectorLinePointA = &GameObject::Create("line A").transform();
  keeper.vectorLinePointA->SetPosition({7.32f, kPitch, 105});
  keeper.vectorLinePointB = &GameObject::Create("line B").transform();
  keeper.vectorLinePointB->SetPosition({-7.32f, kPitch, 105});
  keeper.intersecPointObject = &Hidden("marker").transform();
  GameObject& net = GameObject::Create("net volume");
  net.SetLayer(goalLayer);
  net.transform().SetPosition({0, kPitch + 2.4f, 107});
  auto& netBox = net.AddComponent<BoxCollider>();
  netBox.SetSize({14, 4.8f, 4});
  netBox.SetIsTrigger(true);
  gm->football->transform().SetPosition({0, kPitch + 0.22f, 90});
  Frames(1);

  ball->targetPoint = {30, kPitch + 0.5f, 100};  // wide: the ray misses the goal layer
  ball->footballRayFunc();
  EXPECT_TRUE(gm->throwToGoalBool);
  EXPECT_FALSE(keeper.loopBool);
  EXPECT_FALSE(keeper.sphereBool);

  gm->throwToGoalBool = false;
  ball->targetPoint = {2, kPitch + 0.5f, 104};
  ball->footballRayFunc();
  EXPECT_TRUE(gm->throwToGoalBool);
  EXPECT_TRUE(keeper.loopBool);
  EXPECT_TRUE(keeper.sphereBool);
}

TEST_F(BallTest, ReleaseAimsAtThePathsEndAndLaunchesATenthOfASecondLater) {
  gm->trainingLvlBool = false;
  lineDraw& draw = MakePath();
  Frames(1);
  const Vector3 at = gm->football->transform().position();
  draw.ball = true;
  draw.points = {at + Vector3(0, 0.28f, 5), at + Vector3(2, 0.28f, 10), at + Vector3(4, 0.28f, 15),
                 at + Vector3(3, 0.28f, 20), at + Vector3(1, 0.28f, 40)};
  gm->groundHitCount = 3;
  const Vector3 sky = Sky();  // no point is added
  InputFeed::SetPointer(true, sky.x, sky.y);
  Frames(1);
  InputFeed::SetPointer(false, sky.x, sky.y);
  Frames(1);
  EXPECT_EQ(ball->targetPoint, draw.points.back());
  EXPECT_EQ(ball->centerPoint, draw.points[2]);
  EXPECT_EQ(events.pass, 1);
  EXPECT_FALSE(log.Has("distance: "));
  EXPECT_EQ(gm->groundHitCount, 3);
  Seconds(0.12f);
  EXPECT_TRUE(log.Has("distance: "));
  EXPECT_EQ(gm->groundHitCount, 0);
  EXPECT_GT(body->velocity().z, 10.f);
}

TEST_F(BallTest, AfterASaveInTheHandsTheSpeedCheckReadsZero) {
  ball->removeRigidbody();
  ball->removeRigidbody();  // twice is harmless
  ball->checkSpeedFunc();
  EXPECT_TRUE(log.Has("ball speed : 0"));
  Frames(1);
  EXPECT_EQ(gm->football->GetComponent<Rigidbody>(), nullptr);
}

}  // namespace
}  // namespace game::testing
