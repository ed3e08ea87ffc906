// One frame of a scene of 1,000 objects with one trivial component each: median time
// per frame, and heap allocations per frame in steady state (expected 0).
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

}  // namespace

BENCHMARK_MAIN();
