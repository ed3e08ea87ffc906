// platform/text.h on the font rasterizer.
#include "platform/text.h"

#include "engine/text/font.h"

namespace pl {

// Wrapping, alignment and line spacing keep TextDesc's defaults, so lines are left-aligned and
// break at '\n' alone.
ImageData RenderTextImage(std::string_view text, const TextImageStyle& style, Color fill,
                          Color outlineColor) {
  text::TextDesc d;
  d.text = text;
  d.face = style.bold ? text::FontFace::Bold : text::FontFace::Regular;
  d.pixelSize = style.pixelSize;
  d.outline = style.outline;
  return text::Render(d, fill, outlineColor);
}

}  // namespace pl
