// The level card's versus content: the shirts of the two teams in the kits just drawn
// for the chosen tournament level.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

#include <vector>

namespace game {

// On the card's tournament content (`vsObject` of the level selection). The scene sets
// the fields.
class teamVsopponentObject : public pl::Component {
 public:
  // The two shirts on the card.
  pl::Ref<pl::Image> myTeamShirt_Img;
  pl::Ref<pl::Image> opponentTeamShirt_Img;
  // Shirt pictures in kit order (entries 0..2 are used).
  std::vector<pl::Sprite> shirtsList;

  // Shows the stored kits each time the content becomes active.
  void OnEnable() override;
  // The user's shirt from "PTexture", the opponents' from "OTexture" (a stored kit
  // beyond the list shows the first shirt, with one warning line).
  void setJersyFunc();
};

}  // namespace game
