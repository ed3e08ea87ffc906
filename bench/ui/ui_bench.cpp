// A screen of 200 widgets: layout plus hit testing (the UI's per-frame input step), and
// the draw-list build, headless. Counts heap allocations per frame once warmed up: there
// must be none while nothing changes.
#include "engine/core/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "platform/input.h"
#include "platform/ui.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
using namespace pl;

// 200 widgets: a header bar, a grid of 60 level buttons with labels in a scroll view, a
// settings panel with sliders and an input field, and a row of icons.
void buildScreen() {
  Engine::Get().Reset();
  InputFeed::Reset();
  InputFeed::SetScreenSize(1280, 720);
  int count = 0;
  GameObject& canvas = Ui::CreateCanvas("canvas");
  Image& bar = Ui::CreateImage("topBar", canvas.transform(), {}, {0.1f, 0.3f, 0.7f, 1});
  Ui::Place(bar, {0, 1}, {1, 1}, {0, -40}, {0, 80});
  Ui::Place(Ui::CreateText("title", bar.transform(), "LEVELS", 40), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60});
  count += 3;  // canvas, bar, title
  ScrollRect& list = Ui::CreateScrollView("lvlScrollView", canvas.transform());
  Ui::Place(list, {0, 0}, {0.6f, 1}, {0, -40}, {-40, -120});
  GridLayout& grid = list.content->gameObject().AddComponent<GridLayout>();
  grid.columns = 2;
  grid.cellSize = {300, 100};
  grid.spacing = {20, 20};
  count += 3;
  for (int i = 1; i <= 60; ++i) {
    Button& b = Ui::CreateButton("level" + std::to_string(i), list.content->transform(), {}, std::to_string(i));
    b.onClick.AddListener([] {});
    count += 2;
  }
  RectTransform& panel = Ui::CreateElement("settings", canvas.transform());
  Ui::Place(panel, {0.6f, 0}, {1, 1}, {0, -40}, {-20, -120});
  panel.gameObject().AddComponent<Image>().color = {1, 1, 1, 0.9f};
  ++count;
  for (int i = 0; i < 4; ++i) {
    Slider& s = Ui::CreateSlider("slider" + std::to_string(i), panel.transform(), {}, {}, {});
    Ui::Place(s, {0.5f, 1}, {0.5f, 1}, {0, -60.f - 70.f * i}, {360, 36});
    s.SetValueWithoutNotify(0.25f * i);
    count += 6;
  }
  InputField& f = Ui::CreateInputField("name", panel.transform(), {}, "Your name");
  Ui::Place(f, {0.5f, 0}, {0.5f, 0}, {0, 80}, {360, 60});
  count += 3;
  while (count < 200) {
    Image& icon = Ui::CreateImage("icon" + std::to_string(count), panel.transform(), {}, {1, 0.8f, 0.1f, 1});
    Ui::Place(icon, {0, 0}, {0, 0}, {30.f + (count % 8) * 40.f, 200.f + (count / 8 % 4) * 40.f}, {32, 32});
    ++count;
  }
  InputFeed::MovePointer(300, 400);
  for (int i = 0; i < 3; ++i) Engine::Get().Frame(1.f / 60.f);  // bake texts, grow vectors
}

void BM_LayoutAndHitTest(benchmark::State& state) {
  buildScreen();
  UiSystem& ui = UiSystem::Get();
  long allocs = 0;
  for (auto _ : state) {
    const long long before = alloc::ThisThread();
    ui.BeginFrame();  // layout, hit test under the pointer, hover, wheel, typing
    benchmark::DoNotOptimize(ui.HitTest({900, 300}));
    allocs += alloc::ThisThread() - before;
  }
  state.counters["nodes"] = static_cast<double>(ui.nodes().size());
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  if (allocs != 0) state.SkipWithError("allocation in a frame where nothing changes");
}
BENCHMARK(BM_LayoutAndHitTest)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_DrawList(benchmark::State& state) {
  buildScreen();
  UiSystem& ui = UiSystem::Get();
  long allocs = 0;
  for (auto _ : state) {
    const long long before = alloc::ThisThread();
    ui.RenderStep();  // layout and the draw list
    allocs += alloc::ThisThread() - before;
  }
  state.counters["vertices"] = static_cast<double>(FrameUiDrawList().vertices.size());
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  if (allocs != 0) state.SkipWithError("allocation in a frame where nothing changes");
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
