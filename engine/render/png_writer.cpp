// PNG output for screenshots (stb_image_write from the system's stb package).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "engine/render/renderer.h"

namespace pl {

bool WritePng(const ImageData& image, const std::string& path) {
  // Four bytes per pixel are required, so a 2 × 2 image needs 16; with fewer the encoder would
  // read past the buffer. The cast widens the product before it can overflow int.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4)
    return false;
  // Rows are tightly packed, hence the stride.
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

}  // namespace pl
