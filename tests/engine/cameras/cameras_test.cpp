// The camera brain's choice of live camera, its blends, following, holding and the
// orbital axis.
#include "engine/core/engine.h"
#include "platform/cameras.h"
#include "platform/input.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace pl;

namespace {

class CamerasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    InputFeed::Reset();
    InputFeed::SetScreenSize(1280, 720);
    GameObject& main = GameObject::Create("Main Camera");
    main.SetTag("MainCamera");
    brain = &main.AddComponent<CameraBrain>();
  }
  void TearDown() override { Engine::Get().Reset(); }
  static void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }
  VirtualCamera& Cam(const char* name, Vector3 at, int priority = 10) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(at);
    auto& c = go.AddComponent<VirtualCamera>();
    c.priority = priority;
    return c;
  }
  CameraBrain* brain = nullptr;
};

TEST_F(CamerasTest, LiveCameraIsHighestPriorityThenMostRecentlyEnabled) {
  VirtualCamera& a = Cam("A", {0, 0, 0});
  VirtualCamera& b = Cam("B", {10, 0, 0});
  VirtualCamera& c = Cam("C", {20, 0, 0}, 5);
  struct Step {
    const char* what;
    std::function<void()> act;
    VirtualCamera* live;
  };
  const Step steps[] = {
      {"A then B enabled", [] {}, &b},
      {"B deactivated", [&] { b.gameObject().SetActive(false); }, &a},
      {"B back", [&] { b.gameObject().SetActive(true); }, &b},
      {"A reactivated while B is active", [&] { a.gameObject().SetActive(false); a.gameObject().SetActive(true); }, &a},
      {"A component re-enabled counts too", [&] { b.SetEnabled(false); b.SetEnabled(true); }, &b},
      {"lower priority never wins", [&] { c.gameObject().SetActive(false); c.gameObject().SetActive(true); }, &b},
      {"higher priority wins", [&] { c.priority = 20; }, &c},
      {"all off", [&] { a.gameObject().SetActive(false); b.gameObject().SetActive(false); c.gameObject().SetActive(false); }, nullptr},
  };
  for (const Step& s : steps) {
    s.act();
    Frames(1);
    EXPECT_EQ(brain->liveCamera(), s.live) << s.what;
  }
}

TEST_F(CamerasTest, FirstLiveCameraCutsAndASwitchBlendsWithEaseInOut) {
  VirtualCamera& a = Cam("A", {0, 0, 0});
  Frames(1);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_EQ(brain->transform().position(), Vector3(0, 0, 0));

  VirtualCamera& b = Cam("B", {10, 0, 0});
  (void)a;
  // Frames of 0.05 s: after k frames u = 0.1 k (the switch frame counts 0).
  Frames(1, 0.05f);
  EXPECT_TRUE(brain->isBlending());
  EXPECT_FLOAT_EQ(brain->blendProgress(), 0.f);
  EXPECT_NEAR(brain->transform().position().x, 0.f, 1e-4f);
  const float us[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
  for (float u : us) {
    Frames(1, 0.05f);
    EXPECT_NEAR(brain->blendProgress(), u, 1e-4f);
    const float w = u * u * (3 - 2 * u);
    EXPECT_NEAR(brain->transform().position().x, 10.f * w, 1e-3f) << "u " << u;
  }
  Frames(1, 0.05f);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_NEAR(brain->transform().position().x, 10.f, 1e-4f);
  EXPECT_EQ(brain->liveCamera(), &b);
}

TEST_F(CamerasTest, BlendRunsOnScaledTimeAndZeroBlendTimeCuts) {
  Cam("A", {0, 0, 0});
  Frames(1);
  Cam("B", {10, 0, 0});
  Time::timeScale = 0;
  Frames(10);
  EXPECT_TRUE(brain->isBlending());
  EXPECT_FLOAT_EQ(brain->blendProgress(), 0.f);
  Time::timeScale = 1;
  brain->defaultBlendTime = 0;
  Cam("C", {20, 0, 0});
  Frames(1);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_NEAR(brain->transform().position().x, 20.f, 1e-4f);
}

TEST_F(CamerasTest, SwitchInTheMiddleOfABlendStartsFromTheViewShown) {
  Cam("A", {0, 0, 0});
  Frames(1);
  VirtualCamera& b = Cam("B", {10, 0, 0});
  Frames(6, 0.05f);  // u = 0.5: halfway, x = 5
  const float shown = brain->transform().position().x;
  EXPECT_NEAR(shown, 5.f, 1e-3f);
  b.gameObject().SetActive(false);  // back to A, from where the view is
  Frames(1, 0.05f);
  EXPECT_NEAR(brain->transform().position().x, shown, 1e-3f);
  Frames(20, 0.05f);
  EXPECT_NEAR(brain->transform().position().x, 0.f, 1e-3f);
}

TEST_F(CamerasTest, FollowsItsTargetAndHoldsWhenTheTargetIsCleared) {
  GameObject& ball = GameObject::Create("ball");
  VirtualCamera& cam = Cam("ballCam", {0, 0, 0});
  cam.follow = &ball.transform();
  cam.lookAt = &ball.transform();
  cam.followOffset = {0, 4, -10};
  ball.transform().SetPosition({5, 0, 20});
  Frames(1);
  EXPECT_NEAR(Math::Distance(brain->transform().position(), Vector3(5, 4, 10)), 0.f, 1e-4f);
  // Looking at the ball.
  const Vector3 fwd = brain->transform().forward();
  EXPECT_NEAR(Math::Angle(fwd, Vector3(0, -4, 10)), 0.f, 0.01f);

  cam.ClearFollow();
  ball.transform().SetPosition({5, 0, 60});
  Frames(5);
  EXPECT_NEAR(Math::Distance(brain->transform().position(), Vector3(5, 4, 10)), 0.f, 1e-4f);
  // Still turning to the ball, which is look-at only now.
  EXPECT_NEAR(Math::Angle(brain->transform().forward(), Vector3(0, -4, 50)), 0.f, 0.01f);

  // A destroyed follow target is a cleared one.
  cam.follow = &ball.transform();
  Frames(1);
  const Vector3 held = brain->transform().position();
  GameObject::Destroy(ball);
  Frames(3);
  EXPECT_EQ(brain->transform().position(), held);
}

TEST_F(CamerasTest, FollowOffsetCanTurnWithTheTargetsHeadingAndDampingLags) {
  GameObject& player = GameObject::Create("player");
  player.transform().SetRotation(Math::Euler(0, 90, 0));  // facing +x
  VirtualCamera& cam = Cam("behind", {0, 0, 0});
  cam.follow = &player.transform();
  cam.followOffset = {0, 3, -8};
  cam.followSpace = FollowSpace::TargetHeading;
  Frames(1);
  EXPECT_NEAR(Math::Distance(cam.state().position, Vector3(-8, 3, 0)), 0.f, 1e-4f);

  cam.positionDamping = 0.5f;
  player.transform().SetPosition({0, 0, 10});
  Frames(1, 0.1f);
  const float z = cam.state().position.z;
  EXPECT_GT(z, 0.5f);
  EXPECT_LT(z, 9.5f);
  Frames(100, 0.1f);
  EXPECT_NEAR(cam.state().position.z, 10.f, 1e-2f);
}

TEST_F(CamerasTest, OrbitTurnsOnlyWhileItsInputNameIsSetAndKeepsItsPositionWhenCleared) {
  GameObject& player = GameObject::Create("player");
  VirtualCamera& cam = Cam("orbit", {0, 0, 0});
  cam.follow = &player.transform();
  cam.lookAt = &player.transform();
  cam.followOffset = {0, 0, -10};
  cam.orbit.speed = 2;
  Frames(1);

  // Pointer drags right by 50 pixels a frame: "Mouse X" reads 5.
  float x = 100;
  auto drag = [&x](int frames) {
    InputFeed::SetPointer(true, x, 100);
    Engine::Get().Frame(1.f / 60);
    for (int i = 1; i <= frames; ++i) {
      x += 50;
      InputFeed::MovePointer(x, 100);
      Engine::Get().Frame(1.f / 60);
    }
    InputFeed::SetPointer(false, x, 100);
    Engine::Get().Frame(1.f / 60);
  };
  drag(3);  // no axis name: nothing turns
  EXPECT_EQ(cam.orbit.value, 0.f);

  cam.orbit.inputAxisName = "Mouse X";
  drag(3);
  EXPECT_NEAR(cam.orbit.value, 30.f, 1e-3f);  // 3 frames × 5 × 2 degrees
  const Vector3 p = cam.state().position;
  EXPECT_NEAR(Math::Distance(p, Math::AngleAxis(30, Math::Up) * Vector3(0, 0, -10)), 0.f, 1e-3f);

  // Cleared name and value: the orbit stays where it is.
  cam.orbit.inputAxisName.clear();
  cam.orbit.inputValue = 0;
  drag(3);
  EXPECT_NEAR(cam.orbit.value, 30.f, 1e-3f);
  EXPECT_NEAR(Math::Distance(cam.state().position, p), 0.f, 1e-4f);

  // With no name, a written input value keeps driving the axis.
  cam.orbit.inputValue = 1;
  Frames(2);
  EXPECT_NEAR(cam.orbit.value, 34.f, 1e-3f);
}

TEST_F(CamerasTest, OrbitWrapsOrClampsAtItsLimits) {
  VirtualCamera& cam = Cam("orbit", {0, 0, 0});
  cam.orbit.inputValue = 100;  // 300 degrees a frame
  cam.orbit.value = 0;
  Frames(1);
  EXPECT_NEAR(cam.orbit.value, -60.f, 1e-3f);
  cam.orbit.wrap = false;
  Frames(1);
  EXPECT_NEAR(cam.orbit.value, 180.f, 1e-3f);
}

TEST_F(CamerasTest, LiveViewIsReportedForScreenProjection) {
  CameraPose v;
  EXPECT_FALSE(LiveCameraView(v));
  VirtualCamera& cam = Cam("A", {1, 2, 3});
  cam.fieldOfView = 40;
  Frames(1);
  ASSERT_TRUE(LiveCameraView(v));
  EXPECT_EQ(v.position, Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(v.fieldOfView, 40.f);
}

}  // namespace

#include "platform/render.h"

namespace {

// The script player aims the pointer through the main Camera; the brain must have placed
// it, with no window and no renderer running.
TEST_F(CamerasTest, BrainPlacesTheMainCameraSoThatWorldPointsProjectHeadless) {
  Camera& camera = brain->gameObject().AddComponent<Camera>();
  GameObject& ball = GameObject::Create("football");
  ball.transform().SetPosition({3, -106.08f, 40});
  VirtualCamera& cam = Cam("footballCam", {0, 0, 0});
  cam.follow = &ball.transform();
  cam.lookAt = &ball.transform();
  cam.followOffset = {0, 6, -14};
  cam.fieldOfView = 45;
  Frames(1);
  ASSERT_EQ(Camera::main(), &camera);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 45.f);
  const Vector3 s = Camera::main()->WorldToScreenPoint(ball.transform().position());
  EXPECT_NEAR(s.x, 640.f, 0.5f);
  EXPECT_NEAR(s.y, 360.f, 0.5f);
  EXPECT_GT(s.z, 0.f);
  // A pitch point to the right of the ball lands right of the centre.
  EXPECT_GT(Camera::main()->WorldToScreenPoint({13, -106.3f, 40}).x, 700.f);
}

// A camera framed for 16:9 with points to keep: on a narrower screen it widens, turns and
// steps back until they all sit inside the margins, and holds that view frame after frame;
// on 16:9 or wider its view is, to the bit, the one it has with no points. When they cannot
// all fit, the required ones still do; orbited to a limit, it steps back no more.
TEST_F(CamerasTest, NarrowScreenFramingKeepsItsPointsInTheWidth) {
  const Camera& screen = brain->gameObject().AddComponent<Camera>();
  GameObject& player = GameObject::Create("player");
  GameObject& ball = GameObject::Create("ball");
  ball.transform().SetPosition({0.8f, 0.2f, 1.5f});
  GameObject& ahead = GameObject::Create("ahead", &player.transform());
  ahead.transform().SetLocalPosition({0, 1.2f, 16});
  GameObject& goal = GameObject::Create("goal");
  goal.transform().SetPosition({-30, 0, 60});
  VirtualCamera& cam = Cam("aim", {0, 0, 0});
  cam.follow = &player.transform();
  cam.followSpace = FollowSpace::TargetHeading;
  cam.followOffset = {4.4f, 6.5f, -11};
  cam.lookAt = &ahead.transform();
  cam.fieldOfView = 55;
  const auto keep = [&] {
    cam.narrow.Clear();
    cam.narrow.Add(&ball.transform());
    cam.narrow.Add(&player.transform());
    cam.narrow.required = 2;
    for (const float x : {-7.f, 7.f}) cam.narrow.Add(&goal.transform(), {x, 0, 0});
  };
  // The screen x of a point as a share of the half-width from the centre (±1 at the sides).
  const auto across = [&](Vector3 world) {
    const Vector3 s = screen.WorldToScreenPoint(world);
    return s.z > 0 ? 2.f * s.x / static_cast<float>(screen.pixelWidth()) - 1.f : 99.f;
  };
  const Vector3 kept[] = {ball.transform().position(), Vector3(0, 0, 0), Vector3(-37, 0, 60), Vector3(-23, 0, 60)};

  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{2560, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    InputFeed::SetScreenSize(w, h);
    cam.narrow.Clear();
    Frames(1);
    const CameraPose plain = brain->output();
    keep();
    Frames(1);
    EXPECT_EQ(brain->output().position, plain.position);
    EXPECT_EQ(brain->output().rotation, plain.rotation);
    EXPECT_EQ(brain->output().fieldOfView, plain.fieldOfView);
  }
  for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{390, 844}, std::pair{1024, 768}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    InputFeed::SetScreenSize(w, h);
    keep();
    cam.narrow.margin = 0.1f;
    Frames(1);
    const CameraPose framed = brain->output();
    EXPECT_GT(framed.fieldOfView, 55.f);
    for (const Vector3& p : kept) EXPECT_LE(std::fabs(across(p)), 0.9f + 1e-3f);
    Frames(5);
    EXPECT_NEAR(Math::Magnitude(brain->output().position - framed.position), 0.f, 1e-4f);
    EXPECT_NEAR(Math::Angle(brain->output().rotation, framed.rotation), 0.f, 1e-2f);
    // The goal out to the side and no room to step back: the goal gives, the ball and
    // the player stay.
    goal.transform().SetPosition({-60, 0, -30});
    cam.narrow.maxPullBack = 0.f;
    Frames(1);
    EXPECT_GT(std::fabs(across({-67, 0, -30})), 1.f);
    for (const Vector3& p : {kept[0], kept[1]}) EXPECT_LE(std::fabs(across(p)), 0.9f + 1e-3f);
    goal.transform().SetPosition({-30, 0, 60});
    cam.narrow.maxPullBack = 20.f;
  }
  // Orbited to a limit (the user looking around): it stands where the follow rule puts
  // it and only turns.
  InputFeed::SetScreenSize(720, 1280);
  cam.orbit.minValue = -50;
  cam.orbit.maxValue = 50;
  cam.orbit.wrap = false;
  cam.orbit.value = 50;
  cam.narrow.Clear();
  Frames(1);
  const Vector3 standing = brain->output().position;
  keep();
  Frames(1);
  EXPECT_NEAR(Math::Magnitude(brain->output().position - standing), 0.f, 1e-4f);
  for (const Vector3& p : {kept[0], kept[1]}) EXPECT_LE(std::fabs(across(p)), 0.9f + 1e-3f);
}

// Kept to a share of its width, a narrow-screen view widens less and steps back instead
// to keep its points; on a screen as wide as the design it is left alone.
TEST(NarrowFramingTest, AShareOfTheWidthWidensLessAndStepsBackToFit) {
  const std::array<Vector3, 3> points{Vector3(-10, 0, 40), Vector3(0, 0, 40), Vector3(25, 2, 55)};
  CameraPose wide{{0, 8, 0}, Math::LookRotation(Vector3(0, -8, 40)), 30.f};
  const CameraPose plain = wide;
  EXPECT_FALSE(FrameForNarrowScreen(wide, kDesignAspect, points, 1, 0.1f, 20.f, 0.6f));
  EXPECT_EQ(wide.position, plain.position);
  EXPECT_EQ(wide.fieldOfView, plain.fieldOfView);

  constexpr float kUpright = 720.f / 1280.f;
  CameraPose whole = plain, share = plain;
  ASSERT_TRUE(FrameForNarrowScreen(whole, kUpright, points, 1, 0.1f, 20.f));
  ASSERT_TRUE(FrameForNarrowScreen(share, kUpright, points, 1, 0.1f, 20.f, 0.6f));
  EXPECT_FLOAT_EQ(share.fieldOfView, FieldOfViewFor(30.f, kUpright, 0.6f));
  EXPECT_LT(share.fieldOfView, whole.fieldOfView);
  EXPECT_GT(Math::Magnitude(share.position - plain.position), Math::Magnitude(whole.position - plain.position));
  const float halfWidth = std::tan(share.fieldOfView * 0.5f * Math::Deg2Rad) * kUpright * 0.9f;
  for (const Vector3& p : points) {
    const Vector3 q = glm::inverse(share.rotation) * (p - share.position);
    EXPECT_LE(std::fabs(q.x) / q.z, halfWidth + 1e-4f);
  }
}

}  // namespace
