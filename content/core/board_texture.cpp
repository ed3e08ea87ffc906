// Advertising boards: bright panels with invented brand words in a blocky type.
#include "content/core/textures.h"

#include "content/core/procgen.h"

#include <array>
#include <cmath>
#include <string_view>

namespace pl::content {

using detail::Rgba;

namespace {

// A 5 x 7 capital letter: seven rows, bit 4 the leftmost column.
using Glyph = std::array<std::uint8_t, 7>;

// Capitals A to Z have a shape; anything else, such as a space or a digit, gives seven empty rows,
// so it draws nothing but still takes up its place in the word.
Glyph GlyphOf(char ch) {
  switch (ch) {
    case 'A': return {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};
    case 'B': return {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E};
    case 'C': return {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E};
    case 'D': return {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E};
    case 'E': return {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F};
    case 'F': return {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10};
    case 'G': return {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F};
    case 'H': return {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};
    case 'I': return {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E};
    case 'J': return {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C};
    case 'K': return {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11};
    case 'L': return {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F};
    case 'M': return {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11};
    case 'N': return {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11};
    case 'O': return {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E};
    case 'P': return {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10};
    case 'Q': return {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D};
    case 'R': return {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11};
    case 'S': return {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E};
    case 'T': return {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04};
    case 'U': return {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E};
    case 'V': return {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04};
    case 'W': return {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A};
    case 'X': return {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11};
    case 'Y': return {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04};
    case 'Z': return {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F};
    default: return {0, 0, 0, 0, 0, 0, 0};
  }
}

// One board's design. The word is only a view; it stays valid because BrandOf points it at string
// literals, which live for the whole run. A view of a temporary string would dangle.
struct Brand {
  std::string_view word;
  Rgba background, text, accent;
  int emblem;  // 0 disc, 1 chevrons, 2 stripes
};

constexpr int kBrandCount = 6;

// An index past the end wraps, so 7 gives brand 1. Negative indices don't wrap properly, and
// AdBoardTexture passes none.
Brand BrandOf(int i) {
  static constexpr std::string_view kWords[kBrandCount] = {"PITCHLINE", "GOALRUSH", "TURFCO",
                                                           "NETSTAR",   "VOLTA",    "KICKWAVE"};
  const Rgba navy{0.05f, 0.12f, 0.40f, 1}, orange{0.98f, 0.50f, 0.05f, 1}, white{0.98f, 0.98f, 0.98f, 1};
  const Rgba green{0.05f, 0.62f, 0.28f, 1}, yellow{1.0f, 0.86f, 0.10f, 1}, red{0.86f, 0.08f, 0.12f, 1};
  const Rgba magenta{0.80f, 0.10f, 0.55f, 1}, cyan{0.10f, 0.70f, 0.90f, 1}, black{0.06f, 0.06f, 0.08f, 1};
  switch (i % kBrandCount) {
    case 0: return {kWords[0], navy, white, orange, 1};
    case 1: return {kWords[1], orange, white, navy, 0};
    case 2: return {kWords[2], green, yellow, white, 2};
    case 3: return {kWords[3], red, white, yellow, 0};
    case 4: return {kWords[4], yellow, black, red, 1};
    default: return {kWords[5], magenta, white, cyan, 2};
  }
}

// Wrapped horizontal position.
void Cell(ImageData& img, int x, int y, const Rgba& c, float k = 1) { detail::BlendWrapped(img, x, y, c, k); }

// Paints a full disc in c, then lays the background colour back over part of it. The second blend
// is multiplied by the disc's coverage so the pattern can't spill beyond the soft rim.
void DrawEmblem(ImageData& img, int kind, float cx, float cy, float r, const Rgba& c, const Rgba& bg) {
  for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
    for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
      const float disc = detail::DiscCoverage(static_cast<float>(x), static_cast<float>(y), cx, cy, r);
      if (disc <= 0) continue;
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      float inner = 0;
      if (kind == 0) inner = detail::DiscCoverage(static_cast<float>(x), static_cast<float>(y), cx, cy, r * 0.5f);
      // Lines of equal value bend at the middle row, giving nested V shapes lying on their side.
      // Adding 3 * r keeps the argument above zero: fmod keeps the sign of a negative input, and a
      // negative result would always pass the less-than test.
      if (kind == 1) inner = std::fmod(std::abs(dy) * 0.6f - dx + 3 * r, r * 0.7f) < r * 0.35f ? 1.f : 0.f;
      if (kind == 2) inner = std::fmod(dx + dy + 3 * r, r * 0.6f) < r * 0.3f ? 1.f : 0.f;
      Cell(img, x, y, c, disc);
      Cell(img, x, y, bg, disc * inner);
    }
}

}  // namespace

ImageData AdBoardTexture(int width, int variant) {
  width = detail::ClampSize(width, 256, 4096);
  const int height = std::max(16, width / 16);
  ImageData img(width, height);
  img.name = "adBoards";
  img.repeat = true;
  // C++ remainders can be negative, so the second step brings -1 round to 3.
  variant = ((variant % 4) + 4) % 4;

  // Four brands per strip; the panels share the width in proportion to their words.
  constexpr int kPanels = 4;
  Brand brands[kPanels];
  int letters = 0;
  for (int i = 0; i < kPanels; ++i) {
    // Each variant starts two brands further on. Variant 3 would start at 6, which wraps to the
    // same four brands as variant 0, so the extra 1 moves it to 7, giving brands 1 to 4.
    brands[i] = BrandOf(i + variant * 2 + (variant == 3 ? 1 : 0));
    letters += static_cast<int>(brands[i].word.size());
  }
  const float edge = std::max(1.0f, height / 32.0f);
  // The largest font pixel that fits the height and lets all four panels fit the width.
  const float emblemSpace = height * 0.85f;
  // For width 1024 and 30 letters, height is 64 and edge 2, so the start is floor(56 / 10) = 5.
  // That needs 1197.6 pixels of width, too many; 4 needs 1001.6, which fits. Whole steps keep each
  // font pixel a whole square.
  float pixel = std::max(1.0f, std::floor((height - 4 * edge) / 10.0f));
  auto natural = [&](float p) { return letters * 6 * p + kPanels * (emblemSpace + 4 * p); };
  while (pixel > 1 && natural(pixel) > width) pixel -= 1;
  // Shares out the width left over: 1024 / 1001.6 widens each panel by about 2 percent, while
  // letters and emblems keep their size.
  const float stretch = width / natural(pixel);

  float x0 = 0;
  for (int i = 0; i < kPanels; ++i) {
    const Brand& b = brands[i];
    // A letter is five columns plus one of gap, with no gap after the last: nine letters make 53
    // columns.
    const float wordW = (static_cast<float>(b.word.size()) * 6 - 1) * pixel;
    // The other panels are rounded to whole pixels, so the last one takes what remains; otherwise
    // the rounding could leave unpainted columns or run past the edge.
    const float panelW = i + 1 == kPanels ? width - x0
                                          : std::round((b.word.size() * 6 * pixel + emblemSpace + 4 * pixel) * stretch);
    // Background with a soft gloss towards the top.
    for (int x = static_cast<int>(x0); x < static_cast<int>(x0 + panelW); ++x)
      for (int y = 0; y < height; ++y) {
        const float gloss = 1.08f - 0.16f * (y + 0.5f) / height;
        detail::Put(img, detail::WrapInt(x, width), y, detail::Scale(b.background, gloss));
      }
    const float contentW = emblemSpace + wordW;
    const float left = x0 + (panelW - contentW) * 0.5f;
    DrawEmblem(img, b.emblem, left + emblemSpace * 0.4f, height * 0.5f, height * 0.28f, b.accent, b.background);
    const float top = std::round((height - 7 * pixel) * 0.5f);
    for (std::size_t c = 0; c < b.word.size(); ++c) {
      const Glyph g = GlyphOf(b.word[c]);
      // pixel is whole, so rounding shifts every letter of the word by the same amount and the
      // spacing stays even.
      const float gx = std::round(left + emblemSpace + c * 6 * pixel);
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g[row] & (0x10 >> col))
            for (int py = 0; py < static_cast<int>(pixel); ++py)
              for (int px = 0; px < static_cast<int>(pixel); ++px)
                Cell(img, static_cast<int>(gx + col * pixel) + px, static_cast<int>(top + row * pixel) + py, b.text);
    }
    x0 += panelW;
  }
  // Dark frame along the top and bottom edges, and thin dividers between the panels.
  const Rgba frame{0.08f, 0.08f, 0.09f, 1};
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y)
      if (y < edge || y >= height - edge) detail::Put(img, x, y, frame);
  return img;
}

}  // namespace pl::content
