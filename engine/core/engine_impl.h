// Internal state of the engine service shared by the object model, the frame loop, the
// scheduler and the scene manager. Not for use outside engine/core.
#pragma once

#include "engine/core/engine.h"
#include "platform/input.h"

#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace pl {

struct ScheduledCall {
  std::shared_ptr<detail::Life> life;  // the component's
  Component* component = nullptr;
  std::function<void()> fn;  // a callable, or empty for a member call:
  void (*thunk)(Component*, const void*) = nullptr;
  alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
  double due = 0;
  float rate = -1;  // < 0: once
  int frameQueued = 0;
  std::uint64_t seq = 0;
  const char* label = "Invoke";
  bool done = false;
};

struct Routine {
  std::uint64_t id = 0;
  std::shared_ptr<detail::Life> life;  // the component's
  Component* component = nullptr;
  GameObject* object = nullptr;
  Coroutine::Handle handle;
  const char* label = "Coroutine";
  int frameWaited = 0;  // frame in which the current wait started
  bool dead = false;
  bool running = false;
};

// One run through a scene's preparation steps. Without a worker the frame loop runs every
// step in order; with one, the worker runs the steps not bound to the main thread and the
// frame loop the others. `state`, when set, is the load's progress: 0.9 x the share of
// steps done.
struct Preparation {
  int index = -1;
  PrepareSteps steps;
  std::shared_ptr<detail::AsyncState> state;
  bool withWorker = false;
  std::atomic<std::size_t> finished{0};
  double lastStepSeconds = 0;  // how long the frame loop's last step took

  bool done() const { return finished.load() >= steps.size(); }
  // True once the frame loop has no step of this preparation left to run.
  bool loopDone();
  // The worker's share, in order.
  void RunWorkerSteps();
  // The frame loop's steps: all that are left, or as many as `budgetSeconds` allow as
  // `clock` (seconds) tells: always one, then another while the time used plus the last
  // step's time stays within the budget. Returns the seconds used.
  void RunLoopSteps();
  double RunLoopStepsWithin(double budgetSeconds, const std::function<double()>& clock);

 private:
  std::size_t loopNext_ = 0;
  bool isLoopStep(std::size_t i) const { return !withWorker || steps[i].mainThread; }
  void run(std::size_t i);
};

struct PendingAsyncLoad {
  std::shared_ptr<Preparation> prep = std::make_shared<Preparation>();
  std::thread worker;  // runs the worker's steps (unused without threads)
  int requestFrame = 0;
  int index() const { return prep->index; }
};

struct Engine::Impl {
  // Objects, in creation order. Owned here; freed at step 9 or at a scene load.
  std::vector<std::unique_ptr<GameObject>> objects;
  std::uint64_t nextSeq = 1;

  // Enabled components on active objects, sorted by (execution order, creation).
  std::vector<Component*> behaviours;
  bool behavioursDirty = false;
  std::vector<Component*> iteration;  // reused snapshot of `behaviours`
  // Copies `behaviours` into `iteration`, which keeps as much room as `behaviours` has,
  // so a component enabled again costs no allocation.
  void snapshotBehaviours() {
    if (iteration.capacity() < behaviours.capacity()) iteration.reserve(behaviours.capacity());
    iteration.assign(behaviours.begin(), behaviours.end());
  }
  std::vector<Component*> startQueue;
  std::vector<Component*> startBatch;  // reused

  // Queued destroys (step 9).
  std::vector<GameObject*> destroyObjects;
  std::vector<Component*> destroyComponents;

  // Scheduled calls and routines.
  std::vector<ScheduledCall> calls;
  std::vector<std::size_t> dueCalls;  // reused
  std::vector<Routine> routines;
  std::uint64_t nextRoutineId = 1;
  Routine* currentRoutine = nullptr;  // the routine being started or resumed
  detail::RoutineWait noRoutineWait;  // what a wait asked for outside any routine writes to

  // Clocks (double inside, mirrored to Time's floats).
  double time = 0;
  double fixedTime = 0;
  double realtime = 0;
  int frame = 0;
  int phase = 0;  // frame step being run (0 outside a frame)

  // Systems, sorted by order; additions made during a step wait in `pendingSystems`.
  std::vector<std::pair<int, EngineSystem*>> systems;
  std::vector<std::pair<int, EngineSystem*>> pendingSystems;
  void mergeSystems();
  template <class Fn>
  void forEachSystem(Fn&& fn);

  // Scenes.
  std::map<int, SceneDefinition> scenes;
  int activeScene = -1;
  int pendingLoad = -1;
  int loads = 0;
  bool building = false;               // a scene's build is running
  long long loadedFirstActivations = 0;  // see SceneManager::firstActivationCount
  std::unique_ptr<PendingAsyncLoad> asyncLoad;
  // PrepareInBackground's workers by scene, joined at Reset (or by a load of their scene).
  std::vector<std::pair<int, std::thread>> preparing;
  // Early preparations whose steps (all, or the main thread's) the frame loop runs.
  std::vector<std::shared_ptr<Preparation>> early;
  void joinPreparing();
  // How loads prepare: on worker threads, or step by step at the end of frames within
  // `stepBudget` seconds timed by `stepClock`.
  bool threadedLoads = PL_THREADS;
  double stepBudget = 0.004;
  std::function<double()> stepClock;
  // Frame step 10's share of preparation: the load's steps of the frame loop, or else
  // the early preparations', within the budget (all of the load's when `finishLoad`).
  void runPreparationSteps(bool finishLoad);

  // Object model helpers.
  void addBehaviour(Component* c);
  void removeBehaviour(Component* c);
  void sortBehaviours();
  void enableComponent(Component* c);   // Awake if needed, then OnEnable
  void disableComponent(Component* c);  // OnDisable when it had OnEnable
  void activateTree(GameObject& g);
  void deactivateTree(GameObject& g);
  void endRoutinesOf(const GameObject* g);
  void destroyNow(std::vector<GameObject*>& roots);
  void runStarts();
  void runScheduled();
  void runRoutines();
  void processDestroys();
  void switchScene(int index);
  void unloadScene();
};

template <class Fn>
void Engine::Impl::forEachSystem(Fn&& fn) {
  mergeSystems();
  for (std::size_t i = 0; i < systems.size(); ++i)
    if (EngineSystem* s = systems[i].second) fn(*s);
}

// Demangled type name of a component's dynamic type.
std::string DemangledName(const std::type_info& t);

}  // namespace pl
