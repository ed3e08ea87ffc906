// The OpenGL renderer: sky and grass, texture offset and scale, instancing, the UI
// overlay, culling, the drawing quality's steps.
#include "gl_fixture.h"
#include "platform/capture.h"

#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

using namespace pl;
using namespace pl::testing;

namespace {

// A square of side 2 in the xy plane facing -z (towards a camera looking along +z).
std::shared_ptr<MeshData> FacingQuad() {
  auto m = std::make_shared<MeshData>();
  m->positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  m->normals.assign(4, Vector3(0, 0, -1));
  m->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

// A ground square of side 2 in the xz plane facing up.
std::shared_ptr<MeshData> GroundQuad() {
  auto m = std::make_shared<MeshData>();
  m->positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  m->normals.assign(4, Vector3(0, 1, 0));
  m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

MeshRenderer& Place(const char* name, std::shared_ptr<MeshData> mesh, std::shared_ptr<Material> mat, Vector3 pos,
                    Vector3 scale = {1, 1, 1}) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetPosition(pos);
  go.transform().SetLocalScale(scale);
  auto& r = go.AddComponent<MeshRenderer>();
  r.Set(std::move(mesh), std::move(mat));
  return r;
}

TEST_F(GlRenderTest, SkyAboveGrassBelowAndNotBlank) {
  MakeCamera({0, -100, -60}, {8, 0, 0});
  GameObject& sun = GameObject::Create("sun");
  sun.transform().SetEulerAngles({50, 30, 0});
  sun.AddComponent<Light>().intensity = 1.2f;
  auto grass = Material::Create("grass", Color::Bytes(60, 150, 50));
  Place("ground", GroundQuad(), grass, {0, -106.3f, 0}, {200, 1, 200});
  Shoot("sky_grass");

  const Rgb top = At(w_ / 2, 3);
  const Rgb bottom = At(w_ / 2, h_ - 3);
  // Sky: blue dominates; grass: green dominates.
  EXPECT_GT(top.b, top.r + 30) << "top " << top.r << "," << top.g << "," << top.b;
  EXPECT_GT(top.b, 150);
  EXPECT_GT(bottom.g, bottom.r + 30) << "bottom " << bottom.r << "," << bottom.g << "," << bottom.b;
  EXPECT_GT(bottom.g, bottom.b + 30);
  // Not a flat image: the horizon separates two different colours.
  EXPECT_GT(std::abs(top.b - bottom.b) + std::abs(top.g - bottom.g), 80);
  EXPECT_GT(RenderStats::LastFrame().batches, 0);
  EXPECT_GE(RenderStats::LastFrame().triangles, 2);
}

TEST_F(GlRenderTest, TextureOffsetAndScaleReachTheShader) {
  // Left half red, right half blue; the quad fills the whole view, unlit.
  auto img = std::make_shared<ImageData>(2, 1);
  img->repeat = true;
  const std::uint8_t px[8] = {255, 0, 0, 255, 0, 0, 255, 255};
  std::copy(px, px + 8, img->rgba.begin());
  auto mat = Material::Create("halves", img);
  mat->lit = false;
  MakeCamera({0, 0, -1}, {0, 0, 0}, 60.f);
  Place("quad", FacingQuad(), mat, {0, 0, 10}, {40, 40, 1});

  struct Case {
    Vector2 offset, scale;
    bool leftRed;
    const char* name;
  };
  const Case cases[] = {
      {{0, 0}, {1, 1}, true, "plain"},
      {{0.5f, 0}, {1, 1}, false, "offset"},
      {{0, 0}, {-1, 1}, false, "mirrored"},
  };
  for (const Case& c : cases) {
    mat->mainTextureOffset = c.offset;
    mat->mainTextureScale = c.scale;
    Shoot(c.name);
    const Rgb left = At(w_ / 4, h_ / 2), right = At(3 * w_ / 4, h_ / 2);
    // Sampling between the two texels blends them; well inside each half one colour wins.
    EXPECT_EQ(left.r > left.b, c.leftRed) << c.name;
    EXPECT_EQ(right.r > right.b, !c.leftRed) << c.name;
  }
}

TEST_F(GlRenderTest, RepeatedPartsShareOneInstancedBatchAndUiDrawsOnTop) {
  MakeCamera({0, 0, -30}, {0, 0, 0}, 60.f);
  auto mesh = FacingQuad();
  auto mat = Material::Create("part", Color(1, 1, 0));
  mat->lit = false;
  for (int i = 0; i < 40; ++i) Place("part", mesh, mat, {static_cast<float>(i % 8) * 2.5f - 9, static_cast<float>(i / 8) * 2.5f - 5, 0});

  // A white UI square in the bottom-left corner.
  UiDrawList& ui = FrameUiDrawList();
  ui.Clear();
  const Color white(1, 1, 1, 1);
  ui.vertices = {{0, 0, 0, 0, white}, {40, 0, 1, 0, white}, {40, 40, 1, 1, white}, {0, 40, 0, 1, white}};
  ui.indices = {0, 1, 2, 0, 2, 3};
  ui.commands = {{nullptr, 0, 6}};
  Shoot("instanced");
  const RenderStats& st = RenderStats::LastFrame();
  // Sky, one instanced batch of forty quads, the UI command.
  EXPECT_EQ(st.batches, 3);
  EXPECT_EQ(st.instancedBatches, 1);
  EXPECT_EQ(st.triangles, 1 + 40 * 2 + 2);
  const Rgb corner = At(5, h_ - 5);
  EXPECT_GT(corner.r, 240);
  EXPECT_GT(corner.g, 240);
  EXPECT_GT(corner.b, 240);
  // A part in the middle of the grid shows yellow.
  const Rgb part = At(w_ / 2 - 10, h_ / 2);
  EXPECT_GT(part.r, 200);
  EXPECT_GT(part.g, 200);
  EXPECT_LT(part.b, 60);
}

// While a capture runs, UI left out of captures is on the screen but not in the frame the
// capture receives; the rest of the UI is in both.
TEST_F(GlRenderTest, UiLeftOutOfCapturesIsShownButNotCaptured) {
  Camera& cam = MakeCamera({0, 0, -30}, {0, 0, 0}, 60.f);
  cam.drawSky = false;
  cam.backgroundColor = Color(0, 0, 0);
  UiDrawList& ui = FrameUiDrawList();
  ui.Clear();
  const Color white(1, 1, 1, 1), green(0, 1, 0, 1);
  const float r = static_cast<float>(Backend()->width());
  ui.vertices = {{0, 0, 0, 0, white},      {40, 0, 1, 0, white},      {40, 40, 1, 1, white},
                 {0, 40, 0, 1, white},     {r - 40, 0, 0, 0, green},  {r, 0, 1, 0, green},
                 {r, 40, 1, 1, green},     {r - 40, 40, 0, 1, green}};
  ui.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  ui.commands = {{nullptr, 0, 6, true}, {nullptr, 6, 6, false}};
  ImageData captured;
  FrameCapture::Start([&](const ImageData& frame) { captured = frame; });
  Shoot("uncaptured_ui");
  FrameCapture::Stop();
  ASSERT_EQ(captured.width, w_);
  ASSERT_EQ(captured.height, h_);
  const auto capturedAt = [&](int x, int y) {
    const std::uint8_t* p = captured.pixel(x, y);
    return Rgb{p[0], p[1], p[2]};
  };
  // The screen: both squares.
  EXPECT_GT(At(5, h_ - 5).r, 240);
  EXPECT_GT(At(w_ - 5, h_ - 5).g, 240);
  EXPECT_LT(At(w_ - 5, h_ - 5).r, 40);
  // The capture: the white square, and the black background where the green one is.
  EXPECT_GT(capturedAt(5, h_ - 5).r, 240);
  const Rgb left = capturedAt(w_ - 5, h_ - 5);
  EXPECT_LT(left.g, 40);
  EXPECT_LT(left.r, 40);
}

TEST_F(GlRenderTest, BlobShadowDarkensTheGroundUnderAnObject) {
  MakeCamera({0, -96.3f, 0}, {90, 0, 0}, 60.f);  // looking straight down at the pitch
  auto ground = Material::Create("ground", Color(1, 1, 1));
  ground->lit = false;
  Place("ground", GroundQuad(), ground, {0, -106.3f, 0}, {50, 1, 50});
  auto body = Material::Create("body", Color(1, 0, 0));
  MeshRenderer& r = Place("player", FacingQuad(), body, {0, -104.f, 0}, {0.01f, 0.01f, 0.01f});
  r.blobShadowRadius = 1.5f;
  Shoot("blob");
  const Rgb centre = At(w_ / 2, h_ / 2), away = At(w_ / 8, h_ / 8);
  EXPECT_GT(away.r, 240);
  EXPECT_LT(centre.r, 200) << "no shadow under the object";
  r.blobShadowRadius = 0.f;
  Shoot("no_blob");
  EXPECT_GT(At(w_ / 2, h_ / 2).r, 240);
}

TEST_F(GlRenderTest, MirroredObjectsKeepTheirFrontFaces) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  auto mat = Material::Create("m", Color(1, 0, 0));
  mat->lit = false;
  // Scale -1 on x flips the winding; the quad must still show from the front.
  Place("mirrored", FacingQuad(), mat, {0, 0, 0}, {-1, 1, 1});
  Shoot("mirrored");
  const Rgb c = At(w_ / 2, h_ / 2);
  EXPECT_GT(c.r, 240);
  EXPECT_LT(c.b, 30);
}

TEST_F(GlRenderTest, LinesParticlesAndLabelsFaceTheCamera) {
  Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 0}, 60.f);
  cam.drawSky = false;
  cam.backgroundColor = Color(0, 0, 0);
  // A red ribbon across the upper third, seen from the front.
  auto& line = GameObject::Create("line").AddComponent<LineRenderer>();
  const Vector3 pts[] = {{-20, 2, 0}, {0, 2, 0}, {20, 2, 0}};
  line.SetPositions(pts);
  line.SetWidth(1.f);
  line.SetColor(Color(1, 0, 0));
  // A dust burst frozen in place at the lower left.
  GameObject& dustGo = GameObject::Create("dust");
  dustGo.transform().SetPosition({-3, -2, 0});
  auto& dust = dustGo.AddComponent<ParticleSystem>();
  dust.settings.startSpeed = 0;
  dust.settings.speedSpread = 0;
  dust.settings.gravity = 0;
  dust.settings.color = Color(0, 1, 0, 1);
  dust.settings.fade = false;
  dust.settings.startSize = dust.settings.endSize = 2.f;
  dust.Play();
  // A label at the lower right.
  GameObject& labelGo = GameObject::Create("label");
  labelGo.transform().SetPosition({3, -2, 0});
  auto& label = labelGo.AddComponent<TextLabel>();
  label.text = "88";
  label.height = 2.f;
  label.color = Color(0, 0, 1);
  Shoot("sprites");

  auto project = [&](Vector3 p) {
    const Vector3 s = cam.WorldToScreenPoint(p);
    return At(static_cast<int>(s.x), h_ - 1 - static_cast<int>(s.y));
  };
  const Rgb onLine = project({5, 2, 0});
  EXPECT_GT(onLine.r, 200);
  EXPECT_LT(onLine.g, 40);
  const Rgb onDust = project({-3, -2, 0});
  EXPECT_GT(onDust.g, 150);
  // The label's glyphs: some blue pixels around its centre, none far from it.
  int blue = 0;
  const Vector3 c = cam.WorldToScreenPoint({3, -2, 0});
  for (int dy = -12; dy <= 12; ++dy)
    for (int dx = -20; dx <= 20; ++dx) {
      const Rgb p = At(static_cast<int>(c.x) + dx, h_ - 1 - static_cast<int>(c.y) + dy);
      blue += p.b > 150 && p.r < 80 ? 1 : 0;
    }
  EXPECT_GT(blue, 20);
  const Rgb empty = project({0, -4, 0});
  EXPECT_LT(empty.r + empty.g + empty.b, 30);
  // A line without points draws nothing.
  line.SetPositionCount(0);
  Shoot("no_line");
  EXPECT_LT(project({5, 2, 0}).r, 30);
}

TEST_F(GlRenderTest, TrianglesWithIndicesOutsideTheMeshAreDropped) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  auto mesh = FacingQuad();
  mesh->indices = {0, 1, 2, 0, 2, 99, 7};
  Place("broken", mesh, Material::Create("m", Color(1, 0, 0)), {0, 0, 0});
  Shoot("bad_indices");
  EXPECT_EQ(RenderStats::LastFrame().triangles, 1 + 1);  // sky + the valid triangle
}

TEST_F(GlRenderTest, ObjectsBehindTheCameraAreCulledAndDestroyedOnesForgotten) {
  MakeCamera({0, 0, 0}, {0, 0, 0});
  auto mat = Material::Create("m", Color(1, 0, 0));
  Place("behind", FacingQuad(), mat, {0, 0, -10});
  auto& ahead = Place("ahead", FacingQuad(), mat, {0, 0, 10});
  Shoot("culled");
  EXPECT_EQ(RenderStats::LastFrame().batches, 2);  // sky + one quad
  GameObject::Destroy(ahead.gameObject());
  Shoot("destroyed");
  EXPECT_EQ(RenderStats::LastFrame().batches, 1);
}

}  // namespace

namespace {

// Each step of the drawing quality: the 3D image multisampled or drawn smaller and scaled
// up, the UI on top always at the window's own pixels (its edge sharp to the pixel).
TEST_F(GlRenderTest, QualityStepsScaleTheSceneAndKeepTheUiWhole) {
  MakeCamera({0, 0, -30}, {0, 0, 0}, 60.f);
  auto mat = Material::Create("part", Color(1, 1, 0));
  mat->lit = false;
  Place("part", FacingQuad(), mat, {0, 0, 0});
  struct Case {
    int slowFrames;  // slow frames reported under auto before the shot
    float scale;
    int samples;
  };
  const Case cases[] = {{0, 1.f, 4}, {30, 1.f, 0}, {5 * 30, 0.6f, 0}};
  for (const Case& c : cases) {
    render::Governor().SetSoftware(false);
    RenderQuality::SetLevel(QualityLevel::Auto);
    for (int i = 0; i < c.slowFrames; ++i) {  // slow frames whose cost is in their pixels
      const render::QualityStep q = render::Governor().step();
      render::Governor().ReportFrame(100.0 * q.scale * q.scale * (q.samples > 1 ? 2 : 1));
    }
    UiDrawList& ui = FrameUiDrawList();
    const Color white(1, 1, 1, 1);
    ui.vertices = {{0, 0, 0, 0, white}, {40, 0, 1, 0, white}, {40, 40, 1, 1, white}, {0, 40, 0, 1, white}};
    ui.indices = {0, 1, 2, 0, 2, 3};
    ui.commands = {{nullptr, 0, 6}};
    Shoot("quality");
    const RenderStats& st = RenderStats::LastFrame();
    EXPECT_NEAR(st.renderScale, c.scale, 0.01f) << c.slowFrames;
    EXPECT_EQ(st.samples, c.samples) << c.slowFrames;
    EXPECT_EQ(w_, 320);
    const Rgb inside = At(39, h_ - 20), outside = At(40, h_ - 20);
    EXPECT_GT(inside.r + inside.g + inside.b, 3 * 240) << c.slowFrames;
    EXPECT_LT(outside.b, 240) << "the sky beside the square, not a blurred edge";
    const Rgb part = At(w_ / 2, h_ / 2);
    EXPECT_GT(part.r, 200) << c.slowFrames;
    EXPECT_LT(part.b, 60) << c.slowFrames;
  }
  RenderQuality::SetLevel(QualityLevel::Auto);
}

}  // namespace
