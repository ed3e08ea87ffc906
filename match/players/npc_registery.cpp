#include "match/players/npc_registery.h"

#include "match/players/opponent_player_ai.h"
#include "match/players/team_player.h"

#include <algorithm>
#include <string>

namespace game {
using namespace pl;
namespace {

constexpr std::size_t kRoom = 64;  // players of one kind a scene may hold without allocating

// Created on first use and never destroyed: players may unregister while the process
// shuts down its last scene.
template <class Map>
Map& Made() {
  auto* m = new Map();
  m->reserve(kRoom);
  return *m;
}

NPC_Registery::NpcMap& npcPlayers() {
  static auto& m = Made<NPC_Registery::NpcMap>();
  return m;
}
NPC_Registery::OpponentMap& opponentPlayers() {
  static auto& m = Made<NPC_Registery::OpponentMap>();
  return m;
}

// Both lists are made as the program starts, so the first player to register, long after
// the load, allocates nothing.
[[maybe_unused]] const bool listsMade = (npcPlayers(), opponentPlayers(), true);

template <class Map>
auto at(Map& map, const Transform& key) {
  return std::find_if(map.begin(), map.end(), [&](const auto& e) { return e.first == &key; });
}

template <class Map, class V>
void add(Map& map, const Transform& key, V& value, const char* what) {
  if (at(map, key) != map.end()) {
    Debug::LogError(std::string(what) + ": an item with the same key has already been added: " +
                    key.gameObject().name);
    return;
  }
  map.emplace_back(&key, Ref<V>(value));
}

template <class Map>
void remove(Map& map, const Transform& key) {
  auto it = at(map, key);
  if (it == map.end()) return;
  *it = std::move(map.back());
  map.pop_back();
}

template <class Map>
auto* find(const Map& map, const Transform& key) {
  auto it = at(map, key);
  return it == map.end() ? nullptr : it->second.get();
}

}  // namespace

void NPC_Registery::Register(const Transform& key, TeamPlayer& value) {
  add(npcPlayers(), key, value, "NPC_Registery.Register");
}
void NPC_Registery::Unregister(const Transform& key) { remove(npcPlayers(), key); }
TeamPlayer* NPC_Registery::GetNPC(const Transform& key) { return find(npcPlayers(), key); }

void NPC_Registery::RegisterOpponenPlayer(const Transform& key, opponentPlayerAI& value) {
  add(opponentPlayers(), key, value, "NPC_Registery.RegisterOpponenPlayer");
}
void NPC_Registery::UnRegisterOpponentPlayer(const Transform& key) { remove(opponentPlayers(), key); }
opponentPlayerAI* NPC_Registery::GetOpponentPlayer(const Transform& key) {
  return find(opponentPlayers(), key);
}

const NPC_Registery::NpcMap& NPC_Registery::NpcPlayers() { return npcPlayers(); }
const NPC_Registery::OpponentMap& NPC_Registery::OpponentPlayers() { return opponentPlayers(); }

}  // namespace game
