// Team kits on the shared materials, the kit draw of a tournament level and the scrolling
// boards.
#include "tests/support/tournament_fixture.h"

#include "levels/team_kits.h"
#include "levels/team_kits_boards.h"

#include <array>
#include <set>

namespace game::testing {
using namespace pl;
namespace {

class KitsTest : public TournamentTest {
 protected:
  void SetUp() override {
    TournamentTest::SetUp();
    while (textures.size() < 3) textures.push_back(std::make_shared<const ImageData>());
    GameObject& g = GameObject::Create("PlayersTextureManager");
    dressing = &g.AddComponent<PlayersTextureManager>();
    dressing->SetEnabled(false);
    dressing->playersMaterial = players;
    dressing->opponentMaterial = opponents;
    dressing->goalkeeperMaterial = keeper;
    dressing->playersTexturesList = textures;
  }
  // Index of the kit a material wears (-1: none of the list).
  int Worn(const std::shared_ptr<Material>& m) const {
    for (std::size_t i = 0; i < textures.size(); ++i)
      if (m->mainTexture == textures[i]) return static_cast<int>(i);
    return -1;
  }
  std::array<int, 3> Dressed() const { return {Worn(players), Worn(opponents), Worn(keeper)}; }
  static void StoreKits(int p, int o, int k) { StoreTeamKits({p, o, k}); }

  // Materials outlive the scene, as the program's kit materials do.
  std::shared_ptr<Material> players = Material::Create("players", Color());
  std::shared_ptr<Material> opponents = Material::Create("opponents", Color());
  std::shared_ptr<Material> keeper = Material::Create("keeper", Color());
  std::vector<std::shared_ptr<const ImageData>> textures;
  PlayersTextureManager* dressing = nullptr;
};

TEST_F(KitsTest, WhatTheStartStepPutsOn) {
  struct Case {
    const char* name;
    int match;
    bool inProgress;
    std::array<int, 3> worn;
  };
  const Case cases[] = {
      {"a tournament match begins", 1, false, {2, 0, 1}},
      {"training, whatever the keys hold", 0, false, {0, 1, 2}},
      {"training while a level goes on", 0, true, {0, 1, 2}},
      {"a tournament match goes on", 1, true, {-1, -1, -1}},
      {"a mode value other than 0 and 1", 2, false, {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto* m : {players.get(), opponents.get(), keeper.get()}) m->mainTexture = nullptr;
    PlayerPrefs::SetInt("match", c.match);
    StoreKits(2, 0, 1);
    GameManager::startNewMatchBool = c.inProgress;
    dressing->Start();
    EXPECT_EQ(Dressed(), c.worn);
  }
}

TEST_F(KitsTest, TheKitsOfAMatchStayOnForEveryAttempt) {
  // The dressing is made after the hub, yet its start step runs first: it still sees
  // the match as about to begin.
  ChooseLevel(false);
  StoreKits(2, 0, 1);
  gm->SetEnabled(true);
  dressing->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(GameManager::startNewMatchBool);
  EXPECT_EQ(Dressed(), (std::array<int, 3>{2, 0, 1}));

  // The next attempt loads the scene again; even kit keys changed behind the match's back
  // leave the kits of its first attempt on the shared materials.
  StoreKits(0, 1, 2);
  Reload();
  gm->SetEnabled(true);
  dressing->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Dressed(), (std::array<int, 3>{2, 0, 1}));
}

TEST_F(KitsTest, AStoredKitBeyondTheTexturesFallsBackToTheFirst) {
  PlayerPrefs::SetInt("match", 1);
  StoreKits(5, 2, -1);
  dressing->setTexturesFunc();
  EXPECT_EQ(Dressed(), (std::array<int, 3>{0, 2, 0}));
}

TEST_F(KitsTest, AMissingMaterialStopsTheStepWithAnErrorNotACrash) {
  dressing->opponentMaterial = nullptr;
  StoreKits(2, 0, 1);
  EXPECT_THROW(dressing->setTexturesFunc(), MissingReference);
  EXPECT_EQ(Worn(players), 2);  // what came before the missing one is dressed
  EXPECT_EQ(Worn(keeper), -1);
}

TEST(KitDrawTest, ThreeDifferentKitsEveryTimeAndEveryOrderTurnsUp) {
  std::set<std::array<int, 3>> orders;
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    Random::InitState(seed);
    const TeamKitChoice k = DrawTeamKits();
    for (int v : {k.player, k.opponent, k.goalkeeper}) {
      EXPECT_GE(v, 0);
      EXPECT_LT(v, kMatchKitCount);
    }
    EXPECT_NE(k.player, k.opponent);
    EXPECT_NE(k.goalkeeper, k.player);
    EXPECT_NE(k.goalkeeper, k.opponent);
    orders.insert({k.player, k.opponent, k.goalkeeper});
  }
  EXPECT_EQ(orders.size(), 6u);
}

TEST_F(KitsTest, StoredKitsAreWhatTheMatchWears) {
  Random::InitState(11);
  const TeamKitChoice k = DrawTeamKits();
  StoreTeamKits(k);
  EXPECT_EQ(PlayerPrefs::GetInt("PTexture", -1), k.player);
  EXPECT_EQ(PlayerPrefs::GetInt("OTexture", -1), k.opponent);
  EXPECT_EQ(PlayerPrefs::GetInt("GKTexture", -1), k.goalkeeper);
  dressing->setTexturesFunc();
  EXPECT_EQ(Dressed(), (std::array<int, 3>{k.player, k.opponent, k.goalkeeper}));
}

TEST_F(KitsTest, TheBoardsScrollATenthOfATexturePerSecondOfGameTimeOnTheirOwnMaterial) {
  auto shared = Material::Create("boards", Color());
  shared->mainTextureOffset = {0.25f, 0.5f};
  GameObject& boards = GameObject::Create("boards");
  boards.AddComponent<MeshRenderer>().SetSharedMaterial(shared);
  auto& scroll = boards.AddComponent<sideBoundariesAnimation>();
  Frames(1);
  ASSERT_TRUE(scroll.sideBoundariesMaterial);
  const float start = scroll.sideBoundariesMaterial->mainTextureOffset.x;
  Seconds(10.f);
  EXPECT_NEAR(scroll.sideBoundariesMaterial->mainTextureOffset.x - start, 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(scroll.sideBoundariesMaterial->mainTextureOffset.y, 0.5f);
  EXPECT_EQ(shared->mainTextureOffset, Vector2(0.25f, 0.5f));  // the shared one is left alone

  Time::timeScale = 0.f;
  const float frozen = scroll.sideBoundariesMaterial->mainTextureOffset.x;
  Seconds(1.f);
  EXPECT_FLOAT_EQ(scroll.sideBoundariesMaterial->mainTextureOffset.x, frozen);
}

}  // namespace
}  // namespace game::testing
