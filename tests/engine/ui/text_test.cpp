/*
 * Checks text measuring, rasterising, the glyph atlas and UTF-8 decoding directly, without a
 * canvas. Results that depend on the font's shapes are tested as bounds or against another
 * measurement; exact numbers are kept for line counts, outline growth and decoded characters.
 */
#include "engine/text/font.h"

#include <gtest/gtest.h>

namespace pl::text {
namespace {

TEST(TextTest, FontsArePresent) { EXPECT_TRUE(FontsAvailable()); }

TEST(TextTest, MeasuresLinesWrapsWordsAndAddsTheOutline) {
  TextDesc d;
  d.text = "one two three four";
  d.pixelSize = 20;
  const TextMetrics one = Measure(d);
  EXPECT_EQ(one.lineCount, 1);
  // Half the one-line width forces at least one break; how many follow depends on where the words
  // end.
  d.wrapWidth = one.width / 2;
  const TextMetrics wrapped = Measure(d);
  EXPECT_GE(wrapped.lineCount, 2);
  EXPECT_LE(wrapped.width, d.wrapWidth);
  // An outline of 3 is added on both sides, hence 6 in each direction. A wrap width of 0 turns
  // wrapping off, making the result comparable with the first.
  d.outline = 3;
  d.wrapWidth = 0;
  const TextMetrics outlined = Measure(d);
  EXPECT_EQ(outlined.width, one.width + 6);
  EXPECT_EQ(outlined.height, one.height + 6);
  d.text = "a\n\nb";
  d.outline = 0;
  EXPECT_EQ(Measure(d).lineCount, 3);
  d.text = "";
  EXPECT_EQ(Measure(d).lineCount, 0);
  // A word wider than the wrap width is broken between characters.
  d.text = "Supercalifragilistic";
  d.wrapWidth = 60;
  const TextMetrics broken = Measure(d);
  EXPECT_GE(broken.lineCount, 3);
  EXPECT_LE(broken.width, 60);
}

TEST(TextTest, RendersFillAndOutlineColours) {
  TextDesc d;
  d.text = "H";
  d.pixelSize = 40;
  d.face = FontFace::Bold;
  d.outline = 2;
  const ImageData img = Render(d, {1, 1, 0, 1}, {0, 0, 1, 1});
  const TextMetrics m = Measure(d);
  // Measure and Render must agree, outline included, or space reserved from the metrics wouldn't
  // fit the image.
  ASSERT_EQ(img.width, m.width);
  ASSERT_EQ(img.height, m.height);
  int fill = 0, outline = 0, clear = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Blended edge pixels match none of the three tests and go uncounted.
      const std::uint8_t* p = img.pixel(x, y);
      if (p[3] == 0) ++clear;
      else if (p[3] == 255 && p[0] == 255 && p[2] == 0) ++fill;
      else if (p[3] == 255 && p[2] == 255 && p[0] == 0) ++outline;
    }
  EXPECT_GT(fill, 50);
  EXPECT_GT(outline, 50);
  EXPECT_GT(clear, 50);
  EXPECT_EQ(Render({}, {1, 1, 1, 1}).width, 1) << "an empty text is a 1x1 transparent image";
}

TEST(TextTest, GlyphAtlasHoldsAsciiAndExtras) {
  // The two bytes are UTF-8 for U+00E9, requested on top of ASCII; U+4E00 isn't requested, so Find
  // gives null.
  const GlyphAtlas a = BuildGlyphAtlas(FontFace::Regular, 24, "\xc3\xa9");
  EXPECT_NE(a.Find('A'), nullptr);
  EXPECT_NE(a.Find(U'\u00e9'), nullptr);
  EXPECT_EQ(a.Find(U'\u4e00'), nullptr);
  const Glyph* g = a.Find('W');
  ASSERT_NE(g, nullptr);
  EXPECT_LE(g->x + g->width, a.image.width);
  EXPECT_LE(g->y + g->height, a.image.height);
  EXPECT_GT(a.LineWidth("WW"), a.LineWidth("W"));
  // A space has a glyph entry but no pixels.
  EXPECT_EQ(a.Find(' ')->width, 0);
}

TEST(TextTest, DecodesUtf8AndReplacesBadBytes) {
  EXPECT_EQ(DecodeUtf8("a\xc3\xa9"), (std::u32string{U'a', U'\u00e9'}));
  // The literal is split because b would otherwise be read as another hex digit.
  EXPECT_EQ(DecodeUtf8("\xff" "b"), (std::u32string{0xFFFD, U'b'}));
  // A three-byte sequence cut short yields one replacement per byte.
  EXPECT_EQ(DecodeUtf8("\xe2\x82"), (std::u32string{0xFFFD, 0xFFFD}));
  EXPECT_EQ(CountCodepoints("\xf0\x9f\x8e\x89!"), 2);
}

}  // namespace
}  // namespace pl::text
