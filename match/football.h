// The ball: launches the ball body along the user's path (a ballistic kick towards the
// path's end, 12° or 22.5° elevation by distance), spins the visible mesh and bends the
// flight sideways by the curve of the path, casts the shot ray that warns the
// goalkeeper, and reacts to what the ball touches (the contact rules).
//
// The bend moves the body itself, out to the side and back onto the kick's line by the
// time it arrives, so the ball the player sees is the ball that meets the posts, the
// net, the goalkeeper and every volume; the mesh stays centred on the body.
#pragma once

#include "base/pitch_geometry.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/tween.h"

namespace game {

class GameManager;

// Distance in world units from which a kick is a long pass (a 22.5° lob in slow motion).
inline constexpr float kLongPassDistance = 100.f;
// Fastest a kick leaves the foot: 35 m/s, world units per second.
inline constexpr float kMaxShotSpeed = 70.f;
// A path ending this far past the goal line (or further) lifts the ball to just under the
// bar; ending on the line keeps it on the grass (world units; heights of the ball's centre
// above the pitch as it crosses the line).
inline constexpr float kLiftDepth = 6.f;
inline constexpr float kLowestCrossing = 0.3f;
inline constexpr float kHighestCrossing = 4.55f;

// What a kick needs to know (world units, seconds, degrees).
struct ShotInput {
  float distance = 0.f;      // straight-line distance to the path's end
  float upwardDegree = 12.f; // elevation of the launch formula
  float gravity = 19.62f;    // length of the gravity vector
  bool doubled = false;      // a shot outside training: horizontal pace doubled
  float lineDistance = 0.f;  // path into the goal: ground distance to the goal line (else 0)
  float depthPastLine = 0.f; // path into the goal: how far past the line it ends
  float startHeight = pitch::kBallRadius; // the ball's centre above the pitch at the kick
};
// Take-off velocity of a kick (units/s): up and along the ground towards the path's end.
struct ShotVelocity {
  float vertical = 0.f;
  float horizontal = 0.f;
};

// On the ball object, which carries the ball's rigid body, collider and trigger volume;
// the visible model is the child `ballMesh`.
class football : public pl::Component {
 public:
  // The scene's ball; unset once its scene is gone.
  static inline pl::Ref<football> instance;

  // The hub, taken at the first frame.
  pl::Ref<GameManager> gameManager;
  // The ball body, taken from this object at the first frame.
  pl::Ref<pl::Rigidbody> rb;
  // The visible ball model, a child of this object (scene-set).
  pl::Ref<pl::Transform> ballMesh;
  // The path's last point and middle point (index count / 2) at the latest release.
  pl::Vector3 targetPoint{0, 0, 0};
  pl::Vector3 centerPoint{0, 0, 0};
  // Elevation in degrees of the latest launch: 12 or 22.5.
  float upwardDegree = 0.f;
  // Straight-line distance from the ball to targetPoint at the latest launch, world units.
  float distance = 0.f;
  // Horizontal launch speed v·cos(elevation) of the latest launch (units/s), before the
  // long-pass division or the shot doubling.
  float forwardForce = 0.f;
  // Layers tested by the goal ray (scene-set).
  pl::LayerMask goalLayer;

  // The ball has decided the attempt's outcome; never cleared within a scene load.
  bool goalOnce = false;
  // A miss or out zone has been entered; never cleared within a scene load.
  bool missOrOutBool = false;
  // Dust played at the first landing after a kick (scene-set).
  pl::Ref<pl::ParticleSystem> dustParticle;

  // Launches the ball body from `startPoint` towards `endPoint` (world points).
  void LaunchAsProjectile(pl::Vector3 startPoint, pl::Vector3 endPoint);
  // Starts the curve offset of the latest launch.
  void curveFunc();
  // The launch 0.1 s after a release (scheduled).
  void waitFunc();
  // Logs the ball's speed (scheduled after the curve time).
  void checkSpeedFunc();
  // The shot ray towards targetPoint: warns the goalkeeper, sets throwToGoalBool.
  void footballRayFunc();
  // Snap to mesh: moves the ball object sideways onto its mesh and recentres the mesh.
  void ballRepositionFunc();
  // A team-mate has the ball: the opponent who held it lets go (his clearance then does
  // nothing) and is no longer on record.
  void takeBallFromOpponent();
  // Takes the rigid body off the ball now (a save in the goalkeeper's hands); the
  // component itself goes at the end of the frame. Safe when there is none.
  void removeRigidbody();

  // Curve offset (local x of the mesh) for a launch over `distance` whose path bends
  // `side` degrees: the table of the curve rules. Distances of 30 or less have none.
  static float CurveOffset(float distance, float side);
  // The bend's offset `s` seconds into a bend of length c and time `time`: out to c
  // with out-quadratic easing by `time`, back to 0 by 2 × time (mirrored).
  static float CurveAt(float c, float time, float s);
  // The kick for a launch: the ballistic formula (a long pass lands at the path's end; a
  // shot outside training doubled horizontally, never faster than kMaxShotSpeed); a path
  // ending inside the goal sets the height at which the ball crosses the line.
  static ShotVelocity ShotLaunch(const ShotInput& in);
  // Signed angle in degrees from a to b about world up (negative when (a × b).y < 0).
  static float SignedSide(const pl::Vector3& a, const pl::Vector3& b);

  // The sideways offset of the flight from the kick's straight line (world units, along
  // the ball object's local x at the launch); 0 once the bend has played out.
  float curveOffset() const { return curveOffset_; }
  // True while the bend is still moving the body.
  bool isCurving() const { return curving_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  // Contact rules (match/football_contacts.cpp).
  void OnTriggerEnter(pl::Collider& other) override;
  void OnCollisionEnter(const pl::Collision& collision) override;
  void OnCollisionExit(const pl::Collision& collision) override;

 private:
  // Contact-rule helpers (match/football_contacts.cpp).
  void stopBall();
  void followTriggerRule(pl::GameObject& root);
  void bounceOff(const pl::Vector3& normal);
  void catchInHand(pl::Transform& hand);
  // Ends the bend: the body keeps the velocity it has (a contact) or, when the bend
  // played out, goes on along the kick's line.
  void stopCurve(bool backOnLine);

  // The bend in flight: its clock as a tween keyed on the mesh (pausing the mesh's
  // tweens also ends the bend), the axis it acts along, its length and time, the offset
  // due now, how much of it the body has been moved so far and the sideways speed added
  // in the last physics step.
  pl::Tween curveTween_;
  pl::Vector3 curveAxis_{1, 0, 0};
  float curveOffset_ = 0.f;
  float curveApplied_ = 0.f;
  float curveSpeed_ = 0.f;
  float curveLength_ = 0.f;
  float curveTime_ = 0.f;
  float curveClock_ = 0.f;
  bool curving_ = false;
  // The latest launch was a shot kicked twice as hard horizontally.
  bool doubledShot_ = false;
  // Horizontal speed of the latest kick as it left the foot (units/s).
  float kickHorizontal_ = 0.f;
  // Logs where the ball first crosses the goal line from the pitch side (per frame).
  void reportGoalLine();
  // Logs how far from the path's end a long pass first comes down (at its first
  // contact with the pitch since the kick).
  void reportLongPassLanding();
  bool longPassInFlight_ = false;
  // A landing this close to the path's end is near it (world units).
  static constexpr float kLandedNear = 5.f;
  bool wasBeforeLine_ = true;
  bool lineReported_ = false;
};

}  // namespace game
