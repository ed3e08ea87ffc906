// Conversions between the engine's math types and Bullet's, and finite-value checks.
#pragma once

#include "platform/math.h"

#include <LinearMath/btTransform.h>

#include <cmath>

namespace pl::physics_detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
// Bullet's constructor takes w last, while the engine's quaternion takes it first in the reverse
// conversion below. Swapping the order would still compile but give another rotation; the identity
// is (0, 0, 0, 1) here.
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

inline bool Finite(float f) { return std::isfinite(f); }
inline bool Finite(const Vector3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
inline bool Finite(const Quaternion& q) {
  return Finite(q.w) && Finite(q.x) && Finite(q.y) && Finite(q.z);
}
inline bool Finite(const btVector3& v) { return Finite(FromBt(v)); }
// A pose with a finite origin and rotation, checked on its matrix (cheaper than reading the
// rotation back, and a rotation matrix is finite when its rotation is).
inline bool Finite(const btTransform& t) {
  const btMatrix3x3& m = t.getBasis();
  return Finite(t.getOrigin()) && Finite(m[0]) && Finite(m[1]) && Finite(m[2]);
}

}  // namespace pl::physics_detail
