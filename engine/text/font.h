// Text rasterizing with SDL2_ttf and the DejaVu Sans faces: measures and draws UTF-8
// text blocks (lines, word wrap, alignment, outline) into RGBA images, and builds glyph
// atlases. Used by the UI toolkit and by the renderer's world-space labels. Works
// without a window. Thread-safe (one lock around the font library).
#pragma once

#include "platform/image_data.h"
#include "platform/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace pl::text {

enum class FontFace { Regular, Bold };
enum class HAlign { Left, Center, Right };

// What to lay out. Sizes are pixels.
struct TextDesc {
  std::string_view text;        // UTF-8; '\n' breaks a line
  FontFace face = FontFace::Regular;
  int pixelSize = 32;           // em size in pixels, clamped to 1..512
  int wrapWidth = 0;            // wrap words at this width (0: no wrapping)
  HAlign align = HAlign::Left;  // of each line inside the block
  float lineSpacing = 1.f;      // multiplier of the font's line distance
  int outline = 0;              // outline width in pixels (0: none), clamped to 0..32
};

// Size of a laid-out block in pixels.
struct TextMetrics {
  int width = 0;      // widest line, outline included
  int height = 0;     // all lines, outline included
  int lineCount = 0;  // 0 for an empty text
};

// True when the font files could be opened (else every call yields empty results and
// one warning line is written).
bool FontsAvailable();

// Lays the text out without drawing it.
TextMetrics Measure(const TextDesc& desc);

// Draws the text: `fill` inside the glyphs, `outlineColor` around them (when
// desc.outline > 0), transparent elsewhere; straight (not premultiplied) alpha. The
// image is exactly the measured size (at least 1×1), clamp sampling, row 0 at the top.
ImageData Render(const TextDesc& desc, Color fill = {1, 1, 1, 1}, Color outlineColor = {0, 0, 0, 1});

// One glyph of an atlas: where it sits in the atlas and how it is placed on a line.
struct Glyph {
  char32_t codepoint = 0;
  int x = 0, y = 0, width = 0, height = 0;  // in the atlas (pixels, row 0 at the top)
  int bearingX = 0;   // from the pen position to the glyph image's left edge
  int top = 0;        // from the line's top to the glyph image's top edge
  int advance = 0;    // pen movement after the glyph
};

// White glyphs (alpha = coverage) packed into one image, with their placement.
struct GlyphAtlas {
  ImageData image;
  std::vector<Glyph> glyphs;  // sorted by codepoint
  int pixelSize = 0;
  int lineHeight = 0;  // distance between baselines
  int ascent = 0;      // from the line's top to the baseline
  // The glyph of a codepoint, or nullptr when the atlas lacks it.
  const Glyph* Find(char32_t codepoint) const;
  // Width in pixels of a single line drawn with this atlas (kerning ignored).
  int LineWidth(std::string_view utf8) const;
};

// Builds an atlas of the printable ASCII characters plus `extra` (UTF-8).
GlyphAtlas BuildGlyphAtlas(FontFace face, int pixelSize, std::string_view extra = "");

// Number of texts rasterised by Render so far (each one a new text image).
long long RenderCount();

// Splits UTF-8 into code points (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(std::string_view utf8);
// Number of code points in UTF-8 text.
int CountCodepoints(std::string_view utf8);

}  // namespace pl::text
