// Trigger and collision callbacks: who receives them, when, and when they stop.
#include "fixture.h"

namespace pl::testing {
namespace {

// A ball with gravity off sliding along +x at `speed` from x = `fromX`.
Rigidbody& Slider(GameObject& g, float speed) {
  g.AddComponent<SphereCollider>().SetRadius(0.22f);
  auto& rb = g.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.SetVelocity({speed, 0, 0});
  return rb;
}

// The zone spans x = 4 to 6, so a ball of radius 0.22 touches it from 3.78 to 6.22. At 0.2 units
// per step it stays inside for about a dozen steps, and none of them may add a second enter.
TEST_F(PhysicsTest, TriggerPassedThroughFiresOneEnterAndOneExit) {
  auto& zone = TriggerBox("zone", {5, 0, 0}, {2, 2, 2});
  auto& zoneRec = zone.gameObject().AddComponent<Recorder>();
  GameObject& ball = Make("ball", {0, 0, 0});
  auto& ballRec = ball.AddComponent<Recorder>();
  Slider(ball, 10);
  Steps(100);  // 20 units: through the zone and well past it
  EXPECT_EQ(zoneRec.log, (std::vector<std::string>{"enter:ball", "exit:ball"}));
  EXPECT_EQ(ballRec.log, (std::vector<std::string>{"enter:zone", "exit:zone"}));
  ASSERT_EQ(ballRec.enterPositions.size(), 1u);
  // The first touch is at 3.78, but contacts are found once per step of 0.2 units, so the recorded
  // place may lie a little beyond it.
  EXPECT_NEAR(ballRec.enterPositions[0].x, 5 - 1 - 0.22f, 0.45f) << "entered at the volume's edge";
}

TEST_F(PhysicsTest, TriggerPairNeedsABodyAndTriggerAgainstTriggerCounts) {
  auto& zone = TriggerBox("zone", {0, 0, 0}, {2, 2, 2});
  auto& zoneRec = zone.gameObject().AddComponent<Recorder>();
  // A second static trigger overlapping: no body on either side, nothing happens.
  TriggerBox("static", {0.5f, 0, 0}, {2, 2, 2});
  // A trigger ball with a kinematic body overlapping: trigger against trigger counts.
  GameObject& ball = Make("ball", {0, 0.5f, 0});
  auto& s = ball.AddComponent<SphereCollider>();
  s.SetIsTrigger(true);
  // A kinematic body is enough for trigger events, unlike collisions, which need a body that is
  // not kinematic.
  ball.AddComponent<Rigidbody>().SetIsKinematic(true);
  Steps(3);
  EXPECT_EQ(zoneRec.log, (std::vector<std::string>{"enter:ball"})) << "enter once while staying";
}

TEST_F(PhysicsTest, ChildTriggerOnAMovingBodyFiresAtTheChildsPlace) {
  // The body's own collider travels along z = 0; its child "legs" trigger along z = 4.
  GameObject& player = Make("player", {0, 0, 0});
  auto& playerRec = player.AddComponent<Recorder>();
  Slider(player, 10);
  GameObject& legs = Make("legs", {0, 0, 4}, &player.transform());
  auto& legsBox = legs.AddComponent<BoxCollider>();
  legsBox.SetSize({0.5f, 0.5f, 0.5f});
  legsBox.SetIsTrigger(true);
  auto& legsRec = legs.AddComponent<Recorder>();
  auto& onLine = TriggerBox("onLegsLine", {6, 0, 4}, {1, 1, 1});
  auto& onLineRec = onLine.gameObject().AddComponent<Recorder>();
  auto& offLine = TriggerBox("farAway", {6, 0, -8}, {1, 1, 1});
  auto& offLineRec = offLine.gameObject().AddComponent<Recorder>();
  // The body covers 8 units. The legs reach the zone when their centre is at x = 5.25 and leave it
  // at 6.75, so both the enter and the exit fall within these steps.
  Steps(40);
  EXPECT_EQ(onLineRec.log, (std::vector<std::string>{"enter:legs", "exit:legs"}))
      << "other is the exact collider touched, the child";
  EXPECT_TRUE(offLineRec.log.empty());
  // Both the trigger's own object and the body's object hear it.
  EXPECT_EQ(legsRec.count("enter:onLegsLine"), 1);
  EXPECT_EQ(playerRec.count("enter:onLegsLine"), 1);
  ASSERT_EQ(legsRec.enterPositions.size(), 1u);
  EXPECT_NEAR(legsRec.enterPositions[0].z, 4, 1e-4f);
  EXPECT_NEAR(legsRec.enterPositions[0].x, 6 - 0.75f, 0.45f);
}

// Trigger overlaps follow the shapes, not their bounding boxes: a box turned 45° about y
// (a diamond whose faces lie 1 from its centre along the diagonals) against parts placed
// on the diagonal, inside its bounding box.
TEST_F(PhysicsTest, TriggerOverlapFollowsTheShapesNotTheirBounds) {
  enum Kind { Box, Sphere, Capsule };
  struct Case {
    Kind kind;
    float diagonal;  // x = z of the part's centre
    bool overlaps;
  } cases[] = {{Box, 1.2f, false},    {Box, 0.75f, true},    {Sphere, 1.0f, false},
               {Sphere, 0.85f, true}, {Capsule, 1.0f, false}, {Capsule, 0.8f, true}};
  // The diagonal distance is 1.414 times the table value, and the part overlaps when that less its
  // own reach is under 1. The small box reaches 0.141 along the diagonal: at 1.2 it gives 1.697 -
  // 0.141 = 1.556, a miss, and at 0.75 it gives 1.061 - 0.141 = 0.919, a hit. The sphere at 0.85
  // gives 1.202 - 0.3 = 0.902, also a hit.
  for (const Case& c : cases) {
    // Removes the last case's zone and part, so each count belongs to one row of the table.
    Engine::Get().Reset();
    auto& zone = TriggerBox("zone", {0, 0, 0}, {2, 2, 2});
    zone.transform().SetEulerAngles({0, 45, 0});
    auto& rec = zone.gameObject().AddComponent<Recorder>();
    GameObject& part = Make("part", {c.diagonal, 0, c.diagonal});
    if (c.kind == Box) part.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    if (c.kind == Sphere) part.AddComponent<SphereCollider>().SetRadius(0.3f);
    if (c.kind == Capsule) {
      auto& cap = part.AddComponent<CapsuleCollider>();
      cap.SetRadius(0.2f);
      cap.SetHeight(1);
    }
    // The pair needs a body to be reported at all, and a kinematic one keeps gravity from moving
    // the part off its tested place.
    part.AddComponent<Rigidbody>().SetIsKinematic(true);
    Steps(2);
    EXPECT_EQ(rec.count("enter:part"), c.overlaps ? 1 : 0) << "kind " << c.kind << " at " << c.diagonal;
  }
}

// Checks which object a collision names when the collider and the body sit on different objects:
// callbacks go to the body's object, while the collision still tells which collider was touched.
TEST_F(PhysicsTest, CollisionWithACapsuleChildCarriesTheBodyObject) {
  // A player: the body on the root, its capsule on a child object.
  GameObject& player = Make("player", {3, 0, 0});
  player.AddComponent<Rigidbody>().SetIsKinematic(true);
  auto& playerRec = player.AddComponent<Recorder>();
  GameObject& bodyPart = Make("capsule", {3, 0, 0}, &player.transform());
  auto& cap = bodyPart.AddComponent<CapsuleCollider>();
  cap.SetRadius(0.5f);
  cap.SetHeight(3.6f);
  auto& partRec = bodyPart.AddComponent<Recorder>();
  GameObject& ball = Make("ball", {0, 0, 0});
  auto& ballRec = ball.AddComponent<Recorder>();
  Slider(ball, 10);
  Steps(30);
  ASSERT_GE(ballRec.count("hit:player"), 1) << ::testing::PrintToString(ballRec.log);
  EXPECT_EQ(ballRec.lastCollisionObject, "player") << "collision.gameObject is the body's object";
  EXPECT_EQ(ballRec.lastCollisionCollider, "capsule") << "collision.collider is the capsule";
  EXPECT_GT(ballRec.lastContactCount, 0);
  // The capsule stands still, so the relative velocity is simply the ball's speed on arrival.
  EXPECT_NEAR(ballRec.lastRelativeVelocity.x, 10, 0.5f);
  EXPECT_LT(ballRec.lastNormal.x, -0.9f) << "normal points from the capsule towards the ball";
  EXPECT_EQ(playerRec.count("hit:ball"), 1) << "the body's object hears it";
  EXPECT_TRUE(partRec.log.empty()) << "the collider's own object is not the body's";
  // Unhindered, the ball would have reached x = 6 in 30 steps. The capsule's near side is at 2.5.
  EXPECT_LT(ball.transform().position().x, 3 - 0.5f) << "the kinematic capsule stopped the ball";
}

// One step covers 3 units, far more than the wall's 0.1 plus the ball's width of 0.44, so checking
// only the positions at the end of steps could miss the wall. The sweep must stop at solid
// colliders and ignore triggers on the way.
TEST_F(PhysicsTest, ContinuousCollisionStopsAFastBallAtAThinWallButNotAtATrigger) {
  auto& zone = TriggerBox("zone", {6, 0, 0}, {0.1f, 4, 4});
  GameObject& wall = Make("wall", {12, 0, 0});
  wall.AddComponent<BoxCollider>().SetSize({0.1f, 4, 4});
  auto& wallRec = wall.AddComponent<Recorder>();
  GameObject& ball = Make("ball", {0, 0, 0});
  Rigidbody& rb = Slider(ball, 150);  // 3 units per step
  rb.SetContinuousCollision(true);
  Steps(10);
  EXPECT_LT(ball.transform().position().x, 12) << "the wall stopped it";
  EXPECT_GT(ball.transform().position().x, 6) << "the trigger did not";
  EXPECT_EQ(wallRec.count("hit:ball"), 1);
  (void)zone;
}

TEST_F(PhysicsTest, CollisionNeedsANonKinematicBody) {
  GameObject& wall = Make("wall", {2, 0, 0});
  wall.AddComponent<BoxCollider>();
  auto& wallRec = wall.AddComponent<Recorder>();
  GameObject& ghost = Make("ghost", {0, 0, 0});
  ghost.AddComponent<SphereCollider>();
  Rigidbody& rb = ghost.AddComponent<Rigidbody>();
  rb.SetIsKinematic(true);
  for (int i = 0; i < 30; ++i) {
    // Each target is built from the current position, so a step has to carry out one move before
    // the next is asked for. Thirty moves of 0.2 make the 6 units checked below.
    rb.MovePosition(rb.position() + Vector3(0.2f, 0, 0));
    Steps(1);
  }
  EXPECT_TRUE(wallRec.log.empty());
  EXPECT_NEAR(ghost.transform().position().x, 6, 1e-4f) << "kinematic bodies pass through";
}

TEST_F(PhysicsTest, StaticColliderHearsItsCollisionAndExitFollows) {
  BoxCollider& ground = Ground();
  auto& groundRec = ground.gameObject().AddComponent<Recorder>();
  Rigidbody& ball = Ball({0, 1, 0});
  // Long enough to fall and come to rest. Lying on the ground for the remaining steps must not
  // repeat the hit.
  Steps(30);
  EXPECT_EQ(groundRec.log, (std::vector<std::string>{"hit:ball"}));
  // Throws the ball clear of the ground, which ends the contact by motion. That is the case that
  // does send an exit, unlike removal or deactivation.
  ball.AddForce({0, 20, 0}, ForceMode::VelocityChange);
  Steps(5);
  EXPECT_EQ(groundRec.log, (std::vector<std::string>{"hit:ball", "left:ball"}));
}

TEST_F(PhysicsTest, RemovingTheBallsBodyStopsItsMotionAndItsCallbacks) {
  auto& zone = TriggerBox("zone", {4, 0, 0}, {2, 2, 2});
  auto& zoneRec = zone.gameObject().AddComponent<Recorder>();
  GameObject& ball = Make("ball", {0, 0, 0});
  auto& ballRec = ball.AddComponent<Recorder>();
  Rigidbody& rb = Slider(ball, 10);
  // Ten steps bring the ball to x = 2, short of the zone, which it would touch at 2.78. The body
  // goes before any contact, so both logs must stay empty.
  Steps(10);
  GameObject::Destroy(rb);
  Steps(1);  // destroyed at the end of that frame
  // Read after the step, because the body can still move the ball during the frame in which it is
  // destroyed.
  const Vector3 stopped = ball.transform().position();
  // With its body the ball would have covered another 8 units and crossed the whole zone.
  Steps(40);
  EXPECT_EQ(ball.transform().position(), stopped);
  EXPECT_TRUE(ballRec.log.empty());
  EXPECT_TRUE(zoneRec.log.empty());
  // Its collider is static now and still answers queries.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(stopped + Vector3(0, 5, 0), {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, ball.GetComponent<SphereCollider>());
  // The collider is still found but has no body to report, so code that reads a hit's rigidbody
  // has to expect null.
  EXPECT_EQ(hit.rigidbody(), nullptr);
}

// The contact ends because one side lost its body and not because the two came apart, so a zone
// that counts enters and exits will not see this one leave.
TEST_F(PhysicsTest, RemovingABodyInsideATriggerSendsNoExit) {
  auto& zone = TriggerBox("zone", {0, 0, 0}, {4, 4, 4});
  auto& zoneRec = zone.gameObject().AddComponent<Recorder>();
  Rigidbody& rb = Ball({0, 0, 0});
  rb.SetUseGravity(false);
  Steps(2);
  ASSERT_EQ(zoneRec.log, (std::vector<std::string>{"enter:ball"}));
  GameObject::Destroy(rb);
  Steps(5);
  EXPECT_EQ(zoneRec.log, (std::vector<std::string>{"enter:ball"}));
}

// Follows one pair through deactivation and return. Going inactive ends the contact without an
// exit, so the log ends up with two enters in a row.
TEST_F(PhysicsTest, DeactivatedObjectGivesNoCallbacksAndNoQueryHits) {
  auto& zone = TriggerBox("zone", {0, 0, 0}, {4, 4, 4});
  auto& zoneRec = zone.gameObject().AddComponent<Recorder>();
  Rigidbody& rb = Ball({0, 0, 0});
  rb.SetUseGravity(false);
  Steps(2);
  ASSERT_EQ(zoneRec.log, (std::vector<std::string>{"enter:ball"}));
  rb.gameObject().SetActive(false);
  // Out of queries at once, before any step.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f, LayerMask::Everything(),
                                     QueryTriggerInteraction::Ignore).empty());
  Steps(5);
  EXPECT_EQ(zoneRec.log, (std::vector<std::string>{"enter:ball"})) << "no exit";
  zone.gameObject().SetActive(false);
  RaycastHit hit;
  // The ray passes through the place of both colliders, and both objects are inactive by now.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  // Coming back is a new contact.
  zone.gameObject().SetActive(true);
  rb.gameObject().SetActive(true);
  Steps(2);
  EXPECT_EQ(zoneRec.log, (std::vector<std::string>{"enter:ball", "enter:ball"}));
}

TEST_F(PhysicsTest, DisablingAColliderEndsItsContactsSilently) {
  auto& zone = TriggerBox("zone", {0, 0, 0}, {4, 4, 4});
  auto& zoneRec = zone.gameObject().AddComponent<Recorder>();
  Rigidbody& rb = Ball({0, 0, 0});
  rb.SetUseGravity(false);
  Steps(2);
  // Switches off the collider alone and leaves its object active. The contact is still forgotten
  // silently, and enabling it again counts as a new one.
  zone.SetEnabled(false);
  Steps(2);
  EXPECT_EQ(zoneRec.log, (std::vector<std::string>{"enter:ball"}));
  zone.SetEnabled(true);
  Steps(2);
  EXPECT_EQ(zoneRec.log, (std::vector<std::string>{"enter:ball", "enter:ball"}));
}

// Switches a pair of layers off and on again while a second pair, on other layers, stays in
// contact throughout.
TEST_F(PhysicsTest, CollisionMatrixIgnoresLayerPairs) {
  const int ballLayer = Layers::Register("Ball");
  const int groundLayer = Layers::Register("Ground");
  BoxCollider& ground = Ground();
  ground.gameObject().SetLayer(groundLayer);
  auto& groundRec = ground.gameObject().AddComponent<Recorder>();
  Rigidbody& ball = Ball({0, 1, 0});
  ball.gameObject().SetLayer(ballLayer);
  // A resting pair of other layers is not disturbed by a matrix change.
  auto& zone = TriggerBox("zone", {50, 10, 0}, {4, 4, 4});
  auto& zoneRec = zone.gameObject().AddComponent<Recorder>();
  Rigidbody& other = Ball({50, 10, 0}, "other");
  other.SetUseGravity(false);
  // Lets the second pair make contact before the matrix changes, so that a needless restart of it
  // would show up as another enter.
  Steps(1);
  Physics::IgnoreLayerCollision(ballLayer, groundLayer);
  // Asked with the layers swapped: the setting belongs to the pair, not to an order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(groundLayer, ballLayer));
  Steps(30);
  EXPECT_LT(ball.transform().position().y, -1) << "fell through";
  EXPECT_TRUE(groundRec.log.empty());
  Physics::IgnoreLayerCollision(ballLayer, groundLayer, false);
  // Lifts the ball back above the ground and, on the next line, takes away the speed it gained
  // while falling, so the second drop starts like the first.
  ball.transform().SetPosition({0, 1, 0});
  ball.SetVelocity({0, 0, 0});
  Steps(30);
  // At rest the centre lies one ball radius above the ground.
  EXPECT_NEAR(ball.transform().position().y, 0.22f, 0.05f);
  EXPECT_EQ(groundRec.count("hit:ball"), 1);
  // A single enter after more than 60 steps shows that neither matrix change rebuilt this contact.
  EXPECT_EQ(zoneRec.log, (std::vector<std::string>{"enter:other"}));
}

// Counts before it throws, so the call is recorded even though the callback never finishes.
struct Thrower : Component {
  int calls = 0;
  void OnTriggerEnter(Collider&) override {
    ++calls;
    throw std::runtime_error("boom");
  }
};

// The thrower and the recorder share one object. The throw must cost neither the recorder its
// enter nor the thrower's error its place in the log.
TEST_F(PhysicsTest, CallbackErrorsAreReportedAndTheRestStillRun) {
  auto& zone = TriggerBox("zone", {0, 0, 0}, {4, 4, 4});
  auto& thrower = zone.gameObject().AddComponent<Thrower>();
  auto& rec = zone.gameObject().AddComponent<Recorder>();
  Rigidbody& rb = Ball({0, 0, 0});
  rb.SetUseGravity(false);
  ::testing::internal::CaptureStderr();
  Steps(2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(thrower.calls, 1);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"enter:ball"}));
  // The report gives the message and then, in brackets, where it came from. Checking the two ends
  // separately leaves open what stands before the component's name.
  EXPECT_NE(err.find("error: boom ("), std::string::npos) << err;
  EXPECT_NE(err.find("Thrower.OnTriggerEnter)"), std::string::npos) << err;
}

// A callback that deactivates the other side ends that contact for everyone after it.
struct Deactivator : Component {
  void OnTriggerEnter(Collider& other) override { other.gameObject().SetActive(false); }
};

// Neither recorder may hear of the contact, on the zone's side or the ball's, once the first
// callback has made the ball inactive.
TEST_F(PhysicsTest, DeactivationInsideACallbackStopsFurtherEvents) {
  auto& zone = TriggerBox("zone", {0, 0, 0}, {4, 4, 4});
  // Has to come before the recorder: the test expects nothing in that log, which depends on the
  // deactivation happening first.
  zone.gameObject().AddComponent<Deactivator>();
  auto& rec = zone.gameObject().AddComponent<Recorder>();
  GameObject& ball = Make("ball", {0, 0, 0});
  auto& ballRec = ball.AddComponent<Recorder>();
  // With no speed and no gravity the ball stays inside the zone, so an event missing from the logs
  // cannot be due to motion.
  Slider(ball, 0);
  Steps(3);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_TRUE(ballRec.log.empty());
}

// A caught ball: its body removed while it hangs below the keeper's body, its collider
// becomes part of the keeper's and moves with him.
TEST_F(PhysicsTest, RemovedBodyLeavesItsCollidersToTheBodyAbove) {
  GameObject& keeper = Make("keeper", {0, 0, 0});
  Rigidbody& keeperBody = keeper.AddComponent<Rigidbody>();
  keeperBody.SetIsKinematic(true);
  keeper.AddComponent<CapsuleCollider>();
  GameObject& ball = Make("ball", {0, 3, 0}, &keeper.transform());
  auto& sphere = ball.AddComponent<SphereCollider>();
  Rigidbody& ballBody = ball.AddComponent<Rigidbody>();
  ballBody.SetIsKinematic(true);
  // The nearest body wins: the ball's own comes before the keeper's, although it hangs below him.
  EXPECT_EQ(sphere.attachedRigidbody(), &ballBody);
  GameObject::Destroy(ballBody);
  // The body is gone only after a frame, and the collider is handed to the body above by then.
  Steps(1);
  EXPECT_EQ(sphere.attachedRigidbody(), &keeperBody);
  keeperBody.MovePosition({5, 0, 0});
  Steps(1);
  EXPECT_NEAR(ball.transform().position().x, 5, 1e-4f);
  RaycastHit hit;
  // The ball sits straight above the keeper, so a ray from above meets the sphere before his
  // capsule.
  ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, &sphere);
  EXPECT_EQ(hit.rigidbody(), &keeperBody);
  // The ball's centre is 3 above the keeper and its default radius is 0.5, so its top is at 3.5.
  EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
}

// The attachment is looked up right after SetParent with no step between, so joining a body does
// not wait for the simulation.
TEST_F(PhysicsTest, ColliderReparentedUnderABodyJoinsIt) {
  Rigidbody& carrier = Ball({0, 10, 0}, "carrier");
  carrier.SetUseGravity(false);
  GameObject& box = Make("box", {0, 12, 0});
  auto& col = box.AddComponent<BoxCollider>();
  EXPECT_EQ(col.attachedRigidbody(), nullptr);
  box.transform().SetParent(&carrier.transform());
  EXPECT_EQ(col.attachedRigidbody(), &carrier);
  carrier.SetVelocity({0, 0, 5});
  // Ten steps at speed 5 carry the pair 1 unit along z, which is why the ray below is cast at z =
  // 1.
  Steps(10);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 20, 1}, {0, -1, 0}, hit));
  // The box keeps its place 2 above the carrier, so the ray coming down meets it first.
  EXPECT_EQ(hit.collider, &col) << "the box rides with its new body";
  EXPECT_EQ(hit.rigidbody(), &carrier);
}

}  // namespace
}  // namespace pl::testing
