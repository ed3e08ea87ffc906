// The goal replay in the real gameplay scene leaves the live match's effects as it found
// them: the ball's dust, the goal's confetti (frozen in the air over the goal just scored)
// and the victory's confetti are known to the replay, kept but not
// drawn while it plays (they belong to the moment the match stands at), and drawn again,
// with their live particles, once it is skipped.
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "match/football.h"
#include "match/game_manager.h"
#include "match/replay/match_replay.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "tests/support/headless_game.h"
#include "tests/support/headless_script.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using namespace pl;

class ReplayEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.Start();
  }
  void TearDown() override {
    game_.Stop();
    Time::timeScale = 1.f;
  }

  // Plays the script (its set-up lines first) headless.
  static void Play(const char* text) { pl::testing::PlayScript(text); }

  pl::testing::HeadlessGame game_;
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
  const auto known = [&](const ParticleSystem* p) {
    for (const Ref<ParticleSystem>& e : replay.effects)
      if (e.get() == p) return true;
    return false;
  };
  EXPECT_TRUE(known(&dust));
  const auto goalBursts = GameManager::instance->goalConfetti->GetComponentsInChildren<ParticleSystem>(true);
  ASSERT_FALSE(goalBursts.empty());
  for (const ParticleSystem* burst : goalBursts) EXPECT_TRUE(known(burst)) << "a goal confetti burst";
  EXPECT_GE(replay.effects.size(), 1u + goalBursts.size() + 3u);  // and one burst per victory view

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
