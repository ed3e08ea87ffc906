// Transforms: world and local poses, parenting with and without keeping the world pose.
#include "recorder.h"

using namespace pl;
using namespace pl::testing;

namespace {

// Checks transform results by component within a small tolerance, since rotations leave rounding
// errors. The fixture's tests build small parent and child pairs, move one side and read the pose
// back from the other, in world or local terms. The last test covers the edge cases of the math
// helpers.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, AxesFollowTheLeftHandedConvention) {
  auto& t = GameObject::Create("t").transform();
  t.SetRotation(Math::Euler(0, 90, 0));
  ExpectNear(t.forward(), {1, 0, 0});
  ExpectNear(t.right(), {0, 0, -1});
  t.SetRotation(Math::Euler(90, 0, 0));
  ExpectNear(t.forward(), {0, -1, 0});  // positive pitch looks down
  ExpectNear(Math::EulerAngles(Math::Euler(10, 20, 30)), {10, 20, 30});
}

TEST_F(TransformTest, ChildWorldPoseComposesWithParent) {
  auto& p = GameObject::Create("p").transform();
  auto& c = GameObject::Create("c", &p).transform();
  p.SetPosition({10, 0, 0});
  p.SetRotation(Math::Euler(0, 90, 0));
  p.SetLocalScale({2, 2, 2});
  c.SetLocalPosition({0, 0, 1});
  // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and then moved by
  // the parent's 10, which gives x = 12.
  ExpectNear(c.position(), {12, 0, 0});
  ExpectNear(c.forward(), {1, 0, 0});
  EXPECT_EQ(&c.root(), &p);
  EXPECT_EQ(&p.root(), &p);
  c.SetPosition({10, 0, 4});
  // The inverse path: the world offset (0, 0, 4) turns back to (-4, 0, 0) and is divided by the
  // scale of 2.
  ExpectNear(c.localPosition(), {-2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
  auto& p = GameObject::Create("p").transform();
  p.SetPosition({5, 1, 0});
  p.SetRotation(Math::Euler(0, 45, 0));
  auto& a = GameObject::Create("a").transform();
  a.SetPosition({1, 2, 3});
  a.SetParent(&p, true);
  ExpectNear(a.position(), {1, 2, 3});
  auto& b = GameObject::Create("b").transform();
  b.SetLocalPosition({1, 2, 3});
  b.SetParent(&p, false);
  ExpectNear(b.localPosition(), {1, 2, 3});
  a.DetachFromParent();
  EXPECT_EQ(a.parent(), nullptr);
  ExpectNear(a.position(), {1, 2, 3});
  // Only b is left, since a was detached.
  EXPECT_EQ(p.childCount(), 1);
  EXPECT_THROW(p.GetChild(3), std::out_of_range);
}

TEST_F(TransformTest, ChangeCountRisesWithAncestorMoves) {
  auto& p = GameObject::Create("p").transform();
  auto& c = GameObject::Create("c", &p).transform();
  const auto before = c.changeCount();
  p.SetPosition({1, 0, 0});
  EXPECT_GT(c.changeCount(), before);
}

// Zero vectors give an angle of 0 and the identity rotation, not NaN. Lerp clamps its factor, so 2
// gives the end value.
TEST_F(TransformTest, MathConventions) {
  EXPECT_EQ(Math::Angle(Vector3(0), Vector3(1, 0, 0)), 0.f);
  EXPECT_NEAR(Math::Angle(Vector3(1, 0, 0), Vector3(0, 0, 1)), 90.f, 1e-4f);
  const Quaternion id = Math::LookRotation(Vector3(0));
  EXPECT_FLOAT_EQ(id.w, 1.f);
  EXPECT_EQ(Math::RoundHalfAway(2.5f), 3);
  EXPECT_EQ(Math::RoundHalfAway(-2.5f), -3);
  EXPECT_EQ(Math::RoundHalfEven(2.5f), 2);
  EXPECT_FLOAT_EQ(Math::Lerp(0.f, 10.f, 2.f), 10.f);
}

}  // namespace
