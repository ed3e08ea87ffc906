// Parsing scripts and playing them command by command (the commands themselves live in
// script_commands.cpp).
#include "app/script.h"

#include "app/input_numbers.h"
#include "app/script_commands.h"
#include "platform/engine.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace pl::app {

namespace {

// Splits a line into words; "double quoted" words may hold spaces. False on an
// unterminated quote.
bool tokenize(const std::string& line, std::vector<std::string>* out) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    // A comment starts only where a word could start: `a#b` stays one word, and a # inside quotes
    // is kept.
    if (line[i] == '#') break;
    if (line[i] == '"') {
      // There are no escapes, so a quoted word cannot contain a quote. The closing quote ends the
      // word even without a space: `"a b"c` gives `a b` and `c`.
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string::npos) return false;
      out->push_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      std::size_t j = i;
      while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
      out->push_back(line.substr(i, j - i));
      i = j;
    }
  }
  return true;
}

}  // namespace

std::optional<Script> Script::Parse(const std::string& text, std::string* error) {
  Script s;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    ScriptCommand c;
    c.line = n;
    std::vector<std::string> words;
    if (!tokenize(line, &words)) {
      *error = "script:" + std::to_string(n) + ": unterminated quote";
      return std::nullopt;
    }
    if (words.empty()) continue;
    c.op = words[0];
    c.args.assign(words.begin() + 1, words.end());
    if (auto problem = CheckScriptCommand(c); !problem.empty()) {
      *error = "script:" + std::to_string(n) + ": " + problem;
      return std::nullopt;
    }
    s.commands.push_back(std::move(c));
  }
  return s;
}

std::optional<Script> Script::Load(const std::string& path, std::string* error) {
  std::ifstream f(path);
  if (!f) {
    *error = "script: cannot read " + path;
    return std::nullopt;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return Parse(ss.str(), error);
}

// ---------------------------------------------------------------------------------------

ScriptPlayer::ScriptPlayer(Script script) : script_(std::move(script)), state_(std::make_unique<ScriptState>()) {
  // Leading set-up commands apply before the first frame.
  while (setupEnd_ < script_.commands.size()) {
    const ScriptCommandSpec* spec = FindScriptCommand(script_.commands[setupEnd_].op);
    if (!spec || !spec->setup) break;
    ++setupEnd_;
  }
}

// The observer holds a raw pointer to State, so it must be detached before `state_` is freed; the
// destructor body runs ahead of member destruction.
ScriptPlayer::~ScriptPlayer() { SetLogObserver(nullptr); }

ScriptSetup ScriptPlayer::Setup() const {
  ScriptSetup s;
  for (std::size_t i = 0; i < setupEnd_; ++i) {
    const auto& c = script_.commands[i];
    if (c.op == "seed") s.seed = static_cast<unsigned>(CheckedInputNumber(c.args[0], kSeed));
    if (c.op == "scene") s.scene = static_cast<int>(CheckedInputNumber(c.args[0], kSceneIndex));
    if (c.op == "dt") s.dt = static_cast<float>(CheckedInputNumber(c.args[0], kFrameSeconds));
    if (c.op == "pref") s.prefs.push_back(c.args);
    if (c.op == "level") {
      s.level = static_cast<int>(CheckedInputNumber(c.args[0], kLevelNumber));
      s.levelLine = c.line;
    }
  }
  return s;
}

void ScriptPlayer::AttachToLog() {
  ScriptState* st = state_.get();
  SetLogObserver([st](std::string_view line) {
    std::lock_guard lock(st->mutex);
    st->log.add(line);
  });
}

int ScriptPlayer::Run(const ScriptHost& host, float defaultDt) {
  Begin(host, defaultDt);
  std::optional<int> code;
  while (!(code = Step())) {
  }
  return *code;
}

void ScriptPlayer::Begin(const ScriptHost& host, float defaultDt) {
  host_ = &host;
  state_->dt = defaultDt;
  next_ = setupEnd_;
  state_->call = 0;
  framePending_ = false;
}

std::optional<int> ScriptPlayer::Step() {
  ScriptState& st = *state_;
  ScriptContext ctx{st, *host_};
  // The frame asked for at the end of the previous step runs first, so that the commands
  // after it (a screenshot, say) see it within the same step.
  if (framePending_) {
    framePending_ = false;
    ctx.runFrame();
    ++st.call;
  }
  // A command that asked for a frame is played on after it, even once a quit was asked
  // for (it decides itself whether to go on); a new command starts only without one.
  while (next_ < script_.commands.size() && (st.call > 0 || !st.quit)) {
    const auto& c = script_.commands[next_];
    std::string failure;
    st.wantFrame = false;
    const ScriptCommandSpec* spec = FindScriptCommand(c.op);  // null only for hand-built scripts
    if (spec && !spec->run(ctx, c, &failure)) {
      std::fprintf(stderr, "script:%d: %s\n", c.line, failure.c_str());
      return state_->malformed ? 2 : 1;
    }
    if (st.wantFrame) {
      framePending_ = true;
      return std::nullopt;
    }
    ++next_;
    st.call = 0;
  }
  return 0;
}

}  // namespace pl::app
