// The star-rating panel: the user picks a number of stars; four or more send the user
// to the store page, fewer only close the panel.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

#include <vector>

namespace game {

class UI_SoundManager;

// On the rate-us panel's own object.
class RateUs : public pl::Component {
 public:
  // Stars needed for the store page to open.
  static constexpr int kStoreThreshold = 4;

  // The star buttons' images, first star first.
  std::vector<pl::Ref<pl::Image>> starsbtns;
  // The chosen and the blank star pictures.
  pl::Sprite goldStarImg;
  pl::Sprite blankImg;

  // Chooses `num` stars (counting from 1): the first num stars turn gold; click sound.
  void starBtnFunc(int num);
  // Opens the hub's store link for four stars or more, then closes the panel.
  void rateBtnfunc();
  // Hides the panel; click sound.
  void backBtnfunc();

  // Stars chosen since the panel was shown (0 after opening).
  int chosen() const { return index; }

  void Start() override;
  void OnEnable() override;

 private:
  void showStars(int n);
  int index = 0;
  pl::Ref<UI_SoundManager> soundManager;
};

}  // namespace game
