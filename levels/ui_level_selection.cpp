/*
 * Drives the level menu from stored progress: Awake publishes the buttons' records, and OnEnable
 * scrolls to the stored level and, while openLvlImgBool is set, schedules the press of that
 * level's button. The play, close and back handlers click through soundManager, so Start must have
 * run before they are used.
 */
#include "levels/ui_level_selection.h"

#include "ads/quorvex_sdk.h"
#include "base/pref_keys.h"
#include "base/stored_settings.h"
#include "match/game_manager.h"
#include "menu/ui_manager.h"
#include "menu/ui_sound_manager.h"
#include "platform/prefs.h"
#include "platform/tween.h"

#include <algorithm>

namespace game {
using namespace pl;
const std::vector<LevelRecord>& UI_LevelSelection::catalogue() { return PublishedCatalogue(); }

void UI_LevelSelection::publishCatalogue(std::vector<LevelRecord> records) { PublishedCatalogue() = std::move(records); }

void UI_LevelSelection::Awake() {
  instance = this;
  std::vector<LevelRecord> records;
  records.reserve(levelsList.size());
  for (auto& level : levelsList)
    if (level) records.push_back(static_cast<const LevelRecord&>(*level));
  // A panel without buttons leaves the catalogue published earlier in place.
  if (!records.empty()) publishCatalogue(std::move(records));
}

void UI_LevelSelection::Start() { soundManager = UI_SoundManager::instance; }

void UI_LevelSelection::OnEnable() {
  // A stored level outside the list is clamped to it, and stored so (one warning), before
  // the list scrolls to it.
  setScrollViewToLvlFunc(StoredLevel(static_cast<int>(levelsList.size())));
  // The flag is not cleared here; vsImgCrossBtnFunc does that, so enabling the panel again while
  // it is still set schedules the card again.
  if (GameManager::openLvlImgBool) Invoke(&UI_LevelSelection::openLvlImgFunc, 1.f);
}

float UI_LevelSelection::ScrollTarget(int level, int children) {
  // Whole-number division: 20 children give 9 rows, so level 3 scrolls to 0.33 and level 12 is
  // clamped to 1.
  const int rows = (children - 1) / 2;
  if (rows <= 0) return 0.f;
  return std::clamp(static_cast<float>(level) / static_cast<float>(rows), 0.f, 1.f);
}

void UI_LevelSelection::setScrollViewToLvlFunc(int level) {
  ScrollRect& scroll = *lvlScrollView;
  // The count comes from the content's children, not from levelsList, so other objects placed in
  // the content count too.
  const float target = ScrollTarget(level, scroll.content->transform().childCount());
  UiTweens::VerticalNormalizedPosition(scroll, target, 1.f);
}

void UI_LevelSelection::playBtnFunc() {
  playButtonSound();
  UIManager::Instance->LoadingPanelFunc(2);
  QuorvexSDK::Instance->ShowBannerBottom();
}

void UI_LevelSelection::vsImgCrossBtnFunc() {
  playButtonSound();
  vs_Img->SetActive(false);
  GameManager::openLvlImgBool = false;
}

void UI_LevelSelection::backBtnFunc() {
  QuorvexSDK::Instance->HideBanner();
  playButtonSound();
  gameObject().SetActive(false);
  UIManager::Instance->mainMenu_Panel->SetActive(true);
}

void UI_LevelSelection::openLvlImgFunc() {
  // A stored level beyond this build's list falls back to the first level.
  const int count = static_cast<int>(levelsList.size());
  const int level = PlayerPrefs::GetIndex(prefs::kLvlNum, 0, count);
  levelsList.at(static_cast<std::size_t>(level))->levelSelectBtnFunc();
}

void UI_LevelSelection::checkForLowestunlockLvlFunc() { UnlockLowestLockedLevel(); }

void UI_LevelSelection::playButtonSound() { soundManager->buttonSound->Play(); }

}  // namespace game
