/*
 * Puts the outcome text and the score on their labels and reloads the gameplay scene through a
 * coroutine: blackPanelFunc covers the screen and starts the wait, and the end of that wait calls
 * resetFunc.
 */
#include "levels/gameplay_ui_manager.h"

namespace game {

void GamePlay_UIManager::Awake() { Instance = this; }

void GamePlay_UIManager::missOrOutTextFunc(std::string text) {
  Text& label = *missOrOutTxt;
  label.SetText(std::move(text));
  label.gameObject().SetActive(true);
}

void GamePlay_UIManager::goalsTextFunc(int n) { myTeamGoaltxt->SetText(std::to_string(n)); }

void GamePlay_UIManager::blackPanelFunc() {
  blackpanel->SetActive(true);
  StartCoroutine(blackPanelRoutine(), "blackPanelFunc");
}

Coroutine GamePlay_UIManager::blackPanelRoutine() {
  co_await WaitForSeconds{2.f};
  resetFunc();
}

void GamePlay_UIManager::resetFunc() { SceneManager::LoadScene(2); }

}  // namespace game
