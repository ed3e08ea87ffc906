#include "levels/level_won_timeline.h"

#include "match/screen/gameplay_ui_manager.h"
#include "menu/ui_manager.h"
#include "platform/timeline.h"

namespace game {
using namespace pl;

void WinigTimelineManager::OnEnable() {
  // The win is the player's from the last goal on: a pause during the cut-scene followed
  // by Home or Replay keeps it, and the menu opens on the level list from now on.
  GamePlay_UIManager::Instance->recordLevelWonOnce();
  UIManager::activeLvlSelectionBool = true;
  randonNum = Random::Range(0, static_cast<int>(winingTimeLinesList.size()));
  StartCoroutine(activeFinishScreenFunc(), "activeFinishScreenFunc");
}

Coroutine WinigTimelineManager::activeFinishScreenFunc() {
  co_await WaitForSeconds{2.f};
  GamePlay_UIManager::Instance->missOrOutTxt->gameObject().SetActive(false);
  // An empty list is a scene without cut-scenes: the screen follows at once.
  float length = 0.f;
  if (!winingTimeLinesList.empty()) {
    GameObject& scene = *winingTimeLinesList.at(static_cast<std::size_t>(randonNum));
    scene.SetActive(true);
    const CutscenePlayer* player = scene.GetComponent<CutscenePlayer>();
    if (!player) throw MissingReference("the victory cut-scene carries no cut-scene player");
    length = player->duration();
  }
  co_await WaitForSeconds{length};
  GamePlay_UIManager::Instance->levelFinish_Img->SetActive(true);
  UIManager::activeLvlSelectionBool = true;
}

}  // namespace game
