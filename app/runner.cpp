// The runner: one session of the program from the command line to the last frame.
//
// Sections: start-up steps (display, preference store, first scene, script, log and data,
// a script's level, prefs and seed, drawing quality, window, renderer); the frame loop;
// Session (Start, the per-frame step and Tick for browser-paced loops, screenshots);
// Run, which plays a session to its end.
#include "app/runner.h"

#include "app/autoplay.h"
#include "app/performance_overlay.h"
#include "app/script.h"
#include "base/log_texts.h"
#include "base/pref_keys.h"
#include "engine/ads/ads_backends.h"
#include "engine/audio/audio_system.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/quality_governor.h"
#include "engine/render/render_system.h"
#include "match/replay/match_replay.h"
#include "platform/app.h"
#include "platform/data_files.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "scenes/scene_registry.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace pl::app {

namespace {

// Set by SIGINT or SIGTERM; the frame loop then stops and the run tears down in order.
volatile std::sig_atomic_t gSignalled = 0;
void onSignal(int) { gSignalled = 1; }
bool signalled() { return gSignalled != 0; }

constexpr int kGameplayScene = 2;
// Length of the headless autoplay demo, in seconds of game frames.
constexpr float kDemoSeconds = 120.f;
// A headless --autoplay run: at most this long, and this long after the level is won.
constexpr double kAutoplaySeconds = 1800.0;
constexpr double kAfterWinSeconds = 3.0;
// The hub's line for a won level.
constexpr std::string_view kLevelCompleteLine = "level complete : ";

bool displayAvailable() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#else
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
#endif
}

// The player's own save is opened only by a run in a window or one that names a store:
// a headless run (a demo, a script, a report) without --prefs keeps its preferences in
// memory.
std::unique_ptr<PrefsStore> openPrefs(const Options& o) {
  if (o.prefsMemory) return PrefsStore::OpenMemory();
  if (!o.prefsPath.empty()) return PrefsStore::Open(o.prefsPath);
  if (o.headless || !displayAvailable()) return PrefsStore::OpenMemory();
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

// Parses the script named on the command line (none: a null player). A malformed script
// is exit code 2, reported before anything starts.
bool loadScript(const Options& o, std::unique_ptr<ScriptPlayer>* player, ScriptSetup* setup) {
  if (o.script.empty()) return true;
  std::string error;
  auto script = Script::Load(o.script, &error);
  if (!script) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  *player = std::make_unique<ScriptPlayer>(std::move(*script));
  *setup = (*player)->Setup();
  return true;
}

// The log file and the designer data checks; false (exit code 2) when either fails.
bool prepareLogAndData(const Options& o) {
  if (!o.logFile.empty() && !SetLogFile(o.logFile)) {
    std::fprintf(stderr, "pitchline: cannot write the log file %s\n", o.logFile.c_str());
    return false;
  }
  SetLogGameTime(o.logGameTime);

  try {
    scenes::RunDataChecks();
  } catch (const DataFileError& e) {
    std::fprintf(stderr, "pitchline: %s\n", e.what());
    return false;
  }
  return true;
}

// The catalogue entry of a script's `level N` (checked data), or false (exit code 2,
// nothing written) when the catalogue has no such level.
bool findScriptLevel(const ScriptSetup& setup, nlohmann::json* entry) {
  if (!setup.level) return true;
  const nlohmann::json doc = LoadDataFile("levels.json");
  const nlohmann::json& levels = doc.at("levels");
  if (*setup.level < 1 || static_cast<std::size_t>(*setup.level) > levels.size()) {
    std::fprintf(stderr, "pitchline: script:%d: level %d is not in the catalogue (levels 1 to %zu)\n", setup.levelLine,
                 *setup.level, levels.size());
    return false;
  }
  *entry = levels[static_cast<std::size_t>(*setup.level - 1)];
  return true;
}

// The keys a choice of the level in the level list writes (kits stay as stored), without
// the intro.
void writeLevelSetup(int level, const nlohmann::json& e) {
  PlayerPrefs::SetInt(game::prefs::kLvlNum, level - 1);
  const bool training = e.at("kind") == "training";
  PlayerPrefs::SetInt(game::prefs::kMatch, training ? 0 : 1);
  if (training) {
    PlayerPrefs::SetInt(game::prefs::kTrainingLvlNum, e.at("trainingLvlNum").get<int>());
    return;
  }
  PlayerPrefs::SetInt(game::prefs::kShowTimeLine, 0);
  const bool shortMatch = e.value("short", false);
  PlayerPrefs::SetInt(game::prefs::kShortMatch, shortMatch ? 1 : 0);
  if (shortMatch) PlayerPrefs::SetInt(game::prefs::kTShortLvlNum, e.at("tournamentShortLvlNum").get<int>());
}

// The preference store, the random seed, the script's level and its preferences.
void preparePrefsAndSeed(const Options& o, const ScriptSetup& setup, const nlohmann::json& level) {
  SetPlayerPrefsStore(openPrefs(o));
  // Clips: --clip for scripted runs, KEEP CLIP beside the preference store.
  game::MatchReplay::clipFile = o.clip;
#ifdef __EMSCRIPTEN__
  // In the browser a clip only passes through the page's memory on its way to a download
  // (the folder beside the preferences is kept in the browser's storage).
  game::MatchReplay::clipFolder = "/clips";
#else
  const std::string prefsPath = o.prefsPath.empty() ? PrefsStore::DefaultPath() : o.prefsPath;
  game::MatchReplay::clipFolder = (std::filesystem::path(prefsPath).parent_path() / "clips").string();
#endif
  Random::InitState(setup.seed.value_or(o.seed.value_or(1u)));
  if (setup.level) writeLevelSetup(*setup.level, level);
  for (const auto& p : setup.prefs) ApplyScriptPref(p);
}

// The drawing quality: the command line's word (kept for later runs), else the stored one;
// a stored word that is none of the accepted ones falls back to auto with one warning.
QualityLevel chooseQuality(const Options& o) {
  if (!o.quality.empty()) PlayerPrefs::SetString(game::prefs::kQuality, o.quality);
  const std::string q =
      PlayerPrefs::GetChoice(game::prefs::kQuality, game::prefs::kQualityDefault, {"auto", "low", "high"});
  return RenderQuality::FromWord(q).value_or(QualityLevel::Auto);
}

// A window unless told otherwise or impossible. False (exit code 1) when a window was
// wanted and could not be opened; `window` stays null for a headless run.
bool openWindow(const Options& o, std::unique_ptr<SdlBackend>* window, bool* headless) {
  *headless = o.headless;
  RenderQuality::SetLevel(chooseQuality(o));  // stored and checked headless too
  if (!*headless && !displayAvailable()) {
    std::fprintf(stderr, "pitchline: no display available; running headless\n");
    *headless = true;
  }
  if (*headless) return true;
  SdlBackendConfig config;
  config.width = o.width;
  config.height = o.height;
  config.fullscreen = o.fullscreen;
  std::string error;
  *window = SdlBackend::Create(config, &error);
  if (!*window) {
    std::fprintf(stderr, "pitchline: cannot open a window with OpenGL 3.3: %s\n", error.c_str());
    return false;
  }
  // A software rasteriser starts the automatic quality at low.
  render::Governor().SetSoftware((*window)->softwareRenderer());
  return true;
}

// The renderer for the window (none when headless); false (exit code 1) when the window
// cannot start OpenGL.
bool createRenderer(SdlBackend* window, std::unique_ptr<Renderer>* renderer) {
  if (!window) return true;
  std::string error;
  *renderer = window->CreateRenderer(&error);
  if (!*renderer) {
    std::fprintf(stderr, "pitchline: cannot start the OpenGL renderer: %s\n", error.c_str());
    return false;
  }
  return true;
}

// One run's frame loop state: the clock, the --screenshot shot and the exit code.
struct FrameLoop {
  const Options& o;
  SdlBackend* window;  // null when headless
  bool hasScript;
  bool closed = false;
  double clock = 0;
  bool shotTaken = false;
  int exitCode = 0;

  void frame(float dt) {
    if (window && !window->PumpEvents()) closed = true;
    Engine::Get().Frame(dt);
    clock += dt;
    if (!o.screenshot.empty() && !shotTaken && clock + 1e-6 >= o.screenshotAt) {
      shotTaken = true;
      if (!window) {
        std::fprintf(stderr, "warning: --screenshot needs the window backend\n");
      } else if (!window->SaveScreenshot(o.screenshot)) {
        std::fprintf(stderr, "pitchline: cannot write %s\n", o.screenshot.c_str());
        exitCode = 1;
      }
    }
    if (window) {
      window->Present();
      render::Governor().ReportFrame(window->lastFrameWorkMs());
    }
  }
  bool stop() const { return closed || signalled() || Application::quitRequested() || (shotTaken && !hasScript); }
};

}  // namespace

// Everything one run holds, on the heap so that a caller may return to the browser
// between frames. Members are declared in set-up order and so torn down in reverse.
struct Session::State {
  Options o;
  std::unique_ptr<ScriptPlayer> player;
  ScriptSetup setup;
  std::unique_ptr<SdlBackend> window;
  bool headless = false;
  float dt = 1.f / 60.f;
  std::unique_ptr<HeadlessBackend> headlessBackend;
  std::unique_ptr<RenderSystem> render;
  std::unique_ptr<AudioSystem> audio;
  struct AdsSdkInstall {
    bool on = false;
    ~AdsSdkInstall() {
      if (on) InstallAdsSdk(nullptr);
    }
  } adsInstall;
  std::unique_ptr<FrameLoop> loop;
  std::function<void(const std::string&)> screenshotTaken;
  ScriptHost host;
  std::unique_ptr<Autoplay> bot;
  bool demo = false;
  // --autoplay headless: the run ends a little after the level is won.
  bool untilWon = false;
  std::atomic<bool> won{false};
  double wonAt = -1;
};

// Steps: the script; the log and data; preferences and seed; the backend; the engine
// systems (render, audio, ads); the first scene; then a script, the bot or the game.
std::unique_ptr<Session> Session::Start(const Options& options, int* exitCode) {
  auto st = std::make_unique<State>();
  State& s = *st;
  s.o = options;
  const Options& o = s.o;
  *exitCode = 2;
  if (!loadScript(o, &s.player, &s.setup)) return nullptr;
  if (!prepareLogAndData(o)) return nullptr;
  nlohmann::json level;
  if (!findScriptLevel(s.setup, &level)) return nullptr;
  preparePrefsAndSeed(o, s.setup, level);

  *exitCode = 1;
  if (!openWindow(o, &s.window, &s.headless)) return nullptr;
  // Headless runs repeat to the byte: background loads switch on a fixed frame.
  Engine::Get().SetDeterministicLoads(!s.window);
  // The backend holds the one checked copy of the frame duration that the runner uses.
  s.headlessBackend = std::make_unique<HeadlessBackend>(
      HeadlessBackendConfig{o.width, o.height, s.setup.dt.value_or(o.dt.value_or(1.f / 60.f))});
  const float headlessDt = s.headlessBackend->FrameDelta();

  std::unique_ptr<Renderer> renderer;
  if (!createRenderer(s.window.get(), &renderer)) return nullptr;
  s.render = std::make_unique<RenderSystem>(std::move(renderer));
  s.render->Install();
  s.audio = std::make_unique<AudioSystem>();
  if (s.window) s.audio->SetDevice(s.window->CreateAudioDevice());
  s.audio->Install();

  if (s.player) s.player->AttachToLog();
  // The SDK (its thread, its banner) goes before the engine at every way out of the run.
  s.adsInstall.on = true;
  InstallAdsSdk(CreateAdsSdk(o.ads));
  // An interrupt or a terminate request ends the run like a closed window.
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  const int scene = firstScene(o, s.setup);
  if (!SceneManager::Exists(scene)) {
    std::fprintf(stderr, "pitchline: no scene with index %d\n", scene);
    *exitCode = 2;
    return nullptr;
  }
  // Without threads a player's window run prepares its first scene over its first
  // frames, so the page stays alive while the scene's pictures are drawn (a script's run
  // loads it at once: its frames count from it).
  if (!PL_THREADS && s.window && !s.player)
    SceneManager::LoadSceneAsync(scene);
  else
    SceneManager::LoadScene(scene);
  // The performance overlay in every scene of a window run (F3), or of any run that asks.
  if (s.window || o.profiler) InstallPerformanceOverlay(o.profiler);

  s.loop = std::make_unique<FrameLoop>(FrameLoop{o, s.window.get(), s.player != nullptr});
  s.dt = s.window ? 1.f / 60.f : headlessDt;
  if (s.player) {
    FrameLoop& loop = *s.loop;
    s.host.frame = [&loop](float d) { loop.frame(d); };
    s.host.screenshot = [&loop, &s](const std::string& path, std::string* why) {
      if (!loop.window) {
        *why = "needs the window backend";
        return false;
      }
      if (!loop.window->SaveScreenshot(path)) {
        *why = "cannot write " + path;
        return false;
      }
      if (s.screenshotTaken) s.screenshotTaken(path);
      return true;
    };
    s.host.quitRequested = [&loop] { return loop.closed || signalled() || Application::quitRequested(); };
    s.player->Begin(s.host, s.dt);
  } else if (s.headless || o.autoplay) {
    // The bot plays: in a window until closed, headless as the timed demo (unless
    // --autoplay asked for an endless run).
    s.bot = std::make_unique<Autoplay>();
    s.demo = s.headless && !o.autoplay;
    s.untilWon = s.headless && o.autoplay;
    if (s.untilWon) {
      std::atomic<bool>* won = &s.won;
      SetLogObserver([won](std::string_view line) {
        if (line.find(kLevelCompleteLine) != std::string_view::npos) *won = true;
      });
    }
  }
  *exitCode = 0;
  return std::unique_ptr<Session>(new Session(std::move(st)));
}

Session::Session(std::unique_ptr<State> state) : s_(std::move(state)) {}

Session::~Session() {
  SetLogObserver(nullptr);
  Engine::Get().Reset();
  s_->render->Uninstall();
}

bool Session::windowed() const { return s_->window != nullptr; }

void Session::OnScreenshot(std::function<void(const std::string&)> taken) {
  s_->screenshotTaken = std::move(taken);
}

std::optional<int> Session::step() {
  State& s = *s_;
  FrameLoop& loop = *s.loop;
  if (s.player) return s.player->Step();
  if (s.bot) {
    // In a window until closed; headless as the timed demo, or with --autoplay until the
    // level it plays is won (a few seconds more for the level-won screen) or
    // kAutoplaySeconds have passed.
    bool over = loop.stop() || (s.demo && loop.clock >= kDemoSeconds);
    if (!over && s.untilWon) {
      if (s.won && s.wonAt < 0) s.wonAt = loop.clock;
      over = (s.wonAt >= 0 && loop.clock - s.wonAt > kAfterWinSeconds) || loop.clock > kAutoplaySeconds;
    }
    if (over) {
      SetLogObserver(nullptr);
      Debug::Log(game::logtext::kAutoplayDone + std::to_string(s.bot->strokes()) + game::logtext::kAutoplayPaths);
      return loop.exitCode;
    }
    s.bot->BeforeFrame(s.dt);
    loop.frame(loop.window ? loop.window->FrameDelta() : s.dt);
    return std::nullopt;
  }
  if (loop.stop()) return loop.exitCode;
  loop.frame(s.window->FrameDelta());
  return std::nullopt;
}

std::optional<int> Session::Tick(double budgetSeconds) {
  if (done_) return code_;
  const auto started = std::chrono::steady_clock::now();
  for (;;) {
    if (auto code = step()) {
      done_ = true;
      code_ = *code;
      return code_;
    }
    if (s_->window) return std::nullopt;  // one frame per display frame
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
    if (spent.count() >= budgetSeconds) return std::nullopt;
  }
}

int Run(const Options& o) {
  int code = 0;
  auto session = Session::Start(o, &code);
  if (!session) return code;
  std::optional<int> done;
  while (!(done = session->Tick(1.0))) {
  }
  return *done;
}

}  // namespace pl::app
