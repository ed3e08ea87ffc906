// Math helpers with the conventions documented in platform/math.h.
#include "platform/math.h"

#include <algorithm>
#include <cstdio>

namespace pl::Math {

// The normalized forward becomes the local Z axis, X is built perpendicular to it and to up, and Y
// completes the basis, so up is only a hint that need not be perpendicular to forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const float len = glm::length(forward);
  if (len < 1e-15f) return Identity();
  const Vector3 z = forward / len;
  Vector3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // Forward parallel to up: pick any perpendicular right.
    x = glm::cross(std::abs(z.y) < 0.9f ? Up : Right, z);
  }
  x = glm::normalize(x);
  const Vector3 y = glm::cross(z, x);
  glm::mat3 m(x, y, z);
  return glm::normalize(glm::quat_cast(m));
}

Vector3 EulerAngles(const Quaternion& q) {
  // Inverse of Euler(): q = qY * qX * qZ, i.e. R = Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Column-major: m[col][row]. R = Ry Rx Rz gives R[2][1] (row 1, col 2) = -sin(x).
  const float sx = -m[2][1];
  float x, y, z;
  // At a pitch near 90 degrees either way cos(x) is almost zero and the atan2 arguments below fade
  // out. The other branch then fixes z at 0 and puts the whole remaining turn into y.
  if (std::abs(sx) < 0.99999f) {
    x = std::asin(std::clamp(sx, -1.f, 1.f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.f);
    if (deg < 0) deg += 360.f;
    // A tiny negative such as -0.000001 rounds to exactly 360 once 360 is added, so this second
    // check brings it back to 0.
    if (deg >= 360.f) deg -= 360.f;
    return deg;
  };
  return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  return d > 1.f - 1e-6f ? 0.f : 2.f * std::acos(d) * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.f) return to;
  // With 90 degrees to go and maxDegrees 30, t is 1/3; the min stops it from overshooting.
  return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

float Angle(const Vector3& a, const Vector3& b) {
  const double la = glm::length(a), lb = glm::length(b);
  const double denom = la * lb;
  if (denom < 1e-15) return 0.f;
  const double c = std::clamp(static_cast<double>(glm::dot(a, b)) / denom, -1.0, 1.0);
  return static_cast<float>(std::acos(c) * 57.29577951308232);
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  const float unsignedAngle = Angle(from, to);
  const float s = glm::dot(axis, glm::cross(from, to));
  // A zero s, as for parallel vectors, keeps the angle positive.
  return s < 0 ? -unsignedAngle : unsignedAngle;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  const Vector3 d = target - current;
  const float dist = glm::length(d);
  if (dist <= maxDelta || dist < 1e-12f) return target;
  return current + d / dist * maxDelta;
}

Vector3 Normalized(const Vector3& v) {
  const float l = glm::length(v);
  return l > 1e-5f ? v / l : Vector3(0);
}

int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// The result lies in (-180, 180]: 190 becomes -170, and -180 becomes 180.
float WrapAngle(float degrees) {
  float d = std::fmod(degrees, 360.f);
  if (d <= -180.f) d += 360.f;
  if (d > 180.f) d -= 360.f;
  return d;
}

std::string ToString(const Vector3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace pl::Math
