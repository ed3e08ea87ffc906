// Bullet shapes for the collider components: building them at the transform's scale,
// their mass properties and point containment.
#pragma once

#include "platform/physics.h"

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace pl::physics_detail {

struct ColliderState;

// The collider's shape in world units for a transform of lossy scale `scale`.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const Vector3& scale);
// The collider's centre in its object's local units.
Vector3 ColliderCenter(const Collider& c);
// Principal inertia of a body of `mass` made of `solids` (a unit sphere when empty).
btVector3 BodyInertia(const std::vector<ColliderState*>& solids, float mass);
// Radius of the sphere swept for continuous collision of a body.
float CcdRadius(const std::vector<ColliderState*>& solids);
// True when the world point lies inside the collider's shape (placed colliders only).
bool ContainsPoint(const ColliderState& c, const btTransform& shapeWorldPose, const btVector3& p);

}  // namespace pl::physics_detail
