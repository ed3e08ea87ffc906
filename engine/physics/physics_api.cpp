// The small value types and settings of platform/physics.h: materials, layer masks, the
// collision matrix, gravity, contact records and hit records.
#include "engine/physics/convert.h"
#include "engine/physics/world.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace pl {

using physics_detail::Finite;
using physics_detail::FromBt;
using physics_detail::World;

float PhysicMaterial::Combine(float a, PhysicMaterialCombine ra, float b, PhysicMaterialCombine rb) {
  // The rule with the higher enum value decides for both materials, so swapping the two sides
  // gives the same result. When both ask for Multiply, 0.5 and 0.4 combine to 0.2.
  switch (std::max(ra, rb)) {
    case PhysicMaterialCombine::Average: return 0.5f * (a + b);
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
  }
  // Reached when the rule is a cast value outside the enumerators; it then averages.
  return 0.5f * (a + b);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
  LayerMask m;
  for (std::string_view name : layerNames) {
    const int layer = Layers::NameToLayer(name);
    // The range check also keeps the shift below within 32 bits. Layers 0 and 3 give the mask 9,
    // and an unknown name is skipped without losing the others.
    if (layer < 0 || layer > 31) {
      Debug::LogWarning("physics: unknown layer '" + std::string(name) + "' left out of a mask");
      continue;
    }
    m.value |= 1u << layer;
  }
  return m;
}

Vector3 Physics::gravity() { return World::Get().gravity; }

void Physics::SetGravity(const Vector3& g) {
  if (!Finite(g)) {
    Debug::LogWarning("physics: non-finite gravity refused");
    return;
  }
  World::Get().gravity = g;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Debug::LogWarning("physics: IgnoreLayerCollision with a layer outside 0..31 refused");
    return;
  }
  World& w = World::Get();
  // Leaves early when nothing changes, so setIgnore runs only for a real switch.
  if (w.ignores(a, b) == ignore) return;
  w.setIgnore(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  // Layers outside the range read as not ignored, without a warning.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return World::Get().ignores(a, b);
}

const ContactPoint& Collision::GetContact(int index) const {
  // A record without a list is treated like an empty one, so even index 0 throws.
  if (!contactList || index < 0 || index >= static_cast<int>(contactList->size()))
    throw std::out_of_range("contact index " + std::to_string(index) + " out of range");
  return (*contactList)[static_cast<std::size_t>(index)];
}

const std::vector<ContactPoint>& Collision::contacts() const {
  // Static, so the returned reference stays valid after the call.
  static const std::vector<ContactPoint> none;
  return contactList ? *contactList : none;
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform& RaycastHit::transform() const {
  // A reference cannot express a miss, so this throws where rigidbody() returns null.
  if (!collider) throw MissingReference("RaycastHit has no collider");
  return collider->transform();
}

void Collider::GetBounds(Vector3& min, Vector3& max) const {
  const auto& s = *state();
  // A collider that is not in the world reports an empty box at the origin.
  if (!s.placed) {
    min = max = Vector3(0);
    return;
  }
  World::Get().prepareQueries();
  btVector3 mn, mx;
  // The bounds follow the axes of the pose's space, so a unit cube turned 45 degrees about Y spans
  // about 1.41 in X and Z.
  s.shape->getAabb(World::shapePose(s), mn, mx);
  min = FromBt(mn);
  max = FromBt(mx);
}

}  // namespace pl
