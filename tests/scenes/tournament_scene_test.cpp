// The gameplay scene as the game builds it: the kits the dressing puts on the real
// team-mates, opponents and goalkeepers, across the reloads of a match and in training.
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/render_system.h"
#include "levels/team_kits.h"
#include "match/game_manager.h"
#include "match/screen/gameplay_sound_manager.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "match/players/goalkeeper.h"
#include "scenes/tournament_setup.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace game::testing {
namespace {

using namespace pl;

class GameplaySceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.Start();
    Random::InitState(5);
  }
  void TearDown() override {
    game_.Stop();
  }
  // Loads the gameplay scene and plays `seconds` of it.
  static void Load(float seconds) {
    SceneManager::LoadScene(2);
    for (int i = 0; i < static_cast<int>(seconds * 60.f) + 1; ++i) Engine::Get().Frame(1.f / 60.f);
  }
  // The kit (index into the kit textures) on the shirt of `who`, -1 when it wears none
  // of the shared kit materials or wears `material` with another texture.
  static int Kit(const GameObject& who, const std::shared_ptr<Material>& material) {
    const scenes::TeamKitAssets& kits = scenes::TeamKits();
    for (MeshRenderer* r : who.GetComponentsInChildren<MeshRenderer>(true))
      if (r->sharedMaterial() == material)
        for (std::size_t i = 0; i < kits.textures.size(); ++i)
          if (material->mainTexture == kits.textures[i]) return static_cast<int>(i);
    return -1;
  }
  static const GameObject& Named(const char* name) {
    const GameObject* g = GameObject::Find(name);
    if (!g) throw std::runtime_error(std::string("no active ") + name);
    return *g;
  }
  static const GameObject& Keeper() { return goalkeeper::instance->gameObject(); }

  pl::testing::HeadlessGame game_;
  ScopedPrefsStore prefs_;
};

TEST_F(GameplaySceneTest, BothTeamsAndTheKeeperWearTheMatchKitsOnEveryAttempt) {
  const scenes::TeamKitAssets& kits = scenes::TeamKits();
  PlayerPrefs::SetInt("match", 1);
  StoreTeamKits({2, 0, 1});
  Load(0.4f);
  ASSERT_TRUE(GameManager::startNewMatchBool);
  EXPECT_EQ(Kit(Named("teamPlayer1"), kits.players), 2);
  EXPECT_EQ(Kit(Named("teamPlayer5"), kits.players), 2);
  EXPECT_EQ(Kit(Named("opponent1"), kits.opponents), 0);
  EXPECT_EQ(Kit(Keeper(), kits.goalkeeper), 1);
  EXPECT_EQ(Keeper().name, "goalkeeper");

  // The next attempt of the match: kit keys changed behind its back change nothing.
  StoreTeamKits({0, 1, 2});
  Load(0.4f);
  EXPECT_EQ(Kit(Named("teamPlayer1"), kits.players), 2);
  EXPECT_EQ(Kit(Named("opponent1"), kits.opponents), 0);
  EXPECT_EQ(Kit(Keeper(), kits.goalkeeper), 1);
}

TEST_F(GameplaySceneTest, AShortMatchPlaysWithItsOwnKeeperInTheMatchKits) {
  const scenes::TeamKitAssets& kits = scenes::TeamKits();
  PlayerPrefs::SetInt("match", 1);
  PlayerPrefs::SetInt("shortmatch", 1);
  PlayerPrefs::SetInt("tShortLvlNum", 2);
  StoreTeamKits({1, 2, 0});
  Load(0.4f);
  EXPECT_EQ(GameManager::totalGoals, 1);
  EXPECT_EQ(Keeper().name, "shortLvlsGoalkeeper");
  EXPECT_EQ(Kit(Keeper(), kits.goalkeeper), 0);
  EXPECT_EQ(Kit(Named("teamPlayer2"), kits.players), 1);
  EXPECT_EQ(Kit(Named("opponent1"), kits.opponents), 2);
  EXPECT_EQ(GameObject::Find("npcContainer"), nullptr);  // the full-match teams stay off
}

TEST_F(GameplaySceneTest, TrainingDressesTheTrainerAndTheKeeperInTheFixedKits) {
  const scenes::TeamKitAssets& kits = scenes::TeamKits();
  PlayerPrefs::SetInt("match", 0);
  StoreTeamKits({2, 0, 1});
  Load(0.4f);
  const GameObject* trainer = GameObject::FindWithTag("Player");
  ASSERT_NE(trainer, nullptr);
  EXPECT_EQ(Kit(*trainer, kits.players), 0);
  EXPECT_EQ(Kit(Keeper(), kits.goalkeeper), 2);
  EXPECT_EQ(GameObject::FindWithTag("AI"), nullptr);
}

// A load makes only what it shows and plays: the stored pitch colour's grass and the
// mode's music.
TEST_F(GameplaySceneTest, ThePitchWearsTheStoredColourAndTheModesMusicPlays) {
  struct Case {
    int match, colour;
  };
  for (const Case& c : {Case{0, 3}, Case{1, 5}, Case{1, 0}}) {
    SCOPED_TRACE(c.colour);
    PlayerPrefs::SetInt("match", c.match);
    PlayerPrefs::SetInt("groundColour", c.colour);
    GameManager::startNewMatchBool = false;
    Load(0.2f);
    GameManager& gm = *GameManager::instance;
    const std::shared_ptr<Material>& worn = gm.gm.at(static_cast<std::size_t>(c.colour));
    ASSERT_TRUE(worn->mainTexture);
    EXPECT_EQ(gm.ground->sharedMaterial(), worn);
    GamePlay_SoundManager& sound = *GamePlay_SoundManager::instance;
    const auto& music = c.match == 0 ? sound.trainingSound : sound.tournamentSound;
    ASSERT_TRUE(music);
    EXPECT_EQ(sound.gamePlaySound->clip, music);
    EXPECT_GT(music->length(), 1.f);
  }
}

}  // namespace
}  // namespace game::testing
