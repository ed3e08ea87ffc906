// The spin launcher: the launch velocity (15° ballistic speed plus the spin push, the same
// for any mass), a launch onto its own point, the bending force in flight and its pause
// on the ground, the space key aiming at the marker, and the range of a spin-free kick.
#include "match/spin_launcher.h"

#include "engine/core/engine.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "base/tags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace game::testing {
namespace {

using namespace pl;
constexpr float kDt = 0.02f;  // one fixed step per frame

class SpinLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  // An empty scene with the ground and the marker (also between the cases of a table).
  void Fresh() {
    Engine::Get().Reset();
    InputFeed::Reset();
    Time::timeScale = 1.f;
    ground = &GameObject::Create("groundCollider");
    ground->SetTag(game::tags::kGround);
    ground->transform().SetPosition({0, -1, 0});
    ground->AddComponent<BoxCollider>().SetSize({400, 2, 400});
    marker = &GameObject::Create("p1");
    marker->transform().SetPosition({0, 0, 40});
  }
  void TearDown() override {
    Engine::Get().Reset();
    InputFeed::Reset();
  }

  // A ball at `at` with the launcher (bending strength `bend`); one frame runs its Start.
  ballCurve& Ball(Vector3 at, float bend, float mass = 1.f) {
    GameObject& g = GameObject::Create("football");
    g.transform().SetPosition(at);
    body = &g.AddComponent<Rigidbody>();
    body->SetMass(mass);
    g.AddComponent<SphereCollider>().SetRadius(0.22f);
    launcher = &g.AddComponent<ballCurve>();
    launcher->curveStrength = bend;
    launcher->p1 = &marker->transform();
    Frames(1);
    body->SetVelocity({0, 0, 0});  // launched from rest, as from the spot
    return *launcher;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(kDt);
  }
  static float G() { return Math::Magnitude(Physics::gravity()); }

  GameObject* ground = nullptr;
  GameObject* marker = nullptr;
  Rigidbody* body = nullptr;
  ballCurve* launcher = nullptr;
};

TEST_F(SpinLauncherTest, LaunchVelocityIsTheFifteenDegreeSpeedPlusASpinToTheRightOfTravel) {
  struct Case {
    Vector3 start, end;
    float strength, mass;
  };
  const Case cases[] = {
      {{0, 50, 0}, {0, 50, 40}, 1.f, 1.f},      // along +z: spin along +x
      {{0, 50, 0}, {30, 50, 0}, 2.7f, 1.f},     // along +x: spin along -z
      {{5, 60, 5}, {-15, 50, 35}, -3.f, 5.f},   // downhill diagonal, negative spin, heavy ball
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strength);
    Fresh();
    Ball(c.start, 0.f, c.mass);  // no bending: only the launch and gravity act
    body->SetUseGravity(false);
    launcher->LaunchAsProjectileWithSpin(c.start, c.end, c.strength);
    Frames(1);
    const Vector3 d = c.end - c.start;
    const float v = std::sqrt(Math::Magnitude(d) * G() * 2.f);
    const Vector3 dir = d / Math::Magnitude(d);
    const float sin15 = std::sin(15.f * 3.14159265f / 180.f), cos15 = std::cos(15.f * 3.14159265f / 180.f);
    const Vector3 right{dir.z, 0, -dir.x};  // up × direction: shorter when the travel is not level
    const Vector3 want = Vector3(0, v * sin15, 0) + dir * (v * cos15) + right * (c.strength / 1.35f);
    const Vector3 got = body->velocity();
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
  }
}

TEST_F(SpinLauncherTest, ALaunchOntoItsOwnPointMovesNothing) {
  const Vector3 rest{0, 0.22f, 0};
  Ball(rest, 5.f);
  Frames(5);  // settled on the ground
  launcher->LaunchAsProjectileWithSpin(rest, rest, 5.f);
  Frames(10);
  EXPECT_LT(Math::Distance(body->transform().position(), rest), 1e-3f);
  EXPECT_LT(Math::Magnitude(body->velocity()), 1e-3f);
}

TEST_F(SpinLauncherTest, InFlightTheBendPullsAgainstTheSpinByStrengthOverMass) {
  for (float mass : {1.f, 2.f}) {
    SCOPED_TRACE(mass);
    Fresh();
    const float s = 6.f;
    Ball({0, 50, 0}, s, mass);
    launcher->LaunchAsProjectileWithSpin({0, 50, 0}, {0, 50, 60}, s);
    Frames(1);
    // The spin push; the first pull waits for the step after the launch (the ball was at
    // rest when it was worked out).
    ASSERT_NEAR(body->velocity().x, s / 1.35f, 1e-4f);
    // Each step the pull is (v̂ × up) · strength / mass: −v̂z along x and +v̂x along z.
    float peak = body->transform().position().x;
    bool curledBack = false;
    for (int i = 0; i < 100; ++i) {  // 2 s, still well above the ground
      const Vector3 before = body->velocity();
      const Vector3 u = Math::Normalized(before);
      Frames(1);
      const Vector3 after = body->velocity();
      EXPECT_NEAR(after.x - before.x, -u.z * s * kDt / mass, 1e-4f);
      EXPECT_NEAR(after.z - before.z, u.x * s * kDt / mass, 1e-4f);
      peak = std::max(peak, body->transform().position().x);
      curledBack = curledBack || after.x < 0.f;
    }
    EXPECT_GT(peak, 0.5f / mass);  // drifted out along the spin first ...
    EXPECT_TRUE(curledBack);       // ... then the bend turned it back
  }
}

TEST_F(SpinLauncherTest, OnTheGroundTheBendPausesAndLeavingItTurnsItBackOn) {
  Ball({0, 0.22f, 0}, 8.f);
  Frames(3);
  EXPECT_TRUE(launcher->stopPulling);
  // Rolling along +z: a bend would push it along -x.
  body->SetVelocity({0, 0, 10});
  Frames(20);
  EXPECT_TRUE(launcher->stopPulling);
  EXPECT_NEAR(body->velocity().x, 0.f, 1e-3f);

  // Space launches towards the marker with the component's strength; off the ground the
  // bend acts again.
  body->SetVelocity({0, 0, 0});
  Frames(2);
  const Vector3 from = body->transform().position();
  InputFeed::TapKey(KeyCode::Space);
  Frames(3);
  EXPECT_FALSE(launcher->stopPulling);
  const Vector3 v = body->velocity();
  EXPECT_GT(v.y, 0.f);
  EXPECT_GT(v.z, 0.9f * std::sqrt(Math::Distance(from, marker->transform().position()) * G() * 2.f) * 0.9659258f);
  EXPECT_LT(v.x, 8.f / 1.35f);  // the spin push, already pulled back a little
  EXPECT_GT(v.x, 8.f / 1.35f - 4 * 8.f * kDt);
}

TEST_F(SpinLauncherTest, OnlyTheGroundPausesTheBend) {
  ground->SetTag("Untagged");
  Ball({0, 0.22f, 0}, 8.f);
  Frames(3);
  EXPECT_FALSE(launcher->stopPulling);
}

TEST_F(SpinLauncherTest, WithoutSpinTheBallComesDownAtTheEndPoint) {
  for (float distance : {20.f, 60.f}) {
    SCOPED_TRACE(distance);
    Fresh();
    const Vector3 start{0, 50, 0}, end{0, 50, distance};
    Ball(start, 0.f);
    launcher->LaunchAsProjectileWithSpin(start, end, 0.f);
    Vector3 prev = body->transform().position();
    for (int i = 0; i < 500; ++i) {
      Frames(1);
      const Vector3 p = body->transform().position();
      if (p.y < start.y && i > 1) {
        // Where the flight came back down through the launch height.
        const float t = (prev.y - start.y) / (prev.y - p.y);
        const Vector3 cross = prev + (p - prev) * t;
        EXPECT_NEAR(cross.z, distance, 0.05f * distance);
        EXPECT_NEAR(cross.x, 0.f, 1e-3f);
        break;
      }
      prev = p;
    }
  }
}

}  // namespace
}  // namespace game::testing
