/*
 * Runs one session from options to exit code. It reads the script and checks the data, then sets
 * up preferences, random seed, window or headless mode, rendering, audio and ads, and loads the
 * first scene. One frame lambda then serves the script player, the bot and the plain window loop,
 * so closing, clock and screenshot work alike in them. For seed, scene and frame time the script
 * wins over the command line, which wins over the default.
 */
#include "app/runner.h"

#include "app/autoplay.h"
#include "app/script.h"
#include "engine/ads/ads_backends.h"
#include "engine/audio/audio_system.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/render_system.h"
#include "platform/app.h"
#include "platform/data_files.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "scenes/scene_registry.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace pl::app {

namespace {

constexpr int kGameplayScene = 2;
// Length of the headless autoplay demo, in seconds of game frames.
constexpr float kDemoSeconds = 120.f;

bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // Either X11 or Wayland will do; a variable set to an empty string counts as absent.
  return (x && *x) || (w && *w);
}

std::unique_ptr<PrefsStore> openPrefs(const Options& o) {
  if (o.prefsMemory) return PrefsStore::OpenMemory();
  if (!o.prefsPath.empty()) return PrefsStore::Open(o.prefsPath);
  return PrefsStore::OpenDefault();
}

int firstScene(const Options& o, const ScriptSetup& setup) {
  // With a script that names scene 2, `--scene 1` is ignored. Whether the chosen index exists is
  // left to Run to check.
  if (setup.scene) return *setup.scene;
  if (o.scene) return *o.scene;
  // The start-up scene when it exists, else straight to a match.
  return SceneManager::Exists(0) ? 0 : kGameplayScene;
}

}  // namespace

int Run(const Options& o) {
  // The script is parsed before anything starts: a malformed one is exit code 2.
  std::unique_ptr<ScriptPlayer> player;
  ScriptSetup setup;
  if (!o.script.empty()) {
    std::string error;
    auto script = Script::Load(o.script, &error);
    if (!script) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    player = std::make_unique<ScriptPlayer>(std::move(*script));
    setup = player->Setup();
  }

  if (!o.logFile.empty() && !SetLogFile(o.logFile)) {
    std::fprintf(stderr, "pitchline: cannot write the log file %s\n", o.logFile.c_str());
    return 2;
  }

  try {
    // Done before the preference store or a window is opened, so faulty data ends the run with 2
    // and neither is touched.
    scenes::RunDataChecks();
  } catch (const DataFileError& e) {
    std::fprintf(stderr, "pitchline: %s\n", e.what());
    return 2;
  }

  // The store has to be in place before the script's preferences are written below.
  SetPlayerPrefsStore(openPrefs(o));
  // A script seed of 7 beats `--seed 3`; with neither, the seed is 1, so unseeded runs also start
  // from the same random state.
  Random::InitState(setup.seed.value_or(o.seed.value_or(1u)));
  // Each entry is kind, key and value: "int", "level", "3" stores the integer 3. Any kind other
  // than int or float is stored as text.
  for (const auto& p : setup.prefs) {
    if (p[0] == "int") PlayerPrefs::SetInt(p[1], std::stoi(p[2]));
    else if (p[0] == "float") PlayerPrefs::SetFloat(p[1], std::stof(p[2]));
    else PlayerPrefs::SetString(p[1], p[2]);
  }

  // Backend: a window unless told otherwise or impossible.
  std::unique_ptr<SdlBackend> window;
  bool headless = o.headless;
  if (!headless && !displayAvailable()) {
    std::fprintf(stderr, "pitchline: no display available; running headless\n");
    headless = true;
  }
  if (!headless) {
    SdlBackendConfig config;
    config.width = o.width;
    config.height = o.height;
    config.fullscreen = o.fullscreen;
    std::string error;
    // Only a missing display falls back to headless; a window that fails to open ends the run with
    // 1.
    window = SdlBackend::Create(config, &error);
    if (!window) {
      std::fprintf(stderr, "pitchline: cannot open a window with OpenGL 3.3: %s\n", error.c_str());
      return 1;
    }
  }
  // Headless runs repeat to the byte: background loads switch on a fixed frame.
  Engine::Get().SetDeterministicLoads(!window);
  const float headlessDt = setup.dt.value_or(o.dt.value_or(1.f / 60.f));
  HeadlessBackend headlessBackend({o.width, o.height, headlessDt});

  std::unique_ptr<Renderer> renderer;
  if (window) {
    std::string error;
    renderer = window->CreateRenderer(&error);
    if (!renderer) {
      std::fprintf(stderr, "pitchline: cannot start the OpenGL renderer: %s\n", error.c_str());
      return 1;
    }
  }
  // The renderer is null in a headless run. Locals are destroyed in reverse order, so the render
  // and audio systems go before the window that made their renderer and device; keep the
  // declarations in this order.
  RenderSystem render(std::move(renderer));
  render.Install();
  AudioSystem audio;
  if (window) audio.SetDevice(window->CreateAudioDevice());
  audio.Install();

  // Attached before the ads and the first scene start, so that their log lines come after it.
  if (player) player->AttachToLog();
  InstallAdsSdk(CreateAdsSdk(o.ads));

  const int scene = firstScene(o, setup);
  if (!SceneManager::Exists(scene)) {
    std::fprintf(stderr, "pitchline: no scene with index %d\n", scene);
    return 2;
  }
  SceneManager::LoadScene(scene);

  bool closed = false;
  double clock = 0;
  bool shotTaken = false;
  int exitCode = 0;
  auto frame = [&](float dt) {
    // A close request does not cut the frame short; the loops see it through `stop` or
    // quitRequested afterwards.
    if (window && !window->PumpEvents()) closed = true;
    Engine::Get().Frame(dt);
    clock += dt;
    // The tolerance absorbs rounding in the summed clock: 0.9999995 already counts as 1. shotTaken
    // is set before saving, so a failure is reported once and not on each later frame.
    if (!o.screenshot.empty() && !shotTaken && clock + 1e-6 >= o.screenshotAt) {
      shotTaken = true;
      if (!window) {
        std::fprintf(stderr, "warning: --screenshot needs the window backend\n");
      } else if (!window->SaveScreenshot(o.screenshot)) {
        std::fprintf(stderr, "pitchline: cannot write %s\n", o.screenshot.c_str());
        exitCode = 1;
      }
    }
    // Presented after the screenshot, because a buffer swap can leave OpenGL's back buffer
    // undefined.
    if (window) window->Present();
  };
  // A screenshot ends the run only without a script; a script plays on to its own end.
  auto stop = [&] { return closed || Application::quitRequested() || (shotTaken && !player); };

  if (player) {
    ScriptHost host;
    host.frame = frame;
    host.screenshot = [&](const std::string& path, std::string* why) {
      if (!window) {
        *why = "needs the window backend";
        return false;
      }
      return window->SaveScreenshot(path);
    };
    host.quitRequested = [&] { return closed || Application::quitRequested(); };
    exitCode = player->Run(host, window ? 1.f / 60.f : headlessDt);
  } else if (headless || o.autoplay) {
    Autoplay bot;
    const float dt = window ? 1.f / 60.f : headlessDt;
    // Without a window there is no user to play, so the bot does, for 120 s of game time, or 7200
    // frames at 1/60 s. An explicit --autoplay has no such limit.
    const bool demo = headless && !o.autoplay;
    while (!stop() && (!demo || clock < kDemoSeconds)) {
      // Comes before the frame so that the pointer input it feeds is there when the frame runs.
      bot.BeforeFrame(dt);
      frame(window ? window->FrameDelta() : dt);
    }
    if (demo) Debug::Log("autoplay: " + std::to_string(bot.strokes()) + " paths drawn");
  } else {
    while (!stop()) frame(window->FrameDelta());
  }
  // Removed before the teardown, so lines logged from here on no longer reach an observer.
  SetLogObserver(nullptr);
  Engine::Get().Reset();
  render.Uninstall();
  return exitCode;
}

}  // namespace pl::app
