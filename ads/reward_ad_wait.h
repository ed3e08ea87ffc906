// The rewarded-advertisement dialog. A caller that offers a reward removes every listener
// of QuorvexSDK::Instance->OnRewardAdReward, adds its own callback and opens this dialog
// with ShowAdDialog: the dialog shows the advertisement when one is loaded and closes at
// once, or else tells the user that none could be loaded and waits for its close button.
// It never reports success or failure to the caller; the reward event does.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

namespace game {

// On the dialog's own object, which the scene keeps hidden until ShowAdDialog.
class RewardAdWait : public pl::Component {
 public:
  // A text of the dialog whose content the scene sets; hidden once loading has failed
  // (and left hidden on later openings).
  pl::Ref<pl::Text> counterText;
  // The message that no advertisement could be loaded; hidden whenever the dialog shows.
  pl::Ref<pl::GameObject> loadFailedText;
  // The dialog's close button (its press is crossBtnFunc); hidden whenever the dialog shows.
  pl::Ref<pl::GameObject> crossButton;

  // Shows the dialog's object and starts the load check in the same frame. Call after
  // registering the reward callback.
  void ShowAdDialog();
  // Hides the dialog's object and sets the global time scale to 1.
  void crossBtnFunc();
  // Hides the dialog's object.
  void CancelDialog();

  // Each showing: the close button and the failure text are hidden.
  void OnEnable() override;
  // Each hiding: the global time scale goes back to 1.
  void OnDisable() override;

 private:
  pl::Coroutine Load();
};

}  // namespace game
