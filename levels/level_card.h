// The level card's versus content: the shirts of the two teams in the kits just drawn
// for the chosen tournament level.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

#include <vector>

namespace game {
using namespace pl;

// On the card's tournament content (`vsObject` of the level selection). The scene sets
// the fields.
class teamVsopponentObject : public Component {
 public:
  // The two shirts on the card.
  Ref<Image> myTeamShirt_Img;
  Ref<Image> opponentTeamShirt_Img;
  // Shirt pictures in kit order (entries 0..2 are used).
  std::vector<Sprite> shirtsList;

  // Shows the stored kits each time the content becomes active.
  void OnEnable() override;
  // The user's shirt from "PTexture", the opponents' from "OTexture" (a stored kit
  // beyond the list shows the first shirt, with one warning line).
  void setJersyFunc();
};

}  // namespace game
