// The script player: plain-text scripts that drive the game as a user would (pointer,
// clicks, keys), run frames, and check the game's log, UI texts and stored preferences.
// One command per line; `#` starts a comment; texts with spaces go in double quotes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pl::app {

// One parsed command with its 1-based line number.
struct ScriptCommand {
  int line = 0;
  std::string op;                 // "frames", "until", "down", ...
  std::vector<std::string> args;  // quotes removed
};

struct Script {
  std::vector<ScriptCommand> commands;
  // Parses a script; on a malformed line returns nothing and sets `error` to
  // "script:LINE: <problem>".
  static std::optional<Script> Parse(const std::string& text, std::string* error);
  // Reads and parses a file (error "script: cannot read FILE" when unreadable).
  static std::optional<Script> Load(const std::string& path, std::string* error);
};

// Set-up that must happen before the first frame: seed, preferences, first scene.
struct ScriptSetup {
  std::optional<unsigned> seed;
  std::optional<int> scene;
  std::optional<float> dt;
  // `level N`: the level (as the player numbers them) whose set-up is written before
  // start, as choosing it in the level list does; and the line that asked for it.
  std::optional<int> level;
  int levelLine = 0;
  // Preferences to write before start: kind ("int", "float", "text"), key, value.
  std::vector<std::vector<std::string>> prefs;
};

// Writes the preference of a checked `pref` command's arguments (kind, key, value).
void ApplyScriptPref(const std::vector<std::string>& args);

// What the player needs from the runner.
struct ScriptHost {
  // Runs one frame of `dt` unscaled seconds.
  std::function<void(float dt)> frame;
  // Saves a screenshot of the last frame; false (with a reason) when it cannot.
  std::function<bool(const std::string& path, std::string* error)> screenshot;
  // True once the game asked to quit.
  std::function<bool()> quitRequested;
};

struct ScriptState;  // what a running script remembers (script_commands.h)

class ScriptPlayer {
 public:
  explicit ScriptPlayer(Script script);
  ~ScriptPlayer();

  // The leading seed/pref/scene/dt commands (applied by the runner before start).
  ScriptSetup Setup() const;
  // Starts collecting the game log (call before the first scene is built).
  void AttachToLog();
  // Runs the script to its end. Returns 0 when every expectation held, 1 when an
  // `until` timed out or an expectation failed, 2 when a line asks for something the
  // game does not have (a scene index); stderr names the line.
  int Run(const ScriptHost& host, float defaultDt);
  // The same a frame at a time: Begin once (`host` must outlive the player), then Step
  // until it returns the exit code. A Step runs the frame the previous one asked for and
  // plays the commands after it, up to the next request for a frame.
  void Begin(const ScriptHost& host, float defaultDt);
  std::optional<int> Step();

 private:
  Script script_;
  std::size_t setupEnd_ = 0;
  std::unique_ptr<ScriptState> state_;
  const ScriptHost* host_ = nullptr;
  std::size_t next_ = 0;  // the command being played
  bool framePending_ = false;
};

}  // namespace pl::app
