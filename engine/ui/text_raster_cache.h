// Rasterised UI texts kept by what they show, so that a label going back to a text it
// showed before (a countdown, a score, a toggled caption, the same caption on another
// screen) reuses its image instead of rasterising it again. Holds at most kCapacity
// images and drops the least recently used. A look-up allocates nothing. Main thread.
#pragma once

#include "platform/image_data.h"
#include "platform/math.h"

#include <memory>
#include <string_view>

namespace pl::ui {

// Everything a text's raster depends on.
struct TextRasterKey {
  std::string_view text;
  int pixelSize = 0, wrapWidth = 0, fitWidth = 0, fitHeight = 0, outline = 0, align = 0;
  bool bold = false;
  float lineSpacing = 1.f;
  Color color, outlineColor;
  bool operator==(const TextRasterKey&) const = default;
};

struct TextRaster {
  std::shared_ptr<ImageData> image;  // null: not kept
  int fittedSize = 0;                // pixel size after best fit
};

inline constexpr int kTextRasterCapacity = 96;

// The kept raster of `key`, or an empty one.
TextRaster FindTextRaster(const TextRasterKey& key);
// Keeps `raster` under `key` (copies the text).
void KeepTextRaster(const TextRasterKey& key, const TextRaster& raster);
// Drops every kept raster.
void ClearTextRasters();

}  // namespace pl::ui
