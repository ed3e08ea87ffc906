#include "engine/animation/animation_system.h"

#include "platform/physics.h"

#include <algorithm>
#include <exception>

namespace pl::anim {

AnimationSystem& AnimationSystem::Get() {
  // Never destroyed: animators may still unregister while the engine tears down at exit.
  static AnimationSystem* system = [] {
    auto* s = new AnimationSystem();
    s->animators_.reserve(64);  // a scene's animators join without allocating
    return s;
  }();
  return *system;
}

namespace {
// Registered before main() so that it never joins the engine's list while the frame loop
// walks that list (an Animator may be woken from inside another system's step).
[[maybe_unused]] const bool installedAtStartUp = (AnimationSystem::Get().Install(), true);
}  // namespace

void AnimationSystem::Install() {
  if (installed_) return;
  Engine::Get().AddSystem(this, SystemOrder::Animation);
  installed_ = true;
}

void AnimationSystem::Add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimationSystem::Remove(Animator* a) { std::erase(animators_, a); }

void AnimationSystem::AnimateStep(float dt, float /*unscaledDt*/) {
  // By index: an evaluation may disable animators (through physics or a destroyed bone).
  for (std::size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    try {
      a->Evaluate(dt);
    } catch (const std::exception& e) {
      ReportError(e.what(), a->typeName(), "Evaluate");
    }
  }
}

void ApplyRootMotion(GameObject& object, const Vector3& worldDelta) {
  if (Rigidbody* rb = object.GetComponent<Rigidbody>(); rb && rb->enabled()) {
    rb->MovePosition(rb->position() + worldDelta);
    return;
  }
  object.transform().Translate(worldDelta);
}

}  // namespace pl::anim
