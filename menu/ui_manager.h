// The menu scene's hub: the references to its panels, the background scene loader with
// its progress bar, the links of the build, and the avatar and name shown in the main
// menu and the top bar. Every other menu component reaches it through Instance.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

#include <string>
#include <vector>

namespace game {

class RewardAdWait;
class UI_SoundManager;

// One per menu scene, on an object that stays active for the whole visit. The scene sets
// every field before the object is first active.
class UIManager : public pl::Component {
 public:
  // The live menu hub, set when it is created; unset once its scene is gone.
  static inline pl::Ref<UIManager> Instance;
  // The same field under the lower-case name used by some callers.
  static inline pl::Ref<UIManager>& instance = Instance;
  // True: the menu opens on the level list instead of the main menu. Set when a level is
  // won; lasts for the process and is never stored.
  static inline bool activeLvlSelectionBool = false;

  // Addresses (http or https) opened by the more-games and privacy buttons and by a
  // rating of four stars or more.
  std::string moreGamesLink;
  std::string privacyPolicyLink;
  std::string rateUsLink;

  // The menu's panels; the hub shows the main menu or the level list when it starts.
  pl::Ref<pl::GameObject> mainMenu_Panel;
  pl::Ref<pl::GameObject> levelSelection_Panel;
  pl::Ref<pl::GameObject> profile_Panel;
  // The settings panel (volume), opened by pauseBtnFunc.
  pl::Ref<pl::GameObject> pause_panel;
  pl::Ref<pl::GameObject> loading_Panel;
  pl::Ref<pl::GameObject> rateUs_Panel;
  pl::Ref<pl::GameObject> exit_Panel;
  // The pitch-colour panel, opened and closed by groundColourBtnFunc / groundColourCloseBtnFunc.
  pl::Ref<pl::GameObject> groundColour_Panel;

  // The offer to unlock a level through a rewarded advertisement, its yes button (bound
  // by the level list) and the menu's rewarded-advertisement dialog.
  pl::Ref<pl::GameObject> adConfirmationPanel;
  pl::Ref<pl::Button> adYesBtn;
  pl::Ref<RewardAdWait> rewardAd;

  // The avatar and the name in the main menu and in the top bar.
  pl::Ref<pl::Image> mainMenu_playerImg;
  pl::Ref<pl::Image> upperBar_PlayerImg;
  pl::Ref<pl::Text> menuPlayerNameTxt;
  pl::Ref<pl::Text> playerNameTxt;
  // Avatar pictures, indexed by the stored "playerImgNum".
  std::vector<pl::Sprite> playerImgList;

  // Progress of the scene being loaded, 0..1.
  pl::Ref<pl::Slider> loading_Slider;

  // Starts load(num) on this component.
  void LoadingPanelFunc(int num);
  // Routine: loads scene `i` in the background behind the loading panel; the bar follows
  // the load's progress (full at 0.9) until the scene is replaced.
  pl::Coroutine load(int i);
  // Shows the settings panel of the live hub; click sound.
  void pauseBtnFunc();
  // Shows the stored avatar ("playerImgNum", 0 when absent or out of the list) and name
  // ("playername", "John" when absent) in the main menu and the top bar.
  void setPlayerProfileFunc();

  // Shows the profile panel; click sound.
  void playerProfileBtnFunc();
  // Shows or hides the pitch-colour panel; click sound.
  void groundColourBtnFunc();
  void groundColourCloseBtnFunc();
  // Hides the rewarded-unlock offer without watching; click sound.
  void adNoBtnFunc();

  void Awake() override;
  void Start() override;
};

// Plays the click source of `sounds` from its start. Throws MissingReference when the
// sound manager or its source is gone (the step that wanted the click stops).
void PlayMenuClick(const pl::Ref<UI_SoundManager>& sounds);

}  // namespace game
