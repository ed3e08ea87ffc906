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
    return AsyncOperation(e.asyncLoad->prep.state);
  }
  auto load = std::make_unique<PendingAsyncLoad>();
  load->prep.index = index;
  load->prep.steps = e.scenes[index].prepare;
  load->prep.state = op.state();
  load->requestFrame = e.frame;
  if (load->prep.steps.empty()) {
    load->prepared = true;
    op.state()->progress = 0.9f;
  }
#if PL_THREADS
  if (e.threadedLoads && !load->prepared) {
    PendingAsyncLoad* raw = load.get();
    load->worker = std::thread([raw] {
      raw->prep.RunAll();
      raw->prepared = true;
    });
  }
#endif
  // Without a worker the frame loop runs the steps from this frame's end on; an early
  // preparation of the same scene is taken over (its finished steps are kept content).
  std::erase_if(e.early, [index](const Preparation& p) { return p.index == index; });
  e.asyncLoad = std::move(load);
  return op;
}

void SceneManager::PrepareInBackground(int index) {
  auto& e = E();
  const auto it = e.scenes.find(index);
  if (it == e.scenes.end() || it->second.prepare.empty()) return;
  Preparation prep;
  prep.index = index;
  prep.steps = it->second.prepare;
#if PL_THREADS
  if (e.threadedLoads) {
    e.preparing.emplace_back([prep = std::move(prep)]() mutable { prep.RunAll(); });
    return;
  }
#endif
  e.early.push_back(std::move(prep));
}

void Engine::Impl::joinPreparing() {
  for (std::thread& t : preparing)
    if (t.joinable()) t.join();
  preparing.clear();
  early.clear();
}

void Preparation::RunNext() {
  if (done()) return;
  try {
    steps[next]();
  } catch (const std::exception& ex) {
    ReportError(ex.what(), "SceneManager", "prepare");
  }
  ++next;
  if (state) state->progress = 0.9f * static_cast<float>(next) / static_cast<float>(steps.size());
}

double Preparation::RunWithin(double budgetSeconds, const std::function<double()>& clock) {
  const double start = clock();
  double used = 0;
  do {
    const double before = clock();
    RunNext();
    const double after = clock();
    lastStepSeconds = after - before;
    used = after - start;
  } while (!done() && used + lastStepSeconds <= budgetSeconds);
  return used;
}

namespace {
double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void Engine::Impl::runPreparationSteps(bool finishLoad) {
  const std::function<double()> clock = stepClock ? stepClock : std::function<double()>(&steadySeconds);
  if (asyncLoad && !asyncLoad->prepared && !asyncLoad->worker.joinable()) {
    if (finishLoad)
      asyncLoad->prep.RunAll();
    else
      asyncLoad->prep.RunWithin(stepBudget, clock);
    if (asyncLoad->prep.done()) asyncLoad->prepared = true;
    return;
  }
  // Early preparations use the frames no load prepares in, oldest first.
  double left = stepBudget;
  while (!early.empty()) {
    Preparation& p = early.front();
    left -= p.RunWithin(left, clock);
    if (!p.done()) break;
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
  try {
    if (it->second.build) it->second.build();
  } catch (const std::exception& ex) {
    ReportError(ex.what(), "Scene " + it->second.name, "build");
  }
  phase = savedPhase;
}

}  // namespace pl
