// A tiny software rasterizer for looking at the generated ground without the real
// renderer: perspective camera, depth buffer, back-face culling by the mesh winding
// convention, nearest texture sampling with repeat, one directional light.
#pragma once

#include "platform/image_data.h"
#include "platform/mesh_data.h"

#include <vector>

namespace pl::preview {

struct Item {
  const MeshData* mesh = nullptr;
  const ImageData* texture = nullptr;  // null: white
  Color tint{1, 1, 1, 1};
  bool blend = false;  // alpha-blended, no depth write, both sides
  bool unlit = false;
};

struct View {
  Vector3 eye;
  Vector3 target;
  float fovDegrees = 50;
  int width = 960, height = 540;
};

// Draws the items over the sky picture (stretched from the zenith to the horizon).
ImageData Render(const View& view, const std::vector<Item>& items, const ImageData& sky);

}  // namespace pl::preview
