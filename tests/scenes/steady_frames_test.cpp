// The gameplay scene allocates nothing in a steady frame: a tournament attempt is played
// headless through the script player (aiming, a pass, its reception, a shot, its outcome
// and the next attempt after the reload), and every heap allocation of every frame is
// counted with the counting allocator. The frames of aiming and of the ball's flight
// must allocate nothing, save for a scene load and a text drawn for the first time.
#include "app/script.h"
#include "engine/audio/audio_system.h"
#include "engine/core/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/render_system.h"
#include "engine/text/font.h"
#include "match/game_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "tests/support/headless_game.h"
#include "tests/support/headless_script.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace pl;

// One tournament attempt in parts; the parts marked steady are frames in which nothing
// happens but play itself, and must allocate nothing at all.
struct Part {
  const char* script;
  bool steady;
};
const Part kAttempt[] = {
    {R"(seed 3
pref int match 1
pref int showTimeLine 0
scene 2
until "player far cam" 20
)", false},
    // Aiming: play frozen, the touch target and the guides shown.
    {"wait 2\n", true},
    // A pass to the left; the probe sends the next receiver, who takes the ball.
    {R"(down ball
move pitch -25 38 0.3
up
until "active nearest player : teamPlayer2" 2
until "PLayer leg touched :  teamPlayer2" 5
until "player far cam" 3
)", false},
    {"wait 1\n", true},
    // A shot at the far post: the flight, then its outcome and the reload.
    {R"(down ball
move pitch -5 70 0.25
move pitch 4 99 0.25
up
until "ball speed : " 3
)", false},
    {"wait 0.2\n", true},
    {R"(wait 6
until "player far cam" 20
)", false},
    // The next attempt's aiming, on the reloaded scene.
    {"wait 1\n", true},
};

// With PL_TRACE_FRAME=N set, frame N runs between these two calls: break on them in a
// debugger (with a breakpoint on malloc in between) to see what allocates.
[[gnu::noinline]] void TraceBegin() { asm volatile(""); }
[[gnu::noinline]] void TraceEnd() { asm volatile(""); }

struct FrameRecord {
  int frame = 0;
  long long allocations = 0;
};

class SteadyFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.Start();
  }
  void TearDown() override {
    SetLogObserver(nullptr);
    game_.Stop();
  }

  // Plays the parts in order; returns the frames of steady parts that allocated.
  template <std::size_t N>
  std::vector<FrameRecord> Play(const Part (&parts)[N]) {
    std::vector<FrameRecord> bad;
    bad.reserve(4096);
    int frame = 0;
    bool steady = false;
    const char* traceAt = std::getenv("PL_TRACE_FRAME");
    const int traceFrame = traceAt ? std::atoi(traceAt) : -1;
    const app::ScriptHost host = pl::testing::HeadlessHost([&](float dt) {
      const int loads = SceneManager::loadCount();
      const long long texts = text::RenderCount();
      const bool trace = frame + 1 == traceFrame;
      if (trace) TraceBegin();
      const long long before = alloc::ThisThread();
      Engine::Get().Frame(dt);
      const long long n = alloc::ThisThread() - before;
      if (trace) TraceEnd();
      ++frame;
      steadyFrames_ += steady ? 1 : 0;
      if (!steady || n == 0 || SceneManager::loadCount() != loads || text::RenderCount() != texts) return;
      if (bad.size() < bad.capacity()) bad.push_back({frame, n});
    });
    bool first = true;
    for (const Part& part : parts) {
      std::string error;
      auto script = app::Script::Parse(part.script, &error);
      EXPECT_TRUE(script) << error;
      if (!script) break;
      app::ScriptPlayer player(std::move(*script));
      if (first) {
        pl::testing::StartFromSetup(player);
        first = false;
      } else {
        player.AttachToLog();
      }
      steady = part.steady;
      EXPECT_EQ(player.Run(host, 1.f / 60.f), 0) << part.script;
    }
    frames_ = frame;
    return bad;
  }

  pl::testing::HeadlessGame game_;
  ScopedPrefsStore prefs_;
  int frames_ = 0;
  int steadyFrames_ = 0;
};

TEST_F(SteadyFramesTest, AimingAndFlightAllocateNothing) {
  ASSERT_TRUE(alloc::Counting());
  const std::vector<FrameRecord> bad = Play(kAttempt);
  EXPECT_GT(frames_, 600);
  EXPECT_GT(steadyFrames_, 240);
  std::string report;
  for (const FrameRecord& r : bad) report += " frame " + std::to_string(r.frame) + ": " + std::to_string(r.allocations) + ";";
  EXPECT_TRUE(bad.empty()) << bad.size() << " frames allocated:" << report;
}

}  // namespace
