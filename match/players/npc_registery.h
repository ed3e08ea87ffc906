// The outfield players by transform: any code holding a collider of a team-mate or an
// opponent finds the component that controls that player through the root transform of
// the collider's object, by a short search of the few players and without allocating.
#pragma once

#include "platform/engine.h"

#include <utility>
#include <vector>

namespace game {

class TeamPlayer;
class opponentPlayerAI;

// Placed once in the gameplay scene; every operation is class-level and the maps do not
// depend on the registry object. Players register themselves while they are enabled.
class NPC_Registery : public pl::Component {
 public:
  // Keys compare by transform identity; values read null once their player is gone. The
  // lists keep room for a full pitch, so players registering in play allocate nothing;
  // their order is of no meaning.
  using NpcMap = std::vector<std::pair<const pl::Transform*, pl::Ref<TeamPlayer>>>;
  using OpponentMap = std::vector<std::pair<const pl::Transform*, pl::Ref<opponentPlayerAI>>>;

  // Adds a team-mate under its own transform. A key already present is refused with one
  // error line and the map is left as it was.
  static void Register(const pl::Transform& key, TeamPlayer& value);
  // Removes a team-mate's key; an absent key is ignored.
  static void Unregister(const pl::Transform& key);
  // The team-mate registered under `key`, or nullptr. No allocation.
  static TeamPlayer* GetNPC(const pl::Transform& key);

  // Same three operations for the opponents' map.
  static void RegisterOpponenPlayer(const pl::Transform& key, opponentPlayerAI& value);
  static void UnRegisterOpponentPlayer(const pl::Transform& key);
  static opponentPlayerAI* GetOpponentPlayer(const pl::Transform& key);

  // The maps, for reading; they live as long as the process.
  static const NpcMap& NpcPlayers();
  static const OpponentMap& OpponentPlayers();
};

}  // namespace game
