// The camera system: the list of enabled virtual cameras (with the order in which they
// were enabled) and the brains; steps the main brain at frame step 8.
#pragma once

#include "engine/core/engine.h"
#include "platform/cameras.h"

#include <cstdint>
#include <vector>

namespace pl::cams {

class CameraSystem final : public EngineSystem {
 public:
  // The single system (lives for the program; registered with the engine at start-up).
  static CameraSystem& Get();
  void Install();

  // Virtual cameras enabled on active objects; `Add` stamps the enable order.
  void Add(VirtualCamera* cam);
  void Remove(VirtualCamera* cam);
  // The active camera of highest priority, ties to the most recently enabled; nullptr
  // when there is none.
  VirtualCamera* PickLive() const;
  // Every registered camera, in registration order.
  struct Entry {
    VirtualCamera* cam;
    std::uint64_t enabledSeq;
  };
  const std::vector<Entry>& cameras() const { return cameras_; }
  bool contains(const VirtualCamera* cam) const;

  // Brains enabled on active objects; the last one is the main brain.
  void AddBrain(CameraBrain* b);
  void RemoveBrain(CameraBrain* b);
  CameraBrain* mainBrain() const { return brains_.empty() ? nullptr : brains_.back(); }

  // The view placed by the main brain, once it placed one.
  bool hasView = false;
  CameraPose view;

  void LateStep(float dt) override;
  void SceneUnloaded() override { hasView = false; }
  void Reset() override;

 private:
  std::vector<Entry> cameras_;
  std::vector<CameraBrain*> brains_;
  std::uint64_t seq_ = 0;
  bool installed_ = false;
};

}  // namespace pl::cams
