/*
 * Renders label text to an image in bold white with a translucent dark second colour, returning
 * false for empty text, missing fonts or an empty result.
 */
#include "engine/render/label_text.h"

#include "engine/text/font.h"

#include <algorithm>

namespace pl::render {

bool RasterizeLabel(std::string_view utf8, int pixelSize, ImageData& out) {
  out = ImageData();
  if (utf8.empty() || !text::FontsAvailable()) return false;
  text::TextDesc desc;
  desc.text = utf8;
  desc.face = text::FontFace::Bold;
  desc.pixelSize = std::clamp(pixelSize, 4, 256);
  desc.align = text::HAlign::Center;
  // Size 64 gives 4; below 32 it stays 1.
  desc.outline = std::max(1, desc.pixelSize / 16);
  out = text::Render(desc, Color(1, 1, 1, 1), Color(0.05f, 0.05f, 0.05f, 0.7f));
  out.name = "label";
  out.repeat = false;
  return out.width > 0 && out.height > 0;
}

}  // namespace pl::render
