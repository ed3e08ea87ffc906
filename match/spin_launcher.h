// The spin launcher: a stand-alone kick for a ball with a rigid body. Space launches the
// ball from where it lies towards a marker at 15° elevation with a sideways spin; while
// the ball is in the air a constant sideways force bends its path back against the spin,
// and the force pauses while the ball touches the ground. The match does not use it (its
// kicks come from the path input); designers may put it on a ball to try curved kicks.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

namespace game {

// On a ball object that carries a Rigidbody.
class ballCurve : public pl::Component {
 public:
  // The ball body on this object, taken at the first frame.
  pl::Ref<pl::Rigidbody> rb;
  // Target marker the space key launches towards (scene-set).
  pl::Ref<pl::Transform> p1;
  // Spin and bend strength: the launch's sideways push is strength / 1.35 units/s and
  // the bending force is strength (force units, so strength / mass units/s² of drift).
  float curveStrength = 1.f;
  // The ball touches an object tagged "ground": no bending force.
  bool stopPulling = false;

  // Adds the launch velocity (mass-independent) from `startPoint` towards `endPoint`
  // (world points): the 15° ballistic speed for that distance plus a sideways spin push
  // of `strength` / 1.35 along (up × direction). Equal points push nothing.
  void LaunchAsProjectileWithSpin(pl::Vector3 startPoint, pl::Vector3 endPoint, float strength);

  // Launch elevation in degrees.
  static constexpr float kElevation = 15.f;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const pl::Collision& collision) override;
  void OnCollisionExit(const pl::Collision& collision) override;
};

}  // namespace game
