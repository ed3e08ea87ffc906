/*
 * Opens the menu on the right panel and serves the other menu components through the static
 * Instance, which Awake sets before Start picks a panel. Scene loads run as a coroutine on this
 * hub, so they do not depend on the panel that asked for them. The avatar and name are read from
 * the stored preferences at each refresh.
 */
#include "menu/ui_manager.h"

#include "base/log_texts.h"
#include "base/pref_keys.h"
#include "menu/name_screen.h"
#include "menu/ui_sound_manager.h"
#include "platform/app.h"
#include "platform/prefs.h"

#include <algorithm>

namespace game {
using namespace pl;

void PlayMenuClick(const Ref<UI_SoundManager>& sounds) { sounds->buttonSound->Play(); }

void UIManager::Awake() {
  Instance = this;
  // The time scale is global, so a value left by an earlier scene would otherwise carry over into
  // the menu.
  Time::timeScale = 1.f;
}

void UIManager::Start() {
  // The profile is offered once per installation, when the user has got past level 2.
  if (PlayerPrefs::GetInt(prefs::kGameStart, 0) == 0 && PlayerPrefs::GetInt(prefs::kLvlNum, 0) > 2) {
    profile_Panel->SetActive(true);
    // Stored only when the offer is made: a user at level 2 leaves it at 0 and still gets the
    // offer at level 3.
    PlayerPrefs::SetInt(prefs::kGameStart, 1);
  }
  setPlayerProfileFunc();
  if (activeLvlSelectionBool) levelSelection_Panel->SetActive(true);
  else mainMenu_Panel->SetActive(true);
  Debug::Log(activeLvlSelectionBool ? logtext::kMenuLevelSelection : logtext::kMenuMainMenu);
}

void UIManager::LoadingPanelFunc(int num) { StartCoroutine(load(num), "load"); }

Coroutine UIManager::load(int i) {
  AsyncOperation op = SceneManager::LoadSceneAsync(i);
  loading_Panel->SetActive(true);
  Debug::Log(logtext::kMenuLoadingScene + std::to_string(i));
  while (!op.isDone()) {
    // Progress 0.45 shows as half a bar; values above 0.9 are clamped so the bar stays at 1.
    loading_Slider->SetValue(std::clamp(op.progress() / 0.9f, 0.f, 1.f));
    co_await NextFrame{};
  }
}

void UIManager::pauseBtnFunc() {
  Instance->pause_panel->SetActive(true);
  PlayMenuClick(UI_SoundManager::instance);
}

void UIManager::setPlayerProfileFunc() {
  const int count = static_cast<int>(playerImgList.size());
  const int avatar = PlayerPrefs::GetIndex(prefs::kPlayerImgNum, 0, count);
  // An empty list has no picture to show; the names are still refreshed.
  if (avatar >= 0 && avatar < count) {
    const Sprite& picture = playerImgList[static_cast<std::size_t>(avatar)];
    mainMenu_playerImg->sprite = picture;
    upperBar_PlayerImg->sprite = picture;
  }
  const std::string name = PlayerPrefs::GetString(prefs::kPlayerName, kDefaultPlayerName);
  playerNameTxt->SetText(name);
  menuPlayerNameTxt->SetText(name);
}

void UIManager::playerProfileBtnFunc() {
  profile_Panel->SetActive(true);
  PlayMenuClick(UI_SoundManager::instance);
}

void UIManager::groundColourBtnFunc() {
  groundColour_Panel->SetActive(true);
  PlayMenuClick(UI_SoundManager::instance);
}

void UIManager::groundColourCloseBtnFunc() {
  groundColour_Panel->SetActive(false);
  PlayMenuClick(UI_SoundManager::instance);
}

void UIManager::adNoBtnFunc() {
  adConfirmationPanel->SetActive(false);
  PlayMenuClick(UI_SoundManager::instance);
}

}  // namespace game
