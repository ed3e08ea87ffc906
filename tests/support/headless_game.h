// The real game's scenes played headless inside a test: the shipped data folder, a clean
// engine with null drawing and no sound device, a fresh pointer feed and the game log off
// the console. A fixture holds one, starts it in SetUp and stops it in TearDown.
#pragma once

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "match/game_manager.h"
#include "platform/engine.h"
#include "platform/input.h"

#include <cstdlib>
#include <string>

namespace pl::testing {

class HeadlessGame {
 public:
  void Start(int width = 1280, int height = 720) {
    if (const char* src = std::getenv("PL_SOURCE_DIR")) ::setenv("PITCHLINE_DATA", (std::string(src) + "/data").c_str(), 1);
    Engine::Get().Reset();
    render_.Install();
    audio_.Install();
    InputFeed::Reset();
    InputFeed::SetScreenSize(width, height);
    SetLogEcho(false);
    game::GameManager::startNewMatchBool = false;
  }
  void Stop() {
    Engine::Get().Reset();
    audio_.Uninstall();
    render_.Uninstall();
    SetLogEcho(true);
  }

 private:
  RenderSystem render_{nullptr};
  AudioSystem audio_;
};

}  // namespace pl::testing
