// The goal replay in the real gameplay scene leaves the live match's effects as it found
// them: the ball's dust and the victory's confetti are known to the replay, kept but not
// drawn while it plays (they belong to the moment the match stands at), and drawn again,
// with their live particles, once it is skipped.
#include "app/script.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/render_system.h"
#include "match/football.h"
#include "match/game_manager.h"
#include "match/replay/match_replay.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace game::testing {
namespace {

using namespace pl;

class ReplayEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* src = std::getenv("PL_SOURCE_DIR")) ::setenv("PITCHLINE_DATA", (std::string(src) + "/data").c_str(), 1);
    Engine::Get().Reset();
    render_.Install();
    audio_.Install();
    InputFeed::Reset();
    InputFeed::SetScreenSize(1280, 720);
    SetLogEcho(false);
    GameManager::startNewMatchBool = false;
  }
  void TearDown() override {
    Engine::Get().Reset();
    audio_.Uninstall();
    render_.Uninstall();
    SetLogEcho(true);
    Time::timeScale = 1.f;
  }

  // Plays the script (its set-up lines first) headless.
  static void Play(const char* text) {
    std::string error;
    auto script = app::Script::Parse(text, &error);
    ASSERT_TRUE(script) << error;
    app::ScriptPlayer player(std::move(*script));
    const app::ScriptSetup setup = player.Setup();
    Random::InitState(setup.seed.value_or(1));
    for (const auto& p : setup.prefs) PlayerPrefs::SetInt(p[1], std::stoi(p[2]));
    player.AttachToLog();
    SceneManager::LoadScene(setup.scene.value_or(2));
    app::ScriptHost host;
    host.frame = [](float dt) { Engine::Get().Frame(dt); };
    host.screenshot = [](const std::string&, std::string* why) {
      *why = "headless";
      return false;
    };
    host.quitRequested = [] { return false; };
    ASSERT_EQ(player.Run(host, 1.f / 60.f), 0) << text;
  }

  RenderSystem render_{nullptr};
  AudioSystem audio_;
  ScopedPrefsStore prefs_;
};

TEST_F(ReplayEffectsTest, EffectsAreHiddenWhileAReplayPlaysAndComeBackWithTheirParticles) {
  Play(R"(seed 3
pref int match 0
pref int trainingLvlNum 2
scene 2
until "PLayer leg touched :  training2 trainer1" 5
wait 0.5
down ball
move pitch 6.5 106 0.3
up
until "outcome: " 6
)");
  MatchReplay& replay = *MatchReplay::instance;
  ParticleSystem& dust = *GameManager::instance->football->GetComponent<football>()->dustParticle;
  bool dustKnown = false;
  for (const Ref<ParticleSystem>& e : replay.effects) dustKnown = dustKnown || e.get() == &dust;
  EXPECT_TRUE(dustKnown);
  EXPECT_GE(replay.effects.size(), 4u);  // the dust and one confetti burst per victory view

  dust.Play();
  const int particles = dust.particleCount();
  ASSERT_GT(particles, 0);
  replay.watchReplayFunc();
  ASSERT_TRUE(replay.playing());
  for (int i = 0; i < 30; ++i) Engine::Get().Frame(1.f / 60.f);
  for (const Ref<ParticleSystem>& e : replay.effects) EXPECT_TRUE(e->hidden);
  EXPECT_EQ(dust.particleCount(), particles);  // frozen with the match, and kept

  replay.skipReplayFunc();
  EXPECT_FALSE(replay.playing());
  for (const Ref<ParticleSystem>& e : replay.effects) EXPECT_FALSE(e->hidden);
  EXPECT_EQ(dust.particleCount(), particles);
}

}  // namespace
}  // namespace game::testing
