/*
 * Draws three different kits, stores them, and later dresses the shared materials from the stored
 * numbers. The menu calls DrawTeamKits and StoreTeamKits when a tournament level is chosen; the
 * component's start step in the gameplay scene reads the same three keys back.
 */
#include "levels/team_kits.h"

#include "match/game_manager.h"
#include "platform/prefs.h"

namespace game {
namespace {

void dress(const std::shared_ptr<Material>& material, const std::vector<std::shared_ptr<const ImageData>>& kits,
           std::size_t index) {
  if (!material) throw MissingReference("missing kit material");
  // The bounds-checked at() throws when the texture list is too short for the index.
  material->mainTexture = kits.at(index);
}

}  // namespace

void PlayersTextureManager::Start() {
  const int match = PlayerPrefs::GetInt("match", 0);
  // The flag is still false only before the hub has begun the match, so a retry skips this branch.
  if (!GameManager::startNewMatchBool && match == 1) setTexturesFunc();
  else if (match == 0) setTrainingTexturesFunc();
  // Otherwise a tournament match goes on in the kits of its first attempt.
}

void PlayersTextureManager::setTexturesFunc() {
  // A stored kit beyond the textures of this build falls back to the first kit.
  const int count = static_cast<int>(playersTexturesList.size());
  const auto kit = [count](const char* key) {
    return static_cast<std::size_t>(PlayerPrefs::GetIndex(key, 0, count));
  };
  dress(playersMaterial, playersTexturesList, kit("PTexture"));
  dress(opponentMaterial, playersTexturesList, kit("OTexture"));
  dress(goalkeeperMaterial, playersTexturesList, kit("GKTexture"));
}

void PlayersTextureManager::setTrainingTexturesFunc() {
  dress(playersMaterial, playersTexturesList, 0);
  dress(opponentMaterial, playersTexturesList, 1);
  dress(goalkeeperMaterial, playersTexturesList, 2);
}

TeamKitChoice DrawTeamKits() {
  TeamKitChoice k;
  k.player = Random::Range(0, kMatchKitCount);
  // If the user's kit is 1, the opponents redraw until they get 0 or 2; with 2 taken, the
  // goalkeeper can only end on 0. The loops need at least three kits: with two, the goalkeeper's
  // would never end.
  do k.opponent = Random::Range(0, kMatchKitCount);
  while (k.opponent == k.player);
  do k.goalkeeper = Random::Range(0, kMatchKitCount);
  while (k.goalkeeper == k.player || k.goalkeeper == k.opponent);
  return k;
}

void StoreTeamKits(const TeamKitChoice& kits) {
  PlayerPrefs::SetInt("PTexture", kits.player);
  PlayerPrefs::SetInt("OTexture", kits.opponent);
  PlayerPrefs::SetInt("GKTexture", kits.goalkeeper);
}

}  // namespace game
