/*
 * Routes the main menu's buttons to the panels, links and scene loader of the UIManager hub. Start
 * shows the banner and keeps the sound manager used for clicks. Play hides banner and menu, runs
 * the first-play check and then shows the level list, whether or not a load was requested.
 */
#include "menu/ui_main_menu.h"

#include "base/log_texts.h"
#include "ads/quorvex_sdk.h"
#include "base/pref_keys.h"
#include "menu/ui_manager.h"
#include "menu/ui_sound_manager.h"
#include "platform/app.h"
#include "platform/prefs.h"

namespace game {
using namespace pl;

namespace {
constexpr int kGameplayScene = 2;

void openLink(const std::string& url) {
  Debug::Log(logtext::kMenuOpen + url);
  Application::OpenURL(url);
}
}  // namespace

void UI_MainMenu::Start() {
  QuorvexSDK::Instance->ShowBannerBottom();
  soundManager = UI_SoundManager::instance;
}

void UI_MainMenu::startGameBtnFunc() {
  QuorvexSDK::Instance->HideBanner();
  PlayMenuClick(soundManager);
  gameObject().SetActive(false);
  firstDownloadFunc();
  UIManager::Instance->levelSelection_Panel->SetActive(true);
}

void UI_MainMenu::firstDownloadFunc() {
  // The first play of an installation goes straight into the level stored under "lvlNum".
  if (PlayerPrefs::GetInt(prefs::kFirst, 0) != 0) return;
  UIManager::Instance->LoadingPanelFunc(kGameplayScene);
  // Written only after the load was requested: if that call throws, the flag stays 0 and the next
  // press tries again.
  PlayerPrefs::SetInt(prefs::kFirst, 1);
}

void UI_MainMenu::sideImgBtnFunc() {
  // The flag flips at the press, not when the slide ends, and both tweens get the same direction
  // so that handle and panel stay together.
  if (cameBool) {
    sideImg->PlayBackward();
    sideBtn->PlayBackward();
    cameBool = false;
  } else {
    sideImg->PlayForward();
    sideBtn->PlayForward();
    cameBool = true;
  }
  PlayMenuClick(soundManager);
}

void UI_MainMenu::rateBtnFunc() {
  PlayMenuClick(soundManager);
  UIManager::Instance->rateUs_Panel->SetActive(true);
}

void UI_MainMenu::moreGamesBtnFunc() {
  PlayMenuClick(soundManager);
  openLink(UIManager::Instance->moreGamesLink);
}

void UI_MainMenu::privacyPolicyBtnFunc() {
  PlayMenuClick(soundManager);
  openLink(UIManager::Instance->privacyPolicyLink);
}

void UI_MainMenu::exitBtnFunc() { UIManager::Instance->exit_Panel->SetActive(true); }

}  // namespace game
