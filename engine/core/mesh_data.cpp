/*
 * Merges one mesh into another under a transform. Vertices are transformed and appended to
 * parallel arrays, then whole triangles are copied with their indices shifted past the vertices
 * already there.
 */
#include "platform/mesh_data.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <utility>

namespace pl {

void MeshData::Append(const MeshData& other, const Matrix4& m) {
  if (&other == this) {
    const MeshData copy = other;  // appending a mesh to itself must not read what it writes
    Append(copy, m);
    return;
  }
  const auto base = static_cast<std::uint32_t>(positions.size());
  const glm::mat3 linear(m);
  // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns (1,
  // 1, 0) into (0.5, 1, 0) before it is normalised.
  const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
  // A mirroring transform turns the winding inside out; swap two corners to keep it.
  const bool mirrored = glm::determinant(linear) < 0;

  // Colours are kept if either mesh has them; vertices without one get the default, so colors
  // stays aligned with positions.
  const bool keepColours = !colors.empty() || !other.colors.empty();
  if (keepColours && colors.size() < positions.size()) colors.resize(positions.size(), Color{});

  positions.reserve(positions.size() + other.positions.size());
  normals.reserve(normals.size() + other.positions.size());
  uvs.reserve(uvs.size() + other.positions.size());
  for (std::size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(Vector3(m * Vector4(other.positions[i], 1.0f)));
    Vector3 n = i < other.normals.size() ? normalMatrix * other.normals[i] : Vector3(0, 1, 0);
    const float len = glm::length(n);
    normals.push_back(len > 1e-12f ? n / len : Vector3(0, 1, 0));
    uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vector2(0, 0));
    if (keepColours) colors.push_back(i < other.colors.size() ? other.colors[i] : Color{});
  }

  indices.reserve(indices.size() + other.indices.size());
  // With 4 vertices already present, index 0 becomes 4. One or two leftover indices are dropped.
  for (std::size_t t = 0; t + 2 < other.indices.size(); t += 3) {
    std::uint32_t a = other.indices[t] + base, b = other.indices[t + 1] + base, c = other.indices[t + 2] + base;
    if (mirrored) std::swap(b, c);
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }
}

}  // namespace pl
