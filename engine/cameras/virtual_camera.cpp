// A virtual camera's own work: its orbital axis and the view it asks for.
#include "platform/cameras.h"

#include "engine/cameras/camera_system.h"
#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace pl {
namespace {

// Fraction of the remaining gap closed in `dt` with damping time `damping`.
float approach(float damping, float dt) { return damping <= 0 ? 1.f : 1.f - std::exp(-dt / damping); }

// Flattening the forward vector drops pitch and roll, so an offset turned by this stays level when
// the target tilts.
Quaternion heading(const Quaternion& q) {
  Vector3 f = q * Math::Forward;
  f.y = 0;
  return Math::LookRotation(f);
}

}  // namespace

bool VirtualCamera::isLive() const {
  const CameraBrain* b = CameraBrain::main();
  return b && b->liveCamera() == this;
}

VirtualCamera::~VirtualCamera() { cams::CameraSystem::Get().Remove(this); }

void VirtualCamera::OnEnable() { cams::CameraSystem::Get().Add(this); }
void VirtualCamera::OnDisable() { cams::CameraSystem::Get().Remove(this); }

// The input is added whole, not scaled by `dt`, which only stops the axis while game time stands
// still. Without an axis name, `inputValue` keeps what was last set.
void VirtualCamera::UpdateAxis(float dt) {
  if (!orbit.inputAxisName.empty()) orbit.inputValue = Input::GetAxis(orbit.inputAxisName);
  if (!(dt > 0) || orbit.inputValue == 0 || !std::isfinite(orbit.inputValue)) return;
  float v = orbit.value + orbit.inputValue * orbit.speed;
  const float lo = orbit.minValue, hi = orbit.maxValue;
  if (hi > lo) {
    if (orbit.wrap) {
      const float range = hi - lo;
      // The second fmod brings negative remainders into range. With limits -180 and 180, 190
      // becomes -170 and -190 becomes 170.
      v = lo + std::fmod(std::fmod(v - lo, range) + range, range);
    } else {
      v = Math::Clamp(v, lo, hi);
    }
  }
  orbit.value = v;
}

void VirtualCamera::UpdateState(float dt, bool snap, float aspect) {
  Transform& t = transform();
  // Damping goes on from the view of the follow and look-at rules, not from the framed one.
  Vector3 pos = framed_ ? unframedPosition_ : t.position();
  Quaternion rot = framed_ ? unframedRotation_ : t.rotation();
  const float orbitTurn = orbit.value - appliedOrbit_;
  appliedOrbit_ = orbit.value;
  if (Transform* f = follow.get()) {
    Vector3 offset = followOffset;
    if (followSpace == FollowSpace::TargetHeading) offset = heading(f->rotation()) * offset;
    const Vector3 desired = f->position() + Math::AngleAxis(orbit.value, Math::Up) * offset;
    pos = snap ? desired : Math::Lerp(pos, desired, approach(positionDamping, dt));
  }
  if (Transform* l = lookAt.get()) {
    const Vector3 dir = l->position() + lookAtOffset - pos;
    if (Math::SqrMagnitude(dir) > 1e-10f) {
      const Quaternion want = Math::LookRotation(dir);
      rot = snap ? want : Math::Slerp(rot, want, approach(aimDamping, dt));
    }
  } else if (orbitTurn != 0) {
    rot = Math::AngleAxis(orbitTurn, Math::Up) * rot;
  }
  unframedPosition_ = pos;
  unframedRotation_ = rot;
  CameraPose view{pos, rot, fieldOfView};
  framed_ = frame(view, aspect);
  t.SetPositionAndRotation(view.position, view.rotation);
  state_ = view;
}

bool VirtualCamera::frame(CameraPose& view, float aspect) const {
  if (narrow.count == 0 || !(aspect < kDesignAspect)) return false;
  std::array<Vector3, NarrowFraming::kMaxPoints> at;
  std::size_t n = 0, required = 0;
  for (std::size_t i = 0; i < narrow.count && i < at.size(); ++i) {
    const Transform* p = narrow.points[i].target.get();
    if (!p) continue;
    at[n++] = p->position() + p->rotation() * narrow.points[i].offset;
    if (i < narrow.required) required = n;
  }
  // Looking around: the further the orbit has turned from its rest towards a limit, the
  // less the camera steps back, so that at the limit it looks from where the follow rule
  // puts it (only turning to keep what must stay in view).
  float reach = narrow.maxPullBack;
  if (!orbit.wrap) {
    const float limit = orbit.value < 0.f ? -orbit.minValue : orbit.maxValue;
    if (limit > 0.f) reach *= std::clamp(1.f - std::fabs(orbit.value) / limit, 0.f, 1.f);
  }
  return FrameForNarrowScreen(view, aspect, std::span<const Vector3>(at.data(), n), required, narrow.margin, reach);
}

}  // namespace pl
