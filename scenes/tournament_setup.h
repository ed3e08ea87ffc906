// The tournament's part of the gameplay scene: the shared kit materials and the kit
// dressing, the full-match teams and goalkeeper with the formations, the short-match
// layouts with their goalkeeper, the intro cut-scene with its skip button, and the
// tournament driver wired to all of them. Used by the gameplay scene's builder.
#pragma once

#include "base/pitch_geometry.h"
#include "content/rig/rig.h"
#include "levels/tournament_layouts.h"
#include "platform/engine.h"
#include "platform/render.h"

#include <memory>
#include <vector>

namespace game {
class PlayersTextureManager;
class TournamentLevelsManager;
}  // namespace game

namespace pl::scenes {

// The kit textures and the three materials that wear them. Made once per program (safe
// from any thread) and shared by every load of the gameplay scene, so that a kit put on a
// material stays on across the reloads of a match.
struct TeamKitAssets {
  // Kits 0, 1 and 2 (red with white, blue-and-white stripes, yellow-and-black hoops).
  std::vector<std::shared_ptr<const ImageData>> textures;
  std::shared_ptr<Material> players;
  std::shared_ptr<Material> opponents;
  std::shared_ptr<Material> goalkeeper;
};
// The program's kit assets (made on first use, alive until the program ends).
const TeamKitAssets& TeamKits();

// Looks that wear the shared kit materials: the user's team (white shorts and socks),
// the opponents (navy shorts and socks) and the goalkeeper (gloves, dark shorts).
rig::Look TeamLook(const TeamKitAssets& kits, int n);
rig::Look OpponentLook(const TeamKitAssets& kits, int n);
rig::Look KeeperLook(const TeamKitAssets& kits);

// The "PlayersTextureManager" object wired to the shared kits. Its start step runs
// before the hub's.
game::PlayersTextureManager& BuildKitDressing(const TeamKitAssets& kits);

// What the tournament is built from.
struct TournamentSceneDesc {
  // The formations (formation 0 is where the scene places the teams) and the short
  // layouts, as read from the data files.
  std::vector<game::FormationData> formations;
  std::vector<game::ShortLayoutData> shortLayouts;
  // Centre of the attacked goal on its line and the mouth's width (world units).
  Vector3 goalCentre{0, game::pitch::kSurfaceY, game::pitch::kGoalLineZ};
  float goalWidth = game::pitch::kGoalMouthWidth;
};

// Builds every tournament object (inactive until the driver turns it on) and the driver
// "tournamentLevelsManager" wired to them. Needs the hub and the match screen to exist.
game::TournamentLevelsManager& BuildTournament(const TournamentSceneDesc& desc, const TeamKitAssets& kits);

}  // namespace pl::scenes
