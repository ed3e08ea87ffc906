// pitchline in the browser: the page calls main with the arguments from its address,
// after it has mounted the browser's storage at /persist. Frames are paced by the
// browser (one Session::Tick per animation frame, no blocking loop); when the run ends
// the preference store is closed, the storage synced and the exit code handed to the page.
#include "app/options.h"
#include "app/runner.h"
#include "engine/prefs/prefs_store.h"
#include "platform/engine.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The page's side (page.js): storage sync, the run's milestones and its end.
EM_JS(void, pl_page_prefs_committed, (), { if (Module.plPrefsCommitted) Module.plPrefsCommitted(); });
EM_JS(void, pl_page_exit, (int code), { if (Module.plExit) Module.plExit(code); });
EM_JS(void, pl_page_first_frame, (), {
  console.log("pitchline-page: first frame after " + Math.round(performance.now()) + " ms");
  if (Module.plFirstFrame) Module.plFirstFrame();
});
EM_JS(void, pl_page_screenshot, (const char* path), {
  console.log("pitchline-screenshot " + UTF8ToString(path));
});

// Headless runs take this much of each animation frame for game frames, so the page
// stays responsive while a script runs much faster than real time.
constexpr double kHeadlessSlice = 0.04;

struct WebRun {
  pl::app::Options options;
  std::unique_ptr<pl::app::Session> session;
  bool drawn = false;
};

// The game's own work per animation frame, for the page's frame report.
struct TickStats {
  double busyMs = 0;
  int ticks = 0;
};
TickStats& stats() {
  static TickStats s;
  return s;
}

void finish(WebRun* run, int code) {
  emscripten_cancel_main_loop();
  run->session.reset();
  pl::SetPlayerPrefsStore(nullptr);  // closes the database file before the final sync
  pl::SetPrefsCommitObserver(nullptr);
  delete run;
  pl_page_exit(code);
}

void tick(void* arg) {
  auto* run = static_cast<WebRun*>(arg);
  const double started = emscripten_get_now();
  const auto code = run->session->Tick(kHeadlessSlice);
  stats().busyMs += emscripten_get_now() - started;
  ++stats().ticks;
  if (code) {
    finish(run, *code);
    return;
  }
  // The first frame that shows a scene (the first scene may be prepared over a few).
  if (!run->drawn && run->session->windowed() && pl::SceneManager::activeSceneIndex() >= 0) {
    run->drawn = true;
    pl_page_first_frame();
  }
}

}  // namespace

// The mean time the game spent in one animation frame since the last call, in
// milliseconds (0 before any frame); the page's frame report reads it.
extern "C" EMSCRIPTEN_KEEPALIVE double pl_web_take_busy_ms() {
  TickStats& s = stats();
  const double mean = s.ticks ? s.busyMs / s.ticks : 0;
  s = {};
  return mean;
}

int main(int argc, char** argv) {
  // Preferences live under /persist, which the page keeps in IndexedDB.
  setenv("XDG_DATA_HOME", "/persist", 0);
  int code = 0;
  auto options = pl::app::ParseOptions(argc, argv, &code);
  if (!options) {
    pl_page_exit(code);
    return code;
  }
  pl::SetPrefsCommitObserver([] { pl_page_prefs_committed(); });
  auto* run = new WebRun{*options, nullptr};
  run->session = pl::app::Session::Start(run->options, &code);
  if (!run->session) {
    delete run;
    pl::SetPlayerPrefsStore(nullptr);
    pl_page_exit(code);
    return code;
  }
  run->session->OnScreenshot([](const std::string& path) { pl_page_screenshot(path.c_str()); });
  // Owned by the main loop from here; freed in finish().
  emscripten_set_main_loop_arg(tick, run, 0, 0);
  return 0;
}
