// Building blocks shared by the mesh generators (internal to pl_content).
#pragma once

#include "platform/mesh_data.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>

namespace pl::content::detail {

// Appends one vertex and returns its index.
inline std::uint32_t AddVertex(MeshData& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  if (!m.colors.empty()) m.colors.push_back(Color{});  // colours, once present, stay one per vertex
  return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// Adds triangle (a, b, c), ordered so that it is counter-clockwise seen from the side
// `facing` points to (left-handed world: cross(c - a, b - a) along `facing`).
inline void AddTriangleFacing(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& facing) {
  const Vector3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
  if (glm::dot(glm::cross(pc - pa, pb - pa), facing) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Adds a flat quad with corners p0..p3 going round its edge (either direction) and the
// given unit normal; the winding is chosen to face along the normal.
inline void AddQuad(MeshData& m, const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                    const Vector3& normal, const Vector2& uv0, const Vector2& uv1, const Vector2& uv2,
                    const Vector2& uv3) {
  const std::uint32_t a = AddVertex(m, p0, normal, uv0), b = AddVertex(m, p1, normal, uv1);
  const std::uint32_t c = AddVertex(m, p2, normal, uv2), d = AddVertex(m, p3, normal, uv3);
  AddTriangleFacing(m, a, b, c, normal);
  AddTriangleFacing(m, a, c, d, normal);
}

// Quad without meaningful texture coordinates.
inline void AddQuad(MeshData& m, const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                    const Vector3& normal) {
  AddQuad(m, p0, p1, p2, p3, normal, {0, 0}, {1, 0}, {1, 1}, {0, 1});
}

// Gives every vertex from `first` on the colour `c` (filling earlier ones with white).
inline void Paint(MeshData& m, std::size_t first, const Color& c) {
  if (m.colors.size() < first) m.colors.resize(first, Color{});
  m.colors.resize(m.positions.size(), c);
  for (std::size_t i = first; i < m.positions.size(); ++i) m.colors[i] = c;
}

// Appends `part` transformed by `t`, with every new vertex coloured `c`.
inline void AppendPainted(MeshData& m, const MeshData& part, const Matrix4& t, const Color& c) {
  const std::size_t first = m.positions.size();
  m.Append(part, t);
  Paint(m, first, c);
}

// Transform from translation, rotation and scale.
inline Matrix4 Trs(const Vector3& p, const Quaternion& r, const Vector3& s) {
  return glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(r) * glm::scale(Matrix4(1.0f), s);
}

inline Matrix4 Translate(const Vector3& p) { return glm::translate(Matrix4(1.0f), p); }

// Transform that carries a unit Cylinder (radius 1, height 1, along y, centred) onto a
// tube of radius r from a to b.
Matrix4 TubeBetween(const Vector3& a, const Vector3& b, float r);

}  // namespace pl::content::detail
