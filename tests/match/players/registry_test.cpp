// The registry finds players through the root of any of their colliders, forgets them as
// soon as they are disabled, and starts empty again in a fresh scene.
#include "match_fixture.h"

namespace game::testing {
using namespace pl;
namespace {

class RegistryTest : public MatchTest {};

// Both lookups run for every part because the registry keeps team-mates and opponents in separate
// maps: a root must be found in its own map and give null from the other, so a wrong side fails as
// clearly as a missing entry.
TEST_F(RegistryTest, ChildVolumesFindTheirPlayerThroughTheRoot) {
  TeamPlayer& mate = Mate("mate", 0, 40);
  opponentPlayerAI& opp = Opponent("opp", 5, 50);
  for (const char* part : {"legs", "chest", "head", "followTrigger"}) {
    Transform& root = Part(mate, part).transform().root();
    EXPECT_EQ(NPC_Registery::GetNPC(root), &mate) << part;
    EXPECT_EQ(NPC_Registery::GetOpponentPlayer(root), nullptr) << part;
  }
  Transform& oppRoot = Part(opp, "followTrigger").transform().root();
  EXPECT_EQ(NPC_Registery::GetOpponentPlayer(oppRoot), &opp);
  EXPECT_EQ(NPC_Registery::GetNPC(oppRoot), nullptr);
  // The child transform itself is no key.
  EXPECT_EQ(NPC_Registery::GetNPC(Part(mate, "legs").transform()), nullptr);
}

// The goal, the ground and the football are things a collision can also report, so a lookup with a
// root that belongs to no player has to answer null and not fail. A registered mate keeps the map
// from being trivially empty.
TEST_F(RegistryTest, UnknownRootsYieldNone) {
  Mate("mate", 0, 40);
  for (Transform* t : {&hub.goal->transform(), &hub.ground->transform(), &hub.gm->football->transform()}) {
    EXPECT_EQ(NPC_Registery::GetNPC(*t), nullptr);
    EXPECT_EQ(NPC_Registery::GetOpponentPlayer(*t), nullptr);
  }
}

TEST_F(RegistryTest, DisabledPlayersAreGoneAtOnceAndComeBackWhenEnabled) {
  TeamPlayer& mate = Mate("mate", 0, 40);
  opponentPlayerAI& opp = Opponent("opp", 5, 50);
  // The mate loses its whole object and the opponent only its component, so both ways of disabling
  // must unregister. No frame runs before the lookups: the removal has to happen inside the call
  // itself.
  mate.gameObject().SetActive(false);
  opp.SetEnabled(false);
  EXPECT_EQ(NPC_Registery::GetNPC(mate.transform()), nullptr);
  EXPECT_EQ(NPC_Registery::GetOpponentPlayer(opp.transform()), nullptr);
  mate.gameObject().SetActive(true);
  opp.SetEnabled(true);
  EXPECT_EQ(NPC_Registery::GetNPC(mate.transform()), &mate);
  EXPECT_EQ(NPC_Registery::GetOpponentPlayer(opp.transform()), &opp);
}

TEST_F(RegistryTest, PlayersListenToTheHubOnlyWhileEnabled) {
  GameManager& gm = *hub.gm;
  // The order of this list is the order of the expected vectors below. The fourth entry and the
  // sixth to eighth are events that only the team-mate listens to, and the last is the opponent's
  // own.
  auto counts = [&] {
    return std::vector<int>{gm.onFreez.listenerCount(),           gm.onPlayerGoal.listenerCount(),
                            gm.onPlayerDefeat.listenerCount(),    gm.collideZPos.listenerCount(),
                            gm.footballFollowTrigger.listenerCount(), gm.animateAllPlayers.listenerCount(),
                            gm.disablePlayersCams.listenerCount(), gm.playersPassMovement.listenerCount(),
                            gm.animateAllOpponents.listenerCount()};
  };
  TeamPlayer& mate = Mate("mate", 0, 40);
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 0}));
  opponentPlayerAI& opp = Opponent("opp", 5, 50);
  // The opponent shares four events with the mate, which go from 1 to 2, and adds its own at the
  // end, which goes from 0 to 1.
  EXPECT_EQ(counts(), (std::vector<int>{2, 2, 2, 1, 2, 1, 1, 1, 1}));
  mate.SetEnabled(false);
  // Each of the mate's eight subscriptions drops by one, leaving exactly the opponent's five.
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 0, 1, 0, 0, 0, 1}));
  opp.gameObject().SetActive(false);
  EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(RegistryTest, AKeyAlreadyPresentIsRefusedAndTheMapKeepsItsValue) {
  TeamPlayer& mate = Mate("mate", 0, 40);
  TeamPlayer& other = Mate("other", 10, 40);
  const std::size_t before = NPC_Registery::NpcPlayers().size();
  ::testing::internal::CaptureStderr();
  // The key belongs to mate but the value is other. An overwrite would leave the size at 2 as
  // well, so the lookup afterwards is what proves that the first value stayed.
  NPC_Registery::Register(mate.transform(), other);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("same key"), std::string::npos) << err;
  EXPECT_EQ(NPC_Registery::NpcPlayers().size(), before);
  EXPECT_EQ(NPC_Registery::GetNPC(mate.transform()), &mate);
  // Removing an absent key does nothing.
  NPC_Registery::UnRegisterOpponentPlayer(mate.transform());
  EXPECT_EQ(NPC_Registery::GetNPC(mate.transform()), &mate);
}

TEST_F(RegistryTest, ReenteringTheSceneStartsEmptyAndFillsFromTheNewPlayers) {
  // The callback runs on each load of scene 70 and replaces the fixture's hub, so pointers taken
  // from an earlier hub must not be used after a load.
  SceneManager::Register(70, {"registry", nullptr, [this] {
                                hub = BuildHub();
                                Mate("a", 0, 40);
                                Mate("b", 10, 40);
                                Opponent("o", 0, 60);
                              }});
  SceneManager::LoadScene(70);
  Frames(2);
  ASSERT_EQ(NPC_Registery::NpcPlayers().size(), 2u);
  ASSERT_EQ(NPC_Registery::OpponentPlayers().size(), 1u);
  std::vector<const Transform*> first;
  for (auto& [k, v] : NPC_Registery::NpcPlayers()) first.push_back(k);

  // Leaving the scene empties both maps (every player is disabled on the way out).
  SceneManager::Register(71, {"empty", nullptr, [] { GameObject::Create("nothing"); }});
  SceneManager::LoadScene(71);
  Frames(1);
  EXPECT_TRUE(NPC_Registery::NpcPlayers().empty());
  EXPECT_TRUE(NPC_Registery::OpponentPlayers().empty());

  SceneManager::LoadScene(70);
  Frames(2);
  // The same counts as on the first visit: entries surviving from it would give 4 and 2.
  EXPECT_EQ(NPC_Registery::NpcPlayers().size(), 2u);
  EXPECT_EQ(NPC_Registery::OpponentPlayers().size(), 1u);
  // Each key must be the transform of the very player stored under it, which a key left from the
  // earlier load would not be.
  for (auto& [k, v] : NPC_Registery::NpcPlayers()) {
    EXPECT_NE(v.get(), nullptr);
    EXPECT_EQ(&v->transform(), k);
  }
}

}  // namespace
}  // namespace game::testing
