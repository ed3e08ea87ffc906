// The pitch-colour panel of the menu: seven colours in the order of the pitch materials.
// Colour 0 (the original green) and colour 1 are free, the other five are unlocked one by
// one through rewarded advertisements; the chosen colour is stored for the gameplay
// scene. Exactly one tile carries the selection mark, and only an unlocked colour can be
// chosen.
#pragma once

#include "platform/engine.h"

#include <vector>

namespace game {

class RewardAdWait;

// On the panel's root object. The scene sets every field.
class GroundColour : public pl::Component {
 public:
  // Number of pitch colours (entries 0..6), each with its own tile.
  static constexpr int kColourCount = 7;

  // One entry per pitch colour; each entry's first child is its lock icon, its second
  // child its selection mark.
  std::vector<pl::Ref<pl::GameObject>> locks;
  // Offers a rewarded advertisement for the colour last pressed.
  pl::Ref<pl::GameObject> watchadButton;
  // The menu's rewarded-ad dialog (left unset, the menu hub's rewardAd is taken at the
  // start step).
  pl::Ref<RewardAdWait> reward;

  // Takes the dialog when unset, unlocks colour 1 (every time the panel starts), then checkandUnlock.
  void Start() override;
  // Leaves no reward listener on the ad service, which outlives the menu.
  void OnDestroy() override;

  // Hides the lock icon of every unlocked colour and marks the stored colour (colour 0
  // when the stored one is locked).
  void checkandUnlock();
  // A colour tile: stores it under "click"; an unlocked colour takes the selection mark
  // (the stored colour stays), a locked one shows the advertisement button.
  void lockFunction(int index);
  // The advertisement button: registers rewardColour as the reward event's only listener
  // and opens the rewarded-ad dialog.
  void adCall();
  // The reward: unlocks, marks and stores the colour last pressed.
  void rewardColour();
  // The select control: stores the colour last pressed as the chosen one and moves the
  // mark to it; a locked colour changes nothing.
  void selectGround();
  // True for colour 0 and for every colour whose unlock key holds 1.
  static bool unlocked(int colour);

 private:
  // Entry of the colour stored under `key` (a value out of 0..6 reads as 0, warned once).
  int storedColour(std::string_view key) const;
  pl::GameObject& lockIcon(int colour) const;
  pl::GameObject& mark(int colour) const;
  void hideMarks() const;
};

}  // namespace game
