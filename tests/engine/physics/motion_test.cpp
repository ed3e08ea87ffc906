// How bodies move: ballistic flight, drag, force modes, kinematic holding, bouncing, and
// refusing bad values.
#include "fixture.h"

#include <cmath>

namespace pl::testing {
namespace {

// The size of the default downward gravity. Expected values built from it hold only while a test
// leaves Physics::SetGravity alone.
constexpr float kG = 19.62f;
constexpr float kDeg = 0.017453292f;

// Flat ground, a resting ball, the launch the ball flight uses, then the landing point
// found from the last airborne state (the ground stops the ball mid-step).
float LaunchDistance(float d, float degrees) {
  Ground();
  Rigidbody& ball = Ball({0, 0.22f, 0});
  // The flat-range formula d = v² sin(2θ) / g solved for v, so the angle must lie between 0 and 90
  // degrees. For 20 at 12 degrees: sqrt(20 * 19.62 / 0.4067) is about 31.1.
  const float v = std::sqrt(d * kG / std::sin(2 * degrees * kDeg));
  // The ball has mass 1, so an impulse equals the velocity it adds. The upward and forward pushes
  // add up in the same step.
  ball.AddForce(Math::Up * v * std::sin(degrees * kDeg), ForceMode::Impulse);
  ball.AddForce(Math::Forward * v * std::cos(degrees * kDeg), ForceMode::Impulse);
  Vector3 lastPos = ball.transform().position(), lastVel{0, 0, 0};
  for (int i = 0; i < 1000; ++i) {
    Engine::Get().Frame(0.02f);
    const Vector3 p = ball.transform().position();
    // The ball starts at its resting height, so the first frame must not count as a landing. The
    // state of the landing frame is not stored, because the ground has already changed its
    // velocity.
    if (p.y <= 0.22f + 1e-4f && i > 0) break;
    lastPos = p;
    lastVel = ball.velocity();
  }
  // Solve lastPos.y + vy t - g t²/2 = 0.22 for t.
  const float a = 0.5f * kG, b = -lastVel.y, c = 0.22f - lastPos.y;
  // c is zero or negative because the last airborne height is at least 0.22, so the root is real
  // and the plus sign picks the time ahead. With y = 0.32 and vy = -6, t is about 0.016, less than
  // one step.
  const float t = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
  return lastPos.z + lastVel.z * t;
}

struct Launch {
  float distance, degrees;
  // GoogleTest finds this friend by argument-dependent lookup and prints a failing parameter
  // readably instead of as raw bytes.
  friend void PrintTo(const Launch& l, std::ostream* os) { *os << l.distance << " at " << l.degrees << "°"; }
};
// Taking PhysicsTest as a base gives each launch its own engine reset, so no ball or ground is
// left over from the previous parameter.
class BallisticTest : public PhysicsTest, public ::testing::WithParamInterface<Launch> {};

TEST_P(BallisticTest, LandsWithinOnePercentOfTheAimedDistance) {
  const Launch l = GetParam();
  const float landed = LaunchDistance(l.distance, l.degrees);
  EXPECT_NEAR(landed, l.distance, 0.01f * l.distance) << l.degrees << " degrees";
}

INSTANTIATE_TEST_SUITE_P(PassesAndLongBalls, BallisticTest,
                         ::testing::Values(Launch{20, 12}, Launch{45, 12}, Launch{95, 12},
                                           Launch{100, 22.5f}, Launch{160, 22.5f}));

TEST_F(PhysicsTest, DragScalesVelocityEachStep) {
  // The factor is 1 - drag * 0.02, floored at zero: drag 2 gives 0.96, while drag 60 would give
  // -0.2 and must stop the body, not reverse it. Over ten steps 0.96 leaves about 6.65 of the 10.
  struct Case {
    float drag;
    float factor;  // expected per-step factor
  } cases[] = {{0, 1}, {0.5f, 0.99f}, {2, 0.96f}, {60, 0}};
  for (const Case& c : cases) {
    // All cases share one test body, so SetUp runs only once. Without this reset the previous ball
    // would still sit at the same spot.
    Engine::Get().Reset();
    Rigidbody& rb = Ball({0, 50, 0});
    rb.SetUseGravity(false);
    rb.SetDrag(c.drag);
    rb.SetAngularDrag(c.drag);
    rb.SetVelocity({10, 0, 0});
    rb.SetAngularVelocity({0, 4, 0});
    Steps(10);
    const float k = std::pow(c.factor, 10.f);
    EXPECT_NEAR(rb.velocity().x, 10 * k, 1e-3f) << "drag " << c.drag;
    EXPECT_NEAR(rb.angularVelocity().y, 4 * k, 1e-3f) << "drag " << c.drag;
  }
}

TEST_F(PhysicsTest, DragAppliesAfterGravity) {
  Rigidbody& rb = Ball({0, 50, 0});
  rb.SetDrag(1);
  Steps(1);
  // Gravity first gives -0.3924, which drag 1 then scales by 0.98 to about -0.3846. In the
  // opposite order drag would act on a resting ball and leave -0.3924, well outside the tolerance.
  EXPECT_NEAR(rb.velocity().y, -kG * 0.02f * 0.98f, 1e-5f);
}

TEST_F(PhysicsTest, ForceModesWithMassTwo) {
  // Mass 2 makes the four results differ: 0.04, 0.08, 2 and 4. Force and Impulse divide by mass,
  // and Force and Acceleration multiply by the step time.
  struct Case {
    ForceMode mode;
    float expected;  // Δv of a push of 4 along x after one step
  } cases[] = {{ForceMode::Force, 4 * 0.02f / 2},
               {ForceMode::Acceleration, 4 * 0.02f},
               {ForceMode::Impulse, 2},
               {ForceMode::VelocityChange, 4}};
  for (const Case& c : cases) {
    Engine::Get().Reset();
    Rigidbody& rb = Ball({0, 50, 0});
    rb.SetUseGravity(false);
    rb.SetMass(2);
    rb.AddForce({4, 0, 0}, c.mode);
    EXPECT_EQ(rb.velocity().x, 0) << "applied in the step, not at once";
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-5f) << int(c.mode);
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-5f) << "forces last one step";
  }
}

TEST_F(PhysicsTest, KinematicHoldsStillAndReleasesWithoutStaleVelocity) {
  Ground();
  Rigidbody& rb = Ball({0, 3, 0});
  rb.SetVelocity({5, 5, 0});
  rb.SetIsKinematic(true);
  // This push must be dropped, not stored for the release. The checks at the end allow only one
  // step of gravity.
  rb.AddForce({0, 100, 0}, ForceMode::Impulse);
  Steps(10);
  EXPECT_EQ(rb.transform().position(), Vector3(0, 3, 0));
  // Moved while held: MovePosition composes through position().
  rb.MovePosition(rb.position() + Vector3(1, 0, 0));
  // Reads the pending target of the call above, so the two moves add up to x = 2. Reading the
  // transform instead would give 1 both times.
  rb.MovePosition(rb.position() + Vector3(1, 0, 0));
  rb.MoveRotation(Math::Euler(0, 90, 0));
  Steps(1);
  EXPECT_NEAR(rb.transform().position().x, 2, 1e-5f);
  EXPECT_NEAR(glm::dot(rb.transform().rotation(), Math::Euler(0, 90, 0)), 1, 1e-5f);
  rb.SetIsKinematic(false);
  // The hold just moved the body 2 units in one step, which would be 100 units per second if it
  // were carried over. Neither that nor the earlier (5, 5, 0) may survive the release.
  EXPECT_EQ(rb.velocity(), Vector3(0));
  Steps(1);
  EXPECT_NEAR(rb.velocity().x, 0, 1e-6f);
  EXPECT_NEAR(rb.velocity().y, -kG * 0.02f, 1e-5f);
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicOne) {
  Rigidbody& pusher = Ball({0, 10, 0}, "pusher");
  pusher.SetIsKinematic(true);
  Rigidbody& ball = Ball({0.6f, 10, 0});
  ball.SetUseGravity(false);
  // The pusher covers 0.1 per step and ends at x = 2. Contact begins once the centres are closer
  // than 0.44, so from about x = 0.16; an unpushed ball would stay at 0.6.
  for (int i = 0; i < 20; ++i) {
    pusher.MovePosition(pusher.position() + Vector3(0.1f, 0, 0));
    Steps(1);
  }
  EXPECT_GT(ball.transform().position().x, 1.5f);
}

TEST_F(PhysicsTest, BouncingBallSettlesOnThePitch) {
  Ground(0.6f);
  Rigidbody& ball = Ball({0, 6, 0});
  PhysicMaterial m;
  m.bounciness = 0.6f;
  ball.GetComponent<SphereCollider>()->SetMaterial(m);
  auto& rec = ball.gameObject().AddComponent<Recorder>();
  float peakAfterFirst = 0;
  bool landed = false;
  for (int i = 0; i < 800; ++i) {
    Steps(1);
    if (rec.count("hit:ground") > 0) landed = true;
    // Heights count only after the first hit, or the drop height of 6 would be the peak. Ideally
    // the ball regains 0.6² = 0.36 of its 5.78 fall and peaks near 2.3.
    if (landed) peakAfterFirst = std::max(peakAfterFirst, ball.transform().position().y);
  }
  EXPECT_GE(rec.count("hit:ground"), 3) << "it bounced";
  EXPECT_GT(peakAfterFirst, 1.f) << "a bounciness of 0.6 gives a real bounce";
  EXPECT_LT(peakAfterFirst, 6.f);
  EXPECT_NEAR(ball.transform().position().y, 0.22f, 0.03f);
  EXPECT_LT(glm::length(ball.velocity()), 0.05f);
}

TEST_F(PhysicsTest, ConstraintsFreezeAxes) {
  Rigidbody& rb = Ball({0, 10, 0});
  // Gravity stays on, so the frozen axis has to resist both the fall and the initial upward
  // velocity. The free x axis still covers 10 * 0.02 = 0.2.
  rb.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  rb.SetVelocity({1, 1, 0});
  rb.AddTorque({0, 5, 0}, ForceMode::VelocityChange);
  Steps(10);
  EXPECT_NEAR(rb.transform().position().y, 10, 1e-4f);
  EXPECT_NEAR(rb.transform().position().x, 0.2f, 1e-4f);
  EXPECT_EQ(rb.angularVelocity(), Vector3(0));
}

TEST_F(PhysicsTest, GameCodeMovingABodyTeleportsIt) {
  Rigidbody& rb = Ball({0, 10, 0});
  rb.SetUseGravity(false);
  rb.SetVelocity({1, 0, 0});
  Steps(1);
  rb.transform().SetPosition({50, 10, 0});
  Steps(1);
  // The step after the teleport adds its usual 0.02 to x = 50. The jump itself must not be turned
  // into velocity.
  EXPECT_NEAR(rb.transform().position().x, 50.02f, 1e-4f);
  EXPECT_NEAR(rb.velocity().x, 1, 1e-5f);
}

TEST_F(PhysicsTest, MovePositionPlacesADynamicBodyAndKeepsItsVelocity) {
  Rigidbody& rb = Ball({0, 10, 0});
  rb.SetUseGravity(false);
  rb.SetVelocity({0, 0, 2});
  rb.MovePosition({5, 10, 0});
  EXPECT_EQ(rb.position(), Vector3(5, 10, 0)) << "position() reads the pending target";
  EXPECT_EQ(rb.transform().position(), Vector3(0, 10, 0)) << "the transform follows after the step";
  Steps(1);
  EXPECT_NEAR(rb.transform().position().x, 5, 1e-5f);
  // The step integrates the kept velocity from the new place, 2 * 0.02 = 0.04 along z. The 5 unit
  // jump along x adds nothing to it.
  EXPECT_NEAR(rb.transform().position().z, 0.04f, 1e-5f);
  EXPECT_NEAR(rb.velocity().z, 2, 1e-5f);
}

TEST_F(PhysicsTest, NothingMovesAtTimeScaleZero) {
  Rigidbody& rb = Ball({0, 10, 0});
  Time::timeScale = 0;
  for (int i = 0; i < 10; ++i) Engine::Get().Frame(0.02f);
  // Exact equality is right because no step may run at all; ten ordinary steps would drop the ball
  // by about 0.4.
  EXPECT_EQ(rb.transform().position(), Vector3(0, 10, 0));
  // Set back by hand because the scale is static. The check above is an EXPECT, so this line is
  // reached even when it fails.
  Time::timeScale = 1;
}

TEST_F(PhysicsTest, GravitySettingApplies) {
  Physics::SetGravity({0, 0, 5});
  Rigidbody& rb = Ball({0, 10, 0});
  Steps(2);
  // Two steps give 2 * 5 * 0.02 = 0.2. The zero on y shows that the new vector replaces the
  // default gravity instead of adding to it.
  EXPECT_NEAR(rb.velocity().z, 0.2f, 1e-5f);
  EXPECT_NEAR(rb.velocity().y, 0, 1e-6f);
  Engine::Get().Reset();
  EXPECT_EQ(Physics::gravity(), Vector3(0, -19.62f, 0)) << "reset restores the default";
}

// Bad values are refused with a warning and never reach the solver.
TEST_F(PhysicsTest, BadInputIsRefusedAndNeverPoisonsTheWorld) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Ground();
  Rigidbody& rb = Ball({0, 1, 0});
  auto& sphere = *rb.GetComponent<SphereCollider>();
  auto& box = Make("box", {5, 1, 0}).AddComponent<BoxCollider>();
  auto& capsule = Make("capsule", {-5, 1, 0}).AddComponent<CapsuleCollider>();
  ::testing::internal::CaptureStderr();
  rb.SetMass(0);
  // Comparisons with NaN are false, so this form of check also fails if a NaN mass was stored.
  EXPECT_GT(rb.mass(), 0);
  rb.SetMass(-3);
  EXPECT_GT(rb.mass(), 0);
  rb.SetMass(nan);
  EXPECT_GT(rb.mass(), 0);
  // Nothing is checked right after these calls. A bad value that got through would show in the
  // pose once the world has stepped.
  rb.SetVelocity({nan, 0, 0});
  rb.SetAngularVelocity({0, inf, 0});
  rb.AddForce({inf, 0, 0}, ForceMode::Impulse);
  rb.AddTorque({nan, 0, 0});
  rb.MovePosition({0, nan, 0});
  rb.MoveRotation(Quaternion(nan, 0, 0, 0));
  rb.SetDrag(-1);
  EXPECT_EQ(rb.drag(), 0);
  sphere.SetRadius(0);
  EXPECT_GT(sphere.radius(), 0);
  sphere.SetRadius(nan);
  EXPECT_GT(sphere.radius(), 0);
  // Each component is handled by itself: -1 and 0 are raised to something positive, while NaN
  // leaves the existing 1.
  box.SetSize({-1, 0, nan});
  EXPECT_GT(box.size().x, 0);
  EXPECT_GT(box.size().y, 0);
  EXPECT_EQ(box.size().z, 1) << "non-finite keeps the old value";
  capsule.SetHeight(-2);
  capsule.SetRadius(inf);
  EXPECT_GT(capsule.height(), 0);
  EXPECT_EQ(capsule.radius(), 0.5f);
  Physics::SetGravity({nan, 0, 0});
  EXPECT_EQ(Physics::gravity(), Vector3(0, -19.62f, 0));
  Steps(1);
  rb.transform().SetPosition({nan, 0, 0});
  Steps(5);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("warning: physics: Rigidbody on 'ball': mass must be positive"), std::string::npos) << err;
  EXPECT_NE(err.find("box size must be positive"), std::string::npos);
  EXPECT_NE(err.find("non-finite transform refused"), std::string::npos);
  // The body carried on from its last good pose and the world is still sound.
  rb.transform().SetPosition({0, 1, 0});
  // One second is ample for the fall of about 1 unit, which takes roughly 0.32 seconds. The rest
  // height uses sphere.radius() because the radius calls above replaced 0.22.
  Steps(50);
  const Vector3 p = rb.transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_NEAR(p.y, sphere.radius(), 0.02f) << "rests on the ground at its clamped radius";
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_TRUE(std::isfinite(hit.distance));
}

TEST(PhysicMaterialTest, CombineRules) {
  using C = PhysicMaterialCombine;
  // When the sides disagree, one mode wins whichever side it is on: Minimum over Average, Multiply
  // over both, Maximum over Minimum. For 0.2 and 0.8 the modes give 0.5, 0.2, 0.16 and 0.8.
  struct Case {
    C a, b;
    float expected;
  } cases[] = {{C::Average, C::Average, 0.5f},   {C::Average, C::Minimum, 0.2f},
               {C::Multiply, C::Minimum, 0.16f}, {C::Average, C::Multiply, 0.16f},
               {C::Maximum, C::Minimum, 0.8f},   {C::Minimum, C::Maximum, 0.8f}};
  for (const Case& c : cases)
    EXPECT_NEAR(PhysicMaterial::Combine(0.2f, c.a, 0.8f, c.b), c.expected, 1e-6f)
        << int(c.a) << "/" << int(c.b);
}

}  // namespace
}  // namespace pl::testing
