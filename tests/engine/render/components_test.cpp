// Materials shared or owned, lines, particle bursts, statistics and the null renderer.
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "platform/render.h"

#include <gtest/gtest.h>

using namespace pl;

namespace {

// Exercises the render components through state that can be read without a window: which material
// a renderer holds, line points, particle counts, scene settings and draw counts. Engine::Frame
// moves the simulation on, and a RenderSystem takes part once installed. Each such system is a
// local of its test, so it is uninstalled before it goes out of scope. The engine is reset on both
// sides of every test.
class RenderComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Get().Reset(); }
  void TearDown() override { Engine::Get().Reset(); }
};

TEST_F(RenderComponentsTest, SharedMaterialChangesReachEveryRendererButOwnCopiesDoNot) {
  auto shared = Material::Create("kit", Color(1, 0, 0));
  auto& a = GameObject::Create("a").AddComponent<MeshRenderer>();
  auto& b = GameObject::Create("b").AddComponent<MeshRenderer>();
  a.SetSharedMaterial(shared);
  b.SetSharedMaterial(shared);
  shared->mainTextureScale = {5.36f, 16.56f};
  EXPECT_EQ(b.sharedMaterial()->mainTextureScale, Vector2(5.36f, 16.56f));

  // material() copies once; later calls return the same copy; the shared one is untouched.
  Material& own = b.material();
  own.mainTextureOffset.x += 0.1f;
  EXPECT_EQ(&b.material(), &own);
  EXPECT_TRUE(b.hasOwnMaterial());
  EXPECT_NE(b.sharedMaterial(), shared);
  // Once a renderer has its own copy, sharedMaterial() hands out that copy too, so code holding
  // the old shared material no longer affects this renderer.
  EXPECT_EQ(b.sharedMaterial().get(), &own);
  EXPECT_FLOAT_EQ(shared->mainTextureOffset.x, 0.f);
  EXPECT_EQ(own.mainTextureScale, Vector2(5.36f, 16.56f));  // copied settings
  EXPECT_EQ(a.sharedMaterial(), shared);

  // A new shared material replaces the copy; the next material() copies that one.
  auto other = Material::Create("kit2", Color(0, 0, 1));
  b.SetSharedMaterial(other);
  EXPECT_FALSE(b.hasOwnMaterial());
  // Blue shows that the new copy was taken from the replacement, not from the red copy dropped
  // just before.
  EXPECT_EQ(b.material().color, Color(0, 0, 1));
  EXPECT_NE(b.sharedMaterial(), other);

  // SetMaterial adopts the given material as the renderer's own without copying it.
  auto given = Material::Create("ground", Color(0, 1, 0));
  a.SetMaterial(given);
  a.material().mainTextureScale = {2, 3};
  // The write through material() landed in the given object itself, so whoever else holds that
  // pointer sees the scale change.
  EXPECT_EQ(a.sharedMaterial(), given);
  EXPECT_EQ(given->mainTextureScale, Vector2(2, 3));

  // A renderer with no material gets a white one of its own.
  auto& c = GameObject::Create("c").AddComponent<MeshRenderer>();
  EXPECT_EQ(c.material().color, Color());
}

TEST_F(RenderComponentsTest, LinePositionsFollowCountAndIgnoreBadIndices) {
  auto& line = GameObject::Create("line").AddComponent<LineRenderer>();
  EXPECT_EQ(line.positionCount(), 0);
  const Vector3 pts[] = {{0, 0, 0}, {1, 0, 2}, {2, 1, 4}};
  line.SetPositions(pts);
  EXPECT_EQ(line.positionCount(), 3);
  EXPECT_EQ(line.GetPosition(2), Vector3(2, 1, 4));
  // Three points exist, so 5 and -1 are both out of range. Such writes are dropped instead of
  // growing the line, and reading index 5 gives a zero vector, not the nines.
  line.SetPosition(5, {9, 9, 9});
  line.SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(line.GetPosition(5), Vector3(0));
  // Shrinking cuts from the end and leaves the earlier points as they were.
  line.SetPositionCount(2);
  EXPECT_EQ(line.positionCount(), 2);
  EXPECT_EQ(line.GetPosition(1), Vector3(1, 0, 2));
  // A negative count is taken as zero.
  line.SetPositionCount(-3);
  EXPECT_EQ(line.positionCount(), 0);
  line.SetPositions({});
  EXPECT_EQ(line.positionCount(), 0);
}

TEST_F(RenderComponentsTest, ParticleBurstLivesItsLifetimeOnGameTimeAndRises) {
  RenderSystem system(nullptr);
  system.Install();
  GameObject& go = GameObject::Create("dust");
  go.transform().SetPosition({0, -106.3f, 50});
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.settings.burstCount = 30;
  ps.settings.lifetime = 0.5f;
  // Without gravity nothing can pull a particle below the emitter, so the height check further
  // down depends on the launch direction alone.
  ps.settings.gravity = 0.f;
  ps.Play();
  EXPECT_EQ(ps.particleCount(), 30);
  Engine::Get().Frame(0.1f);
  for (const auto& p : ps.particles()) EXPECT_GE(p.position.y, -106.3f);  // cone around up
  // Frozen time: the burst waits.
  Time::timeScale = 0.f;
  // Three seconds of real frames, six times the lifetime, must not age the burst while the time
  // scale is 0.
  for (int i = 0; i < 30; ++i) Engine::Get().Frame(0.1f);
  EXPECT_TRUE(ps.isPlaying());
  Time::timeScale = 1.f;
  // With the 0.1 s before the freeze these five frames make 0.6 s, past the 0.5 s lifetime by a
  // whole frame, so rounding cannot decide the result.
  for (int i = 0; i < 5; ++i) Engine::Get().Frame(0.1f);
  EXPECT_FALSE(ps.isPlaying());
  // A second burst adds to the first; deactivation clears.
  ps.Play();
  ps.Play();
  EXPECT_EQ(ps.particleCount(), 60);
  go.SetActive(false);
  // No frame runs after SetActive, so the particles must be cleared by the deactivation itself.
  EXPECT_EQ(ps.particleCount(), 0);
  system.Uninstall();
}

TEST_F(RenderComponentsTest, EachSceneStartsFromDefaultRenderSettings) {
  RenderSystem system(nullptr);
  system.Install();
  SceneManager::Register(90, {"dim", nullptr, [] {
                                RenderSettings::Get().ambientLight = Color(0.1f, 0.1f, 0.1f);
                                RenderSettings::Get().shadowOpacity = 0.9f;
                              }});
  // This scene sets nothing, so any dimness seen after loading it would be left over from scene
  // 90.
  SceneManager::Register(91, {"plain", nullptr, [] {}});
  SceneManager::LoadScene(90);
  Engine::Get().Frame(1.f / 60.f);
  EXPECT_EQ(RenderSettings::Get().ambientLight, Color(0.1f, 0.1f, 0.1f));
  SceneManager::LoadScene(91);
  Engine::Get().Frame(1.f / 60.f);
  // Comparing with a freshly built RenderSettings, not with literals, keeps the test valid if the
  // defaults change.
  EXPECT_EQ(RenderSettings::Get().ambientLight, RenderSettings().ambientLight);
  EXPECT_FLOAT_EQ(RenderSettings::Get().shadowOpacity, RenderSettings().shadowOpacity);
  system.Uninstall();
}

TEST_F(RenderComponentsTest, StatRecordersReadTheLastFrameAndNullRendererReportsZero) {
  struct Case {
    const char* name;
    bool valid;
  };
  // An unknown or empty name gives an invalid recorder that can still be read, as 0, and released.
  const Case cases[] = {{"SetPass Calls Count", true}, {"Batches Count", true}, {"Draw Calls Count", true},
                        {"Vertices Count", true},       {"Triangles Count", true}, {"Frame Time", false}, {"", false}};
  for (const Case& c : cases) {
    auto r = RenderStatRecorder::StartNew(c.name);
    EXPECT_EQ(r.valid(), c.valid) << c.name;
    EXPECT_EQ(r.lastValue(), 0) << c.name;
    r.Release();
    EXPECT_FALSE(r.valid());
  }
  RenderSystem system(CreateNullRenderer());
  system.Install();
  auto& mr = GameObject::Create("box").AddComponent<MeshRenderer>();
  auto mesh = std::make_shared<MeshData>();
  mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh->indices = {0, 1, 2};
  mr.Set(mesh, Material::Create("m", Color()));
  GameObject::Create("cam").AddComponent<Camera>();
  Engine::Get().Frame(1.f / 60.f);
  // The system counts the frame itself, so 1 here proves that drawing was reached and that the
  // zeros below are not from a frame that never ran.
  EXPECT_EQ(system.framesRendered(), 1);
  EXPECT_EQ(RenderStats::LastFrame().batches, 0);
  EXPECT_EQ(RenderStats::LastFrame().triangles, 0);
  system.Uninstall();
}

}  // namespace
