// The ball's physical body and the grass it bounces on, shared by every scene and test
// scene with a ball in play, so that a ball behaves the same wherever it is kicked.
#pragma once

#include "base/pitch_geometry.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace pl::scenes {

using game::pitch::kBallRadius;

// Leather: how the ball bounces and grips.
inline PhysicMaterial BallMaterial() {
  PhysicMaterial leather;
  leather.bounciness = 0.5f;
  leather.dynamicFriction = leather.staticFriction = 0.4f;
  return leather;
}

// The grass under the ball.
inline PhysicMaterial TurfMaterial() {
  PhysicMaterial turf;
  turf.bounciness = 0.45f;
  turf.dynamicFriction = turf.staticFriction = 0.5f;
  return turf;
}

// The ball's body on `ball`: 1 kg, angular drag 0.5, continuous collision (a shot must
// not pass through a post between two steps), and a solid leather sphere of kBallRadius.
// Both components live as long as the object.
struct BallBody {
  Rigidbody& body;
  SphereCollider& solid;
};
inline BallBody AddBallBody(GameObject& ball) {
  auto& body = ball.AddComponent<Rigidbody>();
  body.SetMass(1.f);
  body.SetAngularDrag(0.5f);
  body.SetContinuousCollision(true);
  auto& solid = ball.AddComponent<SphereCollider>();
  solid.SetRadius(kBallRadius);
  solid.SetMaterial(BallMaterial());
  return {body, solid};
}

}  // namespace pl::scenes
