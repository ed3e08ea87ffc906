/*
 * Turns collider components into Bullet shapes at a given world scale and answers geometric
 * questions about them: inertia, sweep radius and whether a point lies inside. MakeShape and
 * ContainsPoint derive their sizes with the same scale helpers, so the solid that collides and the
 * one tested for containment agree. BodyInertia and CcdRadius work on shapes already built, so
 * each collider passed to them must hold one.
 */
#include "engine/physics/shapes.h"

#include "engine/physics/convert.h"
#include "engine/physics/world.h"

#include <algorithm>
#include <cmath>

namespace pl::physics_detail {
namespace {

constexpr float kMinExtent = 1e-4f;

// Mirrored axes become positive and an axis scaled to zero keeps a sliver of size, so a flattened
// object still gets a shape with some thickness.
Vector3 SafeScale(const Vector3& s) {
  return Vector3(std::max(std::abs(s.x), kMinExtent), std::max(std::abs(s.y), kMinExtent),
                 std::max(std::abs(s.z), kMinExtent));
}

// Capsule dimensions in world units: radius, total height, axis.
void CapsuleDims(const CapsuleCollider& cap, const Vector3& scale, float& radius, float& height,
                 int& axis) {
  const Vector3 s = SafeScale(scale);
  axis = static_cast<int>(cap.direction());
  const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
  // The larger cross scale keeps the section round: along Y with scale (2, 1, 3), a radius of 0.5
  // becomes 1.5.
  radius = cap.radius() * std::max(s[o1], s[o2]);
  height = cap.height() * s[axis];
}

}  // namespace

Vector3 ColliderCenter(const Collider& c) {
  switch (c.shape()) {
    case Collider::Shape::Box: return static_cast<const BoxCollider&>(c).center();
    case Collider::Shape::Sphere: return static_cast<const SphereCollider&>(c).center();
    case Collider::Shape::Capsule: return static_cast<const CapsuleCollider&>(c).center();
  }
  return Vector3(0);
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const Vector3& scale) {
  const Vector3 s = SafeScale(scale);
  switch (c.shape()) {
    case Collider::Shape::Box: {
      const Vector3 half = 0.5f * static_cast<const BoxCollider&>(c).size() * s;
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      const float smallest = std::min({half.x, half.y, half.z});
      // Limiting the margin to a fifth of the smallest half extent keeps thin boxes from being
      // mostly margin: 0.05 gives 0.01, while 1 gives 0.04.
      box->setMargin(std::min(0.04f, 0.2f * smallest));
      return box;
    }
    case Collider::Shape::Sphere: {
      const float r = static_cast<const SphereCollider&>(c).radius() * std::max({s.x, s.y, s.z});
      return std::make_unique<btSphereShape>(r);
    }
    case Collider::Shape::Capsule: {
      float r = 0, h = 0;
      int axis = 1;
      CapsuleDims(static_cast<const CapsuleCollider&>(c), scale, r, h, axis);
      // The height includes both caps, but Bullet wants the cylinder part: radius 0.5 and height 2
      // leave 1. With height at or below the diameter a sphere is made.
      const float cyl = h - 2 * r;
      if (cyl <= 1e-5f) return std::make_unique<btSphereShape>(r);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
      return std::make_unique<btCapsuleShape>(r, cyl);
    }
  }
  return std::make_unique<btSphereShape>(0.5f);
}

btVector3 BodyInertia(const std::vector<ColliderState*>& solids, float mass) {
  if (solids.empty()) return btVector3(1, 1, 1) * (0.4f * mass * 0.25f);
  // Mass shared by volume; each part's own inertia plus its offset (parallel axes).
  float total = 0;
  for (const ColliderState* c : solids) {
    btVector3 mn, mx;
    c->shape->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 e = mx - mn;
    // The bounding box stands in for the volume; the floor keeps total above zero, as it is a
    // divisor below.
    total += std::max(e.x() * e.y() * e.z(), 1e-9f);
  }
  btVector3 inertia(0, 0, 0);
  for (const ColliderState* c : solids) {
    btVector3 mn, mx;
    c->shape->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 e = mx - mn;
    const float m = mass * std::max(e.x() * e.y() * e.z(), 1e-9f) / total;
    btVector3 own;
    c->shape->calculateLocalInertia(m, own);
    const btVector3 d = c->local.getOrigin();
    // A part of mass 2 at (3, 0, 0) adds 18 about Y and Z and nothing about X.
    inertia += own + m * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                   d.x() * d.x() + d.y() * d.y());
  }
  return inertia;
}

float CcdRadius(const std::vector<ColliderState*>& solids) {
  float r = 0;
  for (const ColliderState* c : solids) {
    btVector3 centre;
    btScalar radius;
    c->shape->getBoundingSphere(centre, radius);
    // Without solids the result stays 0, which leaves swept collision off.
    r = std::max(r, 0.5f * radius);
  }
  return r;
}

bool ContainsPoint(const ColliderState& c, const btTransform& pose, const btVector3& p) {
  const btVector3 q = pose.invXform(p);  // the point in the shape's frame
  const Vector3 scale = c.bakedScale;
  switch (c.owner->shape()) {
    case Collider::Shape::Box: {
      const Vector3 half = 0.5f * static_cast<const BoxCollider&>(*c.owner).size() * SafeScale(scale);
      return std::abs(q.x()) <= half.x && std::abs(q.y()) <= half.y && std::abs(q.z()) <= half.z;
    }
    case Collider::Shape::Sphere: {
      const Vector3 s = SafeScale(scale);
      const float r = static_cast<const SphereCollider&>(*c.owner).radius() * std::max({s.x, s.y, s.z});
      return q.length2() <= r * r;
    }
    case Collider::Shape::Capsule: {
      float r = 0, h = 0;
      int axis = 1;
      CapsuleDims(static_cast<const CapsuleCollider&>(*c.owner), scale, r, h, axis);
      // Zero for a capsule no taller than its diameter, so the test becomes the sphere MakeShape
      // builds.
      const float halfSeg = std::max(0.f, 0.5f * h - r);
      btVector3 onAxis(0, 0, 0);
      onAxis[axis] = std::clamp(q[axis], -halfSeg, halfSeg);
      return (q - onAxis).length2() <= r * r;
    }
  }
  return false;
}

}  // namespace pl::physics_detail
