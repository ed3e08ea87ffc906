// Rigid-body physics as the game sees it: bodies, colliders, materials, layers and the
// collision matrix, ray casts and overlap queries, and the contact callbacks delivered to
// components (Component::OnTriggerEnter/Exit, OnCollisionEnter/Exit).
//
// One fixed step (Time::fixedDeltaTime, 0.02 s, never at time scale 0), after every
// FixedUpdate:
//   1 poses that game code wrote to transforms are taken over by the bodies; pending
//     MovePosition/MoveRotation targets are applied
//   2 each dynamic body: v += (pending velocity changes) + gravity·dt, then
//     v *= max(0, 1 − drag·dt) (angular velocity likewise with angularDrag)
//   3 contacts are solved and bodies move
//   4 trigger callbacks, then collision callbacks (each inside the error guard)
//   5 transforms of moving bodies are written back.
// Free flight is integrated exactly for constant gravity, so a ballistic launch lands
// where the textbook formula says. Bodies never sleep. Impacts slower than 2 units per
// second do not bounce.
//
// Bodies and colliders take part while their component is enabled and their object is
// active in the hierarchy; leaving ends their contacts without exit callbacks and takes
// them out of queries at once. Colliders on an object with a Rigidbody, or below one,
// form that body's compound; colliders with no body above them are static and follow
// their transform when game code moves it.
//
// Contact rules: a trigger pair needs a Rigidbody (kinematic counts) on at least one side,
// trigger against trigger counts. A collision pair needs a non-kinematic body on one side
// and no trigger on either. Both sides of a trigger pair are told: the components of each
// collider's own object and of the object of the body it belongs to receive
// OnTriggerEnter/Exit with `other` the exact collider touched. A collision callback reaches the body's object (or a static
// collider's own object); Collision::gameObject is the other side's body object, else its
// collider's. A pair that stays in contact reports enter once. Pairs whose layers are
// ignored by the collision matrix neither touch nor report. Every component on a
// receiving object is called, disabled ones too (so a callback can enable a behaviour).
// Triggers overlap when their shapes intersect or touch; solids touch from 0.01 apart.
// A contact found in a step reflects the poses at the start of that step.
//
// Bad input (non-positive sizes or mass, non-finite values) is refused with one warning
// line on stderr and replaced by a sane value; it never reaches the solver.
#pragma once

#include "platform/engine.h"
#include "platform/math.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace pl {

class Rigidbody;
class Collider;

namespace physics_detail {
struct BodyState;
struct ColliderState;
}  // namespace physics_detail

// ---------------------------------------------------------------------------------------
// Materials

// How two materials' values combine for a pair. When the two sides ask for different
// rules the one listed later wins (Average < Minimum < Multiply < Maximum).
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

// Surface properties of a collider. A value type: each collider holds its own copy.
struct PhysicMaterial {
  // Friction while sliding, 0 (ice) and up.
  float dynamicFriction = 0.6f;
  // Friction at rest, 0 and up. Kept for completeness: the solver has one coefficient
  // and uses dynamicFriction for sliding and resting alike.
  float staticFriction = 0.6f;
  // 0 no bounce, 1 full bounce (clamped to [0, 1]).
  float bounciness = 0.f;
  // Combine rule for friction.
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  // Combine rule for bounciness.
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  // Combined value of a pair under the rules above.
  static float Combine(float a, PhysicMaterialCombine ra, float b, PhysicMaterialCombine rb);
};

// ---------------------------------------------------------------------------------------
// Layers

// A set of layers as a 32-bit mask (bit i = layer i).
struct LayerMask {
  std::uint32_t value = 0;

  // Mask of the named layers; unknown names are skipped (with a warning).
  static LayerMask GetMask(std::initializer_list<std::string_view> layerNames);
  // Mask of every layer.
  static constexpr LayerMask Everything() { return LayerMask{0xffffffffu}; }
  // True when layer `layer` (0..31) is in the set.
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && ((value >> layer) & 1u) != 0;
  }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
  UseGlobal,  // Physics::queriesHitTriggers decides (true by default)
  Ignore,     // triggers are skipped
  Collide,    // triggers are reported
};

// ---------------------------------------------------------------------------------------
// Rigidbody

// Whether a force is applied over the step (Force, Acceleration) or at once (Impulse,
// VelocityChange), with or without the body's mass. Per step of dt with mass m:
// Force Δv = F·dt/m, Acceleration Δv = F·dt, Impulse Δv = F/m, VelocityChange Δv = F.
// Every mode takes effect in the next fixed step.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about (bit flags, combine with |).
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(std::uint32_t(a) | std::uint32_t(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (std::uint32_t(set) & std::uint32_t(flag)) == std::uint32_t(flag);
}

// A simulated body on its object. The colliders on the object and its descendants (down
// to the next Rigidbody) form its shape. Removing or disabling the component takes the
// body out: its colliders then become static, or join a body further up the hierarchy.
// The body's pose is its object's transform; velocities are world units per second and
// radians per second.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Mass in kilograms (> 0; default 1). Non-positive or non-finite values are refused.
  float mass() const { return mass_; }
  void SetMass(float mass);
  // Linear drag per second (>= 0; default 0): each step v *= max(0, 1 − drag·dt).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  // Angular drag per second (>= 0; default 0.05), same formula on angular velocity.
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  // Whether Physics::gravity acts on the body (default true).
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  // A kinematic body feels no gravity, force or contact and moves only when moved
  // (MovePosition, MoveRotation or its transform). Default false. Making a body kinematic
  // zeroes its velocities, so releasing it later keeps nothing stale.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool on);
  // Frozen axes (default None).
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  // Swept collision against solid colliders for fast bodies (default false); triggers are
  // never swept. Works for a body whose one solid collider is centred on it (a ball).
  bool continuousCollision() const { return continuous_; }
  void SetContinuousCollision(bool on);

  // World velocity in units per second. Writes take effect at once (non-finite refused);
  // ignored on a kinematic body.
  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  // World angular velocity in radians per second.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);

  // Adds a force, acceleration, impulse or velocity change (see ForceMode), applied in
  // the next fixed step. Ignored on a kinematic body; non-finite values are refused.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // Same for torque about a world axis: Force Δω = I⁻¹·τ·dt, Acceleration τ·dt, Impulse
  // I⁻¹·τ, VelocityChange τ (I: the body's inertia tensor).
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  // Moves the body to a world position during the next fixed step. A kinematic body
  // sweeps there (bodies it meets are pushed, triggers report); a dynamic body is placed
  // there with its velocity kept. Repeated calls before a step: the last wins, and
  // position() already reads it, so `MovePosition(position() + delta)` accumulates.
  void MovePosition(const Vector3& position);
  // Turns the body to a world rotation during the next fixed step (as MovePosition).
  void MoveRotation(const Quaternion& rotation);
  // World position of the body: the pending MovePosition target, else its transform's.
  Vector3 position() const;
  // World rotation of the body: the pending MoveRotation target, else its transform's.
  Quaternion rotation() const;

  // World centre of mass (the body's position; compounds are centred on their object).
  Vector3 worldCenterOfMass() const { return position(); }

  // Internal.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  physics_detail::BodyState* state() const { return state_.get(); }

 private:
  friend struct physics_detail::BodyState;
  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool continuous_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  std::unique_ptr<physics_detail::BodyState> state_;
};

// ---------------------------------------------------------------------------------------
// Colliders

// Base of the collider shapes. Takes part while enabled and its object is active.
class Collider : public Component {
 public:
  ~Collider() override;

  // A trigger reports overlaps (OnTriggerEnter/Exit) and stops nothing. Default false.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);
  // Surface of this collider (copied).
  const PhysicMaterial& material() const { return material_; }
  void SetMaterial(const PhysicMaterial& m);
  // The body this collider belongs to (on its object or the nearest ancestor), or null
  // for a static collider. Valid until that body is removed.
  Rigidbody* attachedRigidbody() const;
  // World-space bounding box of the shape (min, max corners); zero box while not in the
  // world.
  void GetBounds(Vector3& min, Vector3& max) const;

  // Internal.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  physics_detail::ColliderState* state() const { return state_.get(); }
  enum class Shape { Box, Sphere, Capsule };
  Shape shape() const { return shape_; }

 protected:
  explicit Collider(Shape s);
  // Rebuilds the shape after a size change.
  void shapeChanged();

 private:
  Shape shape_;
  bool isTrigger_ = false;
  PhysicMaterial material_;
  std::unique_ptr<physics_detail::ColliderState> state_;
};

// An axis-aligned box in the object's local space, scaled by the transform.
class BoxCollider : public Collider {
 public:
  BoxCollider();
  // Centre in local units (default 0).
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  // Full edge lengths in local units (each > 0; default 1,1,1).
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& s);

 private:
  Vector3 center_{0, 0, 0};
  Vector3 size_{1, 1, 1};
};

// A sphere in the object's local space; the radius scales by the largest scale axis.
class SphereCollider : public Collider {
 public:
  SphereCollider();
  // Centre in local units (default 0).
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  // Radius in local units (> 0; default 0.5).
  float radius() const { return radius_; }
  void SetRadius(float r);

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
};

// Axis of a capsule in its object's local space.
enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

// A capsule (cylinder with hemispherical ends) in the object's local space.
class CapsuleCollider : public Collider {
 public:
  CapsuleCollider();
  // Centre in local units (default 0).
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);
  // Radius of the ends in local units (> 0; default 0.5).
  float radius() const { return radius_; }
  void SetRadius(float r);
  // Total length end to end, caps included, in local units (> 0; default 2). A height
  // below 2 × radius gives a sphere.
  float height() const { return height_; }
  void SetHeight(float h);
  // Local axis along which the capsule runs (default Y).
  CapsuleAxis direction() const { return direction_; }
  void SetDirection(CapsuleAxis a);

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2.f;
  CapsuleAxis direction_ = CapsuleAxis::Y;
};

// ---------------------------------------------------------------------------------------
// Contacts

// One contact point of a collision, in world space.
struct ContactPoint {
  // Where the two surfaces touch.
  Vector3 point{0, 0, 0};
  // Surface normal at the point, pointing from the other collider towards this side.
  Vector3 normal{0, 1, 0};
  // Separation along the normal (negative when penetrating).
  float separation = 0;
};

// What a collision callback receives. Valid only during the callback; keep Refs, not
// pointers, to anything in it.
struct Collision {
  // The other side's collider.
  Collider* collider = nullptr;
  // The other side's body, or null when it is static.
  Rigidbody* rigidbody = nullptr;
  // The other side's body object, else its collider's object.
  GameObject* gameObject = nullptr;
  // Velocity of this side minus the other side's at the moment of first touch, world
  // units per second (zero for an exit).
  Vector3 relativeVelocity{0, 0, 0};
  // Contact points of the pair (empty for an exit); at most 4.
  const std::vector<ContactPoint>* contactList = nullptr;

  // The other side's transform.
  Transform& transform() const { return gameObject->transform(); }
  // Number of contact points.
  int contactCount() const { return contactList ? int(contactList->size()) : 0; }
  // Contact point by index; throws std::out_of_range for a bad index.
  const ContactPoint& GetContact(int index) const;
  // The contact points (empty for an exit).
  const std::vector<ContactPoint>& contacts() const;
};

// ---------------------------------------------------------------------------------------
// Queries

// The nearest hit of a ray cast.
struct RaycastHit {
  // World point where the ray meets the surface.
  Vector3 point{0, 0, 0};
  // Surface normal at the point.
  Vector3 normal{0, 1, 0};
  // Distance from the ray's origin to the point, world units.
  float distance = 0;
  // The collider hit (valid until it is destroyed; store as Ref<Collider>).
  Collider* collider = nullptr;

  // The hit collider's body, or null.
  Rigidbody* rigidbody() const;
  // The hit collider's transform (collider must be set).
  Transform& transform() const;
};

struct Physics {
  // Gravity in world units per second squared (default (0, -19.62, 0)); applies from the
  // next step. Non-finite values are refused.
  static Vector3 gravity();
  static void SetGravity(const Vector3& g);
  // Whether queries report triggers when they ask QueryTriggerInteraction::UseGlobal
  // (default true).
  static inline bool queriesHitTriggers = true;

  // Nearest hit of the ray from `origin` along `direction` (normalised here; a zero
  // direction hits nothing) within `maxDistance` world units, against the layers in
  // `mask`. A collider that contains the origin is ignored. Colliders that are disabled
  // or on inactive objects are never hit.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Whether the ray hits anything (same rules, no hit record).
  static bool Raycast(const Vector3& origin, const Vector3& direction,
                      float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The same for a ray value with `origin` and `direction` (a camera's screen ray).
  template <class R>
    requires requires(const R& r) { Vector3(r.origin) + Vector3(r.direction); }
  static bool Raycast(const R& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask mask = LayerMask::Everything(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return Raycast(Vector3(ray.origin), Vector3(ray.direction), hit, maxDistance, mask, triggers);
  }
  // Every hit along the ray, nearest first, into `out` (cleared first); returns the count.
  static int RaycastAll(const Vector3& origin, const Vector3& direction,
                        std::vector<RaycastHit>& out, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::Everything(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Colliders on `mask` layers that touch the sphere, in the order they were created.
  static std::vector<Collider*> OverlapSphere(
      const Vector3& center, float radius, LayerMask mask = LayerMask::Everything(),
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders on `mask` layers that touch the capsule whose segment runs from `point0`
  // to `point1` (the centres of its end spheres), in creation order.
  static std::vector<Collider*> OverlapCapsule(
      const Vector3& point0, const Vector3& point1, float radius,
      LayerMask mask = LayerMask::Everything(),
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Non-allocating forms: results into `out` (cleared first, capacity kept); the count.
  static int OverlapSphereNonAlloc(const Vector3& center, float radius,
                                   std::vector<Collider*>& out,
                                   LayerMask mask = LayerMask::Everything(),
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static int OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                    std::vector<Collider*>& out,
                                    LayerMask mask = LayerMask::Everything(),
                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // The collision matrix: whether layers a and b (0..31) ignore each other (no contacts,
  // no callbacks). Symmetric; all pairs collide by default; out-of-range layers are
  // refused with a warning. Existing contacts of the pair end without exit callbacks.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // Ray length meaning "unbounded".
  static constexpr float kInfinity = 3.0e38f;
};

}  // namespace pl
