#include "engine/cameras/camera_system.h"

#include <algorithm>
#include <exception>

namespace pl::cams {

CameraSystem& CameraSystem::Get() {
  // Never destroyed: cameras may still unregister while the engine tears down at exit.
  static CameraSystem* system = [] {
    auto* s = new CameraSystem();
    s->cameras_.reserve(32);  // a camera switched on in play registers without allocating
    return s;
  }();
  return *system;
}

namespace {
// Registered before main() so that it never joins the engine's list while the frame loop
// walks that list (a camera may be enabled from inside another system's step).
[[maybe_unused]] const bool installedAtStartUp = (CameraSystem::Get().Install(), true);
}  // namespace

void CameraSystem::Install() {
  if (installed_) return;
  Engine::Get().AddSystem(this, SystemOrder::Cameras);
  installed_ = true;
}

void CameraSystem::Add(VirtualCamera* cam) {
  Remove(cam);
  cameras_.push_back({cam, ++seq_});
}

void CameraSystem::Remove(VirtualCamera* cam) {
  std::erase_if(cameras_, [cam](const Entry& e) { return e.cam == cam; });
}

bool CameraSystem::contains(const VirtualCamera* cam) const {
  return std::any_of(cameras_.begin(), cameras_.end(), [cam](const Entry& e) { return e.cam == cam; });
}

VirtualCamera* CameraSystem::PickLive() const {
  const Entry* best = nullptr;
  for (const Entry& e : cameras_)
    if (!best || e.cam->priority > best->cam->priority ||
        (e.cam->priority == best->cam->priority && e.enabledSeq > best->enabledSeq))
      best = &e;
  return best ? best->cam : nullptr;
}

void CameraSystem::AddBrain(CameraBrain* b) {
  RemoveBrain(b);
  brains_.push_back(b);
}

void CameraSystem::RemoveBrain(CameraBrain* b) {
  std::erase(brains_, b);
  if (brains_.empty()) hasView = false;  // nothing places the camera any more
}

void CameraSystem::LateStep(float dt) {
  CameraBrain* brain = mainBrain();
  if (!brain) {
    // No brain: the axes still follow their input.
    for (std::size_t i = 0; i < cameras_.size(); ++i) cameras_[i].cam->UpdateAxis(dt);
    return;
  }
  try {
    brain->Step(dt);
  } catch (const std::exception& e) {
    ReportError(e.what(), brain->typeName(), "Step");
  }
}

void CameraSystem::Reset() {
  cameras_.clear();
  brains_.clear();
  hasView = false;
}

}  // namespace pl::cams
