// Text drawn into an image, for pictures made in code (the logo): the DejaVu Sans faces
// of the UI, rasterized once. Works without a window.
#pragma once

#include "platform/image_data.h"
#include "platform/math.h"

#include <string_view>

namespace pl {

// How a one-line text is drawn. Sizes are pixels.
struct TextImageStyle {
  bool bold = false;
  int pixelSize = 32;  // em size, clamped to 1..512
  int outline = 0;     // outline width (0: none), clamped to 0..32
};

// The text as an image of exactly its size: `fill` inside the glyphs, `outlineColor`
// around them, transparent elsewhere; straight alpha, row 0 at the top.
ImageData RenderTextImage(std::string_view text, const TextImageStyle& style, Color fill,
                          Color outlineColor);

}  // namespace pl
