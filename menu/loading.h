// The start-up sequence: the splash panel, a fixed wait, then the menu scene loaded in
// the background; and the consent prompt, whose answer is stored as "npa" ("0" accepted,
// "1" declined) with "isConsentBox" 1. While the prompt is up the game is frozen (time
// scale 0), so the wait before the menu stands still until the user answers.
#pragma once

#include "platform/engine.h"

#include <string>

namespace game {

// Scene index of the menu.
inline constexpr int kMenuScene = 1;

// One per start-up scene. The scene sets the fields before the object is first active.
class Loading : public pl::Component {
 public:
  // Seconds of game time between showing the splash and starting the menu's load (>= 0).
  float loadingDelay = 2.f;
  // The consent prompt (hidden until the consent gate shows it) and the splash panel.
  pl::Ref<pl::GameObject> GDPR_Popup;
  pl::Ref<pl::GameObject> splash_Panel;
  // Address opened by the prompt's privacy button.
  std::string privacyPolicyLink;

  // The prompt's buttons: store the answer, hide the prompt, let time run, start the
  // sequence again (the menu loads loadingDelay seconds later).
  void OnUserClickAccept();
  void OnUserClickCancel();
  // Opens the privacy-policy page; the prompt stays up and time stays frozen.
  void OnUserClickPrivacyPolicy();

  // The consent gate: with an earlier answer the sequence (re)starts at once; otherwise
  // the prompt is shown and time frozen. Run by the start step right after the splash.
  void afterSplashScreenFunc();

  void Start() override;

 private:
  pl::Coroutine StartGame();
  // Starts StartGame, ending the one still waiting: only the newest can load the menu.
  void beginStartGame();
  void CheckForGDPR();
  void answer(const char* npa);

  pl::CoroutineHandle startGame_;
  bool loadRequested_ = false;
};

// The stored consent answer as an integer: "npa" holds text ("0" or "1"); -1 when it is
// absent or holds no whole number.
int StoredConsentAnswer();

}  // namespace game
