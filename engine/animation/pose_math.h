// Small quaternion helpers for pose blending (shortest-path normalised lerp).
#pragma once

#include "platform/math.h"

namespace pl::anim {

// Normalised linear interpolation from a to b by u in [0, 1], the short way round.
inline Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float u) {
  const float s = glm::dot(a, b) < 0 ? -1.f : 1.f;
  Quaternion q(a.w + (s * b.w - a.w) * u, a.x + (s * b.x - a.x) * u, a.y + (s * b.y - a.y) * u,
               a.z + (s * b.z - a.z) * u);
  const float len2 = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
  if (len2 < 1e-12f) return a;
  const float inv = 1.f / std::sqrt(len2);
  return Quaternion(q.w * inv, q.x * inv, q.y * inv, q.z * inv);
}

}  // namespace pl::anim
