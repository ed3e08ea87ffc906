// Plain CPU-side geometry produced by the procedural content generators and uploaded by
// the renderer. Triangles, counter-clockwise seen from outside in the left-handed world
// (x right, y up, z forward).
#pragma once

#include "platform/math.h"

#include <cstdint>
#include <vector>

namespace pl {

struct MeshData {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;  // one per position, unit length
  std::vector<Vector2> uvs;      // one per position
  std::vector<Color> colors;     // optional: empty, or one per position
  std::vector<std::uint32_t> indices;  // three per triangle
  // Appends another mesh transformed by `m` (normals by its rotation part).
  void Append(const MeshData& other, const Matrix4& m);
  int vertexCount() const { return static_cast<int>(positions.size()); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

}  // namespace pl
