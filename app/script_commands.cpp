// The script player's commands.
//
// Sections:
//   1. key names
//   2. argument checks shared by several commands
//   3. pointer targets (ball, pitch point, screen point) and UI texts
//   4. handlers: set-up (seed, pref, scene, dt), time (frames, wait, until, autoplay),
//      expectations (expect, expect-not, expect-ui, expect-pref, expect-close,
//      expect-inside, expect-outside),
//      input (down, move, up, click, key), output and control (screenshot, where, quit);
//      the replay commands live in script_replay.cpp
//   5. the command table
#include "app/script_commands.h"
#include "base/tags.h"

#include "app/autoplay.h"
#include "app/input_numbers.h"
#include "app/script_replay.h"
#include "base/log_texts.h"
#include "base/pitch_geometry.h"
#include "platform/checked_number.h"
#include "platform/float_text.h"

#include "engine/prefs/prefs_store.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>

namespace pl::app {

namespace {

// --- 1. key names ---------------------------------------------------------------------

const std::map<std::string, KeyCode>& keyNames() {
  static const std::map<std::string, KeyCode> names = {
      {"space", KeyCode::Space},   {"escape", KeyCode::Escape}, {"return", KeyCode::Return},
      {"enter", KeyCode::Return},  {"backspace", KeyCode::Backspace}, {"left", KeyCode::Left},
      {"right", KeyCode::Right},   {"up", KeyCode::Up},         {"down", KeyCode::Down},
      {"tab", KeyCode::Tab},       {"delete", KeyCode::Delete}, {"p", KeyCode::P},
      {"r", KeyCode::R},           {"back", KeyCode::Back},     {"f3", KeyCode::F3}};
  return names;
}

// --- 2. argument checks ----------------------------------------------------------------

std::string need(const ScriptCommand& c, std::size_t n) {
  return c.args.size() == n ? ""
                            : c.op + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
}

// Arguments from `from` on read as numbers of the given kinds, through the one parser
// that the command line uses too.
std::string numbers(const ScriptCommand& c, std::size_t from, std::initializer_list<NumberKind> kinds) {
  std::size_t i = from;
  for (const NumberKind& k : kinds) {
    std::string problem;
    if (!ParseInputNumber(c.args[i++], k, &problem)) return c.op + ": " + problem;
  }
  return "";
}

// `n` arguments, those from `from` on numbers of the given kinds.
std::string counted(const ScriptCommand& c, std::size_t n, std::size_t from, std::initializer_list<NumberKind> kinds) {
  if (auto p = need(c, n); !p.empty()) return p;
  return numbers(c, from, kinds);
}

// Argument `i` of a checked command as a number of `kind`.
double arg(const ScriptCommand& c, std::size_t i, const NumberKind& kind) { return CheckedInputNumber(c.args[i], kind); }

std::string checkNoArgs(const ScriptCommand& c) { return need(c, 0); }
std::string checkOneText(const ScriptCommand& c) { return need(c, 1); }
std::string checkTwoTexts(const ScriptCommand& c) { return need(c, 2); }

std::string checkSeed(const ScriptCommand& c) { return counted(c, 1, 0, {kSeed}); }
std::string checkScene(const ScriptCommand& c) { return counted(c, 1, 0, {kSceneIndex}); }
std::string checkLevel(const ScriptCommand& c) { return counted(c, 1, 0, {kLevelNumber}); }
std::string checkFrames(const ScriptCommand& c) { return counted(c, 1, 0, {kFrameCount}); }
std::string checkDt(const ScriptCommand& c) { return counted(c, 1, 0, {kFrameSeconds}); }
std::string checkWait(const ScriptCommand& c) { return counted(c, 1, 0, {kRunSeconds}); }
std::string checkUntil(const ScriptCommand& c) { return counted(c, 2, 1, {kRunSeconds}); }
std::string checkAutoplay(const ScriptCommand& c) {
  if (c.args.size() == 2) return numbers(c, 0, {kRunSeconds});
  return counted(c, 1, 0, {kRunSeconds});
}

std::string checkPref(const ScriptCommand& c) {
  const auto& a = c.args;
  if (auto p = need(c, 3); !p.empty()) return p;
  if (a[0] == "int") return numbers(c, 2, {kPrefInt});
  if (a[0] == "float") return numbers(c, 2, {kPrefFloat});
  if (a[0] == "text") return "";
  return "pref kind must be int, float or text";
}

// The kind of a down/move target's coordinates.
const NumberKind& placeKind(const ScriptCommand& c) { return c.args[0] == "pitch" ? kPitchCoordinate : kScreenPixel; }

// A place to press or to name: ball, pitch X Z, screen X Y or ui NAME.
std::string checkPlace(const ScriptCommand& c, const char* usage) {
  const auto& a = c.args;
  // The count first: nothing past the end is read.
  if (a.empty()) return usage;
  if (a[0] == "ball") return need(c, 1);
  if (a[0] == "ui") return need(c, 2);
  if (a[0] == "pitch" || a[0] == "screen") return counted(c, 3, 1, {placeKind(c), placeKind(c)});
  return usage;
}

std::string checkDown(const ScriptCommand& c) {
  return checkPlace(c, "down takes ball, pitch X Z, screen X Y or ui NAME");
}

std::string checkWhere(const ScriptCommand& c) {
  return checkPlace(c, "where takes ball, pitch X Z, screen X Y or ui NAME");
}

std::string checkMove(const ScriptCommand& c) {
  const auto& a = c.args;
  // `by` moves relative to the pointer, in screen pixels.
  if (a.empty() || (a[0] != "pitch" && a[0] != "screen" && a[0] != "by"))
    return "move takes pitch X Z S, screen X Y S or by DX DY S";
  return counted(c, 4, 1, {placeKind(c), placeKind(c), kRunSeconds});
}

std::string checkClose(const ScriptCommand& c) { return counted(c, 2, 1, {kPitchCoordinate}); }

std::string checkBox(const ScriptCommand& c) {
  const NumberKind& k = kPitchCoordinate;
  return counted(c, 7, 1, {k, k, k, k, k, k});
}

std::string checkKey(const ScriptCommand& c) {
  if (auto p = need(c, 1); !p.empty()) return p;
  return keyNames().count(c.args[0]) ? "" : "unknown key '" + Excerpt(c.args[0]) + "'";
}

// --- 3. pointer targets and UI texts ---------------------------------------------------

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

// Screen pixels (origin bottom left) of a down/move target; `pointer` is where the
// pointer is now.
bool targetOf(const ScriptCommand& c, Vector2 pointer, Vector2* out, std::string* failure) {
  const auto& a = c.args;
  if (a[0] == "by") {
    // Relative, in script pixels: DY grows downwards as in `screen`.
    *out = {pointer.x + static_cast<float>(arg(c, 1, kScreenPixel)),
            pointer.y - static_cast<float>(arg(c, 2, kScreenPixel))};
    return true;
  }
  if (a[0] == "ui") {
    // The centre of the element wherever the layout put it, if a press there reaches it.
    std::string why;
    if (Ui::PressPoint(a[1], out, &why)) return true;
    *failure = "down ui " + a[1] + ": " + why;
    return false;
  }
  if (a[0] == "screen") {
    // Scripts give pixels from the top left, like every screenshot tool.
    *out = {static_cast<float>(arg(c, 1, kScreenPixel)),
            static_cast<float>(Input::screenHeight() - arg(c, 2, kScreenPixel))};
    return true;
  }
  if (a[0] == "pitch")
    return screenOfWorld({static_cast<float>(arg(c, 1, kPitchCoordinate)), game::pitch::kSurfaceY,
                          static_cast<float>(arg(c, 2, kPitchCoordinate))},
                         out, failure);
  // The ball: the object tagged "football".
  GameObject* ball = GameObject::FindWithTag(game::tags::kFootball);
  if (!ball) {
    *failure = "no ball (an active object tagged \"football\") in the scene";
    return false;
  }
  return screenOfWorld(ball->transform().position(), out, failure);
}

std::string uiTextOf(GameObject& g) {
  // An input field shows what was typed, not its placeholder.
  if (auto* field = g.GetComponent<InputField>()) return field->text();
  if (auto* t = g.GetComponentInChildren<Text>()) return t->text();
  return {};
}

// --- 4. handlers -----------------------------------------------------------------------

// Set-up: seed, pref, scene, dt.

bool runSeed(ScriptContext&, const ScriptCommand& c, std::string*) {
  Random::InitState(static_cast<std::uint32_t>(arg(c, 0, kSeed)));
  return true;
}

// `level N` is applied by the runner before the first frame (it needs the catalogue).
bool runLevel(ScriptContext&, const ScriptCommand&, std::string*) { return true; }

bool runPref(ScriptContext&, const ScriptCommand& c, std::string*) {
  ApplyScriptPref(c.args);
  return true;
}

bool runScene(ScriptContext& ctx, const ScriptCommand& c, std::string* failure) {
  if (ctx.st.call == 0) {
    const int scene = static_cast<int>(arg(c, 0, kSceneIndex));
    if (!SceneManager::Exists(scene)) {
      *failure = "no scene with index " + std::to_string(scene);
      ctx.st.malformed = true;
      return false;
    }
    SceneManager::LoadScene(scene);
    ctx.again();
  }
  return true;
}

bool runDt(ScriptContext& ctx, const ScriptCommand& c, std::string*) {
  ctx.st.dt = static_cast<float>(arg(c, 0, kFrameSeconds));
  return true;
}

// Time: frames, wait, until. Each asks for one frame per call until it is done.

bool runFrames(ScriptContext& ctx, const ScriptCommand& c, std::string*) {
  if (ctx.st.call < static_cast<long>(arg(c, 0, kFrameCount)) && !ctx.st.quit) ctx.again();
  return true;
}

bool runWait(ScriptContext& ctx, const ScriptCommand& c, std::string*) {
  ScriptState& st = ctx.st;
  if (st.call == 0) st.seconds = arg(c, 0, kRunSeconds);
  else st.seconds -= st.dt;  // the frame just run
  if (st.seconds > 1e-9 && !st.quit) ctx.again();
  return true;
}

// The bot plays for the given seconds, or until a log line after the cursor contains
// the optional text (the cursor then stands on that line, for an `expect` to check);
// never a failure.
bool runAutoplay(ScriptContext& ctx, const ScriptCommand& c, std::string*) {
  double left = arg(c, 0, kRunSeconds);
  const bool untilText = c.args.size() == 2;
  Autoplay bot;
  std::optional<std::size_t> hit;
  while (left > 1e-9 && !ctx.st.quit) {
    bot.BeforeFrame(ctx.st.dt);
    ctx.runFrame();
    left -= ctx.st.dt;
    if (untilText && (hit = ctx.findFrom(c.args[1], ctx.st.cursor))) break;
  }
  if (hit) ctx.st.cursor = *hit;
  InputFeed::SetPointer(false, ctx.st.pointer.x, ctx.st.pointer.y);
  ctx.st.pointerDown = false;
  return true;
}

bool runUntil(ScriptContext& ctx, const ScriptCommand& c, std::string* failure) {
  ScriptState& st = ctx.st;
  const auto& a = c.args;
  const double limit = arg(c, 1, kRunSeconds);
  if (st.call == 0) st.seconds = 0;
  else st.seconds += st.dt;  // the frame just run
  if (std::optional<std::size_t> hit = ctx.findFrom(a[0], st.cursor)) {
    st.cursor = *hit + 1;
    return true;
  }
  if (st.seconds < limit - 1e-9 && !st.quit) {
    ctx.again();
    return true;
  }
  *failure = "until \"" + Excerpt(a[0]) + "\" timed out after " + Excerpt(a[1]) + " s";
  return false;
}

// Expectations: expect, expect-not, expect-ui, expect-pref.

bool runExpect(ScriptContext& ctx, const ScriptCommand& c, std::string* failure) {
  auto hit = ctx.findFrom(c.args[0], ctx.st.cursor);
  if (!hit) {
    *failure = "expected a log line containing \"" + Excerpt(c.args[0]) + "\"";
    return false;
  }
  ctx.st.cursor = *hit + 1;
  return true;
}

bool runExpectNot(ScriptContext& ctx, const ScriptCommand& c, std::string* failure) {
  if (auto hit = ctx.findFrom(c.args[0], ctx.st.cursor)) {
    std::lock_guard lock(ctx.st.mutex);
    *failure = "unexpected log line \"" + std::string(ctx.st.log[*hit]) + "\"";
    return false;
  }
  return true;
}

bool runExpectUi(ScriptContext&, const ScriptCommand& c, std::string* failure) {
  const auto& a = c.args;
  GameObject* g = Ui::FindVisible(a[0]);
  if (!g) {
    *failure = "no visible UI element \"" + Excerpt(a[0]) + "\"";
    return false;
  }
  const std::string shown = uiTextOf(*g);
  if (shown != a[1]) {
    *failure = "UI element \"" + Excerpt(a[0]) + "\" shows \"" + shown + "\", expected \"" + Excerpt(a[1]) + "\"";
    return false;
  }
  return true;
}

bool runExpectPref(ScriptContext&, const ScriptCommand& c, std::string* failure) {
  const std::string& key = c.args[0];
  const std::string& value = c.args[1];
  if (!PlayerPrefs::HasKey(key)) {
    *failure = "preference \"" + Excerpt(key) + "\" is not stored";
    return false;
  }
  // Compare as the kind the value was stored with.
  std::string stored;
  bool ok = false;
  switch (PlayerPrefsStore().KindOf(key).value_or(PrefsStore::Kind::Text)) {
    case PrefsStore::Kind::Int: {
      std::string problem;
      const auto want = ParseInputNumber(value, kPrefInt, &problem);
      const int got = PlayerPrefs::GetInt(key);
      ok = want && *want == got;
      stored = std::to_string(got);
      break;
    }
    case PrefsStore::Kind::Float: {
      std::string problem;
      const auto parsed = ParseInputNumber(value, kPrefFloat, &problem);
      const float want = parsed ? static_cast<float>(*parsed) : 0.f;
      const float got = PlayerPrefs::GetFloat(key);
      ok = parsed && std::abs(got - want) <= 1e-5f * std::max(1.f, std::abs(want));
      stored = std::to_string(got);
      break;
    }
    case PrefsStore::Kind::Text:
      stored = "\"" + PlayerPrefs::GetString(key) + "\"";
      ok = PlayerPrefs::GetString(key) == value;
      break;
  }
  if (!ok) {
    *failure = "preference \"" + Excerpt(key) + "\" is " + stored + ", expected " + Excerpt(value);
    return false;
  }
  return true;
}

// Input: down, move, up, click, key.

bool runDown(ScriptContext& ctx, const ScriptCommand& c, std::string* failure) {
  Vector2 p;
  if (!targetOf(c, ctx.st.pointer, &p, failure)) return false;
  ctx.st.pointer = p;
  ctx.st.pointerDown = true;
  ctx.st.pressPending = true;
  InputFeed::SetPointer(true, p.x, p.y);
  return true;
}

bool runMove(ScriptContext& ctx, const ScriptCommand& c, std::string* failure) {
  ScriptState& st = ctx.st;
  if (st.call == 0) {
    if (!targetOf(c, st.pointer, &st.moveTo, failure)) return false;
    // Both are checked: at most a day at 1e-4 s a frame, well inside an int.
    const double seconds = arg(c, 3, kRunSeconds);
    st.moveSteps = std::max(1, static_cast<int>(std::lround(seconds / st.dt)));
    st.moveDone = 0;
    // The press lands where `down` put it before the pointer starts to travel.
    if (st.pressPending) {
      ctx.again();
      return true;
    }
  }
  if (st.moveDone == 0) st.moveFrom = st.pointer;
  if (st.moveDone < st.moveSteps && !st.quit) {
    ++st.moveDone;
    // A pitch point is a place on the pitch: while the camera still moves (a blend to the
    // aiming camera), the finger ends over that place, not over where it first showed.
    if (c.args[0] == "pitch" && !targetOf(c, st.pointer, &st.moveTo, failure)) return false;
    const float u = static_cast<float>(st.moveDone) / static_cast<float>(st.moveSteps);
    st.pointer = st.moveFrom + (st.moveTo - st.moveFrom) * u;
    if (st.pointerDown) InputFeed::SetPointer(true, st.pointer.x, st.pointer.y);
    else InputFeed::MovePointer(st.pointer.x, st.pointer.y);
    ctx.again();
  }
  return true;
}

bool runUp(ScriptContext& ctx, const ScriptCommand&, std::string*) {
  ctx.st.pointerDown = false;
  InputFeed::SetPointer(false, ctx.st.pointer.x, ctx.st.pointer.y);
  return true;
}

bool runClick(ScriptContext&, const ScriptCommand& c, std::string* failure) {
  std::string why;
  if (!Ui::Click(c.args[0], &why)) {
    *failure = "click " + Excerpt(c.args[0]) + ": " + why;
    return false;
  }
  return true;
}

bool runKey(ScriptContext&, const ScriptCommand& c, std::string*) {
  InputFeed::TapKey(keyNames().at(c.args[0]));
  return true;
}

// Positions: expect-close, expect-inside, expect-outside.

// The points "(x, y, z)" written in a log line, in order.
std::vector<Vector3> pointsIn(const std::string& line) {
  std::vector<Vector3> out;
  std::size_t at = 0;
  while ((at = line.find('(', at)) != std::string::npos) {
    float v[3];
    const char* p = line.data() + at + 1;
    const char* end = line.data() + line.size();
    int n = 0;
    for (; n < 3; ++n) {
      while (p < end && (*p == ' ' || *p == ',')) ++p;
      const char* next = ReadFloat(p, end, &v[n]);
      if (!next) break;
      p = next;
    }
    if (n == 3) out.emplace_back(v[0], v[1], v[2]);
    ++at;
  }
  return out;
}

// The next log line containing the text: its first two points lie within the distance.
bool runExpectClose(ScriptContext& ctx, const ScriptCommand& c, std::string* failure) {
  auto hit = ctx.findFrom(c.args[0], ctx.st.cursor);
  if (!hit) {
    *failure = "expected a log line containing \"" + Excerpt(c.args[0]) + "\"";
    return false;
  }
  ctx.st.cursor = *hit + 1;
  std::string line;
  {
    std::lock_guard lock(ctx.st.mutex);
    line = ctx.st.log[*hit];
  }
  const std::vector<Vector3> pts = pointsIn(line);
  if (pts.size() < 2) {
    *failure = "log line \"" + Excerpt(line) + "\" holds fewer than two points";
    return false;
  }
  const float d = Math::Distance(pts[0], pts[1]);
  if (d > static_cast<float>(arg(c, 1, kPitchCoordinate))) {
    *failure = "the points of \"" + Excerpt(line) + "\" lie " + std::to_string(d) + " apart";
    return false;
  }
  return true;
}

// Whether the active object of that name stands inside the box of the arguments.
bool objectInBox(const ScriptCommand& c, bool wantInside, std::string* failure) {
  GameObject* g = GameObject::Find(c.args[0]);
  if (!g) {
    *failure = "no active object \"" + Excerpt(c.args[0]) + "\"";
    return false;
  }
  Vector3 lo(0.f), hi(0.f);
  for (int i = 0; i < 3; ++i) {
    const float a = static_cast<float>(arg(c, 1 + i, kPitchCoordinate));
    const float b = static_cast<float>(arg(c, 4 + i, kPitchCoordinate));
    lo[i] = std::min(a, b);
    hi[i] = std::max(a, b);
  }
  const Vector3 p = g->transform().position();
  const bool inside = p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  if (inside != wantInside) {
    *failure = "\"" + Excerpt(c.args[0]) + "\" is at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
               std::to_string(p.z) + "), " + (inside ? "inside" : "outside") + " the box";
    return false;
  }
  return true;
}

bool runExpectInside(ScriptContext&, const ScriptCommand& c, std::string* failure) {
  return objectInBox(c, true, failure);
}

bool runExpectOutside(ScriptContext&, const ScriptCommand& c, std::string* failure) {
  return objectInBox(c, false, failure);
}

// Output and control: screenshot, where, quit.

bool runScreenshot(ScriptContext& ctx, const ScriptCommand& c, std::string*) {
  std::string why;
  if (!ctx.host.screenshot || !ctx.host.screenshot(c.args[0], &why))
    std::fprintf(stderr, "warning: script:%d: screenshot not taken: %s\n", c.line,
                 why.empty() ? "needs the window backend" : why.c_str());
  return true;
}

// Logs where a place is on the screen, in pixels from the top left, for a driver outside
// the game (the web tests touch the page there):
//   script: where ball at 612 388 of 1280 720
bool runWhere(ScriptContext& ctx, const ScriptCommand& c, std::string* failure) {
  Vector2 p;
  if (!targetOf(c, ctx.st.pointer, &p, failure)) return false;
  std::string place;
  for (const auto& a : c.args) place += (place.empty() ? "" : " ") + a;
  const int w = Input::screenWidth(), h = Input::screenHeight();
  Debug::Log(game::logtext::kScriptWhere + place + game::logtext::kScriptWhereAt + std::to_string(std::lround(p.x)) +
             " " + std::to_string(std::lround(static_cast<float>(h) - p.y)) + game::logtext::kScriptWhereOf +
             std::to_string(w) + " " + std::to_string(h));
  return true;
}

bool runQuit(ScriptContext& ctx, const ScriptCommand&, std::string*) {
  ctx.st.quit = true;
  return true;
}

// --- 5. the command table --------------------------------------------------------------

constexpr std::array kCommands = {
    ScriptCommandSpec{"seed", checkSeed, runSeed, true},
    ScriptCommandSpec{"pref", checkPref, runPref, true},
    ScriptCommandSpec{"scene", checkScene, runScene, true},
    ScriptCommandSpec{"level", checkLevel, runLevel, true},
    ScriptCommandSpec{"dt", checkDt, runDt, true},
    ScriptCommandSpec{"frames", checkFrames, runFrames},
    ScriptCommandSpec{"wait", checkWait, runWait},
    ScriptCommandSpec{"until", checkUntil, runUntil},
    ScriptCommandSpec{"autoplay", checkAutoplay, runAutoplay},
    ScriptCommandSpec{"expect", checkOneText, runExpect},
    ScriptCommandSpec{"expect-not", checkOneText, runExpectNot},
    ScriptCommandSpec{"expect-ui", checkTwoTexts, runExpectUi},
    ScriptCommandSpec{"expect-pref", checkTwoTexts, runExpectPref},
    ScriptCommandSpec{"expect-close", checkClose, runExpectClose},
    ScriptCommandSpec{"expect-inside", checkBox, runExpectInside},
    ScriptCommandSpec{"expect-outside", checkBox, runExpectOutside},
    ScriptCommandSpec{"down", checkDown, runDown},
    ScriptCommandSpec{"move", checkMove, runMove},
    ScriptCommandSpec{"up", checkNoArgs, runUp},
    ScriptCommandSpec{"click", checkOneText, runClick},
    ScriptCommandSpec{"key", checkKey, runKey},
    ScriptCommandSpec{"screenshot", checkOneText, runScreenshot},
    ScriptCommandSpec{"where", checkWhere, runWhere},
    ScriptCommandSpec{"replay", CheckReplayCommand, RunReplayCommand},
    ScriptCommandSpec{"quit", checkNoArgs, runQuit},
};

}  // namespace

void ApplyScriptPref(const std::vector<std::string>& a) {
  if (a[0] == "int") PlayerPrefs::SetInt(a[1], static_cast<int>(CheckedInputNumber(a[2], kPrefInt)));
  else if (a[0] == "float") PlayerPrefs::SetFloat(a[1], static_cast<float>(CheckedInputNumber(a[2], kPrefFloat)));
  else PlayerPrefs::SetString(a[1], a[2]);
}

void ScriptContext::runFrame() {
  st.pressPending = false;
  host.frame(st.dt);
  if (host.quitRequested && host.quitRequested()) st.quit = true;
}

std::optional<std::size_t> ScriptContext::findFrom(const std::string& text, std::size_t from) {
  std::lock_guard lock(st.mutex);
  for (std::size_t i = from; i < st.log.size(); ++i)
    if (st.log[i].find(text) != std::string_view::npos) return i;
  return std::nullopt;
}

const ScriptCommandSpec* FindScriptCommand(std::string_view op) {
  for (const auto& spec : kCommands)
    if (spec.op == op) return &spec;
  return nullptr;
}

std::string CheckScriptCommand(const ScriptCommand& c) {
  const ScriptCommandSpec* spec = FindScriptCommand(c.op);
  if (!spec) return "unknown command '" + Excerpt(c.op) + "'";
  return spec->check(c);
}

}  // namespace pl::app
