// Transform: local pose, lazily computed world pose, parenting.
#include "engine/core/engine_impl.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace pl {

Transform::~Transform() = default;

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform& Transform::GetChild(int index) const {
  // A bad index throws, and inside a lifecycle callback that ends as an error report.
  if (index < 0 || index >= static_cast<int>(children_.size()))
    throw std::out_of_range("child index " + std::to_string(index) + " of " + owner_->name);
  return *children_[static_cast<std::size_t>(index)];
}

// Looks at direct children only and returns the first match in child order.
Transform* Transform::Find(std::string_view name) const {
  for (Transform* c : children_)
    if (c->owner_->name == name) return c;
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  // The walk starts at this transform, so it counts as a child of itself; SetParent uses that to
  // refuse parenting an object to itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::markChanged() {
  // The whole subtree is marked, because each world pose depends on its ancestors. updateWorld can
  // therefore stop at the first transform that is not dirty.
  worldDirty_ = true;
  ++changeCount_;
  for (Transform* c : children_) c->markChanged();
}

void Transform::updateWorld() const {
  if (!worldDirty_) return;
  if (parent_) {
    // The parent is brought up to date first, recursively, since the lines below read its cached
    // values directly.
    parent_->updateWorld();
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = parent_->worldScale_ * localScale_;
    // The local offset is scaled, then rotated, then moved. With an unrotated parent at (10, 0, 0)
    // of scale 2, a local (1, 0, 0) lands at (12, 0, 0).
    worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * (parent_->worldScale_ * localPosition_);
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    worldPosition_ = localPosition_;
  }
  worldDirty_ = false;
}

// Changes the child list alone; the child's own parent_ is left to the caller.
void Transform::removeChild(Transform* child) { std::erase(children_, child); }

void Transform::SetParent(Transform* parent, bool keepWorldPosition) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) {
    Debug::LogWarning("cannot parent " + owner_->name + " under its own descendant");
    return;
  }
  // Activity and world pose are read before relinking, because both depend on the old chain of
  // parents.
  const bool wasActive = owner_->activeInHierarchy();
  const Vector3 wp = position();
  const Quaternion wr = rotation();
  const Vector3 ws = lossyScale();
  if (parent_) parent_->removeChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPosition) {
    if (parent_) {
      const Vector3 ps = parent_->lossyScale();
      const Quaternion inv = glm::inverse(parent_->rotation());
      localRotation_ = inv * wr;
      // Undoes the formula in updateWorld. To keep a world position of (12, 0, 0) under an
      // unrotated parent at (10, 0, 0) with scale 2, the local position becomes (1, 0, 0).
      localPosition_ = (inv * (wp - parent_->position())) / ps;
      localScale_ = ws / ps;
    } else {
      localRotation_ = wr;
      localPosition_ = wp;
      localScale_ = ws;
    }
  }
  // Needed even when the local pose is unchanged, since a new parent gives a new world pose.
  markChanged();
  const bool nowActive = owner_->activeInHierarchy();
  // Moving between active and inactive parents has the same effect on components as SetActive, but
  // runs only when the overall state flips.
  if (wasActive != nowActive) {
    auto& e = Engine::Get().impl();
    if (nowActive) {
      e.activateTree(*owner_);
    } else {
      // The subtree lost its active ancestors: run its disable steps.
      const bool self = owner_->activeSelf_;
      if (self) e.deactivateTree(*owner_);
    }
  }
}

Vector3 Transform::position() const {
  updateWorld();
  return worldPosition_;
}

Quaternion Transform::rotation() const {
  updateWorld();
  return worldRotation_;
}

Vector3 Transform::lossyScale() const {
  updateWorld();
  return worldScale_;
}

void Transform::SetPosition(const Vector3& p) {
  if (parent_) {
    parent_->updateWorld();
    // The inverse of updateWorld's position formula: subtract the parent position, undo its
    // rotation, then divide by its scale.
    localPosition_ = (glm::inverse(parent_->worldRotation_) * (p - parent_->worldPosition_)) / parent_->worldScale_;
  } else {
    localPosition_ = p;
  }
  markChanged();
}

void Transform::SetRotation(const Quaternion& q) {
  localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * q : q;
  // Renormalizing keeps rounding errors from building up over repeated rotations.
  localRotation_ = glm::normalize(localRotation_);
  markChanged();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  markChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  markChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  markChanged();
}

void Transform::SetForward(const Vector3& direction) {
  // A direction shorter than about 0.000001 points nowhere useful, so the current rotation is
  // kept.
  if (Math::SqrMagnitude(direction) < 1e-12f) return;
  SetRotation(Math::LookRotation(direction, Math::Up));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  const Vector3 d = worldPoint - position();
  if (Math::SqrMagnitude(d) < 1e-12f) return;
  SetRotation(Math::LookRotation(d, worldUp));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
  const Quaternion q = Math::Euler(eulerDegrees);
  // Multiplying on the left turns about the world axes, while multiplying the local rotation on
  // the right turns about the object's own axes.
  if (worldSpace) SetRotation(q * rotation());
  else SetLocalRotation(localRotation_ * q);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  updateWorld();
  return worldPosition_ + worldRotation_ * (worldScale_ * local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  updateWorld();
  // Reverses TransformPoint step by step, so the division by scale comes last.
  return (glm::inverse(worldRotation_) * (world - worldPosition_)) / worldScale_;
}

Matrix4 Transform::localToWorldMatrix() const {
  updateWorld();
  // Translation, rotation and scale are multiplied in that order, so the matrix maps a point just
  // as TransformPoint does.
  Matrix4 m = glm::translate(Matrix4(1.f), worldPosition_) * glm::mat4_cast(worldRotation_);
  return glm::scale(m, worldScale_);
}

}  // namespace pl
