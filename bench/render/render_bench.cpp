// The render showcase (25 bodies of 20 parts, the full ground) drawn at 1280×720 in a
// window; run under xvfb-run for Mesa's software renderer. Reports the median frame time
// and the draw calls per frame. PL_BENCH_SCREENSHOT=FILE.png also saves the last frame;
// PL_BENCH_SAMPLES=N asks for N samples per pixel instead of 4.
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "platform/input.h"
#include "platform/render.h"
#include "scenes/scene_registry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace pl;

namespace {

struct Window {
  std::unique_ptr<SdlBackend> backend;
  std::unique_ptr<RenderSystem> render;
  std::string error;
};

Window& Shared() {
  static Window w = [] {
    Window s;
    SdlBackendConfig cfg;
    cfg.width = 1280;
    cfg.height = 720;
    cfg.targetFps = 0;
    cfg.allowOffscreen = true;
    if (const char* samples = std::getenv("PL_BENCH_SAMPLES")) cfg.multisample = std::atoi(samples);
    s.backend = SdlBackend::Create(cfg, &s.error);
    if (!s.backend) return s;
    auto r = s.backend->CreateRenderer(&s.error);
    if (!r) {
      s.backend.reset();
      return s;
    }
    s.render = std::make_unique<RenderSystem>(std::move(r));
    s.render->Install();
    InputFeed::SetScreenSize(s.backend->width(), s.backend->height());
    std::fprintf(stderr, "render bench: %s, %dx%d, %d samples\n", s.backend->glVersion().c_str(), s.backend->width(),
                 s.backend->height(), s.backend->multisamples());
    SceneManager::LoadScene(scenes::kShowcaseScene);
    Engine::Get().Frame(1.f / 60.f);  // the load happens at the end of this frame
    return s;
  }();
  return w;
}

void BM_ShowcaseFrame(benchmark::State& state) {
  Window& w = Shared();
  if (!w.backend) {
    state.SkipWithError(("no GL window: " + w.error).c_str());
    return;
  }
  std::vector<double> ms;
  ms.reserve(4096);
  for (int i = 0; i < 10; ++i) {  // warm-up: uploads, caches
    Engine::Get().Frame(1.f / 60.f);
    w.backend->Present();
  }
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    w.backend->PumpEvents();
    Engine::Get().Frame(1.f / 60.f);
    w.backend->Present();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  const RenderStats& st = RenderStats::LastFrame();
  state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["draw_calls"] = st.batches;
  state.counters["set_pass"] = st.setPassCalls;
  state.counters["triangles"] = st.triangles;
  state.counters["vertices"] = st.vertices;
  if (const char* shot = std::getenv("PL_BENCH_SCREENSHOT")) {
    Engine::Get().Frame(1.f / 60.f);
    if (!w.backend->SaveScreenshot(shot)) std::fprintf(stderr, "could not write %s\n", shot);
    w.backend->Present();
  }
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
