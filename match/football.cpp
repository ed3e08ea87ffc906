// The ball's launch and flight: the release check, the ballistic kick, the spin and curve
// offset of the mesh, the speed check, the shot ray and the snap to mesh.
#include "match/football.h"

#include "base/log_texts.h"
#include "match/game_manager.h"
#include "match/line_draw.h"
#include "platform/input.h"
#include "match/players/goalkeeper.h"
#include "match/players/log_text.h"

#include <cmath>

namespace game {
using namespace pl;

namespace {
// Degrees to radians as the launch formula writes them.
constexpr float kDeg2Rad = 0.017453292f;
constexpr float kTwoDeg2Rad = 0.034906585f;

Vector3 directionOrZero(const Vector3& v) {
  const float len = Math::Magnitude(v);
  return len > 1e-5f ? v / len : Vector3(0.f);
}
}  // namespace

void football::Awake() { instance = this; }

void football::Start() {
  gameManager = GameManager::instance;
  rb = GetComponent<Rigidbody>();
}

void football::OnDestroy() {}

void football::Update() {
  reportGoalLine();
  if (!Input::GetMouseButtonUp(0)) return;
  lineDraw* path = lineDraw::Instance.get();
  // A tap without a path, or a second release while the ball flies, kicks nothing.
  if (!path || !path->releaseKicks()) return;
  const std::vector<Vector3>& pts = path->points;
  targetPoint = pts.back();
  Invoke(&football::waitFunc, 0.1f);
  centerPoint = pts[pts.size() / 2];
  gameManager->playersPassMovement.Invoke();
}

void football::reportLongPassLanding() {
  if (!longPassInFlight_) return;
  // Down on the grass for the first time since the kick: how far from the path's end.
  longPassInFlight_ = false;
  const Vector3 p = transform().position();
  const float off = std::hypot(p.x - targetPoint.x, p.z - targetPoint.z);
  Debug::Log({logtext::kLongPassLanded, NumText(off)});
  if (off <= kLandedNear) Debug::Log(logtext::kLongPassLandedNear);
}

void football::reportGoalLine() {
  const GameObject* goal = gameManager ? gameManager->Goal.get() : nullptr;
  if (!goal) return;
  const Vector3 p = transform().position();
  const Vector3 g = goal->transform().position();
  const bool before = p.z < g.z;
  // Once per crossing of the line from the pitch side: where the ball went through it.
  if (wasBeforeLine_ && !before && !lineReported_) {
    lineReported_ = true;
    Debug::Log({logtext::kBallAtGoalLine, NumText(p.x - g.x), " ", NumText(p.y - g.y)});
  }
  wasBeforeLine_ = before;
}

void football::waitFunc() {
  LaunchAsProjectile(transform().position(), targetPoint);
  gameManager->groundHitCount = 0;
}

ShotVelocity football::ShotLaunch(const ShotInput& in) {
  ShotVelocity out;
  const float up = in.upwardDegree;
  const float v = std::sqrt(in.distance * in.gravity / std::sin(up * kTwoDeg2Rad));
  out.vertical = v * std::sin(up * kDeg2Rad);
  out.horizontal = v * std::cos(up * kDeg2Rad);
  if (in.distance >= kLongPassDistance) return out;  // the lob lands at the path's end
  if (in.doubled) out.horizontal *= 2.f;
  if (in.lineDistance > 0.f && in.depthPastLine > 0.f) {
    // A path that ends inside the goal lifts the ball: the deeper its end, the higher
    // the ball crosses the line (from the grass to just under the bar). It is placed
    // rather than struck, so it keeps the undoubled pace.
    out.horizontal = v * std::cos(up * kDeg2Rad);
    const float share = std::fmin(in.depthPastLine / kLiftDepth, 1.f);
    const float rise = kLowestCrossing + share * (kHighestCrossing - kLowestCrossing) - in.startHeight;
    for (int i = 0; i < 40; ++i) {
      const float t = in.lineDistance / out.horizontal;
      out.vertical = rise / t + 0.5f * in.gravity * t;
      if (out.horizontal * out.horizontal + out.vertical * out.vertical <= kMaxShotSpeed * kMaxShotSpeed) break;
      out.horizontal *= 0.95f;  // too hard to be kicked: a slower, higher ball
    }
    return out;
  }
  // No kick leaves the foot faster than a hard real shot.
  const float room = kMaxShotSpeed * kMaxShotSpeed - out.vertical * out.vertical;
  if (room > 0.f) out.horizontal = std::fmin(out.horizontal, std::sqrt(room));
  return out;
}

void football::LaunchAsProjectile(Vector3 startPoint, Vector3 endPoint) {
  Vector3 dir = directionOrZero(endPoint - startPoint);
  distance = Math::Magnitude(startPoint - endPoint);
  upwardDegree = distance >= kLongPassDistance ? 22.5f : 12.f;
  GameManager& gm = *gameManager;
  ShotInput in;
  in.distance = distance;
  in.upwardDegree = upwardDegree;
  in.gravity = Math::Magnitude(Physics::gravity());
  if (distance < kLongPassDistance && gm.throwToGoalBool && !gm.trainingLvlBool) {
    gm.throwToGoalBool = false;
    // A ball put in play close to the goal (a cut-back from the byline): the user's
    // first kick is a pass to a team-mate in front of the goal, not a shot.
    in.doubled = !gm.ballPlacedNearGoal;
  }
  gm.ballPlacedNearGoal = false;
  // A path into the goal: how far in front of the line the ball starts (along the
  // ground path) and how deep past the line the path ends.
  if (const GameObject* goal = gm.Goal.get()) {
    const Vector3 g = goal->transform().position();
    const float lineZ = g.z;
    if (distance < kLongPassDistance && startPoint.z < lineZ && endPoint.z >= lineZ) {
      const Vector3 flat(endPoint.x - startPoint.x, 0.f, endPoint.z - startPoint.z);
      const float along = Math::Magnitude(flat);
      in.lineDistance = along * (lineZ - startPoint.z) / (endPoint.z - startPoint.z);
      in.depthPastLine = endPoint.z - lineZ;
      in.startHeight = startPoint.y - g.y;
      dir = directionOrZero(flat);  // the lift sets the rise; the aim is along the ground
    }
  }
  const ShotVelocity kick = ShotLaunch(in);
  doubledShot_ = in.doubled;
  kickHorizontal_ = kick.horizontal;
  forwardForce = std::sqrt(distance * in.gravity / std::sin(upwardDegree * kTwoDeg2Rad)) * std::cos(upwardDegree * kDeg2Rad);
  Rigidbody& body = *rb;
  body.AddForce(Math::Up * kick.vertical + dir * kick.horizontal, ForceMode::Impulse);
  if (distance >= kLongPassDistance) Time::timeScale = 1.3f;
  longPassInFlight_ = distance >= kLongPassDistance;
  // A kicked ball is loose until someone takes it or the attempt is decided.
  gm.activeTimerFunc(true);
  Debug::Log({logtext::kKickSpeed, NumText(std::sqrt(kick.vertical * kick.vertical + kick.horizontal * kick.horizontal)),
              logtext::kKickTo, NumText(endPoint.x), " ", NumText(endPoint.z)});
  if (in.lineDistance > 0.f) {
    // Where the kick is bound to cross the goal line (before the keeper or anyone else
    // touches it): across, and the height of the ball's centre above the pitch.
    const float t = in.lineDistance / kick.horizontal;
    const float h = std::fmax(0.f, in.startHeight + kick.vertical * t - 0.5f * in.gravity * t * t);
    const Vector3 g = gm.Goal->transform().position();
    const float x = startPoint.x + (endPoint.x - startPoint.x) * (g.z - startPoint.z) / (endPoint.z - startPoint.z);
    Debug::Log({logtext::kKickBoundForGoalLine, NumText(x - g.x), " ", NumText(h)});
  }
  // An endless turn about the mesh's vertical axis, 180° per 0.2 s.
  Tweens::LocalRotate(*ballMesh, {0.f, 180.f, 0.f}, 0.2f, RotateMode::Shortest).SetLoops(-1, LoopType::Incremental);
  curveFunc();
}

float football::SignedSide(const Vector3& a, const Vector3& b) {
  const float angle = Math::Angle(a, b);
  return (a.z * b.x - a.x * b.z) < 0.f ? -angle : angle;
}

float football::CurveAt(float c, float time, float s) {
  if (time <= 0.f || s <= 0.f || s >= 2.f * time) return 0.f;
  const float u = s <= time ? s / time : (2.f * time - s) / time;
  return c * EaseValue(Ease::OutQuad, u);
}

float football::CurveOffset(float dist, float side) {
  if (dist <= 30.f) return 0.f;
  if (dist < 35.f) return 3.f;
  if (side > 25.f) return 10.f;
  if (side > 15.f) return 7.5f;
  if (side > 5.f) return 5.f;
  if (side < -25.f) return -10.f;
  if (side < -15.f) return -7.5f;
  if (side < -5.f) return -5.f;
  return 0.f;
}

void football::curveFunc() {
  // The bend plays out and back a little before the ball arrives: at the horizontal
  // speed the ball really has (a doubled shot, capped at the fastest kick, or a lifted
  // one).
  const float arrivalSpeed = kickHorizontal_ > 0.f ? kickHorizontal_ : forwardForce;
  const float time = distance / arrivalSpeed / 2.2f;
  Debug::Log({logtext::kDistance, NumText(distance), logtext::kSpeed, NumText(forwardForce), logtext::kTime, NumText(time)});
  if (distance <= 30.f) return;
  const Vector3 here = transform().position();
  const float side = SignedSide(targetPoint - here, centerPoint - here);
  Debug::Log({logtext::kCurveSide, NumText(side)});
  const float c = CurveOffset(distance, side);
  // The offset goes out to c and back along the ball object's local x; the physics step
  // moves the body by it (FixedUpdate).
  stopCurve(false);
  const Vector3 side3 = transform().right();
  const Vector3 flat(side3.x, 0.f, side3.z);
  curveAxis_ = Math::SqrMagnitude(flat) > 1e-10f ? Math::Normalized(flat) : Vector3(1.f, 0.f, 0.f);
  curveOffset_ = curveApplied_ = curveSpeed_ = curveClock_ = 0.f;
  curveLength_ = c;
  curveTime_ = time;
  // The tween is the bend's clock on the mesh: whatever pauses the mesh's tweens (a
  // landing, a snap to mesh, a reception) ends the bend too.
  curveTween_ = Tweens::To(static_cast<const void*>(&*ballMesh), [this] { return curveClock_; }, [](float) {},
                           2.f * time, 2.f * time)
                    .SetEase(Ease::Linear)
                    .SetLink(*this);
  curving_ = true;
  Debug::Log({logtext::kCurveLength, NumText(c)});
  Invoke(&football::checkSpeedFunc, time);
}

void football::FixedUpdate() {
  if (!curving_) return;
  Rigidbody* body = rb.get();
  if (!body || body->isKinematic()) return stopCurve(false);
  // Paused with the mesh's tweens (a contact, a reception): the bend ends where it is.
  if (curveTween_.active() && !curveTween_.isPlaying()) return stopCurve(false);
  if (curveClock_ >= 2.f * curveTime_) return stopCurve(true);
  // The sideways speed that brings the body to the offset due at the end of this step,
  // in place of the one added in the last step; the kick's own velocity stays.
  const float dt = Time::fixedDeltaTime;
  curveClock_ += dt;
  curveOffset_ = CurveAt(curveLength_, curveTime_, curveClock_);
  const float speed = (curveOffset_ - curveApplied_) / dt;
  body->AddForce(curveAxis_ * (speed - curveSpeed_), ForceMode::VelocityChange);
  curveSpeed_ = speed;
  curveApplied_ += speed * dt;
}

void football::stopCurve(bool backOnLine) {
  if (!curving_) return;
  curving_ = false;
  if (backOnLine)
    if (Rigidbody* body = rb.get(); body && !body->isKinematic())
      body->AddForce(-curveAxis_ * curveSpeed_, ForceMode::VelocityChange);
  curveSpeed_ = 0.f;
  curveOffset_ = 0.f;
  curveTween_.Kill();
}

void football::checkSpeedFunc() {
  // After a save in the hands the ball has no body any more: it is not moving.
  const Rigidbody* body = rb.get();
  Debug::Log({logtext::kBallSpeed, NumText(body ? Math::Magnitude(body->velocity()) : 0.f)});
}

void football::footballRayFunc() {
  const Vector3 origin = transform().position();
  const Vector3 dir = directionOrZero(targetPoint - origin);
  RaycastHit hit;
  if (Physics::Raycast(origin, dir, hit, 100.f, goalLayer)) {
    // The goalkeeper predicts where the ball crosses its line and arms its save.
    goalkeeper& keeper = *goalkeeper::instance;
    keeper.intersectPointFunc(transform(), hit.point);
    keeper.loopBool = true;
    keeper.sphereBool = true;
  }
  gameManager->throwToGoalBool = true;
}

void football::ballRepositionFunc() {
  Transform& mesh = *ballMesh;
  if (mesh.position().x == 0.f) return;
  Tweens::Pause(&mesh);
  Transform& self = transform();
  mesh.SetParent(nullptr, true);
  const Vector3 p = self.position();
  self.SetPosition({mesh.position().x, p.y, p.z});
  mesh.SetParent(&self, true);
  mesh.SetLocalPosition({0.f, 0.f, 0.f});
}

void football::removeRigidbody() {
  Rigidbody* body = rb.get();
  if (!body) body = GetComponent<Rigidbody>();
  if (!body) return;
  body->SetEnabled(false);  // out of the world now; the component goes at the end of the frame
  GameObject::Destroy(*body);
  rb.reset();
}

}  // namespace game
