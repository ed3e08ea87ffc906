/*
 * Carries a level button from its look through the press to the unlock. Pressing an unlocked level
 * stores the level and mode keys, then for a tournament the drawn kits, and only then activates
 * the card, whose shirts are read from the store at that moment. Pressing a locked level binds the
 * confirmation panel's Yes button; Yes registers the reward callback, the callback raises a flag,
 * and Update turns that flag into the stored unlock.
 */
#include "levels/level_details.h"

#include "ads/quorvex_sdk.h"
#include "ads/reward_ad_wait.h"
#include "base/pref_keys.h"
#include "levels/team_kits.h"
#include "levels/ui_level_selection.h"
#include "match/game_manager.h"
#include "menu/ui_manager.h"
#include "platform/prefs.h"

#include <string>

namespace game {
using namespace pl;
namespace {

void hide(const Ref<GameObject>& obj) {
  if (obj) obj->SetActive(false);
}
void show(const Ref<GameObject>& obj) {
  if (obj) obj->SetActive(true);
}

}  // namespace

void LevelDetails::Start() {
  if (auto* button = GetComponent<Button>()) {
    button->onClick.RemoveListener(this, &LevelDetails::levelSelectBtnFunc);
    button->onClick.AddListener(this, &LevelDetails::levelSelectBtnFunc);
  }
  const std::string number = std::to_string(lvlNum + 1);
  for (auto& label : lvlNumList)
    if (label) label->SetText(number);
}

void LevelDetails::OnEnable() { applyLook(); }

void LevelDetails::applyLook() {
  // The unlock test comes first, so a level marked as played but not unlocked still keeps the
  // locked look.
  if (!unlock()) return;  // the scene's own look is the locked look
  hide(unPlayed_Img);
  hide(played_Img);
  hide(flag_Img);
  if (played()) {
    if (greenLine_Img) greenLine_Img->SetSprite(greenLine);
    show(played_Img);
  } else {
    show(flag_Img);
    if (greenLine_Img) greenLine_Img->SetSprite(WhiteLine);
  }
}

void LevelDetails::Update() {
  if (!unlockOnRewardBool) return;
  // Cleared before the unlock runs, so one reward is handled once.
  unlockOnRewardBool = false;
  succesUnlockFunc();
}

void LevelDetails::OnDestroy() {
  if (auto* service = QuorvexSDK::Instance.get())
    service->OnRewardAdReward.RemoveListener(this, &LevelDetails::rewardFunc);
}

void LevelDetails::levelSelectBtnFunc() {
  UI_LevelSelection& panel = *UI_LevelSelection::instance;
  if (unlock()) {
    PlayerPrefs::SetInt(prefs::kLvlNum, lvlNum);
    checkLvlTypeFunc();
    setTeamsJersyFunc();
    activeVSImgFunc();
    // With this flag false and "match" at 1, PlayersTextureManager::Start puts the newly stored
    // kits on; left true, the previous match's kits would stay.
    GameManager::startNewMatchBool = false;
    panel.playButtonSound();
    return;
  }
  // Locked: the confirmation panel's Yes now unlocks this level, and no level pressed
  // before it.
  UIManager& menu = *UIManager::Instance;
  Button& yes = *menu.adYesBtn;
  for (auto& level : panel.levelsList)
    if (level) yes.onClick.RemoveListener(level.get(), &LevelDetails::unlockLevelOnRewardADFunc);
  yes.onClick.AddListener(this, &LevelDetails::unlockLevelOnRewardADFunc);
  menu.adConfirmationPanel->SetActive(true);
}

void LevelDetails::checkLvlTypeFunc() {
  if (traingLvlBool) {
    PlayerPrefs::SetInt(prefs::kMatch, 0);
    PlayerPrefs::SetInt(prefs::kTrainingLvlNum, trainingLvlNum);
    return;
  }
  PlayerPrefs::SetInt(prefs::kMatch, 1);
  PlayerPrefs::SetInt(prefs::kShowTimeLine, 1);
  if (!tournamentShortLvlBool) {
    PlayerPrefs::SetInt(prefs::kShortMatch, 0);
  } else {
    PlayerPrefs::SetInt(prefs::kShortMatch, 1);
    PlayerPrefs::SetInt(prefs::kTShortLvlNum, tournamentShortLvlNum);
  }
}

void LevelDetails::setTeamsJersyFunc() {
  // Training leaves the stored kits untouched, as its scene wears the fixed kits 0, 1 and 2.
  if (traingLvlBool) return;
  const TeamKitChoice kits = DrawTeamKits();
  playerTeamJersyNum = kits.player;
  opponentTeamJersyNum = kits.opponent;
  goalKeeperJersyNum = kits.goalkeeper;
  StoreTeamKits(kits);
}

void LevelDetails::activeVSImgFunc() {
  UI_LevelSelection& panel = *UI_LevelSelection::instance;
  panel.vs_Img->SetActive(true);
  panel.lvlNum->SetText("LEVEL " + std::to_string(lvlNum + 1));
  if (traingLvlBool) {
    panel.vsObject->SetActive(false);
    panel.trainingObject->SetActive(true);
  } else {
    panel.trainingObject->SetActive(false);
    panel.vsObject->SetActive(true);
  }
  // A description list shorter than the catalogue leaves the card without one.
  const auto& texts = panel.lvlsDescriptionList;
  // The list is indexed from zero while the title counts from 1: with 10 texts, lvlNum 9 shows
  // "LEVEL 10" and the last text, and lvlNum 10 shows an empty one.
  panel.lvlDescription->SetText(lvlNum >= 0 && static_cast<std::size_t>(lvlNum) < texts.size() ? texts[lvlNum] : "");
}

void LevelDetails::unlockLevelOnRewardADFunc() {
  auto& service = *QuorvexSDK::Instance;
  // Drops the callback of a level offered earlier, which would otherwise be unlocked by this
  // reward too. Registration comes before the dialog opens, so the listener is in place when a
  // reward arrives.
  service.OnRewardAdReward.RemoveAllListeners();
  service.OnRewardAdReward.AddListener(this, &LevelDetails::rewardFunc);
  UIManager::Instance->rewardAd->ShowAdDialog();
}

void LevelDetails::rewardFunc() { unlockOnRewardBool = true; }

void LevelDetails::succesUnlockFunc() {
  unlockLevelFunc();
  hide(unPlayed_Img);
  hide(played_Img);
  hide(flag_Img);
  show(flag_Img);
}

void LevelDetails::playedLevelfunc() { PlayerPrefs::SetInt(levelPlayedPrefs, 1); }

void LevelDetails::unlockLevelFunc() { PlayerPrefs::SetInt(levelUnlockPrefs, 1); }

void leveltype::levelTypeFunc(int num) {
  PlayerPrefs::SetInt(prefs::kLevelNum, num);
  SceneManager::LoadScene(1);
}

}  // namespace game
