// The gameplay scene allocates nothing in a frame: a tournament attempt is played
// headless through the script player (aiming, a pass, its reception, a shot, its outcome,
// the reload and the next attempt's aiming), and every heap allocation of every frame is
// counted with the counting allocator. The teams, built inactive with the scene and
// switched on a moment after it, join without allocating. Only these frames may allocate:
// - a scene load's: the frame in which the scene is built (or, for the first scene, the
//   load before the first frame) and the next frame, in which its objects start;
// - a frame that rasterises a text for the first time.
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

// One tournament attempt in parts, named for the report.
struct Part {
  const char* name;
  const char* script;
};
const Part kAttempt[] = {
    {"the load and the set-up", R"(seed 3
pref int match 1
pref int showTimeLine 0
scene 2
until "player far cam" 20
)"},
    // Aiming: play frozen, the touch target and the guides shown.
    {"aiming", "wait 2\n"},
    // A pass to the left; the probe sends the next receiver, who takes the ball.
    {"the pass and its reception", R"(down ball
move pitch -25 38 0.3
up
until "active nearest player : teamPlayer2" 2
until "PLayer leg touched :  teamPlayer2" 5
until "player far cam" 3
)"},
    {"aiming after the reception", "wait 1\n"},
    // A shot at the far post: the flight, then its outcome and the reload.
    {"the shot", R"(down ball
move pitch -5 70 0.25
move pitch 5 104 0.25
up
until "ball speed : " 3
)"},
    {"the flight", "wait 0.2\n"},
    {"the outcome and the reload", R"(wait 6
until "player far cam" 20
)"},
    // The next attempt's aiming, on the reloaded scene.
    {"the next aiming", "wait 1\n"},
};

// With PL_TRACE_FRAME=N set, frame N runs between these two calls: break on them in a
// debugger (with a breakpoint on malloc in between) to see what allocates.
[[gnu::noipa]] void TraceBegin() { asm volatile(""); }
[[gnu::noipa]] void TraceEnd() { asm volatile(""); }

struct FrameRecord {
  int frame = 0;
  const char* part = "";
  long long allocations = 0;
};

class SteadyFramesTest : public ::testing::Test {
 protected:
  void SetUp() override { game_.Start(); }
  void TearDown() override {
    SetLogObserver(nullptr);
    game_.Stop();
  }

  // Plays the parts in order; returns the frames that allocated outside the frames
  // allowed to (see the top of the file).
  template <std::size_t N>
  std::vector<FrameRecord> Play(const Part (&parts)[N]) {
    std::vector<FrameRecord> bad;
    bad.reserve(4096);
    int frame = 0;
    const char* part = "";
    bool afterLoad = true;  // the first scene is loaded before the first frame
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
      const bool loaded = SceneManager::loadCount() != loads;
      const bool starting = afterLoad;
      afterLoad = loaded;
      loadFrames_ += loaded || starting ? 1 : 0;
      const bool newText = text::RenderCount() != texts;
      if (n == 0 || loaded || starting || newText) return;
      if (bad.size() < bad.capacity()) bad.push_back({frame, part, n});
    });
    bool first = true;
    for (const Part& p : parts) {
      std::string error;
      auto script = app::Script::Parse(p.script, &error);
      EXPECT_TRUE(script) << error;
      if (!script) break;
      app::ScriptPlayer player(std::move(*script));
      if (first) {
        pl::testing::StartFromSetup(player);
        first = false;
      } else {
        player.AttachToLog();
      }
      part = p.name;
      EXPECT_EQ(player.Run(host, 1.f / 60.f), 0) << p.script;
    }
    frames_ = frame;
    return bad;
  }

  pl::testing::HeadlessGame game_;
  ScopedPrefsStore prefs_;
  int frames_ = 0;
  int loadFrames_ = 0;
};

TEST_F(SteadyFramesTest, AWholeAttemptAllocatesNothingOutsideLoads) {
  ASSERT_TRUE(alloc::Counting());
  const std::vector<FrameRecord> bad = Play(kAttempt);
  EXPECT_GT(frames_, 700);
  EXPECT_EQ(loadFrames_, 3) << "the first starting frame, then the reload's frame and its starting frame";
  std::string report;
  for (const FrameRecord& r : bad)
    report += "\n  frame " + std::to_string(r.frame) + " (" + r.part + "): " + std::to_string(r.allocations);
  EXPECT_TRUE(bad.empty()) << bad.size() << " frames allocated:" << report;
}

}  // namespace
