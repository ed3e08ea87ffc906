// Scene registry and loading: immediate loads at the end of the frame, background loads
// whose content is prepared on a worker thread (or, in a build without threads, on the
// main thread during the frame after the request).
#include "engine/core/engine_impl.h"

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
    return AsyncOperation(e.asyncLoad->state);
  }
  auto load = std::make_unique<PendingAsyncLoad>();
  load->index = index;
  load->state = op.state();
  load->requestFrame = e.frame;
  load->prepare = e.scenes[index].prepare;
#if PL_THREADS
  PendingAsyncLoad* raw = load.get();
  load->worker = std::thread([raw] { PrepareSceneLoad(*raw); });
#endif
  // Without threads the frame loop prepares the scene on the first frame after this one.
  e.asyncLoad = std::move(load);
  return op;
}

void SceneManager::PrepareInBackground(int index) {
#if PL_THREADS
  auto& e = E();
  const auto it = e.scenes.find(index);
  if (it == e.scenes.end() || !it->second.prepare) return;
  e.preparing.emplace_back([prepare = it->second.prepare] {
    try {
      prepare();
    } catch (const std::exception& ex) {
      ReportError(ex.what(), "SceneManager", "prepare");
    }
  });
#else
  (void)index;
#endif
}

void Engine::Impl::joinPreparing() {
  for (std::thread& t : preparing)
    if (t.joinable()) t.join();
  preparing.clear();
}

void PrepareSceneLoad(PendingAsyncLoad& load) {
  try {
    if (load.prepare) load.prepare();
  } catch (const std::exception& ex) {
    ReportError(ex.what(), "SceneManager", "prepare");
  }
  load.state->progress = 0.9f;
  load.prepared = true;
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
