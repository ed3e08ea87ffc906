// Fixture for the OpenGL tests: one real window for the whole program (run under xvfb-run
// by CTest); each frame is written as a PNG by the backend, decoded and checked pixel by
// pixel. Every case skips when no display or no GL 3.3 is there.
#pragma once
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/core/ui_draw_list.h"
#include "engine/render/quality_governor.h"
#include "platform/input.h"
#include "platform/render.h"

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

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>


namespace pl::testing {

struct Rgb {
  int r, g, b;
};

inline std::unique_ptr<SdlBackend>& Backend() {
  static std::unique_ptr<SdlBackend> b;
  return b;
}
inline std::string& SkipReason() {
  static std::string s;
  return s;
}

class GlRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OpenWindow(320, 240); }
  static void OpenWindow(int width, int height) {
    Backend().reset();
    SdlBackendConfig cfg;
    cfg.width = width;
    cfg.height = height;
    cfg.targetFps = 0;
    std::string error;
    Backend() = SdlBackend::Create(cfg, &error);
    if (!Backend()) SkipReason() = error;
  }
  static void TearDownTestSuite() { Backend().reset(); }

  void SetUp() override {
    if (!Backend()) GTEST_SKIP() << "no GL window: " << SkipReason();
    Engine::Get().Reset();
    RenderSettings::Get() = RenderSettings();
    std::string error;
    auto renderer = Backend()->CreateRenderer(&error);
    ASSERT_TRUE(renderer) << error;
    system_ = std::make_unique<RenderSystem>(std::move(renderer));
    system_->Install();
    InputFeed::SetScreenSize(Backend()->width(), Backend()->height());
  }
  void TearDown() override {
    if (system_) system_->Uninstall();
    system_.reset();
    FrameUiDrawList().Clear();
    Engine::Get().Reset();
  }

  // Draws one frame and keeps it as decoded from the PNG written by the backend.
  void Shoot(const char* name) {
    Engine::Get().Frame(1.f / 60.f);
    path_ = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) + "/pl_gl_" + name + ".png";
    ASSERT_TRUE(Backend()->SaveScreenshot(path_));
    Backend()->Present();
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path_.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    w_ = w;
    h_ = h;
    pixels_.assign(px, px + static_cast<std::size_t>(w) * h * 3);
    stbi_image_free(px);
  }
  // Pixel at (x, y) with y from the top of the image.
  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * w_ + x) * 3;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }

  Camera& MakeCamera(Vector3 pos, Vector3 euler, float fov = 60.f) {
    GameObject& go = GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition(pos);
    go.transform().SetEulerAngles(euler);
    Camera& c = go.AddComponent<Camera>();
    c.fieldOfView = fov;
    c.farClipPlane = 2000.f;
    return c;
  }

  std::unique_ptr<RenderSystem> system_;
  std::string path_;
  int w_ = 0, h_ = 0;
  std::vector<unsigned char> pixels_;
};

}  // namespace pl::testing
