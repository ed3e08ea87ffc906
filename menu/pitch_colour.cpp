/*
 * Keeps the pitch-colour panel in step with the stored preferences. A tile press stores its colour
 * under kClick, and rewardColour and selectGround later read it back from there instead of taking
 * a parameter. Lock icons and marks are found by child position under the entries of locks, so the
 * order of those children matters.
 */
#include "menu/pitch_colour.h"

#include "ads/quorvex_sdk.h"
#include "ads/reward_ad_wait.h"
#include "levels/pref_keys.h"
#include "menu/ui_manager.h"
#include "platform/prefs.h"

namespace game {

void GroundColour::Start() {
  // Unset by the scene: the menu's own rewarded-ad dialog.
  if (!reward && UIManager::Instance) reward = UIManager::Instance->rewardAd;
  // Written before checkandUnlock so that the same pass already hides this colour's lock icon.
  PlayerPrefs::SetInt(prefs::ColourUnlockKey(1), 1);
  checkandUnlock();
}

void GroundColour::OnDestroy() {
  // The service may already be gone at teardown; if it is not, a listener left on it would point
  // at a destroyed component.
  if (auto* service = QuorvexSDK::Instance.get())
    service->OnRewardAdReward.RemoveListener(this, &GroundColour::rewardColour);
}

int GroundColour::storedColour(std::string_view key) const {
  return PlayerPrefs::GetIndex(key, 0, static_cast<int>(locks.size()));
}

GameObject& GroundColour::lockIcon(int colour) const {
  return locks.at(static_cast<std::size_t>(colour))->transform().GetChild(0).gameObject();
}

GameObject& GroundColour::mark(int colour) const {
  return locks.at(static_cast<std::size_t>(colour))->transform().GetChild(1).gameObject();
}

void GroundColour::hideMarks() const {
  for (int n = 1; n < kColourCount; ++n) mark(n).SetActive(false);
}

void GroundColour::checkandUnlock() {
  for (int n = 1; n < kColourCount; ++n)
    if (PlayerPrefs::GetInt(prefs::ColourUnlockKey(n), 0) == 1) lockIcon(n).SetActive(false);
  mark(storedColour(prefs::kGroundColour)).SetActive(true);
}

void GroundColour::lockFunction(int index) {
  PlayerPrefs::SetInt(prefs::kClick, index);
  if (PlayerPrefs::GetInt(prefs::ColourUnlockKey(index), 0) == 1) {
    watchadButton->SetActive(false);
    hideMarks();
    mark(index).SetActive(true);
  } else {
    // The marks stay where they are until rewardColour moves them.
    watchadButton->SetActive(true);
  }
}

void GroundColour::adCall() {
  auto& service = *QuorvexSDK::Instance;
  // Clearing first keeps repeated presses from registering rewardColour twice, which would run it
  // twice for one reward.
  service.OnRewardAdReward.RemoveAllListeners();
  service.OnRewardAdReward.AddListener(this, &GroundColour::rewardColour);
  reward->ShowAdDialog();
}

void GroundColour::rewardColour() {
  // Read when the reward arrives: if tile 3 was the last one pressed, colour 3 is unlocked, marked
  // and stored as the chosen one.
  const int c = storedColour(prefs::kClick);
  PlayerPrefs::SetInt(prefs::ColourUnlockKey(c), 1);
  watchadButton->SetActive(false);
  lockIcon(c).SetActive(false);
  hideMarks();
  mark(c).SetActive(true);
  PlayerPrefs::SetInt(prefs::kGroundColour, c);
}

void GroundColour::selectGround() {
  const int c = storedColour(prefs::kClick);
  PlayerPrefs::SetInt(prefs::kGroundColour, c);
  mark(c).SetActive(true);
}

}  // namespace game
