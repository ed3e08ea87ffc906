/*
 * Builds the step list of a BackKey component for the menu and another for gameplay, each on an
 * object of its own. A step ties an object that marks a screen as showing to the button pressed
 * for it, usually found by name among that screen's children. The lists run from the topmost
 * screen down, so their order settles which of several open screens answers. Panels are looked up
 * once, during the call, and one that is absent leaves null pointers in its step.
 */
#include "scenes/back_keys.h"

#include "ads/quorvex_sdk.h"
#include "ads/reward_ad_wait.h"
#include "base/back_key.h"
#include "levels/ui_level_selection.h"
#include "match/modes/tournament_levels_manager.h"

#include <string>
#include <string_view>

namespace pl::scenes {
namespace {

// The button named `name` on or under `root` (hidden ones included), or nullptr.
Button* buttonIn(GameObject* root, std::string_view name) {
  // Callers pass the hubs' references unchecked, so an absent panel ends here as a step without a
  // button.
  if (!root) return nullptr;
  for (Button* b : root->GetComponentsInChildren<Button>(true))
    if (b->gameObject().name == name) return b;
  return nullptr;
}

game::BackKey::Step step(std::string name, GameObject* shown, Button* press, bool pauseKey = false) {
  game::BackKey::Step s;
  s.name = std::move(name);
  s.shown = shown;
  s.press = press;
  s.pauseKey = pauseKey;
  return s;
}

game::BackKey& backKey(const char* name) {
  GameObject& go = GameObject::Create(name);
  game::BackKey& key = go.AddComponent<game::BackKey>();
  // The service is looked up at each call, not captured, so one created or removed later is still
  // handled; with no service nothing blocks the key.
  key.blocked = [] {
    const game::QuorvexSDK* ads = game::QuorvexSDK::Instance.get();
    return ads && ads->fullScreenAdUp();
  };
  return key;
}

}  // namespace

void AddMenuBackKey(game::UIManager& hub) {
  game::BackKey& key = backKey("menuBackKey");
  GameObject* reward = hub.rewardAd ? &hub.rewardAd->gameObject() : nullptr;
  GameObject* levels = hub.levelSelection_Panel.get();
  // The card is reached through the list's component; if the panel or the component is absent,
  // card stays null and its step has no button.
  GameObject* card = nullptr;
  if (levels)
    if (auto* list = levels->GetComponent<game::UI_LevelSelection>()) card = list->vs_Img.get();
  GameObject* main = hub.mainMenu_Panel.get();
  key.steps = {
      step("loading", hub.loading_Panel.get(), nullptr),
      step("reward dialog", reward, hub.rewardAd ? buttonIn(hub.rewardAd->crossButton.get(), "crossButton") : nullptr),
      step("unlock offer", hub.adConfirmationPanel.get(), buttonIn(hub.adConfirmationPanel.get(), "adNoBtn")),
      step("exit question", hub.exit_Panel.get(), buttonIn(hub.exit_Panel.get(), "noBtn")),
      step("rate us", hub.rateUs_Panel.get(), buttonIn(hub.rateUs_Panel.get(), "backBtn")),
      step("settings", hub.pause_panel.get(), buttonIn(hub.pause_panel.get(), "okBtn")),
      step("profile", hub.profile_Panel.get(), buttonIn(hub.profile_Panel.get(), "startBtn")),
      step("pitch colour", hub.groundColour_Panel.get(),
           buttonIn(hub.groundColour_Panel.get(), "groundColourCloseBtn")),
      step("level card", card, buttonIn(card, "vsImgCrossBtn")),
      step("level list", levels, buttonIn(levels, "backBtn")),
      step("main menu", main, buttonIn(main, "exitBtn")),
  };
}

void AddGameplayBackKey(game::GameManager& hub, game::GamePlay_UIManager& ui, game::MatchReplay& replay) {
  game::BackKey& key = backKey("gameplayBackKey");
  GameObject* reward = ui.rewardAD_Panel ? &ui.rewardAD_Panel->gameObject() : nullptr;
  // The intro has no panel in this list: its skip button serves both as the sign that it shows and
  // as the button to press.
  GameObject* skip = nullptr;
  if (auto* tournament = hub.tournamentLevelsManager.get()) skip = tournament->skipBtn.get();
  GameObject* finish = ui.levelFinish_Img.get();
  // Only the replay, paused and match steps set pauseKey. Transition and countdown carry no
  // button, like loading, so there is nothing to press while they show.
  key.steps = {
      step("loading", ui.loading_Panel.get(), nullptr),
      step("transition", ui.blackpanel.get(), nullptr),
      // P during a replay skips it too: the match behind it is frozen, and a pause opened
      // under the replay would be undone when the replay puts the time back.
      step("replay", replay.replayOverlay.get(), buttonIn(replay.replayOverlay.get(), "skipReplayBtn"), true),
      step("reward dialog", reward, ui.rewardAD_Panel ? buttonIn(ui.rewardAD_Panel->crossButton.get(), "crossButton") : nullptr),
      step("match lost", ui.failPanel.get(), buttonIn(ui.failPanel.get(), "homeFunction")),
      step("level lost", ui.levelFail_Img.get(), buttonIn(ui.levelFail_Img.get(), "crossRevive")),
      step("level won", finish, buttonIn(finish, "nextBtn")),
      step("countdown", ui.adCounter_Panel.get(), nullptr),
      step("paused", ui.pause_Panel.get(), buttonIn(ui.pause_Panel.get(), "resumeBtn"), true),
      step("intro", skip, skip ? skip->GetComponent<Button>() : nullptr),
      step("match", ui.pauseBtn.get(), ui.pauseBtn ? ui.pauseBtn->GetComponent<Button>() : nullptr, true),
  };
}

}  // namespace pl::scenes
