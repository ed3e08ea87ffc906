// The outfield players' prefabs (team-mate and opponent) and the training layouts built
// from data/training.json. Used by the gameplay scene's builder.
#pragma once

#include "base/pitch_geometry.h"
#include "content/rig/rig.h"
#include "match/modes/training_levels_manager.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <string>
#include <vector>

namespace game {
class TeamPlayer;
class opponentPlayerAI;
class TrainingLevelsManager;
}  // namespace game

namespace pl::scenes {

// Layer names of the team-mates' and the opponents' colliders (body, body-part volumes,
// follow triggers).
inline constexpr const char* kTeamLayerName = "TeamPlayers";
inline constexpr const char* kOpponentLayerName = "Opponents";

// The two layers, registered on first use. Players never touch each other (same team or
// not): the pairs are ignored by the collision matrix, which also spares the solver.
struct PlayerLayers {
  int team = 0;
  int opponent = 0;
  LayerMask teamMask;
  LayerMask opponentMask;
};
PlayerLayers SetUpPlayerLayers();

// Where and how a player is made.
struct PlayerPrefabDesc {
  // Object name (unique names make the log readable).
  std::string name = "player";
  // Pitch point of the feet (y is the pitch height unless set otherwise) and heading in
  // degrees about up (0 faces +z, the attacked goal).
  Vector3 position{0, game::pitch::kSurfaceY, 0};
  float yaw = 0.f;
  // Kit and looks.
  rig::Look look;
  // Whether the object is active when made (its component enabled at once; the hub must
  // exist by then). Training trainers are made inactive.
  bool active = true;
  // Optional parent (the player detaches itself at its first frame).
  Transform* parent = nullptr;
};

// A team-mate: root tagged "Player" with rigid body, capsule, animator and TeamPlayer;
// children "chest", "legs" and "head" (trigger volumes with those tags), "followTrigger"
// (box trigger tagged "followfootball"), "ballPoint", "headPoint", the three virtual
// cameras "farCam", "midCam", "closeCam" (inactive) and the number label.
game::TeamPlayer& CreateTeamPlayer(const PlayerPrefabDesc& desc);

// An opponent: root tagged "AI" with rigid body, capsule, animator and opponentPlayerAI;
// children "followTrigger", "ballPoint" and the number label.
game::opponentPlayerAI& CreateOpponent(const PlayerPrefabDesc& desc);

// A hand hint: a hand pointing left and nudging towards the ball, which it stays beside
// once shown (it waits at the pitch point until then); made inactive.
GameObject& CreateHandHint(const std::string& name, Vector2 pitchPoint);

// Builds one TrainingManager object per layout (trainers inactive, ball spots, hints)
// and fills the manager's trainingManagersList in the file's order.
void BuildTrainingLayouts(game::TrainingLevelsManager& manager,
                          const std::vector<game::TrainingLayoutData>& layouts, const rig::Look& look);

}  // namespace pl::scenes
