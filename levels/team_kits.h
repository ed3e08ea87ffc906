// Team kits: the component that puts the kits of a tournament match (or the fixed
// training kits) on the shared materials worn by the user's team, the opponents and the
// goalkeeper, and the draw of three different kits that the level selection makes when a
// tournament level is chosen.
#pragma once

#include "platform/engine.h"
#include "platform/render.h"

#include <memory>
#include <vector>

namespace game {

// One per gameplay scene. The three materials are shared by every model that wears them
// and outlive the scene (they belong to the program), so the kits given at a match's
// first attempt stay on for its later attempts.
class PlayersTextureManager : public pl::Component {
 public:
  // Its start step must come before the hub's: the hub's tournament driver sets
  // startNewMatchBool when a match begins, and kits chosen after that would leave the
  // previous match's kits on.
  static constexpr int executionOrder = -100;

  // Worn by every team-mate, every opponent and the goalkeeper.
  std::shared_ptr<pl::Material> playersMaterial;
  std::shared_ptr<pl::Material> opponentMaterial;
  std::shared_ptr<pl::Material> goalkeeperMaterial;
  // The kit textures; entries 0, 1 and 2 are used.
  std::vector<std::shared_ptr<const pl::ImageData>> playersTexturesList;

  // Dresses the three materials: the stored kits when a tournament match begins
  // ("match" 1), the fixed kits in training ("match" 0), nothing while a match goes on.
  void Start() override;
  // Gives the materials the kits stored under "PTexture", "OTexture" and "GKTexture".
  void setTexturesFunc();
  // Gives the materials kits 0, 1 and 2.
  void setTrainingTexturesFunc();
};

// The kits drawn for a tournament level: indices 0..2 into the kit textures and the
// shirt pictures, all three different.
struct TeamKitChoice {
  int player = 0;      // the user's team ("PTexture")
  int opponent = 1;    // the opposing team ("OTexture")
  int goalkeeper = 2;  // the goalkeeper ("GKTexture")
};

// Number of kits a match draws from.
inline constexpr int kMatchKitCount = 3;

// Draws the user's kit uniformly from 0..2, then the opponents' the same way until it
// differs from the user's, then the goalkeeper's until it differs from both.
TeamKitChoice DrawTeamKits();
// Writes the choice to "PTexture", "OTexture" and "GKTexture".
void StoreTeamKits(const TeamKitChoice& kits);

}  // namespace game
