// Plain RGBA8 image produced by the procedural generators (textures, UI pictures, glyphs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pl {

struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, row 0 at the top
  // Bumped by whoever changes the pixels so that uploads can be refreshed.
  std::uint64_t version = 1;
  // Texture sampling: repeat (tiling textures) or clamp (UI pictures).
  bool repeat = true;
  // Name for diagnostics ("grass").
  std::string name;

  ImageData() = default;
  ImageData(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* pixel(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

}  // namespace pl
