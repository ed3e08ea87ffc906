/*
 * Checks the drawn UI sprites for borders that fit, a plausible share of visible texels and
 * pictures shared between equal requests. The coverage helper supplies the share, and comparing
 * image handles shows whether two requests gave the same picture.
 */
#include "platform/image_data.h"
#include "content/ui_art/ui_art.h"

#include <gtest/gtest.h>

namespace pl::ui_art {
namespace {

// Share of texels with any opacity.
float coverage(const Sprite& s) {
  int n = 0;
  for (int y = 0; y < s.image->height; ++y)
    for (int x = 0; x < s.image->width; ++x) n += s.image->pixel(x, y)[3] > 0 ? 1 : 0;
  // A texel counts in full however faint it is, so soft edges weigh as much as solid areas. The
  // picture must not be empty, as the area is the divisor.
  return static_cast<float>(n) / static_cast<float>(s.image->width * s.image->height);
}

TEST(UiArtTest, SlicedPicturesHaveBordersThatFit) {
  const Sprite sliced[] = {ButtonSprite(ButtonColor::Green), PanelSprite(), DarkPanelSprite(), BarSprite(palette::Red),
                           SliderTrackSprite(), SliderFillSprite(), InputFieldSprite(),
                           HighlightFrameSprite(palette::Yellow)};
  for (const Sprite& s : sliced) {
    ASSERT_TRUE(s.image) << s.name;
    EXPECT_FALSE(s.image->repeat) << s.name;
    // Opposite borders may meet but not overlap: x and z share the width, y and w the height.
    EXPECT_LE(s.border.x + s.border.z, static_cast<float>(s.image->width)) << s.name;
    EXPECT_LE(s.border.y + s.border.w, static_cast<float>(s.image->height)) << s.name;
    EXPECT_GT(s.border.x, 0) << s.name;
  }
}

TEST(UiArtTest, EveryIconAvatarAndShirtIsDrawn) {
  // Walks the enum by number up to Ball, so an icon added after Ball would go untested.
  for (int i = 0; i <= static_cast<int>(Icon::Ball); ++i) {
    const Sprite s = IconSprite(static_cast<Icon>(i));
    ASSERT_EQ(s.image->width, 128);
    const float c = coverage(s);
    EXPECT_GT(c, 0.08f) << s.name;
    EXPECT_LT(c, 0.9f) << s.name << ": an icon keeps a transparent surround";
  }
  EXPECT_EQ(IconSprite(Icon::Tick, 48).image->width, 48);
  for (int i = 0; i < kAvatarCount; ++i) EXPECT_GT(coverage(AvatarSprite(i)), 0.7f);
  EXPECT_EQ(AvatarSprite(-1).image, AvatarSprite(kAvatarCount - 1).image) << "indices wrap";
  EXPECT_NE(ShirtSprite(0).image, ShirtSprite(1).image);
  EXPECT_EQ(ShirtSprite(7).image, ShirtSprite(0).image) << "unknown kits read as kit 0";
  EXPECT_GT(coverage(LogoSprite()), 0.7f);
}

TEST(UiArtTest, PicturesAreMadeOnceAndShared) {
  // Compares the handles, not the texels: two equal pictures drawn separately would fail here.
  EXPECT_EQ(ButtonSprite(ButtonColor::Blue).image, ButtonSprite(ButtonColor::Blue).image);
  EXPECT_NE(ButtonSprite(ButtonColor::Blue).image, ButtonSprite(ButtonColor::Red).image);
  EXPECT_EQ(SwatchSprite(palette::Green).image, SwatchSprite(palette::Green).image);
}

}  // namespace
}  // namespace pl::ui_art
