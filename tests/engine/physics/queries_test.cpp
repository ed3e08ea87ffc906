// Ray casts and overlap queries: order, triggers, masks and the inside-origin rule.
#include "fixture.h"

namespace pl::testing {
namespace {

TEST_F(PhysicsTest, RayThroughATriggerReportsItFirst) {
  // The zone's near face is at z = 5 - 1 = 4 and the wall's at 10 - 0.5 = 9.5. The distances below
  // tell which of the two was hit.
  TriggerBox("zone", {0, 0, 5}, {2, 2, 2});
  GameObject& wall = Make("wall", {0, 0, 10});
  wall.AddComponent<BoxCollider>().SetSize({4, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "zone");
  EXPECT_NEAR(hit.distance, 4, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity,
                               LayerMask::Everything(), QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name, "wall");
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  // With no explicit trigger argument a query follows this global switch. It is static, so it is
  // turned back on before the next checks, which expect the zone again.
  Physics::queriesHitTriggers = false;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "wall");
  Physics::queriesHitTriggers = true;
  // A local type shows that the ray overload accepts anything with origin and direction members,
  // not one fixed ray class.
  struct ScreenRay {
    Vector3 origin, direction;
  };
  ASSERT_TRUE(Physics::Raycast(ScreenRay{{0, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "zone");
  // Bounded rays stop short; all hits come nearest first.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.9f));
  // The zone's face at 4 lies between the two limits, so 3.9 misses and 4.1 hits.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.1f));
  std::vector<RaycastHit> all;
  // The direction has length 2 here, so callers need not normalise it.
  ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 2}, all), 2);
  EXPECT_EQ(all[0].collider->gameObject().name, "zone");
  EXPECT_EQ(all[1].collider->gameObject().name, "wall");
}

TEST_F(PhysicsTest, RayIgnoresAColliderContainingItsOrigin) {
  // The origin is at the centre of this box, and the ray leaves through its face at z = 2. That
  // exit must not count as a hit, although triggers are included by default.
  TriggerBox("around", {0, 0, 0}, {4, 4, 4});
  GameObject& wall = Make("wall", {0, 0, 10});
  wall.AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "wall");
}

TEST_F(PhysicsTest, RayFindsTheExactChildOfACompound) {
  GameObject& player = Make("player", {0, 0, 0});
  player.AddComponent<Rigidbody>().SetIsKinematic(true);
  player.AddComponent<SphereCollider>();
  // Make sets the world position after parenting, so the arm is at x = 3 in the world. It has no
  // Rigidbody of its own and belongs to the player's.
  GameObject& arm = Make("arm", {3, 0, 0}, &player.transform());
  arm.AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "arm");
  EXPECT_EQ(hit.rigidbody(), player.GetComponent<Rigidbody>());
  // The hit reports two levels: the collider and transform are those of the child that was struck,
  // while rigidbody() is the one on the parent.
  EXPECT_EQ(&hit.transform(), &arm.transform());
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "player");
}

TEST_F(PhysicsTest, MasksFilterRaysAndOverlaps) {
  const int mates = Layers::Register("Mates");
  const int rivals = Layers::Register("Rivals");
  const LayerMask mateMask = LayerMask::GetMask({"Mates"});
  EXPECT_EQ(mateMask.value, 1u << mates);
  GameObject& rival = Make("rival", {0, 0, 3});
  rival.SetLayer(rivals);
  rival.AddComponent<CapsuleCollider>();
  GameObject& mate = Make("mate", {0, 0, 8});
  mate.SetLayer(mates);
  mate.AddComponent<CapsuleCollider>();
  RaycastHit hit;
  // The rival at z = 3 stands in front of the mate at z = 8, so reaching the mate proves that
  // filtered colliders let the ray through instead of blocking it.
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, 100, mateMask));
  EXPECT_EQ(hit.collider->gameObject().name, "mate");
  // Neither object is on the Default layer, so this mask leaves nothing to hit.
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 100, LayerMask::GetMask({"Default"})));
  auto found = Physics::OverlapSphere({0, 0, 0}, 50, mateMask);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject().name, "mate");
  // The capsule runs from z = -10 to 20 and passes through both objects, so the mask alone keeps
  // the mate out.
  found = Physics::OverlapCapsule({0, 0, -10}, {0, 0, 20}, 1, LayerMask::GetMask({"Rivals"}));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject().name, "rival");
  ::testing::internal::CaptureStderr();
  // An unknown name contributes no bit and only warns; the known name beside it still counts.
  EXPECT_EQ(LayerMask::GetMask({"Nope", "Mates"}).value, 1u << mates);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("unknown layer 'Nope'"), std::string::npos);
}

TEST_F(PhysicsTest, OverlapsComeInCreationOrderWithTriggersAndBodyParts) {
  // Created far to near, so distance order differs from creation order.
  Make("third", {30, 0, 0}).AddComponent<SphereCollider>();
  TriggerBox("first", {20, 0, 0}, {1, 1, 1});
  GameObject& player = Make("player", {10, 0, 0});
  player.AddComponent<Rigidbody>().SetIsKinematic(true);
  player.AddComponent<CapsuleCollider>();
  GameObject& head = Make("head", {10, 2, 0}, &player.transform());
  auto& h = head.AddComponent<SphereCollider>();
  // The head is a trigger on the player's body. It is listed as its own entry, and the Ignore
  // query below drops it without dropping the player.
  h.SetIsTrigger(true);
  Make("outside", {100, 0, 0}).AddComponent<SphereCollider>();
  std::vector<std::string> names;
  for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 40)) names.push_back(c->gameObject().name);
  EXPECT_EQ(names, (std::vector<std::string>{"third", "first", "player", "head"}));
  names.clear();
  for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 40, LayerMask::Everything(),
                                            QueryTriggerInteraction::Ignore))
    names.push_back(c->gameObject().name);
  EXPECT_EQ(names, (std::vector<std::string>{"third", "player"}));
  // Touching counts, a gap does not.
  EXPECT_EQ(Physics::OverlapSphere({28.6f, 0, 0}, 1).size(), 1u);
  // The sphere at x = 30 has radius 0.5, so its near side is at 29.5. A query at 28.4 reaches 29.4
  // and falls short, while one at 28.6 reaches 29.6 and overlaps it.
  EXPECT_EQ(Physics::OverlapSphere({28.4f, 0, 0}, 1).size(), 0u);
}

TEST_F(PhysicsTest, QueriesSeeStaticCollidersWhereGameCodeMovedThem) {
  GameObject& post = Make("post", {0, 0, 0});
  post.AddComponent<BoxCollider>();
  // No step runs between this move and the ray, so the query itself has to pick up the new
  // transform.
  post.transform().SetPosition({0, 0, 50});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 40}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.point.z, 49.5f, 1e-3f);
  // The unit box becomes 4 deep around z = 50, which moves its near face from 49.5 to 48. Again no
  // step runs in between.
  post.transform().SetLocalScale({1, 1, 4});
  ASSERT_TRUE(Physics::Raycast({0, 0, 40}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.point.z, 48, 1e-3f) << "scale is taken into the shape";
}

TEST_F(PhysicsTest, CapsulesRunAlongTheirAxisAtTheirScale) {
  // At scale 2 the capsule reaches 2 units along its axis and 0.5 across it, so a probe at 1.5
  // hits only along the axis. Unscaled it would reach 1 and 0.25, and the probes at 1.5 and 0.4
  // would all miss.
  struct Case {
    CapsuleAxis axis;
    Vector3 probe;  // a ray straight down at this x, z
    bool hits;
  } cases[] = {{CapsuleAxis::X, {1.5f, 0, 0}, true},  {CapsuleAxis::X, {0, 0, 1.5f}, false},
               {CapsuleAxis::Z, {0, 0, 1.5f}, true},  {CapsuleAxis::Z, {1.5f, 0, 0}, false},
               {CapsuleAxis::Y, {1.5f, 0, 0}, false}, {CapsuleAxis::Y, {0.4f, 0, 0}, true}};
  for (const Case& c : cases) {
    Engine::Get().Reset();
    GameObject& g = Make("capsule", {0, 0, 0});
    g.transform().SetLocalScale({2, 2, 2});
    auto& cap = g.AddComponent<CapsuleCollider>();
    cap.SetRadius(0.25f);  // 0.5 at scale 2
    cap.SetHeight(2);      // 4 at scale 2
    cap.SetDirection(c.axis);
    // The ray starts 10 above the centre and is 20 long, so it passes right through the capsule's
    // height and only x and z decide the result.
    EXPECT_EQ(Physics::Raycast(c.probe + Vector3(0, 10, 0), {0, -1, 0}, 20), c.hits)
        << "axis " << int(c.axis) << " probe " << c.probe.x << "," << c.probe.z;
  }
}

TEST_F(PhysicsTest, ColliderWithANonFinitePoseWaitsOutsideTheWorld) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Make("wall", {0, 0, 10}).AddComponent<BoxCollider>();
  ::testing::internal::CaptureStderr();
  GameObject& bad = Make("bad", {0, nan, 5});
  bad.AddComponent<BoxCollider>();
  Steps(3);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(err.find("non-finite transform refused"), std::string::npos);
  // The first and last occurrence are the same, so the message came once although three steps ran
  // with the bad pose.
  EXPECT_EQ(err.find("non-finite transform refused"), err.rfind("non-finite transform refused"))
      << "warned once: " << err;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "wall");
  // The box now stands in front of the wall, so the next ray must find it first, with no step in
  // between to let it join.
  bad.transform().SetPosition({0, 0, 5});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "bad") << "joins once its pose is sound";
}

TEST_F(PhysicsTest, BadQueryArgumentsAreRefused) {
  // The wall lies straight ahead of the origin, so a sound ray would hit it. The false results
  // below therefore come from the arguments and not from an empty world.
  Make("wall", {0, 0, 5}).AddComponent<BoxCollider>();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  RaycastHit hit;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {0, 0, 1}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "zero direction hits nothing";
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, nan).empty());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("warning: physics:"), std::string::npos);
}

}  // namespace
}  // namespace pl::testing
