// Small probes that designers attach while building scenes; none takes part in play.
// They write measurements and markers to the game log or drive one animation parameter.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"

namespace game {

// At its first frame, writes the distances from `far`, `mid` and `close` to the hub's
// goal: "far distance :  D", "mid distance :  D", "close distance :  D" (world units).
// Needs the gameplay hub with its Goal; a missing object stops the measurement there.
class checkdistance : public pl::Component {
 public:
  // The three measured objects (scene-set).
  pl::Ref<pl::GameObject> far;
  pl::Ref<pl::GameObject> mid;
  pl::Ref<pl::GameObject> close;
  // The distances measured at the first frame, in world units.
  float farDistance = 0.f;
  float midDistance = 0.f;
  float closeDistance = 0.f;

  void Start() override;
};

// A marker: registers itself class-wide when created and logs "check 1" on request.
class checkone : public pl::Component {
 public:
  // The last created checkone; unset once its object is gone.
  static inline pl::Ref<checkone> instance;
  // A counter designers read and write through c.
  int coin = 0;
  // Read-write access to coin.
  int c() const { return coin; }
  void c(int value) { coin = value; }

  // Writes "check 1" to the game log.
  void checkonfunc();
  // Sets coin to 5.
  void setcoinval();

  void Awake() override;
};

// At its first frame, schedules checkone::instance's checkonfunc 1 s of game time later
// (on that component, so the call dies with its object). Without a checkone in the
// scene there is nothing to call and nothing happens.
class checktwo : public pl::Component {
 public:
  // Seconds of game time before the call.
  static constexpr float kDelay = 1.f;
  void Start() override;
};

// Every frame, `dot` = the signed angle in degrees about world up from (p2 − p1) to
// (p3 − p1): positive when p3 lies clockwise of p2 seen from above. Stays as it was while
// a point is unset.
class test : public pl::Component {
 public:
  // The three points (scene-set).
  pl::Ref<pl::Transform> p1;
  pl::Ref<pl::Transform> p2;
  pl::Ref<pl::Transform> p3;
  // The latest angle in degrees, in [-180, 180].
  float dot = 0.f;

  void Update() override;
};

// Drives the float parameter "idle multiple states" of an animator: 1 for the right
// strafe, 0 for the left. Bound to buttons by the designers.
class anmimatincheck : public pl::Component {
 public:
  // The animator driven (scene-set; the Animator on this object when left unset).
  pl::Ref<pl::Animator> anim;
  // Name of the driven parameter.
  static constexpr const char* kParameter = "idle multiple states";

  // Sets the parameter to 1.
  void rightStafeFunc();
  // Sets the parameter to 0.
  void leftStafeFunc();

  void Awake() override;
};

// A placeholder designers used while learning the tools; it has no behaviour.
class learning : public pl::Component {};

}  // namespace game
