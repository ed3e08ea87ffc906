// Parsing and running scripts.
#include "app/script.h"

#include "engine/prefs/prefs_store.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace pl::app {

namespace {

// Script text passes through three stages. Parse splits each line into words and checks op and
// arguments, so a bad line rejects the whole script before anything runs. The player then splits
// the commands: the leading set-up ones are handed out by Setup, and Run executes the rest in
// order, stopping at the first failure or at a quit. While commands run frames through the host,
// the log observer appends lines to the shared State, which the log checks search from a cursor
// that moves forward past each match. AttachToLog must be called before the frames whose lines a
// script checks.
constexpr float kPitchHeight = -106.3f;

// The whole word must be consumed, so "1.5s" fails, and so do "nan", "inf" and values too large
// for a float. `out` is written only on success.
bool toFloat(const std::string& s, float* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Takes a minus sign but no plus sign or leading space. "12x" is refused even though 12 has by
// then been stored in `out`, so callers must test the result before using the value.
bool toInt(const std::string& s, long* out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size();
}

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

// Shared by validate and execute, so a key accepted at parse time is found at run time. Names are
// case-sensitive.
const std::map<std::string, KeyCode>& keyNames() {
  static const std::map<std::string, KeyCode> names = {
      {"space", KeyCode::Space},   {"escape", KeyCode::Escape}, {"return", KeyCode::Return},
      {"enter", KeyCode::Return},  {"backspace", KeyCode::Backspace}, {"left", KeyCode::Left},
      {"right", KeyCode::Right},   {"up", KeyCode::Up},         {"down", KeyCode::Down},
      {"tab", KeyCode::Tab},       {"delete", KeyCode::Delete}, {"p", KeyCode::P},
      {"r", KeyCode::R}};
  return names;
}

// Checks one command's arguments; returns a problem or "".
std::string validate(const ScriptCommand& c) {
  const auto& a = c.args;
  auto need = [&](std::size_t n) -> std::string {
    return a.size() == n ? "" : c.op + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
  };
  auto num = [&](std::size_t i) -> std::string {
    float f = 0;
    return toFloat(a[i], &f) ? "" : c.op + ": '" + a[i] + "' is not a number";
  };
  auto integer = [&](std::size_t i) -> std::string {
    long v;
    // `v` is uninitialized until toInt succeeds, so the parse has to stay to the left of the range
    // test.
    return toInt(a[i], &v) && v >= 0 ? "" : c.op + ": '" + a[i] + "' is not a whole number";
  };
  auto first = [](std::initializer_list<std::string> problems) {
    for (const auto& p : problems)
      if (!p.empty()) return p;
    return std::string();
  };
  const std::string& op = c.op;
  if (op == "seed" || op == "scene" || op == "frames") {
    if (auto p = need(1); !p.empty()) return p;
    return integer(0);
  }
  if (op == "dt" || op == "wait") {
    if (auto p = need(1); !p.empty()) return p;
    if (auto p = num(0); !p.empty()) return p;
    float f = 0;
    toFloat(a[0], &f);
    // `dt` must be above zero because `wait` and `until` count time in steps of dt and `move`
    // divides by it. `wait 0` is allowed and runs no frame.
    return f > 0 || (op == "wait" && f == 0) ? "" : op + " must be positive";
  }
  if (op == "pref") {
    if (auto p = need(3); !p.empty()) return p;
    long v;
    if (a[0] == "int") return toInt(a[2], &v) ? "" : "pref: '" + a[2] + "' is not a whole number";
    if (a[0] == "float") return num(2);
    if (a[0] == "text") return "";
    return "pref kind must be int, float or text";
  }
  if (op == "until") {
    if (auto p = need(2); !p.empty()) return p;
    // The limit may be zero: `until` then only searches the lines already collected, without
    // running a frame.
    return num(1);
  }
  if (op == "expect" || op == "expect-not" || op == "click") return need(1);
  if (op == "expect-ui" || op == "expect-pref") return need(2);
  if (op == "down") {
    if (a.empty()) return "down takes ball, pitch X Z or screen X Y";
    if (a[0] == "ball") return need(1);
    if (a[0] == "pitch" || a[0] == "screen") return first({need(3), num(1), num(2)});
    return "down takes ball, pitch X Z or screen X Y";
  }
  if (op == "move") {
    if (a.empty()) return "move takes pitch X Z S or screen X Y S";
    if (a[0] == "pitch" || a[0] == "screen") {
      // `num` indexes the arguments directly, so the count is settled before the numbers are
      // looked at.
      if (auto p = need(4); !p.empty()) return p;
      return first({num(1), num(2), num(3)});
    }
    return "move takes pitch X Z S or screen X Y S";
  }
  if (op == "up" || op == "quit") return need(0);
  if (op == "key") {
    if (auto p = need(1); !p.empty()) return p;
    return keyNames().count(a[0]) ? "" : "unknown key '" + a[0] + "'";
  }
  if (op == "screenshot") return need(1);
  return "unknown command '" + op + "'";
}

}  // namespace

std::optional<Script> Script::Parse(const std::string& text, std::string* error) {
  Script s;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number matches what an editor shows.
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
    if (auto problem = validate(c); !problem.empty()) {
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

struct ScriptPlayer::State {
  // Guards `log` alone; the other fields are used only by the thread that runs the script.
  std::mutex mutex;
  // Only ever appended to, so an index found under the lock stays valid after it is released.
  std::vector<std::string> log;
  // Index of the first line not yet consumed by `until` or `expect`.
  std::size_t cursor = 0;
  float dt = 1.f / 60.f;
  Vector2 pointer{0, 0};
  bool pointerDown = false;
  bool pressPending = false;  // a `down` not yet seen by a frame
  bool quit = false;
};

ScriptPlayer::ScriptPlayer(Script script) : script_(std::move(script)), state_(std::make_unique<State>()) {
  // Leading set-up commands apply before the first frame.
  while (setupEnd_ < script_.commands.size()) {
    const auto& op = script_.commands[setupEnd_].op;
    // The first other command ends the set-up. In `seed 1`, `frames 10`, `seed 2`, the first seed
    // goes to Setup and the second is executed in its turn by Run.
    if (op != "seed" && op != "pref" && op != "scene" && op != "dt") break;
    ++setupEnd_;
  }
}

// The observer holds a raw pointer to State, so it must be detached before `state_` is freed; the
// destructor body runs ahead of member destruction.
ScriptPlayer::~ScriptPlayer() { SetLogObserver(nullptr); }

// A repeated seed, scene or dt overwrites the earlier one, while preferences accumulate in script
// order. Run skips these commands, so a leading dt takes effect only if the caller passes it on as
// `defaultDt`.
ScriptSetup ScriptPlayer::Setup() const {
  ScriptSetup s;
  for (std::size_t i = 0; i < setupEnd_; ++i) {
    const auto& c = script_.commands[i];
    if (c.op == "seed") s.seed = static_cast<unsigned>(std::stoul(c.args[0]));
    if (c.op == "scene") s.scene = std::stoi(c.args[0]);
    if (c.op == "dt") s.dt = std::stof(c.args[0]);
    if (c.op == "pref") s.prefs.push_back(c.args);
  }
  return s;
}

void ScriptPlayer::AttachToLog() {
  State* st = state_.get();
  SetLogObserver([st](std::string_view line) {
    std::lock_guard lock(st->mutex);
    // The view is copied into an owned string because the log outlives the call.
    st->log.emplace_back(line);
  });
}

namespace {

bool screenOfWorld(const Vector3& world, Vector2* out, std::string* failure) {
  Camera* cam = Camera::main();
  if (!cam) {
    *failure = "no main camera to aim the pointer";
    return false;
  }
  const Vector3 s = cam->WorldToScreenPoint(world);
  if (s.z <= 0) {
    *failure = "the point is behind the live camera";
    return false;
  }
  *out = {s.x, s.y};
  return true;
}

// Screen pixels (origin bottom left) of a down/move target.
bool targetOf(const ScriptCommand& c, Vector2* out, std::string* failure) {
  const auto& a = c.args;
  if (a[0] == "screen") {
    // Scripts give pixels from the top left, like every screenshot tool.
    *out = {std::stof(a[1]), static_cast<float>(Input::screenHeight()) - std::stof(a[2])};
    return true;
  }
  // A pitch target names only X and Z; the height is fixed at kPitchHeight.
  if (a[0] == "pitch") return screenOfWorld({std::stof(a[1]), kPitchHeight, std::stof(a[2])}, out, failure);
  // The ball: the object tagged "football".
  GameObject* ball = GameObject::FindWithTag("football");
  if (!ball) {
    *failure = "no ball (an active object tagged \"football\") in the scene";
    return false;
  }
  return screenOfWorld(ball->transform().position(), out, failure);
}

std::string uiTextOf(GameObject& g) {
  if (auto* t = g.GetComponentInChildren<Text>()) return t->text();
  return {};
}

}  // namespace

// Relies on Parse having validated the arguments: the conversions here are unguarded. Returns
// false only for a failure that ends the script, with `failure` filled in.
bool ScriptPlayer::execute(const ScriptCommand& c, const ScriptHost& host, std::string* failure) {
  State& st = *state_;
  const auto& a = c.args;
  auto runFrame = [&] {
    // The coming frame sees the press, so `move` need not run an extra one for it.
    st.pressPending = false;
    host.frame(st.dt);
    if (host.quitRequested && host.quitRequested()) st.quit = true;
  };
  auto findFrom = [&](const std::string& text, std::size_t from) -> std::optional<std::size_t> {
    // The lock covers the search only. Holding it across a frame would deadlock, since the
    // observer takes the same mutex for every line logged.
    std::lock_guard lock(st.mutex);
    for (std::size_t i = from; i < st.log.size(); ++i)
      if (st.log[i].find(text) != std::string::npos) return i;
    return std::nullopt;
  };

  if (c.op == "seed") {
    Random::InitState(static_cast<std::uint32_t>(std::stoul(a[0])));
  } else if (c.op == "pref") {
    if (a[0] == "int") PlayerPrefs::SetInt(a[1], std::stoi(a[2]));
    else if (a[0] == "float") PlayerPrefs::SetFloat(a[1], std::stof(a[2]));
    else PlayerPrefs::SetString(a[1], a[2]);
  } else if (c.op == "scene") {
    SceneManager::LoadScene(std::stoi(a[0]));
    runFrame();
  } else if (c.op == "dt") {
    st.dt = std::stof(a[0]);
  } else if (c.op == "frames") {
    const long n = std::stol(a[0]);
    for (long i = 0; i < n && !st.quit; ++i) runFrame();
  } else if (c.op == "wait") {
    double left = std::stod(a[0]);
    // Time passes in whole frames, rounded up: `wait 0.04` at 1/60 s runs three. The small margin
    // keeps a rounding remainder from costing another frame.
    while (left > 1e-9 && !st.quit) {
      runFrame();
      left -= st.dt;
    }
  } else if (c.op == "until") {
    const double limit = std::stod(a[1]);
    double spent = 0;
    // Lines logged since the last match count, so `until` can succeed without running a frame.
    std::optional<std::size_t> hit = findFrom(a[0], st.cursor);
    // A quit request also ends the loop, and the command still fails if the text has not appeared.
    while (!hit && spent < limit - 1e-9 && !st.quit) {
      runFrame();
      spent += st.dt;
      hit = findFrom(a[0], st.cursor);
    }
    if (!hit) {
      *failure = "until \"" + a[0] + "\" timed out after " + a[1] + " s";
      return false;
    }
    // Consumes the match and everything before it: a hit at index 7 sets the cursor to 8, so one
    // line cannot satisfy two checks.
    st.cursor = *hit + 1;
  } else if (c.op == "expect") {
    auto hit = findFrom(a[0], st.cursor);
    if (!hit) {
      *failure = "expected a log line containing \"" + a[0] + "\"";
      return false;
    }
    st.cursor = *hit + 1;
  } else if (c.op == "expect-not") {
    // Looks only at lines after the last match and leaves the cursor where it is.
    if (auto hit = findFrom(a[0], st.cursor)) {
      std::lock_guard lock(st.mutex);
      *failure = "unexpected log line \"" + st.log[*hit] + "\"";
      return false;
    }
  } else if (c.op == "expect-ui") {
    GameObject* g = Ui::FindVisible(a[0]);
    if (!g) {
      *failure = "no visible UI element \"" + a[0] + "\"";
      return false;
    }
    const std::string shown = uiTextOf(*g);
    if (shown != a[1]) {
      *failure = "UI element \"" + a[0] + "\" shows \"" + shown + "\", expected \"" + a[1] + "\"";
      return false;
    }
  } else if (c.op == "expect-pref") {
    const std::string& key = a[0];
    if (!PlayerPrefs::HasKey(key)) {
      *failure = "preference \"" + key + "\" is not stored";
      return false;
    }
    // Compare as the kind the value was stored with.
    std::string stored;
    bool ok = false;
    // A key whose kind is unknown is compared as text.
    switch (PlayerPrefsStore().KindOf(key).value_or(PrefsStore::Kind::Text)) {
      case PrefsStore::Kind::Int: {
        long want;
        const int got = PlayerPrefs::GetInt(key);
        ok = toInt(a[1], &want) && want == got;
        stored = std::to_string(got);
        break;
      }
      case PrefsStore::Kind::Float: {
        float want;
        const float got = PlayerPrefs::GetFloat(key);
        // The tolerance is relative above 1 and absolute below: 0.002 for an expected 200, 0.00001
        // for 0.5.
        ok = toFloat(a[1], &want) && std::abs(got - want) <= 1e-5f * std::max(1.f, std::abs(want));
        stored = std::to_string(got);
        break;
      }
      case PrefsStore::Kind::Text:
        stored = "\"" + PlayerPrefs::GetString(key) + "\"";
        ok = PlayerPrefs::GetString(key) == a[1];
        break;
    }
    if (!ok) {
      *failure = "preference \"" + key + "\" is " + stored + ", expected " + a[1];
      return false;
    }
  } else if (c.op == "down") {
    Vector2 p;
    if (!targetOf(c, &p, failure)) return false;
    st.pointer = p;
    st.pointerDown = true;
    // No frame runs here; the press waits for the next command that runs one.
    st.pressPending = true;
    InputFeed::SetPointer(true, p.x, p.y);
  } else if (c.op == "move") {
    Vector2 target;
    // The target is projected once, before any frame of the move, so camera motion along the way
    // does not bend the path.
    if (!targetOf(c, &target, failure)) return false;
    // The press lands where `down` put it before the pointer starts to travel.
    if (st.pressPending) runFrame();
    const float seconds = std::stof(a[3]);
    // 0.5 s at 1/60 s gives 30 steps. A zero duration still gives one, which jumps straight to the
    // target and keeps the division below valid.
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / st.dt)));
    const Vector2 from = st.pointer;
    for (int i = 1; i <= steps && !st.quit; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(steps);
      st.pointer = from + (target - from) * u;
      if (st.pointerDown) InputFeed::SetPointer(true, st.pointer.x, st.pointer.y);
      else InputFeed::MovePointer(st.pointer.x, st.pointer.y);
      runFrame();
    }
  } else if (c.op == "up") {
    st.pointerDown = false;
    InputFeed::SetPointer(false, st.pointer.x, st.pointer.y);
  } else if (c.op == "click") {
    std::string why;
    // Goes to the element by name and leaves the scripted pointer position untouched.
    if (!Ui::Click(a[0], &why)) {
      *failure = "click " + a[0] + ": " + why;
      return false;
    }
  } else if (c.op == "key") {
    InputFeed::TapKey(keyNames().at(a[0]));
  } else if (c.op == "screenshot") {
    std::string why;
    // A missing screenshot only warns, so the same script can also run where none can be taken.
    if (!host.screenshot || !host.screenshot(a[0], &why))
      std::fprintf(stderr, "warning: script:%d: screenshot not taken: %s\n", c.line,
                   why.empty() ? "needs the window backend" : why.c_str());
  } else if (c.op == "quit") {
    st.quit = true;
  }
  return true;
}

// Returns 0 after a quit as well, leaving later commands unchecked. The quit flag and log cursor
// are not reset, so a second call would carry on from them.
int ScriptPlayer::Run(const ScriptHost& host, float defaultDt) {
  state_->dt = defaultDt;
  for (std::size_t i = setupEnd_; i < script_.commands.size() && !state_->quit; ++i) {
    const auto& c = script_.commands[i];
    std::string failure;
    if (!execute(c, host, &failure)) {
      std::fprintf(stderr, "script:%d: %s\n", c.line, failure.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace pl::app
