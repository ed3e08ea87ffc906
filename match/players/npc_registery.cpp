#include "match/players/npc_registery.h"

#include "match/players/opponent_player_ai.h"
#include "match/players/team_player.h"

#include <string>

namespace game {
using namespace pl;
namespace {

// Created on first use and never destroyed: players may unregister while the process
// shuts down its last scene.
NPC_Registery::NpcMap& npcPlayers() {
  static auto* m = new NPC_Registery::NpcMap();
  return *m;
}
NPC_Registery::OpponentMap& opponentPlayers() {
  static auto* m = new NPC_Registery::OpponentMap();
  return *m;
}

template <class Map, class V>
void add(Map& map, const Transform& key, V& value, const char* what) {
  auto [it, inserted] = map.try_emplace(&key, Ref<V>(value));
  if (!inserted)
    Debug::LogError(std::string(what) + ": an item with the same key has already been added: " +
                    key.gameObject().name);
}

template <class Map>
auto* find(const Map& map, const Transform& key) {
  auto it = map.find(&key);
  return it == map.end() ? nullptr : it->second.get();
}

}  // namespace

void NPC_Registery::Register(const Transform& key, TeamPlayer& value) {
  add(npcPlayers(), key, value, "NPC_Registery.Register");
}
void NPC_Registery::Unregister(const Transform& key) { npcPlayers().erase(&key); }
TeamPlayer* NPC_Registery::GetNPC(const Transform& key) { return find(npcPlayers(), key); }

void NPC_Registery::RegisterOpponenPlayer(const Transform& key, opponentPlayerAI& value) {
  add(opponentPlayers(), key, value, "NPC_Registery.RegisterOpponenPlayer");
}
void NPC_Registery::UnRegisterOpponentPlayer(const Transform& key) { opponentPlayers().erase(&key); }
opponentPlayerAI* NPC_Registery::GetOpponentPlayer(const Transform& key) {
  return find(opponentPlayers(), key);
}

const NPC_Registery::NpcMap& NPC_Registery::NpcPlayers() { return npcPlayers(); }
const NPC_Registery::OpponentMap& NPC_Registery::OpponentPlayers() { return opponentPlayers(); }

}  // namespace game
