// The render world: every enabled camera, light, mesh renderer, line, particle system and
// text label, registered by the components themselves while enabled. Renderers walk these
// lists each frame; destroyed components read as null Refs and are compacted away.
#pragma once

#include "platform/render.h"

#include <vector>

namespace pl::render {

struct RenderRegistry {
  std::vector<Ref<Camera>> cameras;
  std::vector<Ref<Light>> lights;
  std::vector<Ref<MeshRenderer>> meshRenderers;
  std::vector<Ref<LineRenderer>> lines;
  std::vector<Ref<ParticleSystem>> particles;
  std::vector<Ref<TextLabel>> labels;
  RenderStats lastFrame;

  // Room for a busy scene's components, so that one switched on in play registers
  // without allocating.
  RenderRegistry();

  // The registry of the running program (an engine service).
  static RenderRegistry& Get();

  // Drops destroyed entries (called once per frame by the render system).
  void Compact();
  // Forgets everything (engine reset).
  void Clear();
};

// Adds `c` to `list` unless present.
template <class T>
void RegisterIn(std::vector<Ref<T>>& list, T* c) {
  for (auto& r : list)
    if (r.get() == c) return;
  list.emplace_back(c);
}
// Removes `c` from `list` (order of the others kept).
template <class T>
void UnregisterFrom(std::vector<Ref<T>>& list, T* c) {
  std::erase_if(list, [c](const Ref<T>& r) { return r.get() == c || !r; });
}

}  // namespace pl::render
