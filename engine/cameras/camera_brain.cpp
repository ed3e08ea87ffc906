// The brain: chooses the live camera, blends between views and places the main camera.
#include "platform/cameras.h"

#include "engine/cameras/camera_system.h"
#include "platform/render.h"

#include <algorithm>

namespace pl {
namespace {

// Position and field of view move in a straight line while the rotation turns by Slerp. A `w` of 0
// gives `a` and 1 gives `b`; fields of view of 40 and 60 at 0.25 give 45.
CameraPose mix(const CameraPose& a, const CameraPose& b, float w) {
  CameraPose p;
  p.position = a.position + (b.position - a.position) * w;
  p.rotation = Math::Slerp(a.rotation, b.rotation, w);
  p.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * w;
  return p;
}

// Starts and ends with zero slope, so a blend neither jerks off nor stops dead: 0.25 becomes about
// 0.156, and 0.5 stays 0.5.
float ease(float u) { return u * u * (3.f - 2.f * u); }

}  // namespace

CameraBrain* CameraBrain::main() { return cams::CameraSystem::Get().mainBrain(); }

CameraBrain::~CameraBrain() { cams::CameraSystem::Get().RemoveBrain(this); }

void CameraBrain::OnEnable() { cams::CameraSystem::Get().AddBrain(this); }
void CameraBrain::OnDisable() { cams::CameraSystem::Get().RemoveBrain(this); }

// Reads 1 when no blend runs. The duration test keeps a zero length from being divided by.
float CameraBrain::blendProgress() const {
  if (!blending_) return 1.f;
  return duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.f, 1.f) : 1.f;
}

float CameraBrain::blendWeight() const { return ease(blendProgress()); }

void CameraBrain::Step(float dt) {
  auto& sys = cams::CameraSystem::Get();
  for (std::size_t i = 0; i < sys.cameras().size(); ++i) sys.cameras()[i].cam->UpdateAxis(dt);

  // The shape of the screen the views are seen on (the narrow-screen framing reads it).
  const Camera* screen = GetComponent<Camera>();
  const float aspect = screen ? screen->aspect() : kDesignAspect;

  VirtualCamera* best = sys.PickLive();
  VirtualCamera* old = live_.get();
  const bool switched = best != old;
  if (switched) {
    // A previous live camera existed when the Ref was set, even if it is gone now.
    const bool hadLive = static_cast<bool>(old) || hadLive_;
    if (blending_) {
      // Re-targeting in the middle of a blend: start from the view shown now.
      fromPose_ = output_;
      from_.reset();
    } else if (old) {
      fromPose_ = old->state();
      from_ = Ref<VirtualCamera>(old);
    } else {
      fromPose_ = output_;
      from_.reset();
    }
    live_ = Ref<VirtualCamera>(best);
    if (best) best->UpdateState(dt, true, aspect);
    blending_ = best && hadLive && defaultBlendTime > 0;
    elapsed_ = 0;
    duration_ = defaultBlendTime;
  } else if (best) {
    best->UpdateState(dt, false, aspect);
  }
  hadLive_ = best != nullptr;
  if (!best) {
    blending_ = false;
    from_.reset();
    return;
  }

  CameraPose pose = best->state();
  if (blending_) {
    if (VirtualCamera* f = from_.get(); f && sys.contains(f)) {
      f->UpdateState(dt, false, aspect);
      fromPose_ = f->state();
    }
    if (!switched) elapsed_ += dt;  // the switching frame still shows the old view
    const float u = blendProgress();
    pose = mix(fromPose_, pose, ease(u));
    if (u >= 1.f) {
      blending_ = false;
      from_.reset();
    }
  }
  place(pose);
}

// `output_` remembers the shown view, which a later switch may blend from. Only the main brain
// publishes it to the system.
void CameraBrain::place(const CameraPose& p) {
  output_ = p;
  transform().SetPositionAndRotation(p.position, p.rotation);
  if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = p.fieldOfView;
  auto& sys = cams::CameraSystem::Get();
  if (sys.mainBrain() == this) {
    sys.view = p;
    sys.hasView = true;
  }
}

bool LiveCameraView(CameraPose& out) {
  auto& sys = cams::CameraSystem::Get();
  if (!sys.hasView) return false;
  out = sys.view;
  return true;
}

}  // namespace pl
