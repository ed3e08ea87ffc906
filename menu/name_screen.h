// The profile panel: the user types a name and picks an avatar. The avatar is stored as
// soon as it is pressed, the name when the panel's start button is pressed. Each opening
// shows what is stored: the name in the input, the avatar in the preview and its frame.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

#include <string>
#include <vector>

namespace game {

class UI_SoundManager;

// Name stored and shown when none was typed.
inline constexpr const char* kDefaultPlayerName = "John";

// On the profile panel's own object (profile_Panel of the hub).
class NameScreen : public pl::Component {
 public:
  // The panel's preview of the chosen avatar.
  pl::Ref<pl::Image> playerImg;
  // The name being typed.
  pl::Ref<pl::InputField> nameInputfield;
  // One highlight frame per avatar button, in avatar order.
  std::vector<pl::Ref<pl::GameObject>> bordersList;
  // The avatar pictures, in avatar order (the same as the hub's playerImgList).
  std::vector<pl::Sprite> playerSpriteList;

  // Avatar button `i` (from 0): click sound, frame i alone shown, preview on picture i,
  // i stored as "playerImgNum". An index outside the lists changes nothing (warning).
  void profileBtnFunc(int i);
  // Hides every frame.
  void falseAllBordersFunc();
  // Click sound; stores the name; refreshes the hub's displays; hides the panel.
  void startBtnFunc();
  // Stores the typed name as "playername", "John" when the field is empty.
  void setPlayerName();

  void Start() override;
  // Loads the stored name and avatar into the input, the preview and the frames.
  void OnEnable() override;

 private:
  pl::Ref<UI_SoundManager> soundManager;
};

}  // namespace game
