// The ball's launch and flight: the release check, the ballistic kick, the spin and curve
// offset of the mesh, the speed check, the shot ray and the snap to mesh.
#include "match/football.h"

#include "match/game_manager.h"
#include "match/line_draw.h"
#include "platform/input.h"
#include "players/goalkeeper.h"
#include "players/log_text.h"

#include <cmath>

namespace game {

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

void football::waitFunc() {
  LaunchAsProjectile(transform().position(), targetPoint);
  gameManager->groundHitCount = 0;
}

void football::LaunchAsProjectile(Vector3 startPoint, Vector3 endPoint) {
  const Vector3 dir = directionOrZero(endPoint - startPoint);
  distance = Math::Magnitude(startPoint - endPoint);
  upwardDegree = distance >= 100.f ? 22.5f : 12.f;
  const float g = Math::Magnitude(Physics::gravity());
  const float v = std::sqrt(distance * g / std::sin(upwardDegree * kTwoDeg2Rad));
  Rigidbody& body = *rb;
  doubledShot_ = false;
  body.AddForce(Math::Up * (v * std::sin(upwardDegree * kDeg2Rad)), ForceMode::Impulse);
  forwardForce = v * std::cos(upwardDegree * kDeg2Rad);
  Vector3 h = dir * forwardForce;
  if (distance >= 100.f) {
    body.AddForce(h / 1.75f, ForceMode::Impulse);
    Time::timeScale = 1.3f;
  } else {
    GameManager& gm = *gameManager;
    if (gm.throwToGoalBool && !gm.trainingLvlBool) {
      gm.throwToGoalBool = false;
      h *= 2.f;
      doubledShot_ = true;
    }
    body.AddForce(h, ForceMode::Impulse);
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
  // speed the ball really has, so a doubled shot bends in half the time.
  const float arrivalSpeed = doubledShot_ ? forwardForce * 2.f : forwardForce;
  const float time = distance / arrivalSpeed / 2.2f;
  Debug::Log("distance: " + NumText(distance) + " __speed : " + NumText(forwardForce) + " __time :  " + NumText(time));
  if (distance <= 30.f) return;
  const Vector3 here = transform().position();
  const float side = SignedSide(targetPoint - here, centerPoint - here);
  Debug::Log("Curve Side : " + NumText(side));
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
  Debug::Log("curve length : " + NumText(c));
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
  Debug::Log("ball speed : " + NumText(body ? Math::Magnitude(body->velocity()) : 0.f));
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
