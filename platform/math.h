// Vectors, quaternions and the math helpers the game relies on.
//
// World convention: left-handed, y up, x right, z forward. A rotation maps the local
// axes (1,0,0) right, (0,1,0) up and (0,0,1) forward. Angles are degrees unless a name
// says radians. Euler angles apply z, then x, then y (q = qY * qX * qZ).
#pragma once

#define GLM_FORCE_XYZW_ONLY
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <string>

namespace pl {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// A colour with components in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // From 8-bit components.
  static constexpr Color Bytes(int r, int g, int b, int a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
  bool operator==(const Color&) const = default;
};

namespace Math {

inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Zero{0, 0, 0};
inline constexpr Vector3 One{1, 1, 1};

// Identity rotation.
inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

// Rotation from Euler angles in degrees: z, then x, then y.
inline Quaternion Euler(float x, float y, float z) {
  Quaternion qx = glm::angleAxis(x * Deg2Rad, Right);
  Quaternion qy = glm::angleAxis(y * Deg2Rad, Up);
  Quaternion qz = glm::angleAxis(z * Deg2Rad, Forward);
  return qy * qx * qz;
}
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }

// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of Euler().
Vector3 EulerAngles(const Quaternion& q);

// Rotation of `angle` degrees about `axis`.
inline Quaternion AngleAxis(float angle, const Vector3& axis) {
  return glm::angleAxis(angle * Deg2Rad, glm::normalize(axis));
}

// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);

// Spherical interpolation, t clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

// Rotates `from` towards `to` by at most `maxDegrees`.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);

// Angle in degrees between two vectors; 0 when |a||b| < 1e-15.
float Angle(const Vector3& a, const Vector3& b);

// Signed angle in degrees from `from` to `to` about `axis`.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

// Linear interpolation, t clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + (b - a) * t;
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + (b - a) * t;
}

// Moves `current` towards `target` by at most `maxDelta`.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }

// Length of a vector.
inline float Magnitude(const Vector3& v) { return glm::length(v); }
inline float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
// Unit vector, or zero for a vector shorter than 1e-5.
Vector3 Normalized(const Vector3& v);

// Rounds to a whole number, halves away from zero.
inline int RoundHalfAway(float v) { return static_cast<int>(std::round(v)); }
// Rounds to a whole number, halves to even.
int RoundHalfEven(float v);

// Wraps an angle in degrees to (-180, 180].
float WrapAngle(float degrees);

// Text of a vector as "(x, y, z)" with two decimals.
std::string ToString(const Vector3& v);

}  // namespace Math
}  // namespace pl
