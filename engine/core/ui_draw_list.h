// The contract between the UI toolkit and the renderer: each frame the UI fills one draw
// list of screen-space triangles (pixels, origin bottom left, y up), grouped in commands
// that share an image; the renderer draws it over the 3D scene in order (while a frame
// capture runs, the commands left out of captures last, after the frame is read). The null
// renderer ignores it. No allocation once the vectors have grown.
#pragma once

#include "platform/image_data.h"
#include "platform/math.h"

#include <cstdint>
#include <vector>

namespace pl {

struct UiVertex {
  float x, y;   // pixels
  float u, v;   // texture coordinates (v = 0 at the image's top row)
  Color color;  // multiplies the image (white image when `image` is null)
};

struct UiDrawCommand {
  const ImageData* image = nullptr;  // nullptr: plain colour
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  // False: left out of the frames handed to FrameCapture (drawn after them).
  bool captured = true;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiDrawCommand> commands;
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

// The list the UI fills for the current frame and the renderer reads.
UiDrawList& FrameUiDrawList();
// Whether anything draws the list: true unless the installed renderer draws nothing
// (headless), in which case the UI neither builds the list nor rasterises its texts.
bool UiDrawListWanted();
void SetUiDrawListWanted(bool wanted);

}  // namespace pl
