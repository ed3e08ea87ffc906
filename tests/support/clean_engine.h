// The start every engine-level fixture shares: a clean engine, a fresh pointer feed on a
// screen of the given size, and the game log kept off the console (a fixture that reads
// the log sets its own observer).
#pragma once

#include "engine/core/engine.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace pl::testing {

inline void StartCleanEngine(int width = 1280, int height = 720) {
  Engine::Get().Reset();
  InputFeed::Reset();
  InputFeed::SetScreenSize(width, height);
  InputFeed::Poll();
  SetLogEcho(false);
}

}  // namespace pl::testing
