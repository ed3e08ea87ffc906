// Scene registry and loading: immediate loads at the end of the frame, background loads
// whose preparation steps run on a worker thread or, without threads, a few at the end of
// each frame (frame step 10), and early preparations of either form.
#include "engine/core/engine_impl.h"

#include <algorithm>
#include <chrono>

namespace pl {

namespace {
Engine::Impl& E() { return Engine::Get().impl(); }
}

void SceneManager::Register(int index, SceneDefinition def) { E().scenes[index] = std::move(def); }

bool SceneManager::Exists(int index) { return E().scenes.count(index) != 0; }

int SceneManager::activeSceneIndex() { return E().activeScene; }

int SceneManager::loadCount() { return E().loads; }

long long SceneManager::firstActivationCount() { return E().loadedFirstActivations; }

void SceneManager::LoadScene(int index) {
  auto& e = E();
  if (!Exists(index)) {
    Debug::LogError("no scene with index " + std::to_string(index));
    return;
  }
  // Outside a frame (start-up, tests) the load happens at once.
  if (e.phase == 0) {
    e.switchScene(index);
    return;
  }
  e.pendingLoad = index;
}

AsyncOperation SceneManager::LoadSceneAsync(int index) {
  auto& e = E();
  AsyncOperation op;
  if (!Exists(index)) {
    Debug::LogError("no scene with index " + std::to_string(index));
    return op;
  }
  if (e.asyncLoad) {
    Debug::LogWarning("a background scene load is already running");
    return AsyncOperation(e.asyncLoad->prep->state);
  }
  auto load = std::make_unique<PendingAsyncLoad>();
  Preparation& prep = *load->prep;
  prep.index = index;
  prep.steps = e.scenes[index].prepare;
  prep.state = op.state();
  if (prep.steps.empty()) op.state()->progress = 0.9f;
  load->requestFrame = e.frame;
  // An early preparation of the same scene ends: the load runs the steps again, and what
  // they made already is kept.
  std::erase_if(e.early, [index](const std::shared_ptr<Preparation>& p) { return p->index == index; });
#if PL_THREADS
  prep.withWorker = e.threadedLoads;
  if (prep.withWorker && !prep.done()) {
    // A worker still preparing the scene early goes on alone: this load's worker waits for
    // it and then finds its steps' content made, instead of making it a second time.
    std::thread early;
    for (auto it = e.preparing.begin(); it != e.preparing.end(); ++it)
      if (it->first == index) {
        early = std::move(it->second);
        e.preparing.erase(it);
        break;
      }
    load->worker = std::thread([p = load->prep, early = std::move(early)]() mutable {
      if (early.joinable()) early.join();
      p->RunWorkerSteps();
    });
  }
#endif
  // The frame loop runs the other steps from this frame's end on.
  e.asyncLoad = std::move(load);
  return op;
}

void SceneManager::PrepareInBackground(int index) {
  auto& e = E();
  const auto it = e.scenes.find(index);
  if (it == e.scenes.end() || it->second.prepare.empty()) return;
  auto prep = std::make_shared<Preparation>();
  prep->index = index;
  prep->steps = it->second.prepare;
#if PL_THREADS
  prep->withWorker = e.threadedLoads;
  if (prep->withWorker) e.preparing.emplace_back(index, std::thread([prep] { prep->RunWorkerSteps(); }));
#endif
  if (!prep->loopDone()) e.early.push_back(std::move(prep));
}

void Engine::Impl::joinPreparing() {
  for (auto& [index, t] : preparing)
    if (t.joinable()) t.join();
  preparing.clear();
  early.clear();
}

void Preparation::run(std::size_t i) {
  try {
    steps[i].run();
  } catch (const std::exception& ex) {
    ReportError(ex.what(), "SceneManager", "prepare");
  }
  const std::size_t n = finished.fetch_add(1) + 1;
  if (!state) return;
  // The worker and the frame loop may finish steps at once: progress only grows.
  const float share = 0.9f * static_cast<float>(n) / static_cast<float>(steps.size());
  float was = state->progress.load();
  while (was < share && !state->progress.compare_exchange_weak(was, share)) {
  }
}

bool Preparation::loopDone() {
  while (loopNext_ < steps.size() && !isLoopStep(loopNext_)) ++loopNext_;
  return loopNext_ >= steps.size();
}

void Preparation::RunWorkerSteps() {
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (!isLoopStep(i)) run(i);
}

void Preparation::RunLoopSteps() {
  while (!loopDone()) run(loopNext_++);
}

double Preparation::RunLoopStepsWithin(double budgetSeconds, const std::function<double()>& clock) {
  const double start = clock();
  double used = 0;
  while (!loopDone()) {
    const double before = clock();
    run(loopNext_++);
    const double after = clock();
    lastStepSeconds = after - before;
    used = after - start;
    if (used + lastStepSeconds > budgetSeconds) break;
  }
  return used;
}

namespace {
double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void Engine::Impl::runPreparationSteps(bool finishLoad) {
  static const std::function<double()> steady(&steadySeconds);
  const std::function<double()>& clock = stepClock ? stepClock : steady;
  if (asyncLoad && !asyncLoad->prep->loopDone()) {
    if (finishLoad)
      asyncLoad->prep->RunLoopSteps();
    else
      asyncLoad->prep->RunLoopStepsWithin(stepBudget, clock);
    return;
  }
  // Early preparations use the frames no load prepares in, oldest first.
  double left = stepBudget;
  while (!early.empty()) {
    Preparation& p = *early.front();
    left -= p.RunLoopStepsWithin(left, clock);
    if (!p.loopDone()) break;
    const double last = p.lastStepSeconds;
    early.erase(early.begin());
    if (left < last || left <= 0) break;  // the next one's first step would not fit
  }
}

void Engine::SetLoadStepping(LoadStepping stepping) {
  Impl& e = *impl_;
  e.threadedLoads = PL_THREADS && stepping.threaded;
  e.stepBudget = stepping.budgetSeconds;
  e.stepClock = std::move(stepping.clock);
}

void Engine::Impl::unloadScene() {
  std::vector<GameObject*> roots;
  for (auto& o : objects)
    if (!o->transform().parent() && !o->keptAcrossLoads()) roots.push_back(o.get());
  destroyNow(roots);
  // Pending calls and routines of the unloaded objects are gone with them.
  std::erase_if(calls, [](const ScheduledCall& c) { return !c.life->alive; });
  for (auto& r : routines)
    if (!r.life->alive && r.handle && !r.running) {
      r.handle.destroy();
      r.handle = {};
    }
  std::erase_if(routines, [](const Routine& r) { return !r.handle; });
  destroyObjects.clear();
  destroyComponents.clear();
}

void Engine::Impl::switchScene(int index) {
  unloadScene();
  forEachSystem([](EngineSystem& s) { s.SceneUnloaded(); });
  activeScene = index;
  ++loads;
  auto it = scenes.find(index);
  if (it == scenes.end()) return;
  const int savedPhase = phase;
  phase = 0;  // objects built now behave as created outside a frame
  building = true;
  try {
    if (it->second.build) it->second.build();
  } catch (const std::exception& ex) {
    ReportError(ex.what(), "Scene " + it->second.name, "build");
  }
  building = false;
  phase = savedPhase;
}

}  // namespace pl
