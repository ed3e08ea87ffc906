// The animation system: evaluates every enabled Animator on an active object at frame
// step 7, in the order they were enabled, each inside the error guard.
#pragma once

#include "engine/core/engine.h"
#include "platform/animation.h"

#include <vector>

namespace pl::anim {

class AnimationSystem final : public EngineSystem {
 public:
  // The single system (lives for the program).
  static AnimationSystem& Get();
  // Registers with the engine at SystemOrder::Animation; later calls do nothing. Done at
  // program start-up by this library.
  void Install();
  // Animators being evaluated (enabled, on an active object).
  void Add(Animator* a);
  void Remove(Animator* a);
  int count() const { return static_cast<int>(animators_.size()); }

  void AnimateStep(float dt, float unscaledDt) override;
  void Reset() override { animators_.clear(); }

 private:
  std::vector<Animator*> animators_;
  bool installed_ = false;
};

// Moves an object by a world displacement: through its Rigidbody when it has an enabled
// one (MovePosition, so a kinematic body sweeps and a dynamic one is placed), else by its
// transform.
void ApplyRootMotion(GameObject& object, const Vector3& worldDelta);

}  // namespace pl::anim
