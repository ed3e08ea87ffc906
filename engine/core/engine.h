// The engine service: owns the objects of the loaded scene, runs the frame loop in the
// documented order and ticks the registered systems (physics, animation, tweens, camera
// brain, rendering) at their points of the frame. Used by app/, backends and systems;
// game code talks to platform/engine.h only.
#pragma once

#include "platform/engine.h"

#include <functional>
#include <memory>
#include <vector>

namespace pl {

// A subsystem called by the frame loop. Lower `order` runs first within a step.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Frame step 1, after input was polled.
  virtual void BeginFrame() {}
  // Step 4, once per fixed step after every FixedUpdate (physics step and contacts).
  virtual void FixedStep(float /*fixedDt*/) {}
  // Step 7: animators, then tweens. `dt` is game time, `unscaledDt` real time.
  virtual void AnimateStep(float /*dt*/, float /*unscaledDt*/) {}
  // Step 8, after LateUpdate (the camera brain places the live camera).
  virtual void LateStep(float /*dt*/) {}
  // Step 9, after queued destroys (drawing).
  virtual void RenderStep() {}
  // A scene was unloaded (its objects are gone) and the next is about to be built.
  virtual void SceneUnloaded() {}
  // The engine is being reset (tests): drop every reference to objects.
  virtual void Reset() {}
};

// Order values of the built-in systems.
namespace SystemOrder {
inline constexpr int Physics = 100;
inline constexpr int Animation = 200;
inline constexpr int Tween = 300;
inline constexpr int Cameras = 400;
inline constexpr int Ui = 500;
inline constexpr int Render = 900;
}  // namespace SystemOrder

class Engine {
 public:
  // The single engine service.
  static Engine& Get();

  // Registers a system (not owned); it must outlive its registration.
  void AddSystem(EngineSystem* system, int order);
  void RemoveSystem(EngineSystem* system);

  // Called at frame step 1 to poll the backend's input.
  void SetInputPoller(std::function<void()> poll) { inputPoller_ = std::move(poll); }

  // Runs one frame of `unscaledDt` real seconds (steps 1 to 10).
  void Frame(float unscaledDt);

  // When on (headless runs), a background scene load switches at the end of the frame
  // after the one that asked for it, waiting for its worker if needed, so that a run
  // does not depend on how fast the machine prepares content. Off: it switches at the
  // end of the first frame after the worker finished.
  void SetDeterministicLoads(bool on) { deterministicLoads_ = on; }

  // How background loads and early preparations run a scene's preparation steps. Threaded
  // (the default in a build with threads): worker threads run them. Otherwise the frame
  // loop runs them at the end of each frame until `budgetSeconds` of it are used, timed by
  // `clock` (seconds; a steady clock when empty), so the current scene (a loading screen)
  // keeps drawing; the scene switches on the frame after the last step. `threaded` is
  // ignored in a build without threads. Both forms run the same steps in the same order.
  struct LoadStepping {
    bool threaded = PL_THREADS;
    double budgetSeconds = 0.004;
    std::function<double()> clock;
  };
  void SetLoadStepping(LoadStepping stepping);

  // Destroys every object (kept ones too), drops scheduled calls and routines, resets
  // time and the scene state. Registered scenes and systems stay. For tests and exit.
  void Reset();

  // Number of live objects.
  int objectCount() const;
  // Root objects in creation order (the loaded scene and kept objects).
  std::vector<GameObject*> rootObjects() const;
  // Number of scheduled calls and routines pending.
  int pendingScheduledCalls() const;
  int runningRoutines() const;

  // Internal, used by the object model.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  Engine();
  ~Engine();
  std::unique_ptr<Impl> impl_;
  std::function<void()> inputPoller_;
  bool deterministicLoads_ = false;
};

}  // namespace pl
