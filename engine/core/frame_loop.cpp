// The engine service and one frame in the documented order.
#include "engine/core/engine_impl.h"

#include <algorithm>

namespace pl {

namespace {
// Limits the catch-up after a slow frame: with a 0.02 s step, one frame simulates at most 0.32 s.
constexpr int kMaxFixedStepsPerFrame = 16;

// Calls one member function on each component of a snapshot. A standard exception is reported and
// the pass goes on, so one failing component doesn't silence the rest.
template <void (Component::*Fn)()>
void callEach(std::vector<Component*>& list, const char* name) {
  for (Component* c : list) {
    // Skip components disabled, deactivated or destroyed earlier in this pass, and those
    // that have not had Start yet.
    if (!c->started() || !c->inUpdateList()) continue;
    try {
      (c->*Fn)();
    } catch (const std::exception& e) {
      ReportError(e.what(), c->typeName(), name);
    }
  }
}
}  // namespace

Engine& Engine::Get() {
  static Engine engine;
  return engine;
}

Engine::Engine() : impl_(std::make_unique<Impl>()) {
  // Room for the scheduled calls and routines of a busy scene, so that a call queued or
  // a routine started in play (a receiver's run, a delayed launch) allocates nothing.
  impl_->calls.reserve(256);
  impl_->dueCalls.reserve(256);
  impl_->routines.reserve(64);
  // Room for the behaviours of a full scene and of a team switched on at once.
  impl_->behaviours.reserve(1024);
  impl_->startQueue.reserve(512);
  impl_->startBatch.reserve(512);
}
Engine::~Engine() {
  if (impl_->asyncLoad && impl_->asyncLoad->worker.joinable()) impl_->asyncLoad->worker.join();
  impl_->joinPreparing();
}

void Engine::AddSystem(EngineSystem* system, int order) {
  auto& e = *impl_;
  auto has = [system](auto& list) {
    return std::any_of(list.begin(), list.end(), [system](auto& p) { return p.second == system; });
  };
  // Registering a system twice changes nothing; the first order value stays.
  if (has(e.systems) || has(e.pendingSystems)) return;
  // A system may register itself from inside another system's step; it joins the list
  // before the next step instead of invalidating the loop in progress.
  e.pendingSystems.emplace_back(order, system);
  if (e.phase == 0) e.mergeSystems();
}

void Engine::RemoveSystem(EngineSystem* system) {
  auto& e = *impl_;
  std::erase_if(e.pendingSystems, [system](auto& p) { return p.second == system; });
  // Inside a frame the slot is cleared and compacted at the next merge.
  for (auto& p : e.systems)
    if (p.second == system) p.second = nullptr;
  if (e.phase == 0) e.mergeSystems();
}

// Runs only where no loop is walking the list, since it moves the entries. The stable sort keeps
// systems of equal order in the sequence they were registered.
void Engine::Impl::mergeSystems() {
  std::erase_if(systems, [](auto& p) { return p.second == nullptr; });
  if (pendingSystems.empty()) return;
  for (auto& p : pendingSystems) systems.push_back(p);
  pendingSystems.clear();
  std::stable_sort(systems.begin(), systems.end(), [](auto& a, auto& b) { return a.first < b.first; });
}


int Engine::objectCount() const { return static_cast<int>(impl_->objects.size()); }

std::vector<GameObject*> Engine::rootObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : impl_->objects)
    if (!o->transform().parent() && !o->destroyed()) out.push_back(o.get());
  return out;
}

int Engine::pendingScheduledCalls() const { return static_cast<int>(impl_->calls.size()); }
int Engine::runningRoutines() const {
  int n = 0;
  // Dead routines can still sit in the list, so its size alone would count too many.
  for (auto& r : impl_->routines) n += r.dead ? 0 : 1;
  return n;
}

void Engine::Impl::runStarts() {
  // Starts may enable further components; keep going until the queue is empty.
  while (!startQueue.empty()) {
    startBatch.clear();
    // Swapping leaves the queue empty for components enabled by a Start; they form the next batch,
    // sorted on its own.
    startBatch.swap(startQueue);
    std::sort(startBatch.begin(), startBatch.end(), [](const Component* a, const Component* b) {
      if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
      return a->creationSeq() < b->creationSeq();
    });
    for (Component* c : startBatch) {
      if (c->started() || !c->inUpdateList()) continue;
      // Marked before the call, so a Start that throws is not run a second time.
      c->markStarted();
      try {
        c->Start();
      } catch (const std::exception& e) {
        ReportError(e.what(), c->typeName(), "Start");
      }
    }
  }
}

void Engine::Frame(float unscaledDt) {
  Impl& e = *impl_;
  // 1. Input.
  e.phase = 1;
  if (inputPoller_) inputPoller_();
  InputFeed::Poll();
  e.forEachSystem([](EngineSystem& s) { s.BeginFrame(); });

  // 2. Time.
  e.phase = 2;
  unscaledDt = std::max(0.f, unscaledDt);
  const float scale = std::max(0.f, Time::timeScale);
  const float dt = std::min(unscaledDt * scale, Time::maximumDeltaTime);
  e.time += dt;
  e.realtime += unscaledDt;
  Time::unscaledDeltaTime = unscaledDt;
  Time::deltaTime = dt;
  Time::time = static_cast<float>(e.time);
  Time::unscaledTime = static_cast<float>(e.realtime);
  Time::realtimeSinceStartup = static_cast<float>(e.realtime);

  // 3. Start.
  e.phase = 3;
  e.runStarts();

  // 4. Fixed steps.
  e.phase = 4;
  const double fixedDt = Time::fixedDeltaTime;
  int steps = 0;
  while (e.fixedTime + fixedDt <= e.time + 1e-9 && steps < kMaxFixedStepsPerFrame) {
    Time::deltaTime = Time::fixedDeltaTime;
    e.sortBehaviours();
    e.snapshotBehaviours();
    callEach<&Component::FixedUpdate>(e.iteration, "FixedUpdate");
    e.forEachSystem([](EngineSystem& s) { s.FixedStep(Time::fixedDeltaTime); });
    e.fixedTime += fixedDt;
    ++steps;
  }
  if (steps == kMaxFixedStepsPerFrame && e.fixedTime + fixedDt <= e.time) e.fixedTime = e.time;
  Time::deltaTime = dt;

  // 5. Update.
  e.phase = 5;
  e.sortBehaviours();
  e.snapshotBehaviours();
  callEach<&Component::Update>(e.iteration, "Update");

  // 6. Scheduled calls, then routines.
  e.phase = 6;
  e.runScheduled();
  e.runRoutines();

  // 7. Animators, then tweens.
  e.phase = 7;
  e.forEachSystem([&](EngineSystem& s) { s.AnimateStep(dt, unscaledDt); });

  // 8. Late starts, LateUpdate, camera brain.
  e.phase = 8;
  e.runStarts();
  e.sortBehaviours();
  e.snapshotBehaviours();
  callEach<&Component::LateUpdate>(e.iteration, "LateUpdate");
  e.forEachSystem([&](EngineSystem& s) { s.LateStep(dt); });

  // 9. Destroys, render.
  e.phase = 9;
  e.processDestroys();
  e.forEachSystem([](EngineSystem& s) { s.RenderStep(); });

  // 10. Scene load.
  e.phase = 10;
  // Deterministic loads switch exactly on the frame after the request (running the steps
  // left, waiting for the worker); others once every step is done, on a later frame than
  // the request's and the frame loop's last step's, so the loading screen is drawn.
  const bool prepared = e.asyncLoad && e.asyncLoad->prep->done();
  const bool loadFrame = e.asyncLoad && e.frame > e.asyncLoad->requestFrame;
  if (e.asyncLoad || !e.early.empty()) e.runPreparationSteps(deterministicLoads_ && loadFrame);
  const bool loadDue = loadFrame && (deterministicLoads_ || prepared);
  if (loadDue && e.pendingLoad < 0) {
    if (e.asyncLoad->worker.joinable()) e.asyncLoad->worker.join();
    auto load = std::move(e.asyncLoad);
    e.switchScene(load->index());
    load->prep->state->progress = 1.f;
    load->prep->state->done = true;
  } else if (e.pendingLoad >= 0) {
    const int index = e.pendingLoad;
    e.pendingLoad = -1;
    e.switchScene(index);
  }
  ++e.frame;
  Time::frameCount = e.frame;
  e.phase = 0;
}

void Engine::Reset() {
  Impl& e = *impl_;
  if (e.asyncLoad && e.asyncLoad->worker.joinable()) e.asyncLoad->worker.join();
  e.asyncLoad.reset();
  e.joinPreparing();
  std::vector<GameObject*> roots;
  for (auto& o : e.objects)
    if (!o->transform().parent()) roots.push_back(o.get());
  e.destroyNow(roots);
  e.objects.clear();
  for (auto& r : e.routines)
    if (r.handle) r.handle.destroy();
  e.routines.clear();
  e.calls.clear();
  e.behaviours.clear();
  e.startQueue.clear();
  e.destroyObjects.clear();
  e.destroyComponents.clear();
  e.time = e.fixedTime = e.realtime = 0;
  e.frame = 0;
  e.activeScene = -1;
  e.pendingLoad = -1;
  e.loads = 0;
  Time::timeScale = 1.f;
  Time::time = Time::deltaTime = Time::unscaledDeltaTime = Time::unscaledTime = 0.f;
  Time::realtimeSinceStartup = 0.f;
  Time::frameCount = 0;
  Time::fixedDeltaTime = 0.02f;
  InputFeed::Reset();
  e.forEachSystem([](EngineSystem& s) { s.Reset(); });
}

}  // namespace pl
