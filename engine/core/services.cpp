// Small engine services: the error guard, random numbers, layers, the game log and the
// per-frame UI draw list.
#include "engine/core/engine_impl.h"
#include "engine/core/ui_draw_list.h"

#include <array>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <random>

namespace pl {

// ---------------------------------------------------------------------------------------
// Error guard

void ReportError(const char* what, const std::string& component, const char* callback) {
  // Goes straight to stderr, so an error shows up neither in the log file nor in the log observer.
  std::fprintf(stderr, "error: %s (%s.%s)\n", what, component.c_str(), callback);
}

// Only exceptions derived from std::exception end here; anything else travels on to the caller. An
// empty fn throws std::bad_function_call, which is one of them and so is reported too.
void Guarded(const char* component, const char* callback, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ReportError(e.what(), component, callback);
  }
}

// ---------------------------------------------------------------------------------------
// Random

namespace {
// Shared by lastSeed() and generator(), so seed() names the running sequence even before the first
// InitState.
constexpr std::uint32_t kFirstSeed = 12345u;
std::uint32_t& lastSeed() {
  static std::uint32_t s = kFirstSeed;
  return s;
}
// Both Range overloads and value() draw from this one generator, so repeating a run needs the same
// draws in the same order.
std::mt19937& generator() {
  static std::mt19937 g(kFirstSeed);
  return g;
}
}  // namespace

// Both are set together to keep seed() true. Passing seed() back in restarts the sequence from its
// first number, not from the current position.
void Random::InitState(std::uint32_t seed) {
  lastSeed() = seed;
  generator().seed(seed);
}

std::uint32_t Random::seed() { return lastSeed(); }

// hi is exclusive: for lo -2 and hi 3 the span is 5, so the lowest draw gives -2 and the highest
// (4294967295 * 5) >> 32 = 4, hence 2. An empty range returns lo without using up a draw.
int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
  const std::uint64_t r = generator()();
  return static_cast<int>(lo + static_cast<std::int64_t>((r * span) >> 32));
}

// Reversed bounds work too: lo 5, hi 1 and u 0.25 give 4. One number is drawn even when the bounds
// are equal.
float Random::Range(float lo, float hi) {
  const double u = static_cast<double>(generator()()) / 4294967295.0;  // [0, 1] inclusive
  return static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
}

float Random::value() { return Range(0.f, 1.f); }

// ---------------------------------------------------------------------------------------
// Layers

namespace {
std::array<std::string, 32>& layerNames() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[2] = "Ignore Raycast";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

// Empty slots are skipped, so an empty name gives -1 instead of matching the first unnamed layer.
int Layers::NameToLayer(std::string_view name) {
  auto& n = layerNames();
  for (int i = 0; i < 32; ++i)
    if (!n[static_cast<std::size_t>(i)].empty() && n[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  return layerNames()[static_cast<std::size_t>(layer)];
}

// Registering a known name, built-in ones included, returns its existing index. New names take the
// first empty slot from 8 up; slots below 8 are never handed out. With all 24 taken the result is
// -1.
int Layers::Register(std::string_view name) {
  if (int l = NameToLayer(name); l >= 0) return l;
  auto& n = layerNames();
  for (int i = 8; i < 32; ++i)
    if (n[static_cast<std::size_t>(i)].empty()) {
      n[static_cast<std::size_t>(i)] = std::string(name);
      return i;
    }
  Debug::LogWarning("no free layer for " + std::string(name));
  return -1;
}

// ---------------------------------------------------------------------------------------
// Log

namespace {
// The mutex guards all the other fields.
struct LogState {
  std::mutex mutex;
  LogObserver observer;
  std::FILE* file = nullptr;
  bool echo = true;
  bool stamp = false;  // log-file lines begin with the game time
  std::uint64_t lines = 0;
  std::string joined;  // a line joined from parts; room kept from the start
  LogState() { joined.reserve(512); }
};
LogState& logState() {
  static LogState s;
  return s;
}
}  // namespace

// writeLine calls the observer with the lock held, and std::mutex is not recursive, so an observer
// must not call Debug::Log or these setters.
void SetLogObserver(LogObserver observer) {
  std::lock_guard lock(logState().mutex);
  logState().observer = std::move(observer);
}

bool SetLogFile(const std::string& path) {
  auto& s = logState();
  std::lock_guard lock(s.mutex);
  // Opened before the old file is closed, so a failure leaves the current log in use.
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  if (s.file) std::fclose(s.file);
  s.file = f;
  return true;
}

void SetLogGameTime(bool on) {
  std::lock_guard lock(logState().mutex);
  logState().stamp = on;
}

// Matters only while no log file is set, since writeLine prefers the file to stdout.
void SetLogEcho(bool on) {
  std::lock_guard lock(logState().mutex);
  logState().echo = on;
}

std::uint64_t LogLineCount() {
  std::lock_guard lock(logState().mutex);
  return logState().lines;
}

namespace {
// Writes a line; the caller holds the log's lock.
void writeLine(LogState& s, std::string_view line) {
  // Counted before an output is chosen, so lines that go nowhere count as well.
  ++s.lines;
  if (s.file) {
    // The exact bits of the game time, so that two runs can be compared line by line.
    if (s.stamp) std::fprintf(s.file, "%a ", static_cast<double>(Time::time));
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fputc('\n', s.file);
    // Flushed per line so that the lines before a crash reach the file.
    std::fflush(s.file);
  } else if (s.echo) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  // The view may point into s.joined, which the next joined line overwrites; an observer that
  // keeps the text must copy it.
  if (s.observer) s.observer(line);
}
}  // namespace

void Debug::Log(std::string_view line) {
  auto& s = logState();
  std::lock_guard lock(s.mutex);
  writeLine(s, line);
}

void Debug::Log(std::initializer_list<std::string_view> parts) {
  auto& s = logState();
  std::lock_guard lock(s.mutex);
  s.joined.clear();
  for (std::string_view p : parts) s.joined.append(p);
  writeLine(s, s.joined);
}

// Bypasses the log's lock, file, observer and line count. The explicit length is needed because a
// string_view may lack a terminating zero.
void Debug::LogWarning(std::string_view line) {
  std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(line.size()), line.data());
}

void Debug::LogError(std::string_view line) {
  std::fprintf(stderr, "error: %.*s\n", static_cast<int>(line.size()), line.data());
}

// ---------------------------------------------------------------------------------------
// UI draw list

UiDrawList& FrameUiDrawList() {
  static UiDrawList list;
  return list;
}

namespace {
bool gUiDrawListWanted = true;
}  // namespace

bool UiDrawListWanted() { return gUiDrawListWanted; }
void SetUiDrawListWanted(bool wanted) { gUiDrawListWanted = wanted; }

}  // namespace pl
