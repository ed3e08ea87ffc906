/*
 * Keeps the chosen star count in index, which the star buttons set and the rate button tests
 * against the store threshold. Showing the panel resets it, so an earlier choice does not carry
 * over.
 */
#include "menu/rate_us.h"

#include "base/log_texts.h"
#include "menu/ui_manager.h"
#include "menu/ui_sound_manager.h"
#include "platform/app.h"

#include <algorithm>

namespace game {
using namespace pl;

void RateUs::Start() { soundManager = UI_SoundManager::instance; }

void RateUs::OnEnable() {
  index = 0;
  showStars(0);
}

void RateUs::showStars(int n) {
  // Any number of stars may be listed; a choice beyond the list shows them all gold.
  const int count = static_cast<int>(starsbtns.size());
  // With five images and n = 3, entries 0 to 2 turn gold and 3 and 4 blank; n = 0 blanks them all.
  for (int i = 0; i < count; ++i) starsbtns[static_cast<std::size_t>(i)]->sprite = i < n ? goldStarImg : blankImg;
}

void RateUs::starBtnFunc(int num) {
  index = num;
  showStars(num);
  PlayMenuClick(soundManager);
}

void RateUs::rateBtnfunc() {
  if (index >= kStoreThreshold) {
    const std::string& url = UIManager::Instance->rateUsLink;
    Debug::Log(logtext::kMenuOpen + url);
    Application::OpenURL(url);
  }
  backBtnfunc();
  PlayMenuClick(soundManager);
}

void RateUs::backBtnfunc() {
  gameObject().SetActive(false);
  PlayMenuClick(soundManager);
}

}  // namespace game
