/*
 * Handles the close button of the settings panel and the yes and no of the quit prompt; each plays
 * the click through the shared UI_SoundManager before it acts.
 */
#include "menu/menu_panels.h"

#include "base/log_texts.h"
#include "menu/ui_manager.h"
#include "menu/ui_sound_manager.h"
#include "platform/app.h"

namespace game {
using namespace pl;

void setting::okBtnFunc() {
  PlayMenuClick(UI_SoundManager::instance);
  gameObject().SetActive(false);
}

void exitPanel::yesBtnFunc() {
  PlayMenuClick(UI_SoundManager::instance);
  Debug::Log(logtext::kMenuQuit);
  Application::Quit();
}

void exitPanel::noBtnFunc() {
  PlayMenuClick(UI_SoundManager::instance);
  UIManager::Instance->exit_Panel->SetActive(false);
}

}  // namespace game
