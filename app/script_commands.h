// The script player's commands: one table row per command word, pairing the check of
// its arguments (run while parsing) with the handler that plays it. Adding a command is
// one small handler and one row in script_commands.cpp.
#pragma once

#include "app/script.h"
#include "platform/engine.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pl::app {

// The game's log lines, kept in one text with room reserved up front, so that taking a
// line in during a frame allocates nothing (the game's frames are checked for that).
class LogLines {
 public:
  LogLines() {
    text_.reserve(std::size_t{1} << 22);
    ends_.reserve(std::size_t{1} << 16);
  }
  void add(std::string_view line) {
    text_.append(line);
    ends_.push_back(text_.size());
  }
  std::size_t size() const { return ends_.size(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
};

// What a running script remembers between commands.
struct ScriptState {
  std::mutex mutex;               // guards `log` (the log observer may run on any thread)
  LogLines log;                   // every game log line since AttachToLog
  std::size_t cursor = 0;         // `until`/`expect` search from here
  float dt = 1.f / 60.f;          // frame duration, unscaled seconds
  Vector2 pointer{0, 0};          // screen pixels, origin bottom left
  bool pointerDown = false;
  bool pressPending = false;      // a `down` not yet seen by a frame
  bool quit = false;
  bool malformed = false;         // a line only the running game can refuse (exit code 2)

  // The command being played, a frame at a time (see ScriptContext::again).
  int call = 0;                   // how often its handler ran before (0: it starts now)
  bool wantFrame = false;         // its handler asked for a frame and a further call
  double seconds = 0;             // wait: time left; until: time spent
  Vector2 moveFrom{0, 0}, moveTo{0, 0};
  int moveSteps = 0, moveDone = 0;
};

// What a handler works with: the script's state and the runner's host (both outlive it).
struct ScriptContext {
  ScriptState& st;
  const ScriptHost& host;
  // Runs one frame of `st.dt` and notes a quit request. A handler may run frames in a
  // loop, but those frames then pass without the browser getting a turn; handlers that
  // run for a while ask for frames with again() instead.
  void runFrame();
  // Asks the player to run one frame and then call the handler again, with `st.call`
  // one higher; command-long values live in `st`. Set it at most once per call.
  void again() { st.wantFrame = true; }
  // Index of the first log line at or after `from` containing `text`.
  std::optional<std::size_t> findFrom(const std::string& text, std::size_t from);
};

// One command word: its argument check and its handler.
struct ScriptCommandSpec {
  std::string_view op;
  // The problem with the arguments, or "" when they are well formed.
  std::string (*check)(const ScriptCommand& c);
  // Plays the command; false (with `failure` set) when an expectation fails.
  bool (*run)(ScriptContext& ctx, const ScriptCommand& c, std::string* failure);
  // Leading commands of this kind apply before the first frame.
  bool setup = false;
};

// The row for a command word, or null for an unknown one.
const ScriptCommandSpec* FindScriptCommand(std::string_view op);

// The problem with a command ("unknown command 'x'", a bad argument), or "".
std::string CheckScriptCommand(const ScriptCommand& c);

}  // namespace pl::app
