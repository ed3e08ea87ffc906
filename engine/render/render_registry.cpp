/*
 * Keeps the program-wide lists of render components together with the statistics of the last drawn
 * frame, and lets those statistics be read by counter name. Dead entries stay in the lists as null
 * Refs until Compact sweeps them out or Clear empties everything. A RenderStatRecorder resolves
 * its name once in StartNew; lastValue then reads whatever lastFrame holds at the time of the
 * call.
 */
#include "engine/render/render_registry.h"

namespace pl::render {

RenderRegistry::RenderRegistry() {
  cameras.reserve(16);
  lights.reserve(16);
  meshRenderers.reserve(1024);
  lines.reserve(32);
  particles.reserve(64);
  labels.reserve(256);
}

RenderRegistry& RenderRegistry::Get() {
  static RenderRegistry registry;
  return registry;
}

namespace {
template <class T>
void dropDead(std::vector<Ref<T>>& list) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
}
}  // namespace

void RenderRegistry::Compact() {
  dropDead(cameras);
  dropDead(lights);
  dropDead(meshRenderers);
  dropDead(lines);
  dropDead(particles);
  dropDead(labels);
}

// Clearing leaves the vectors' capacity in place, so the room reserved by the constructor still
// serves after a reset.
void RenderRegistry::Clear() {
  cameras.clear();
  lights.clear();
  meshRenderers.clear();
  lines.clear();
  particles.clear();
  labels.clear();
  lastFrame = {};
}

}  // namespace pl::render

namespace pl {

RenderSettings& RenderSettings::Get() {
  static RenderSettings settings;
  return settings;
}

const RenderStats& RenderStats::LastFrame() { return render::RenderRegistry::Get().lastFrame; }

RenderStatRecorder RenderStatRecorder::StartNew(std::string_view statName) {
  RenderStatRecorder r;
  // Names must match exactly, case included; an unknown one leaves stat_ at its default.
  if (statName == "SetPass Calls Count") r.stat_ = Stat::SetPass;
  else if (statName == "Batches Count" || statName == "Draw Calls Count") r.stat_ = Stat::Batches;
  else if (statName == "Vertices Count") r.stat_ = Stat::Vertices;
  else if (statName == "Triangles Count") r.stat_ = Stat::Triangles;
  return r;
}

long long RenderStatRecorder::lastValue() const {
  const RenderStats& s = RenderStats::LastFrame();
  switch (stat_) {
    case Stat::SetPass: return s.setPassCalls;
    case Stat::Batches: return s.batches;
    case Stat::Vertices: return s.vertices;
    case Stat::Triangles: return s.triangles;
    case Stat::None: break;
  }
  return 0;
}

}  // namespace pl
