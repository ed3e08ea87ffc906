// Rasterises a world-label's text into a white-on-transparent RGBA image (the colour is
// applied when drawn). Uses the DejaVu Sans Bold font of the system's font package.
#pragma once

#include "content/image_data.h"

#include <string_view>

namespace pl::render {

// Fills `out` with the text at `pixelSize`; false (and an empty image) when the font
// cannot be opened or the text is empty.
bool RasterizeLabel(std::string_view utf8, int pixelSize, ImageData& out);

}  // namespace pl::render
