// Drawing cost in a window; run under xvfb-run for Mesa's software renderer.
//
// BM_Gameplay/W/H/Q: the gameplay scene as a tournament attempt plays it, the autoplay
// bot drawing the paths, at W×H with drawing quality Q (0 auto, 1 low, 2 high), for
// kFrames frames of 1/60 s. A frame's work is the time from the start of its event pump
// to the end of its buffer swap (the pacing wait excluded, as the quality governor reads
// it). Reports the median and the 99th percentile of the frames without a scene load
// (load_frames counts the others), the median draw calls, and the render scale and
// samples the last frame was drawn with (auto moves them; mean_scale averages them).
//
// BM_ShowcaseFrame: the render showcase (25 bodies of 20 parts, the full ground) at
// 1280×720 and high quality. PL_BENCH_SCREENSHOT=FILE.png saves its last frame.
#include "app/autoplay.h"
#include "engine/audio/audio_system.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/quality_governor.h"
#include "engine/render/render_system.h"
#include "match/game_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "scenes/scene_registry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace pl;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kWarmup = 60;
constexpr int kFrames = 1800;

// A window, its renderer installed in the engine, and silence.
struct Window {
  std::unique_ptr<SdlBackend> backend;
  std::unique_ptr<RenderSystem> render;
  AudioSystem audio;
  std::string error;

  Window(int width, int height) {
    SdlBackendConfig cfg;
    cfg.width = width;
    cfg.height = height;
    cfg.targetFps = 0;
    cfg.allowOffscreen = true;
    backend = SdlBackend::Create(cfg, &error);
    if (!backend) return;
    auto r = backend->CreateRenderer(&error);
    if (!r) {
      backend.reset();
      return;
    }
    Engine::Get().Reset();
    render = std::make_unique<RenderSystem>(std::move(r));
    render->Install();
    audio.Install();
    InputFeed::Reset();
    InputFeed::SetScreenSize(backend->width(), backend->height());
    render::Governor().SetSoftware(backend->softwareRenderer());
  }
  ~Window() {
    Engine::Get().Reset();
    audio.Uninstall();
    if (render) render->Uninstall();
    render.reset();
  }
  // One frame as the runner plays it; returns its work in milliseconds.
  double Frame() {
    backend->PumpEvents();
    Engine::Get().Frame(kDt);
    backend->Present();
    render::Governor().ReportFrame(backend->lastFrameWorkMs());
    return backend->lastFrameWorkMs();
  }
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void BM_Gameplay(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const QualityLevel level = static_cast<QualityLevel>(state.range(2));
  ::setenv("PITCHLINE_DATA", PL_SOURCE_DIR "/data", 0);
  ScopedPrefsStore prefs;
  Window w(width, height);
  if (!w.backend) {
    state.SkipWithError(("no GL window: " + w.error).c_str());
    return;
  }
  SetLogEcho(false);
  Random::InitState(7);
  PlayerPrefs::SetInt("match", 1);
  PlayerPrefs::SetInt("showTimeLine", 0);
  game::GameManager::startNewMatchBool = false;
  RenderQuality::SetLevel(level);
  SceneManager::LoadScene(2);  // gameplay
  app::Autoplay bot;
  std::vector<double> work, calls;
  work.reserve(kFrames);
  calls.reserve(kFrames);
  double scaleSum = 0;
  int loadFrames = 0;
  for (auto _ : state) {
    for (int i = 0; i < kWarmup + kFrames; ++i) {
      const int loads = SceneManager::loadCount();
      bot.BeforeFrame(kDt);
      const double ms = w.Frame();
      if (i < kWarmup) continue;
      if (SceneManager::loadCount() != loads) {
        ++loadFrames;
        continue;
      }
      work.push_back(ms);
      calls.push_back(RenderStats::LastFrame().batches);
      scaleSum += RenderStats::LastFrame().renderScale;
    }
  }
  SetLogEcho(true);
  const RenderStats& st = RenderStats::LastFrame();
  state.counters["median_ms"] = Percentile(work, 0.5);
  state.counters["p99_ms"] = Percentile(work, 0.99);
  state.counters["draw_calls"] = Percentile(calls, 0.5);
  state.counters["render_scale"] = st.renderScale;
  state.counters["mean_scale"] = work.empty() ? 0 : scaleSum / static_cast<double>(work.size());
  state.counters["samples"] = st.samples;
  state.counters["load_frames"] = loadFrames;
  std::fprintf(stderr, "%dx%d %s: %s\n", width, height, RenderQuality::Word(level), w.backend->glVersion().c_str());
}
BENCHMARK(BM_Gameplay)
    ->ArgNames({"w", "h", "quality"})
    ->ArgsProduct({{1280}, {720}, {1, 2, 0}})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 2})
    ->Args({1920, 1080, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ShowcaseFrame(benchmark::State& state) {
  Window w(1280, 720);
  if (!w.backend) {
    state.SkipWithError(("no GL window: " + w.error).c_str());
    return;
  }
  RenderQuality::SetLevel(QualityLevel::High);
  SceneManager::LoadScene(scenes::kShowcaseScene);
  for (int i = 0; i < 10; ++i) w.Frame();  // the load, uploads, caches
  std::vector<double> ms;
  ms.reserve(4096);
  for (auto _ : state) ms.push_back(w.Frame());
  const RenderStats& st = RenderStats::LastFrame();
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["draw_calls"] = st.batches;
  state.counters["set_pass"] = st.setPassCalls;
  state.counters["triangles"] = st.triangles;
  state.counters["vertices"] = st.vertices;
  if (const char* shot = std::getenv("PL_BENCH_SCREENSHOT")) {
    Engine::Get().Frame(kDt);
    if (!w.backend->SaveScreenshot(shot)) std::fprintf(stderr, "could not write %s\n", shot);
    w.backend->Present();
  }
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
