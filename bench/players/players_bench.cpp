// Ten team-mates and ten opponents on the small match scene, headless. Reports the median
// microseconds of a whole frame and of the players' own per-frame steps, and the heap
// allocations per call of the registry lookups and of the reception step.
#include "bench/common/counting_allocator.h"
#include "tests/match/players/match_hub.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace game::testing {
using namespace pl;
namespace {

struct Team {
  std::vector<TeamPlayer*> mates;
  std::vector<opponentPlayerAI*> opponents;
};

// A tournament-like line-up, every player watching the ball.
Team BuildTeams() {
  Engine::Get().Reset();
  ResetHubStatics();
  SetLogEcho(false);
  BuildHub(false);
  Team t;
  for (int i = 0; i < 10; ++i) {
    scenes::PlayerPrefabDesc d;
    d.name = "mate" + std::to_string(i);
    d.position = {-45.f + 10.f * i, kPitch, 10.f + 6.f * (i % 4)};
    t.mates.push_back(&scenes::CreateTeamPlayer(d));
    d.name = "opp" + std::to_string(i);
    d.position = {-40.f + 9.f * i, kPitch, 50.f + 5.f * (i % 3)};
    d.yaw = 180.f;
    t.opponents.push_back(&scenes::CreateOpponent(d));
  }
  for (int i = 0; i < 10; ++i) Engine::Get().Frame(1.f / 60.f);
  return t;
}

double Median(std::vector<double>& v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

using Clock = std::chrono::steady_clock;

void BM_FrameWithTwentyPlayers(benchmark::State& state) {
  Team t = BuildTeams();
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto a = Clock::now();
    Engine::Get().Frame(1.f / 60.f);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
  }
  state.counters["median_us"] = Median(us);
  Engine::Get().Reset();
}
BENCHMARK(BM_FrameWithTwentyPlayers)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The players' own Update (turning to the ball, holding it) for all twenty, as the frame
// loop calls it.
void BM_PlayersUpdate(benchmark::State& state) {
  Team t = BuildTeams();
  Time::deltaTime = 1.f / 60.f;
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(state.max_iterations));
  long long allocs = 0;
  for (auto _ : state) {
    const long long before = pl::bench::Allocations();
    const auto a = Clock::now();
    for (TeamPlayer* p : t.mates) p->Update();
    for (opponentPlayerAI* o : t.opponents) o->Update();
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
    allocs += pl::bench::Allocations() - before;
  }
  state.counters["median_us"] = Median(us);
  state.counters["allocs_per_call"] = double(allocs) / double(state.iterations());
  Engine::Get().Reset();
}
BENCHMARK(BM_PlayersUpdate)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// A ball contact's lookups: a body-part collider's root, both maps, and an unknown root.
void BM_RegistryLookups(benchmark::State& state) {
  Team t = BuildTeams();
  std::vector<Transform*> roots;
  for (TeamPlayer* p : t.mates) roots.push_back(&p->transform().Find("legs")->root());
  for (opponentPlayerAI* o : t.opponents) roots.push_back(&o->transform().Find("followTrigger")->root());
  Transform& unknown = GameManager::instance->Goal->transform();
  const long long before = pl::bench::Allocations();
  int found = 0;
  for (auto _ : state) {
    for (Transform* r : roots) {
      found += NPC_Registery::GetNPC(*r) != nullptr;
      found += NPC_Registery::GetOpponentPlayer(*r) != nullptr;
    }
    found += NPC_Registery::GetNPC(unknown) != nullptr;
    benchmark::DoNotOptimize(found);
  }
  state.counters["allocs_per_iter"] = double(pl::bench::Allocations() - before) / double(state.iterations());
  Engine::Get().Reset();
}
BENCHMARK(BM_RegistryLookups);

// The reception step of one team-mate turning with the ball at its feet (after a later
// reception): turn, hold the ball, measure the alignment. Its diagnostic line is written
// while not yet aligned, so the step is measured both with that line and, aligned on
// its last turn near the goal, without it.
void BM_ReceptionStep(benchmark::State& state) {
  Team t = BuildTeams();
  TeamPlayer& p = *t.mates[4];
  GameManager& gm = *GameManager::instance;
  const bool lastTurn = state.range(0) == 1;
  p.objectToFollow = gm.Goal;
  p.lookAtballBool = false;
  p.lookATSpeed = 0.f;  // stay unaligned, so the step repeats
  Time::deltaTime = 1.f / 60.f;
  SetLogObserver(nullptr);
  long long allocs = 0;
  for (auto _ : state) {
    p.LookAtGoalBool = !lastTurn;
    p.startLookBool = lastTurn;
    const long long before = pl::bench::Allocations();
    p.Update();
    allocs += pl::bench::Allocations() - before;
  }
  state.counters["allocs_per_step"] = double(allocs) / double(state.iterations());
  state.SetLabel(lastTurn ? "last turn (no log line)" : "turning (log line each step)");
  Engine::Get().Reset();
}
BENCHMARK(BM_ReceptionStep)->Arg(0)->Arg(1);

}  // namespace
}  // namespace game::testing

BENCHMARK_MAIN();
