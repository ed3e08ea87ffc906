// One frame of a scene of 1,000 objects with one trivial component each, and one of 100
// components scheduling a call every frame: median time per frame, and heap allocations
// per frame in steady state (expected 0).
#include "bench/common/counting_allocator.h"
#include "engine/core/engine.h"
#include "platform/engine.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : pl::Component {
  float angle = 0;
  void Update() override { angle += pl::Time::deltaTime * 90.f; }
};

void BM_FrameLoop1000(benchmark::State& state) {
  auto& engine = pl::Engine::Get();
  engine.Reset();
  for (int i = 0; i < 1000; ++i) pl::GameObject::Create("obj").AddComponent<Spinner>();
  for (int i = 0; i < 120; ++i) engine.Frame(1.f / 60.f);  // warm up: Starts, vector growth
  const long long before = pl::bench::Allocations();
  long long frames = 0;
  for (auto _ : state) {
    engine.Frame(1.f / 60.f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(pl::bench::Allocations() - before) / static_cast<double>(frames);
  engine.Reset();
}
BENCHMARK(BM_FrameLoop1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A component that schedules a call every frame, as the game's one-shot calls do.
struct Scheduler : pl::Component {
  int calls = 0;
  void Update() override { Invoke(&Scheduler::Tick, 0.1f); }
  void Tick() { ++calls; }
};

void BM_FrameWithScheduledCalls(benchmark::State& state) {
  auto& engine = pl::Engine::Get();
  engine.Reset();
  for (int i = 0; i < 100; ++i) pl::GameObject::Create("obj").AddComponent<Scheduler>();
  for (int i = 0; i < 120; ++i) engine.Frame(1.f / 60.f);
  const long long before = pl::bench::Allocations();
  long long frames = 0;
  for (auto _ : state) {
    engine.Frame(1.f / 60.f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(pl::bench::Allocations() - before) / static_cast<double>(frames);
  engine.Reset();
}
BENCHMARK(BM_FrameWithScheduledCalls)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
