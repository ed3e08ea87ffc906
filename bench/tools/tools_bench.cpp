// The developer tools' per-frame paths, headless: the overlay's read-outs, the task
// scheduler's scan over a long list, and whole frames of an overlay, a panel being dragged
// and a repeating task. Counts heap allocations per iteration once warmed up: there must
// be none while the shown values hold still.
#include "bench/common/counting_allocator.h"

#include "engine/core/engine.h"
#include "engine/render/render_registry.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "tools/draging_and_resize_class.h"
#include "tools/in_game_profiler.h"
#include "tools/task_handler.h"

#include <benchmark/benchmark.h>

namespace {
using namespace pl;
using namespace game;

void Reset() {
  Engine::Get().Reset();
  InputFeed::Reset();
  InputFeed::SetScreenSize(1280, 720);
  InputFeed::Poll();
  TaskHandler::tasks.clear();
  render::RenderRegistry::Get().lastFrame = {.batches = 40, .setPassCalls = 6, .vertices = 90000, .triangles = 30000};
}

InGameProfiler& BuildOverlay(Transform& canvas) {
  GameObject& panel = GameObject::Create("profilerPanel", &canvas);
  auto& p = panel.AddComponent<InGameProfiler>();
  p.text_RAM = &Ui::CreateText("text_RAM", panel.transform(), "");
  p.text_FPS = &Ui::CreateText("text_FPS", panel.transform(), "");
  p.text_AverageFPS = &Ui::CreateText("text_AverageFPS", panel.transform(), "");
  p.text_Batches = &Ui::CreateText("text_Batches", panel.transform(), "");
  p.text_Verts = &Ui::CreateText("text_Verts", panel.transform(), "");
  p.text_Tries = &Ui::CreateText("text_Tries", panel.transform(), "");
  p.text_SetPass = &Ui::CreateText("text_SetPass", panel.transform(), "");
  return p;
}

void ReportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(pl::bench::Allocations() - before), benchmark::Counter::kAvgIterations);
}

void BM_OverlayUpdate(benchmark::State& state) {
  Reset();
  InGameProfiler& p = BuildOverlay(Ui::CreateCanvas("canvas").transform());
  for (int i = 0; i < 30; ++i) Engine::Get().Frame(1.f / 60.f);
  const long long before = pl::bench::Allocations();
  for (auto _ : state) p.Update();
  ReportAllocations(state, before);
  Reset();
}
BENCHMARK(BM_OverlayUpdate);

// One scan of a list of N entries that are not due, plus one repeating task due every scan.
void BM_CheckTask(benchmark::State& state) {
  Reset();
  for (int i = 0; i < state.range(0); ++i) TaskHandler::AddTask(1e6f, i % 2 == 0, [] {});
  int runs = 0;
  TaskHandler::AddTask(0.f, true, [&runs] { ++runs; });
  const long long before = pl::bench::Allocations();
  for (auto _ : state) TaskHandler::CheckTask();
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(runs);
  Reset();
}
BENCHMARK(BM_CheckTask)->Arg(10)->Arg(1000);

// Whole headless frames (engine, UI layout and hit testing included): overlay sampling, a
// drag in progress (the pointer held still), a repeating task and the scheduler component.
void BM_ToolsFrame(benchmark::State& state) {
  Reset();
  GameObject& canvas = Ui::CreateCanvas("canvas");
  BuildOverlay(canvas.transform());
  RectTransform& panel = Ui::CreateElement("dragPanel", canvas.transform());
  panel.sizeDelta = {360, 220};
  RectTransform& frame = Ui::CreateElement("dragFrame", panel.transform());
  frame.Stretch();
  RectTransform& bar = Ui::CreateElement("dragBar", frame.transform());
  Ui::Place(bar, {0, 1}, {1, 1}, {0, -20}, {0, 40});
  Image& grip = Ui::CreateImage("dragGrip", bar.transform());
  grip.GetComponent<RectTransform>()->Stretch();
  grip.gameObject().AddComponent<DragingAndResizeClass>();
  GameObject::Create("tools").AddComponent<TaskHandler>();
  int runs = 0;
  TaskHandler::AddTask(0.f, true, [&runs] { ++runs; });
  InputFeed::SetPointer(true, 600, 450);
  for (int i = 0; i < 120; ++i) Engine::Get().Frame(1.f / 60.f);
  InputFeed::SetPointer(true, 700, 500);
  // Past the first average (10 s), so that every read-out has shown its value once.
  for (int i = 0; i < 660; ++i) Engine::Get().Frame(1.f / 60.f);
  const long long before = pl::bench::Allocations();
  for (auto _ : state) Engine::Get().Frame(1.f / 60.f);
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(runs);
  Reset();
}
BENCHMARK(BM_ToolsFrame);

}  // namespace

BENCHMARK_MAIN();
