// Camera conversions between screen pixels and the world, at several screen sizes.
#include "engine/core/engine.h"
#include "platform/input.h"
#include "platform/render.h"

#include <gtest/gtest.h>

using namespace pl;

namespace {

// Converts points between screen pixels and world space and checks the answers against each other,
// against plain geometry and against the camera's matrices. The conversions take no screen size as
// an argument, so each test that uses them first sets one through InputFeed. That size outlives a
// test, which is why TearDown puts 1280 by 720 back, while the engine reset keeps cameras from
// leaking into the next test's Camera::main().
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Get().Reset(); }
  void TearDown() override {
    Engine::Get().Reset();
    InputFeed::SetScreenSize(1280, 720);
  }
  Camera& MakeCamera(Vector3 pos, Vector3 euler, float fov = 60.f) {
    GameObject& go = GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition(pos);
    go.transform().SetEulerAngles(euler);
    Camera& c = go.AddComponent<Camera>();
    c.fieldOfView = fov;
    return c;
  }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, ScreenWorldRoundTripAtSeveralSizes) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{1280, 720}, {720, 1280}, {640, 480}, {1, 1}, {2560, 1080}};
  Camera& cam = MakeCamera({3, -100, -40}, {25, 15, 0}, 50.f);
  for (const Size& s : sizes) {
    InputFeed::SetScreenSize(s.w, s.h);
    // The z of a screen point is its depth in world units, so each size is tried near, middling
    // and far, at a corner, at the centre and on the edges.
    for (const Vector3 screen : {Vector3(0, 0, 5), Vector3(s.w * 0.5f, s.h * 0.5f, 40), Vector3(s.w, s.h * 0.25f, 300),
                                 Vector3(s.w * 0.9f, s.h, 0.3f)}) {
      const Vector3 world = cam.ScreenToWorldPoint(screen);
      const Vector3 back = cam.WorldToScreenPoint(world);
      // Allowed error grows with depth and with the longer screen side: depth 300 at 1280x720
      // gives 0.3 + 1.28 = 1.58, depth 5 at 1x1 only 0.006. The floor of 1 keeps the depth term
      // from shrinking to almost nothing at 0.3.
      const float tol = 1e-3f * std::max(1.f, screen.z) + 1e-3f * static_cast<float>(std::max(s.w, s.h));
      ExpectNear(back, screen, tol);
    }
  }
}

TEST_F(CameraTest, ScreenCentreLiesStraightAheadAndEdgesFollowTheFieldOfView) {
  InputFeed::SetScreenSize(1280, 720);
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0}, 90.f);
  ExpectNear(cam.ScreenToWorldPoint({640, 360, 10}), {0, 0, 10}, 1e-4f);
  // Vertical fov 90: the top edge at distance 10 is 10 up; x follows the aspect.
  ExpectNear(cam.ScreenToWorldPoint({640, 720, 10}), {0, 10, 10}, 1e-3f);
  // Half the height at depth 10 is 10 * tan(45 degrees) = 10, so half the width is 10 * 1280 /
  // 720, about 17.78.
  ExpectNear(cam.ScreenToWorldPoint({1280, 360, 10}), {10 * 1280.f / 720.f, 0, 10}, 1e-3f);
  // Bottom left is the screen origin: lower left in the world.
  const Vector3 bl = cam.ScreenToWorldPoint({0, 0, 10});
  EXPECT_LT(bl.x, 0);
  EXPECT_LT(bl.y, 0);
  // A point behind the camera reports a negative depth.
  EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}).z, 0);
}

TEST_F(CameraTest, RayThroughTheCentreGoesStraightAhead) {
  InputFeed::SetScreenSize(800, 600);
  Camera& cam = MakeCamera({5, 2, -3}, {30, -40, 0});
  const Ray ray = cam.ScreenPointToRay({400, 300, 0});
  const Vector3 fwd = cam.transform().forward();
  ExpectNear(ray.direction, fwd, 1e-5f);
  // It starts on the near plane, on the camera's axis.
  ExpectNear(ray.origin, cam.transform().position() + fwd * cam.nearClipPlane, 1e-4f);
  // A target straight ahead projects to the screen centre.
  const Vector3 target = cam.transform().position() + fwd * 25.f;
  const Vector3 s = cam.WorldToScreenPoint(target);
  EXPECT_NEAR(s.x, 400, 1e-2);
  EXPECT_NEAR(s.y, 300, 1e-2);
  EXPECT_NEAR(s.z, 25, 1e-3);
  // Rays through other pixels pass through the world point under that pixel.
  const Vector3 px(100, 520, 0);
  const Ray r2 = cam.ScreenPointToRay(px);
  const Vector3 onRay = r2.GetPoint(60.f);
  const Vector3 s2 = cam.WorldToScreenPoint(onRay);
  // Only x and y are compared, because 60 units along a slanted ray that starts on the near plane
  // need not be a depth of 60.
  EXPECT_NEAR(s2.x, px.x, 1e-2);
  EXPECT_NEAR(s2.y, px.y, 1e-2);
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedOneAndForgetsDisabledOnes) {
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject& other = GameObject::Create("side");
  Camera& side = other.AddComponent<Camera>();
  // With no tagged camera about, an untagged one serves as the main camera.
  EXPECT_EQ(Camera::main(), &side);
  Camera& main = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Camera::main(), &main);
  // Deactivation counts at once, with no frame in between.
  main.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &side);
  GameObject::Destroy(other);
  Engine::Get().Frame(1.f / 60.f);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ProjectionMatchesTheConversions) {
  InputFeed::SetScreenSize(1024, 768);
  Camera& cam = MakeCamera({1, 2, 3}, {10, 20, 0}, 40.f);
  const Vector3 world(4, -1, 30);
  // Matrices apply right to left: world to camera space, then projection. Dividing by w gives -1
  // to 1, mapped to pixels below, so 0 lands on 512 of 1024. The y needs no flip since screen y
  // also grows upwards, and clip w is the depth in front of the camera.
  const Vector4 clip = cam.projectionMatrix() * cam.worldToCameraMatrix() * Vector4(world, 1);
  const Vector3 s = cam.WorldToScreenPoint(world);
  EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 1024, s.x, 1e-2);
  EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * 768, s.y, 1e-2);
  EXPECT_NEAR(clip.w, s.z, 1e-3);
}

}  // namespace
