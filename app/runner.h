// Runs the program: sets up the log, the preference store, the backend (window or
// headless) and the engine systems, then plays a script, the autoplay bot or the game.
#pragma once

#include "app/options.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pl::app {

// One run, advanced a little at a time so that a caller may hand control back between
// frames (the browser's main loop does; Run below just loops).
class Session {
 public:
  // Sets everything up and loads the first scene. Returns null, with `*exitCode` set,
  // when the run ends before its first frame (a malformed script, no window, ...).
  static std::unique_ptr<Session> Start(const Options& options, int* exitCode);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // In a window runs one frame; headless runs frames for up to `budgetSeconds` of wall
  // time. Returns the exit code once the run is over (and again on later calls).
  std::optional<int> Tick(double budgetSeconds);
  // True for a run with a window.
  bool windowed() const;
  // Called after each screenshot a script took, with its path (the page takes its own
  // picture of the browser's window then).
  void OnScreenshot(std::function<void(const std::string&)> taken);

 private:
  struct State;
  explicit Session(std::unique_ptr<State> state);
  std::optional<int> step();

  std::unique_ptr<State> s_;
  bool done_ = false;
  int code_ = 0;
};

// Runs to the end; returns the process exit code.
int Run(const Options& options);

}  // namespace pl::app
