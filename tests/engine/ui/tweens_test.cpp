/*
 * Steps one-second UI tweens in frames of 1/60 s and compares the component values part way and
 * after the end. Sixty frames finish such a tween, so 30 frames stop half way and 40 more run past
 * the end. The last test destroys the target and keeps stepping for longer than its tween would
 * have lasted.
 */
#include "platform/tween.h"
#include "ui_fixture.h"

namespace pl::testing {
namespace {

using UiTweensTest = UiTest;

TEST_F(UiTweensTest, FillSliderAndScrollTweensReachTheirEnds) {
  Image& logo = Ui::CreateImage("brellanImg", root());
  logo.type = Image::Type::Filled;
  logo.fillAmount = 0;
  Slider& bar = Ui::CreateSlider("slider", root(), {}, {}, {});
  int changes = 0;
  bar.onValueChanged.AddListener([&](float) { ++changes; });
  ScrollRect& view = Ui::CreateScrollView("view", root());
  view.content->sizeDelta = {0, 1000};
  Frame();

  UiTweens::FillAmount(logo, 1, 1).SetEase(Ease::Linear);
  UiTweens::Value(bar, 1, 1);
  UiTweens::VerticalNormalizedPosition(view, 0.25f, 1);
  for (int i = 0; i < 30; ++i) Frame();  // half a second
  EXPECT_NEAR(logo.fillAmount, 0.5f, 0.02f);
  // At half time OutQuad gives 1 - 0.5 * 0.5 = 0.75, while the linear fill stands at 0.5.
  EXPECT_GT(bar.value(), 0.5f);  // OutQuad runs ahead
  EXPECT_LT(bar.value(), 1.f);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_FLOAT_EQ(logo.fillAmount, 1.f);
  EXPECT_FLOAT_EQ(bar.value(), 1.f);
  EXPECT_NEAR(view.verticalNormalizedPosition(), 0.25f, 1e-4f);
  EXPECT_GT(changes, 20) << "listeners hear the value move";
  // Keyed by the component: pausing it stops only its tween.
  UiTweens::FillAmount(logo, 0, 1);
  UiTweens::Value(bar, 0, 1);
  // The first fill tween has run out by now, so the count of 1 is the new one alone.
  EXPECT_EQ(Tweens::Pause(&logo), 1);
  for (int i = 0; i < 70; ++i) Frame();
  EXPECT_FLOAT_EQ(logo.fillAmount, 1.f);
  EXPECT_FLOAT_EQ(bar.value(), 0.f);
}

TEST_F(UiTweensTest, ATweenDiesWithItsComponent) {
  Image& im = Ui::CreateImage("im", root());
  UiTweens::FillAmount(im, 0, 1);
  Frame();
  GameObject::Destroy(im.gameObject());
  Frame();
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  for (int i = 0; i < 70; ++i) Frame();  // nothing writes to the freed image
}

}  // namespace
}  // namespace pl::testing
