// Rasterises a world label's text into a white-on-transparent RGBA image with a thin dark
// outline (the label's colour multiplies it when drawn), through the text library.
#pragma once

#include "platform/image_data.h"

#include <string_view>

namespace pl::render {

// Fills `out` with the text at `pixelSize`; false (and an empty image) when the fonts
// are missing or the text is empty.
bool RasterizeLabel(std::string_view utf8, int pixelSize, ImageData& out);

}  // namespace pl::render
