// The gameplay scene headless, as a tournament attempt plays it: the receiver collects
// the ball, the user draws a path and releases, the ball flies. Reports the median
// microseconds of a frame while the user aims and while the ball flies, and the heap
// allocations per frame of the flight (from just after the launch until just before the
// ball reaches the goal area). Two one-shot steps of an attempt fall in that window and
// allocate their scheduled calls (the receiver's run 0.25 s after the probe's choice, the
// follow triggers' re-enabling when the path is cleared 0.5 s after the release);
// `allocating_frames_per_flight` counts the frames that allocated at all.
#include "base/pitch_geometry.h"
#include "bench/common/counting_allocator.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/render_system.h"
#include "match/game_manager.h"
#include "match/replay/match_replay.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace pl;
using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.f / 60.f;
constexpr float kPitch = game::pitch::kSurfaceY;

double Median(std::vector<double>& v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One engine with the null renderer and silent audio, the in-memory store and the
// gameplay scene in tournament mode, run until the receiver hands play to the user.
class Match {
 public:
  Match() : render_(nullptr) {
    ::setenv("PITCHLINE_DATA", PL_SOURCE_DIR "/data", 0);
    Engine::Get().Reset();
    render_.Install();
    audio_.Install();
    Random::InitState(5);
    InputFeed::Reset();
    InputFeed::SetScreenSize(1280, 720);
    SetLogEcho(false);
    SetLogObserver([this](std::string_view l) {
      if (l.find(" cam") != std::string_view::npos && l.rfind("player ", 0) == 0) aiming_ = true;
    });
    PlayerPrefs::SetInt("match", 1);
    game::GameManager::startNewMatchBool = false;
    SceneManager::LoadScene(2);
    for (int i = 0; i < 60 * 20 && !aiming_; ++i) Engine::Get().Frame(kDt);
    for (int i = 0; i < 30; ++i) Engine::Get().Frame(kDt);  // the player camera settles
  }
  ~Match() {
    SetLogObserver(nullptr);
    Engine::Get().Reset();
    audio_.Uninstall();
    render_.Uninstall();
  }
  bool ready() const { return aiming_; }

  // Draws a bending path from the ball towards the goal and releases it.
  void Shoot() {
    const Vector3 ball = GameObject::FindWithTag("football")->transform().position();
    press(ball, true);
    const Vector3 via[] = {{ball.x - 5, kPitch, ball.z + 20}, {ball.x - 6, kPitch, ball.z + 40},
                           {ball.x - 1, kPitch, ball.z + 58}, {ball.x + 4, kPitch, 99.f}};
    for (const Vector3& p : via) {
      move(p);
      Engine::Get().Frame(kDt);
    }
    const Vector3 at = Input::mousePosition();
    InputFeed::SetPointer(false, at.x, at.y);
    Engine::Get().Frame(kDt);
  }

 private:
  static Vector3 screen(const Vector3& world) { return Camera::main()->WorldToScreenPoint(world); }
  void press(const Vector3& world, bool down) {
    const Vector3 s = screen(world);
    InputFeed::SetPointer(down, s.x, s.y);
    Engine::Get().Frame(kDt);
  }
  void move(const Vector3& world) {
    const Vector3 s = screen(world);
    InputFeed::MovePointer(s.x, s.y);
  }

  RenderSystem render_;
  AudioSystem audio_;
  ScopedPrefsStore prefs_;
  bool aiming_ = false;
};

// Frames while the user aims: every player frozen, the touch target, guide lines and
// swipe control shown.
void BM_GameplayAiming(benchmark::State& state) {
  Match m;
  if (!m.ready()) {
    state.SkipWithError("the receiver never handed play to the user");
    return;
  }
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(state.max_iterations));
  const long long before = pl::bench::Allocations();
  for (auto _ : state) {
    const auto a = Clock::now();
    Engine::Get().Frame(kDt);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
  }
  state.counters["median_us"] = Median(us);
  state.counters["allocs_per_frame"] =
      double(pl::bench::Allocations() - before) / double(state.iterations());
}
BENCHMARK(BM_GameplayAiming)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// One flight played through before the first measured one: the first flight of the
// program makes a few one-off allocations of its own, which would be counted against
// whichever case runs first.
void FlyOnce() {
  static bool flown = false;
  if (flown) return;
  flown = true;
  Match m;
  if (!m.ready()) return;
  m.Shoot();
  for (int i = 0; i < 33; ++i) Engine::Get().Frame(kDt);
}

// Frames of the ball's flight, over repeated attempts (each on a freshly loaded scene).
// Argument 1: the replay recorder records every frame, as in the game; 0: it is switched
// off, for the recorder's share of a frame.
void BM_GameplayFlight(benchmark::State& state) {
  const bool recording = state.range(0) != 0;
  FlyOnce();
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(state.max_iterations) * 24);
  long long allocs = 0, frames = 0, allocating = 0;
  int parts = 0, recorded = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Match m;
    if (!m.ready()) {
      state.SkipWithError("the receiver never handed play to the user");
      return;
    }
    if (!recording) game::MatchReplay::instance->recorder->SetEnabled(false);
    m.Shoot();
    for (int i = 0; i < 9; ++i) Engine::Get().Frame(kDt);  // the launch, 0.1 s after the release
    state.ResumeTiming();
    // 0.15 s to 0.55 s of flight: before the speed check's line and the goal area.
    for (int i = 0; i < 24; ++i) {
      const long long before = pl::bench::Allocations();
      const auto a = Clock::now();
      Engine::Get().Frame(kDt);
      const auto b = Clock::now();
      const long long n = pl::bench::Allocations() - before;
      us.push_back(std::chrono::duration<double, std::micro>(b - a).count());
      allocs += n;
      allocating += n > 0 ? 1 : 0;
      ++frames;
    }
    const game::ReplayRecorder& r = *game::MatchReplay::instance->recorder;
    parts = r.buffer().parts();
    recorded = r.buffer().count();
  }
  state.counters["median_us"] = Median(us);
  state.counters["allocs_per_frame"] = double(allocs) / double(frames);
  state.counters["allocating_frames_per_flight"] = double(allocating) / double(state.iterations());
  if (recording) {
    state.counters["recorded_parts"] = double(parts);
    state.counters["recorded_frames"] = double(recorded);
  }
}
BENCHMARK(BM_GameplayFlight)->ArgName("recording")->Arg(1)->Arg(0)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
