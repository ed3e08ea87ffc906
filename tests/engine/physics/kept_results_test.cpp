// Work the world keeps between steps: contacts of pairs whose sides did not move, and
// triggers riding on bodies, which the broadphase holds in grown boxes and which are placed
// only when their body or they themselves moved. None of it may change what game code sees.
#include "fixture.h"

namespace pl::testing {
namespace {

constexpr float kGravity = 19.62f;

// A unit box standing on the ground, stepped once from `kStand` so that its pair with the
// ground has generated contacts there; `Back` puts it there again, so that nothing has
// moved since that generation.
const Vector3 kStand{0, 0.5f, 0};
Rigidbody& StandingBox() {
  Ground();
  GameObject& g = Make("box", kStand);
  g.AddComponent<BoxCollider>().SetSize({1, 1, 1});
  auto& rb = g.AddComponent<Rigidbody>();
  Steps(1);
  return rb;
}
void Back(Rigidbody& box, const Vector3& velocity) {
  box.transform().SetPositionAndRotation(kStand, Quaternion(1, 0, 0, 0));
  box.SetVelocity(velocity);
  box.SetAngularVelocity({0, 0, 0});
}

TEST_F(PhysicsTest, ContactsKeptWhileNothingMovedAreMadeAgainAfterAKinematicHold) {
  Rigidbody& box = StandingBox();
  box.SetIsKinematic(true);
  Back(box, {0, 0, 0});
  Steps(1);
  box.SetIsKinematic(false);
  Steps(1);
  EXPECT_GT(box.velocity().y, -0.5f * kGravity * 0.02f) << "the ground holds it from the first step";
}

TEST_F(PhysicsTest, ContactsKeptWhileNothingMovedTakeANewMaterial) {
  Rigidbody& box = StandingBox();
  PhysicMaterial ice;
  ice.dynamicFriction = ice.staticFriction = 0;
  ice.frictionCombine = PhysicMaterialCombine::Minimum;
  box.GetComponent<BoxCollider>()->SetMaterial(ice);
  Back(box, {3, 0, 0});
  Steps(1);
  EXPECT_GT(box.velocity().x, 3 - 0.3f * kGravity * 0.02f) << "the push is not braked by the old friction";
}

// A body holding a small riding trigger "probe" (half size 0.25) at local x = `offset`.
struct Carrier {
  Rigidbody* body;
  Transform* probe;
  Recorder* zone;
};
Carrier MakeCarrier(float offset) {
  auto& zone = TriggerBox("zone", {3, 0, 0}, {2, 2, 2});  // x from 2 to 4
  GameObject& carrier = Make("carrier", {0, 0, 0});  // no solid of its own
  auto& rb = carrier.AddComponent<Rigidbody>();
  rb.SetIsKinematic(true);
  GameObject& probe = Make("probe", {offset, 0, 0}, &carrier.transform());
  auto& box = probe.AddComponent<BoxCollider>();
  box.SetSize({0.5f, 0.5f, 0.5f});
  box.SetIsTrigger(true);
  return {&rb, &probe.transform(), &zone.gameObject().AddComponent<Recorder>()};
}

TEST_F(PhysicsTest, ARidingTriggerEntersAndLeavesAtItsExactPlace) {
  // Moved on its body in steps smaller than its grown box's margin: the enter comes when
  // the probe's own edge (centre + 0.25) passes the zone's at x = 2.
  Carrier c = MakeCarrier(1.5f);
  Steps(1);
  const struct {
    float x;
    bool inside;
  } moves[] = {{1.6f, false}, {1.7f, false}, {1.8f, true}, {1.9f, true}};
  for (const auto& m : moves) {
    c.probe->SetLocalPosition({m.x, 0, 0});
    Steps(1);
    EXPECT_EQ(c.zone->log.size(), m.inside ? 1u : 0u) << "probe at " << m.x;
  }
  // Out by moving on its body; in and out again by the body turning in place.
  c.probe->SetLocalPosition({0, 0, 3});
  Steps(1);
  c.body->MoveRotation(Math::Euler(0, 90, 0));  // local +z turns to world +x
  Steps(1);
  c.body->MoveRotation(Math::Euler(0, 0, 0));
  Steps(1);
  EXPECT_EQ(c.zone->log, (std::vector<std::string>{"enter:probe", "exit:probe", "enter:probe", "exit:probe"}));
}

TEST_F(PhysicsTest, ARidingTriggerFollowsItsBodyAcrossTeleportsAndKinematicSwitches) {
  Carrier c = MakeCarrier(0);
  Steps(2);
  // Game code puts the body into the zone and far away again.
  c.body->transform().SetPosition({3, 0, 0});
  Steps(1);
  c.body->transform().SetPosition({300, 0, 0});
  Steps(1);
  EXPECT_EQ(c.zone->log, (std::vector<std::string>{"enter:probe", "exit:probe"}));
  // A query right after game code moved it, before any step, finds it where it now is.
  c.body->transform().SetPosition({600, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({600, 5, 0}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.collider->gameObject().name, "probe");
  c.body->transform().SetPosition({3, 0, 0});
  Steps(1);
  EXPECT_EQ(c.zone->count("enter:probe"), 2);
  // Let go as a dynamic body falling out of the zone, then held and moved back in.
  c.body->SetIsKinematic(false);
  Steps(40);
  EXPECT_EQ(c.zone->count("exit:probe"), 2);
  c.body->SetIsKinematic(true);
  c.body->MovePosition({3, 0, 0});
  Steps(1);
  EXPECT_EQ(c.zone->count("enter:probe"), 3);
}

TEST_F(PhysicsTest, ARidingTriggerFollowsItsBodysScale) {
  // The body doubles in size while the probe keeps its own: its place on the body moves
  // from x = 1.5 to x = 3, into the zone.
  Carrier c = MakeCarrier(1.5f);
  Steps(1);
  c.body->transform().SetPosition({0, 0, 0.5f});  // a body that has moved about
  Steps(1);
  c.body->transform().SetLocalScale({2, 2, 2});
  c.probe->SetLocalScale({0.5f, 0.5f, 0.5f});
  Steps(1);
  EXPECT_EQ(c.zone->log, (std::vector<std::string>{"enter:probe"}));
}

}  // namespace
}  // namespace pl::testing
