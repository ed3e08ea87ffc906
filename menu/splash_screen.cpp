/*
 * The logo waits in a coroutine before its tween starts, while the bar's tween starts at once, so
 * the bar fills about 2 s sooner when both start together.
 */
#include "menu/splash_screen.h"

#include "platform/tween.h"

namespace game {
using namespace pl;

namespace {
constexpr float kFillWait = 2.f;
constexpr float kAnimationSeconds = 2.f;
}  // namespace

void splashScreen::Start() { StartCoroutine(fill(), "fill"); }

Coroutine splashScreen::fill() {
  co_await WaitForSeconds{kFillWait};
  UiTweens::FillAmount(*brellanImg, 1.f, kAnimationSeconds);
}

void loadingLSlider::Start() { UiTweens::Value(*slider, 1.f, kAnimationSeconds); }

}  // namespace game
