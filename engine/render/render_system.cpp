/*
 * Drives a renderer once per frame and connects it to the quality governor, the frame capture and
 * the UI draw list. LateStep advances particles; RenderStep then compacts the registry, draws,
 * hands the frame to the capture and publishes the statistics. Install and Uninstall pair the
 * engine registration with two global switches.
 */
#include "engine/render/render_system.h"

#include "engine/core/ui_draw_list.h"
#include "engine/render/frame_capture.h"
#include "engine/render/quality_governor.h"
#include "engine/render/render_registry.h"
#include "platform/capture.h"
#include "platform/input.h"

#include <string_view>

namespace pl {

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer)
    : renderer_(renderer ? std::move(renderer) : CreateNullRenderer()) {}

RenderSystem::~RenderSystem() { Uninstall(); }

void RenderSystem::Install() {
  if (installed_) return;
  Engine::Get().AddSystem(this, SystemOrder::Render);
  installed_ = true;
  // The backend is told apart by its name: one called "null" offers no captures and wants no UI
  // draw list.
  const bool draws = std::string_view(renderer_->name()) != "null";
  render::SetCaptureAvailable(draws);
  SetUiDrawListWanted(draws);
}

void RenderSystem::Uninstall() {
  if (!installed_) return;
  Engine::Get().RemoveSystem(this);
  installed_ = false;
  render::SetCaptureAvailable(false);
  SetUiDrawListWanted(true);
}

void RenderSystem::LateStep(float dt) {
  auto& reg = render::RenderRegistry::Get();
  for (auto& r : reg.particles)
    if (ParticleSystem* p = r.get()) p->Simulate(dt);
}

void RenderSystem::RenderStep() {
  auto& reg = render::RenderRegistry::Get();
  // Swept before drawing, so components destroyed since the last frame are gone from the lists the
  // renderer walks.
  reg.Compact();
  RenderStats stats;
  const render::QualityStep q = render::Governor().step();
  renderer_->SetQuality(q.samples, q.scale);
  // A sign meant for the player alone is drawn after the frame is read for a capture.
  const bool capturing = FrameCapture::running();
  renderer_->HoldUncapturedUi(capturing);
  renderer_->Render(Input::screenWidth(), Input::screenHeight(), stats);
  render::DeliverCapturedFrame(*renderer_);
  if (capturing) renderer_->DrawUncapturedUi(stats);
  // Published last, so that UI drawn after the capture is counted too.
  reg.lastFrame = stats;
  ++frames_;
}

void RenderSystem::SceneUnloaded() {
  render::RenderRegistry::Get().Compact();
  RenderSettings::Get() = RenderSettings();
}

void RenderSystem::Reset() {
  render::RenderRegistry::Get().Clear();
  RenderSettings::Get() = RenderSettings();
}

}  // namespace pl
