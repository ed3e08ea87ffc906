#include "match/spin_launcher.h"

#include "base/tags.h"
#include "platform/input.h"

#include <cmath>

namespace game {
using namespace pl;
namespace {

constexpr float kSin15 = 0.25881904f;
constexpr float kCos15 = 0.9659258f;
// The spin push is the strength divided by this.
constexpr float kSpinDivisor = 1.35f;

Vector3 directionOrZero(const Vector3& v) {
  const float len = Math::Magnitude(v);
  return len > 1e-5f ? v / len : Vector3(0.f);
}

// a × b in the engine's left-handed frame: for a along +y and b along +z it points +x.
Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

void ballCurve::Start() { rb = GetComponent<Rigidbody>(); }

void ballCurve::Update() {
  if (Input::GetKeyDown(KeyCode::Space)) LaunchAsProjectileWithSpin(transform().position(), p1->position(), curveStrength);
}

void ballCurve::LaunchAsProjectileWithSpin(Vector3 startPoint, Vector3 endPoint, float strength) {
  const Vector3 dir = directionOrZero(endPoint - startPoint);
  // The speed that carries a drag-free body over the distance at 15°: d = v² sin 30° / g.
  const float v = std::sqrt(Math::Magnitude(startPoint - endPoint) * Math::Magnitude(Physics::gravity()) * 2.f);
  const Vector3 up = Math::Up * (v * kSin15);
  const Vector3 forward = dir * (v * kCos15);
  Rigidbody& body = *rb;
  body.AddForce(up, ForceMode::VelocityChange);
  body.AddForce(forward, ForceMode::VelocityChange);
  const Vector3 spin = cross(directionOrZero(up), directionOrZero(forward)) * strength / kSpinDivisor;
  body.AddForce(spin, ForceMode::VelocityChange);
}

void ballCurve::FixedUpdate() {
  if (stopPulling) return;
  Rigidbody& body = *rb;
  // Against the launch spin: the ball drifts one way first, then curls back.
  body.AddForce(cross(directionOrZero(body.velocity()), Math::Up) * curveStrength, ForceMode::Force);
}

void ballCurve::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject->CompareTag(tags::kGround)) stopPulling = true;
}

void ballCurve::OnCollisionExit(const Collision& collision) {
  if (collision.gameObject->CompareTag(tags::kGround)) stopPulling = false;
}

}  // namespace game
