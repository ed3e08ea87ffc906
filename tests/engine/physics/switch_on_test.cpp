// A body built inactive with the scene and switched on in play (a team shown a moment
// after the load) joins the world without allocating, and then touches and triggers as
// one built active does.
#include "engine/core/alloc_counter.h"
#include "fixture.h"

namespace pl::testing {
namespace {

TEST_F(PhysicsTest, ABodyBuiltInactiveSwitchesOnWithoutAllocatingAndReportsItsContacts) {
  ASSERT_TRUE(alloc::Counting());
  Ground();
  auto& zone = TriggerBox("zone", {0, 1, 0}, {2, 2, 2});
  auto& zoneLog = zone.gameObject().AddComponent<Recorder>();

  // A rig like a player's: the body on the root, two solid limbs and a riding trigger.
  GameObject& rig = Make("rig", {0, 0.6f, 0});
  rig.SetActive(false);
  auto& rigLog = rig.AddComponent<Recorder>();
  rig.AddComponent<Rigidbody>();
  GameObject& trunk = Make("trunk", {0, 0.6f, 0}, &rig.transform());
  trunk.AddComponent<CapsuleCollider>();
  GameObject& foot = Make("foot", {0.3f, 0.2f, 0}, &rig.transform());
  foot.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.4f});
  GameObject& reach = Make("reach", {0, 0.6f, 0}, &rig.transform());
  auto& reachBox = reach.AddComponent<BoxCollider>();
  reachBox.SetSize({3, 1, 3});
  reachBox.SetIsTrigger(true);
  Steps(3);  // the load's frames: nothing of the rig is in the world
  EXPECT_TRUE(zoneLog.log.empty());

  const long long before = alloc::ThisThread();
  rig.SetActive(true);
  EXPECT_EQ(alloc::ThisThread() - before, 0) << "switching the rig on";

  Steps(2);
  EXPECT_EQ(zoneLog.count("enter:trunk"), 1) << "the zone sees the solid limb enter";
  EXPECT_EQ(rigLog.count("hit:ground"), 1) << "the body lands on the ground";
  EXPECT_EQ(rigLog.count("enter:zone"), 3) << "each of the rig's colliders meets the zone";
}

}  // namespace
}  // namespace pl::testing
