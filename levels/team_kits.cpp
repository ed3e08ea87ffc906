/*
 * Draws three distinct kits, keeps them in the preference store between scenes, and puts them on
 * the shared materials when the gameplay scene starts. The level selection draws and stores;
 * PlayersTextureManager reads the keys back later.
 */
#include "levels/team_kits.h"

#include "base/pref_keys.h"
#include "match/game_manager.h"
#include "platform/prefs.h"

namespace game {
using namespace pl;
namespace {

void dress(const std::shared_ptr<Material>& material, const std::vector<std::shared_ptr<const ImageData>>& kits,
           std::size_t index) {
  if (!material) throw MissingReference("missing kit material");
  // at() throws when the texture list is too short for the index, so training needs at least three
  // textures.
  material->mainTexture = kits.at(index);
}

}  // namespace

void PlayersTextureManager::Start() {
  const int match = PlayerPrefs::GetInt(prefs::kMatch, 0);
  if (!GameManager::startNewMatchBool && match == 1) setTexturesFunc();
  else if (match == 0) setTrainingTexturesFunc();
  // Otherwise a tournament match goes on in the kits of its first attempt.
}

void PlayersTextureManager::setTexturesFunc() {
  // A stored kit beyond the textures of this build falls back to the first kit.
  const int count = static_cast<int>(playersTexturesList.size());
  const auto kit = [count](std::string_view key) {
    return static_cast<std::size_t>(PlayerPrefs::GetIndex(key, 0, count));
  };
  dress(playersMaterial, playersTexturesList, kit(prefs::kPTexture));
  dress(opponentMaterial, playersTexturesList, kit(prefs::kOTexture));
  dress(goalkeeperMaterial, playersTexturesList, kit(prefs::kGKTexture));
}

void PlayersTextureManager::setTrainingTexturesFunc() {
  dress(playersMaterial, playersTexturesList, 0);
  dress(opponentMaterial, playersTexturesList, 1);
  dress(goalkeeperMaterial, playersTexturesList, 2);
}

TeamKitChoice DrawTeamKits() {
  TeamKitChoice k;
  k.player = Random::Range(0, kMatchKitCount);
  do k.opponent = Random::Range(0, kMatchKitCount);
  while (k.opponent == k.player);
  // Drawing again until the kit is free ends only because there are as many kits as roles: with
  // player 1 and opponent 2, just 0 passes. A kMatchKitCount below 3 would loop forever here.
  do k.goalkeeper = Random::Range(0, kMatchKitCount);
  while (k.goalkeeper == k.player || k.goalkeeper == k.opponent);
  return k;
}

void StoreTeamKits(const TeamKitChoice& kits) {
  PlayerPrefs::SetInt(prefs::kPTexture, kits.player);
  PlayerPrefs::SetInt(prefs::kOTexture, kits.opponent);
  PlayerPrefs::SetInt(prefs::kGKTexture, kits.goalkeeper);
}

}  // namespace game
