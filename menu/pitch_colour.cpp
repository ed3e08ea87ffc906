/*
 * Runs the pitch-colour panel on state kept in PlayerPrefs: an unlock flag per colour, the tile
 * last pressed (kClick) and the chosen colour (kGroundColour). lockFunction writes kClick, and
 * both selectGround and the reward path, adCall then rewardColour, act on that value, so a tile
 * press comes first. The mark is moved by hiding them all and then showing one.
 */
#include "menu/pitch_colour.h"

#include "base/log_texts.h"
#include "ads/quorvex_sdk.h"
#include "ads/reward_ad_wait.h"
#include "base/pref_keys.h"
#include "menu/ui_manager.h"
#include "platform/prefs.h"

namespace game {
using namespace pl;

void GroundColour::Start() {
  // Unset by the scene: the menu's own rewarded-ad dialog.
  if (!reward && UIManager::Instance) reward = UIManager::Instance->rewardAd;
  // Written before checkandUnlock, which reads this key to decide whether the lock icon of colour
  // 1 goes.
  PlayerPrefs::SetInt(prefs::ColourUnlockKey(1), 1);
  checkandUnlock();
}

void GroundColour::OnDestroy() {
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

// Needs at least kColourCount entries in locks, because mark uses at(), which throws for an index
// beyond the list.
void GroundColour::hideMarks() const {
  // Colour 0 has a tile too: every mark goes, so that exactly one shows afterwards.
  for (int n = 0; n < kColourCount; ++n) mark(n).SetActive(false);
}

bool GroundColour::unlocked(int colour) {
  // The original green is every player's from the start.
  return colour == 0 || PlayerPrefs::GetInt(prefs::ColourUnlockKey(colour), 0) == 1;
}

void GroundColour::checkandUnlock() {
  for (int n = 0; n < kColourCount; ++n)
    if (unlocked(n)) lockIcon(n).SetActive(false);
  // A stored colour that is not (or no longer) unlocked is not shown as chosen.
  int chosen = storedColour(prefs::kGroundColour);
  if (!unlocked(chosen)) {
    Debug::LogWarning("pitch colour " + std::to_string(chosen) + " is stored as chosen but locked; showing colour 0");
    chosen = 0;
  }
  hideMarks();
  mark(chosen).SetActive(true);
}

void GroundColour::lockFunction(int index) {
  if (index < 0 || index >= static_cast<int>(locks.size())) {
    Debug::LogWarning("pitch colour " + std::to_string(index) + " has no tile; ignored");
    return;
  }
  // Stored for a locked colour too, since the reward must know which colour to unlock.
  PlayerPrefs::SetInt(prefs::kClick, index);
  if (unlocked(index)) {
    watchadButton->SetActive(false);
    hideMarks();
    mark(index).SetActive(true);
  } else {
    watchadButton->SetActive(true);
  }
}

void GroundColour::adCall() {
  auto& service = *QuorvexSDK::Instance;
  // Clearing first keeps repeated presses from registering rewardColour several times; it also
  // drops listeners added elsewhere.
  service.OnRewardAdReward.RemoveAllListeners();
  service.OnRewardAdReward.AddListener(this, &GroundColour::rewardColour);
  reward->ShowAdDialog();
}

// With 4 in kClick, colour 4 gets its unlock flag, loses its lock icon, takes the mark and becomes
// the chosen colour without a press of the select control.
void GroundColour::rewardColour() {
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
  // A locked colour is only ever had through its advertisement.
  if (!unlocked(c)) {
    Debug::Log(logtext::kPitchColour + std::to_string(c) + logtext::kPitchColourLocked);
    return;
  }
  PlayerPrefs::SetInt(prefs::kGroundColour, c);
  hideMarks();
  mark(c).SetActive(true);
  Debug::Log(logtext::kPitchColour + std::to_string(c) + logtext::kPitchColourSelected);
}

}  // namespace game
