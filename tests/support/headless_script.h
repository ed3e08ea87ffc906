// Scripts played by a test against the real scenes, headless, as `pitchline --headless
// --script` plays them: the run's set-up lines (seed, integer preferences, scene) applied
// first, then the commands a frame at a time through a host that plays engine frames and
// refuses screenshots.
#pragma once

#include "app/script.h"
#include "engine/core/engine.h"
#include "platform/engine.h"
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace pl::testing {

// The host of a headless run: `frame` plays one frame of `dt` seconds.
inline app::ScriptHost HeadlessHost(std::function<void(float dt)> frame) {
  app::ScriptHost host;
  host.frame = std::move(frame);
  host.screenshot = [](const std::string&, std::string* why) {
    *why = "headless";
    return false;
  };
  host.quitRequested = [] { return false; };
  return host;
}

// Applies the player's set-up lines as a run does, follows the game log and loads the
// script's scene (the gameplay scene unless it names another).
inline void StartFromSetup(app::ScriptPlayer& player) {
  const app::ScriptSetup setup = player.Setup();
  Random::InitState(setup.seed.value_or(1));
  for (const auto& p : setup.prefs) PlayerPrefs::SetInt(p[1], std::stoi(p[2]));
  player.AttachToLog();
  SceneManager::LoadScene(setup.scene.value_or(2));
}

// Plays the whole script at 60 frames a second; `afterFrame` runs after each frame. Fails
// the test on a script that does not parse or does not end with 0.
inline void PlayScript(const char* text, const std::function<void()>& afterFrame = {}) {
  std::string error;
  auto script = app::Script::Parse(text, &error);
  ASSERT_TRUE(script) << error;
  app::ScriptPlayer player(std::move(*script));
  StartFromSetup(player);
  const app::ScriptHost host = HeadlessHost([&afterFrame](float dt) {
    Engine::Get().Frame(dt);
    if (afterFrame) afterFrame();
  });
  ASSERT_EQ(player.Run(host, 1.f / 60.f), 0) << text;
}

}  // namespace pl::testing
