#include "menu/name_screen.h"

#include "base/log_texts.h"
#include "base/pref_keys.h"
#include "menu/ui_manager.h"
#include "menu/ui_sound_manager.h"
#include "platform/prefs.h"

#include <algorithm>

namespace game {
using namespace pl;

void NameScreen::Start() { soundManager = UI_SoundManager::instance; }

void NameScreen::OnEnable() {
  // What the player wrote stays: the input starts from the stored name, so pressing
  // start without typing keeps it instead of storing the default.
  if (PlayerPrefs::HasKey(prefs::kPlayerName)) nameInputfield->SetText(PlayerPrefs::GetString(prefs::kPlayerName, kDefaultPlayerName));
  const int count = static_cast<int>(std::min(bordersList.size(), playerSpriteList.size()));
  if (count == 0) return;
  const int avatar = PlayerPrefs::GetIndex(prefs::kPlayerImgNum, 0, count);
  falseAllBordersFunc();
  bordersList[static_cast<std::size_t>(avatar)]->SetActive(true);
  playerImg->sprite = playerSpriteList[static_cast<std::size_t>(avatar)];
}

void NameScreen::profileBtnFunc(int i) {
  PlayMenuClick(soundManager);
  // A button bound to an avatar the lists do not hold would store an index that the
  // menu cannot show: refuse it before anything changes.
  if (i < 0 || i >= static_cast<int>(bordersList.size()) || i >= static_cast<int>(playerSpriteList.size())) {
    Debug::LogWarning("avatar " + std::to_string(i) + " is not in the profile's lists; ignored");
    return;
  }
  falseAllBordersFunc();
  const auto k = static_cast<std::size_t>(i);
  playerImg->sprite = playerSpriteList[k];
  bordersList[k]->SetActive(true);
  PlayerPrefs::SetInt(prefs::kPlayerImgNum, i);
}

void NameScreen::falseAllBordersFunc() {
  for (const Ref<GameObject>& frame : bordersList) frame->SetActive(false);
}

void NameScreen::startBtnFunc() {
  PlayMenuClick(soundManager);
  setPlayerName();
  UIManager::Instance->setPlayerProfileFunc();
  gameObject().SetActive(false);
}

void NameScreen::setPlayerName() {
  const std::string& typed = nameInputfield->text();
  const std::string name = typed.empty() ? std::string(kDefaultPlayerName) : typed;
  PlayerPrefs::SetString(prefs::kPlayerName, name);
  Debug::Log(logtext::kMenuPlayerName + name);
}

}  // namespace game
