/*
 * Turns two stored kit indices into shirt pictures on activation, so the kits must be stored
 * before the content is enabled.
 */
#include "levels/level_card.h"

#include "base/pref_keys.h"
#include "platform/prefs.h"

namespace game {
using namespace pl;

void teamVsopponentObject::OnEnable() { setJersyFunc(); }

void teamVsopponentObject::setJersyFunc() {
  const int count = static_cast<int>(shirtsList.size());
  const auto shirt = [&](std::string_view key) -> const Sprite& {
    // With an empty shirtsList no index is valid and at() throws.
    return shirtsList.at(static_cast<std::size_t>(PlayerPrefs::GetIndex(key, prefs::kTextureDefault, count)));
  };
  myTeamShirt_Img->SetSprite(shirt(prefs::kPTexture));
  opponentTeamShirt_Img->SetSprite(shirt(prefs::kOTexture));
}

}  // namespace game
