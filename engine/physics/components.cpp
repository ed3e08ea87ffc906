// The Rigidbody and collider components: validated settings forwarded to the world.
#include "engine/physics/convert.h"
#include "engine/physics/world.h"

#include <cmath>

namespace pl {

using physics_detail::Finite;
using physics_detail::FromBt;
using physics_detail::ToBt;
using physics_detail::Warn;
using physics_detail::World;

namespace {

// Stands in for a mass of zero or less; it is no lower limit, so a mass of 1e-5 is kept as given.
constexpr float kMinMass = 1e-3f;
constexpr float kMinSize = 1e-3f;

// A length that must be positive: non-finite keeps `previous`, too small is clamped.
float CheckedLength(const Component& c, float value, float previous, const char* what) {
  // Tested first because NaN <= 0 is false, so a NaN would otherwise pass through as a valid
  // length.
  if (!Finite(value)) {
    Warn(c, (std::string(what) + " must be finite; kept the previous value").c_str());
    return previous;
  }
  // -2 becomes 0.001, while 0.0005 is positive and passes unchanged.
  if (value <= 0) {
    Warn(c, (std::string(what) + " must be positive; clamped").c_str());
    return kMinSize;
  }
  return value;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Rigidbody

Rigidbody::Rigidbody() : state_(std::make_unique<physics_detail::BodyState>(this)) {
  World::Get();
}

// Done in the destructor's body, while state_ still exists; members are destroyed only after it.
Rigidbody::~Rigidbody() { World::Get().forgetBody(*state_); }

void Rigidbody::Awake() {}
void Rigidbody::OnEnable() { World::Get().enableBody(*state_); }
void Rigidbody::OnDisable() { World::Get().disableBody(*state_); }
void Rigidbody::OnDestroy() {}

// Keeps the stored mass above zero, which AddForce relies on when it divides by mass_. bodyChanged
// receives only the state, so the field must be stored before that call.
void Rigidbody::SetMass(float mass) {
  if (!Finite(mass)) {
    Warn(*this, "mass must be finite; kept the previous value");
    return;
  }
  if (mass <= 0) {
    Warn(*this, "mass must be positive; clamped");
    mass = kMinMass;
  }
  mass_ = mass;
  World::Get().bodyChanged(*state_);
}

// The two bad cases end differently: -1 becomes 0, while NaN or infinity keeps the current drag.
void Rigidbody::SetDrag(float drag) {
  if (!Finite(drag) || drag < 0) {
    Warn(*this, "drag must be finite and not negative; clamped");
    drag = Finite(drag) ? 0.f : drag_;
  }
  drag_ = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!Finite(drag) || drag < 0) {
    Warn(*this, "angular drag must be finite and not negative; clamped");
    drag = Finite(drag) ? 0.f : angularDrag_;
  }
  angularDrag_ = drag;
}

void Rigidbody::SetUseGravity(bool on) { useGravity_ = on; }

void Rigidbody::SetIsKinematic(bool on) {
  // Without this early return, setting the same mode again would stop a moving body.
  if (on == isKinematic_) return;
  isKinematic_ = on;
  // Neither way keeps motion: a held body has none, a released one starts from rest.
  state_->rb->setLinearVelocity(btVector3(0, 0, 0));
  state_->rb->setAngularVelocity(btVector3(0, 0, 0));
  // Pushes gathered by AddForce and AddTorque are dropped as well, so none from before the switch
  // acts after it.
  state_->deltaV = state_->accel = state_->deltaW = state_->angAccel = Vector3(0);
  state_->kinematicVelocity = Vector3(0);
  World::Get().bodyChanged(*state_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  World::Get().bodyChanged(*state_);
}

void Rigidbody::SetContinuousCollision(bool on) {
  continuous_ = on;
  World::Get().bodyChanged(*state_);
}

// Reports zero for a kinematic body even when it is being moved; kinematicVelocity in the state is
// not consulted.
Vector3 Rigidbody::velocity() const {
  if (isKinematic_) return Vector3(0);
  return FromBt(state_->rb->getLinearVelocity());
}

// A non-finite value warns whatever the mode, but a finite one on a kinematic body is ignored
// silently.
void Rigidbody::SetVelocity(const Vector3& v) {
  if (!Finite(v)) {
    Warn(*this, "velocity must be finite; refused");
    return;
  }
  if (isKinematic_) return;
  // The factor multiplies axis by axis, so a locked axis gains no speed: (3, 4, 0) with factor (1,
  // 0, 1) sets (3, 0, 0).
  state_->rb->setLinearVelocity(ToBt(v) * state_->rb->getLinearFactor());
}

Vector3 Rigidbody::angularVelocity() const {
  if (isKinematic_) return Vector3(0);
  return FromBt(state_->rb->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (!Finite(w)) {
    Warn(*this, "angular velocity must be finite; refused");
    return;
  }
  if (isKinematic_) return;
  state_->rb->setAngularVelocity(ToBt(w) * state_->rb->getAngularFactor());
}

// Only adds to sums kept in the state, so velocity() does not change during the call and several
// pushes add up. With mass 2, a push of 10 adds 5 to accel as Force, 10 to accel as Acceleration,
// 5 to deltaV as Impulse and 10 to deltaV as VelocityChange.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!Finite(force)) {
    Warn(*this, "force must be finite; refused");
    return;
  }
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force: state_->accel += force / mass_; break;
    case ForceMode::Acceleration: state_->accel += force; break;
    case ForceMode::Impulse: state_->deltaV += force / mass_; break;
    case ForceMode::VelocityChange: state_->deltaV += force; break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!Finite(torque)) {
    Warn(*this, "torque must be finite; refused");
    return;
  }
  if (isKinematic_) return;
  const btRigidBody& rb = *state_->rb;
  // The world-space inverse inertia plays the part that 1 / mass plays in AddForce, and depends on
  // the body's current orientation. Acceleration and VelocityChange leave it out and use the
  // torque as given.
  const Vector3 scaled = FromBt(rb.getInvInertiaTensorWorld() * ToBt(torque));
  switch (mode) {
    case ForceMode::Force: state_->angAccel += scaled; break;
    case ForceMode::Acceleration: state_->angAccel += torque; break;
    case ForceMode::Impulse: state_->deltaW += scaled; break;
    case ForceMode::VelocityChange: state_->deltaW += torque; break;
  }
}

// Records a target without touching the transform. A second call before the target is consumed
// replaces the first.
void Rigidbody::MovePosition(const Vector3& p) {
  if (!Finite(p)) {
    Warn(*this, "MovePosition target must be finite; refused");
    return;
  }
  state_->movePos = p;
  state_->hasMovePos = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  // The dot product is the squared length, so anything shorter than 1e-6 is refused; normalising
  // it below would divide by almost zero.
  if (!Finite(q) || glm::dot(q, q) < 1e-12f) {
    Warn(*this, "MoveRotation target must be a finite rotation; refused");
    return;
  }
  state_->moveRot = glm::normalize(q);
  state_->hasMoveRot = true;
}

// A pending MovePosition target is returned ahead of the transform, so code that moves a body in
// small additions builds on its own last request.
Vector3 Rigidbody::position() const {
  return state_->hasMovePos ? state_->movePos : transform().position();
}

Quaternion Rigidbody::rotation() const {
  return state_->hasMoveRot ? state_->moveRot : transform().rotation();
}

// ---------------------------------------------------------------------------------------
// Colliders

Collider::Collider(Shape s)
    : shape_(s), state_(std::make_unique<physics_detail::ColliderState>(this)) {
  World::Get();
}

Collider::~Collider() { World::Get().forgetCollider(*state_); }

void Collider::Awake() {}
void Collider::OnEnable() { World::Get().enableCollider(*state_); }
void Collider::OnDisable() { World::Get().disableCollider(*state_); }
void Collider::OnDestroy() {}

void Collider::SetIsTrigger(bool on) {
  if (on == isTrigger_) return;
  isTrigger_ = on;
  // false says the geometry is unchanged; shapeChanged() passes true.
  World::Get().colliderChanged(*state_, false);
}

// Works on a copy, so material_ only ever receives checked values. Bounciness 1.5 becomes 1, but
// NaN or infinity becomes the lower limit, 0, rather than the previous value as in the length
// setters.
void Collider::SetMaterial(const PhysicMaterial& m) {
  PhysicMaterial v = m;
  auto fix = [&](float& f, float lo, float hi, const char* what) {
    if (!Finite(f) || f < lo || f > hi) {
      Warn(*this, what);
      f = Finite(f) ? std::fmin(std::fmax(f, lo), hi) : lo;
    }
  };
  fix(v.dynamicFriction, 0.f, 1e6f, "friction must be finite and not negative; clamped");
  fix(v.staticFriction, 0.f, 1e6f, "friction must be finite and not negative; clamped");
  fix(v.bounciness, 0.f, 1.f, "bounciness must lie in [0, 1]; clamped");
  material_ = v;
  World::Get().materialChanged(*state_);
}

// The nearest active and enabled body wins, starting with the collider's own object. A disabled
// one is passed over and the search goes on to its parents; null means none was found.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* rb = t->gameObject().GetComponent<Rigidbody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider::shapeChanged() { World::Get().colliderChanged(*state_, true); }

BoxCollider::BoxCollider() : Collider(Shape::Box) {}

void BoxCollider::SetCenter(const Vector3& c) {
  if (!Finite(c)) {
    Warn(*this, "centre must be finite; refused");
    return;
  }
  center_ = c;
  shapeChanged();
}

// Each axis is checked alone: (2, NaN, -1) over a previous (1, 1, 1) gives (2, 1, 0.001) with two
// warnings.
void BoxCollider::SetSize(const Vector3& s) {
  Vector3 v;
  for (int i = 0; i < 3; ++i) v[i] = CheckedLength(*this, s[i], size_[i], "box size");
  size_ = v;
  shapeChanged();
}

SphereCollider::SphereCollider() : Collider(Shape::Sphere) {}

void SphereCollider::SetCenter(const Vector3& c) {
  if (!Finite(c)) {
    Warn(*this, "centre must be finite; refused");
    return;
  }
  center_ = c;
  shapeChanged();
}

// A non-finite radius stores the old one again and still reports a shape change, unlike SetCenter,
// which returns before doing so.
void SphereCollider::SetRadius(float r) {
  radius_ = CheckedLength(*this, r, radius_, "sphere radius");
  shapeChanged();
}

CapsuleCollider::CapsuleCollider() : Collider(Shape::Capsule) {}

void CapsuleCollider::SetCenter(const Vector3& c) {
  if (!Finite(c)) {
    Warn(*this, "centre must be finite; refused");
    return;
  }
  center_ = c;
  shapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = CheckedLength(*this, r, radius_, "capsule radius");
  shapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = CheckedLength(*this, h, height_, "capsule height");
  shapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleAxis a) {
  // An enum class can hold a number cast from outside its named values, so the axis is checked
  // before it is stored.
  if (a != CapsuleAxis::X && a != CapsuleAxis::Y && a != CapsuleAxis::Z) {
    Warn(*this, "capsule axis must be X, Y or Z; using Y");
    a = CapsuleAxis::Y;
  }
  direction_ = a;
  shapeChanged();
}

}  // namespace pl
