// The rendering engine system: at frame step 8 (after the camera brain) it advances the
// particle systems on game time; at step 9 it draws the render world with its renderer
// and publishes the frame's statistics.
#pragma once

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

#include <memory>

namespace pl {

class RenderSystem : public EngineSystem {
 public:
  // Takes the renderer (null renderer when `renderer` is null). Does not register itself.
  explicit RenderSystem(std::unique_ptr<Renderer> renderer);
  ~RenderSystem() override;

  // Registers with the engine at SystemOrder::Render.
  void Install();
  // Removes itself from the engine.
  void Uninstall();

  // The renderer in use (never null).
  Renderer& renderer() { return *renderer_; }
  // Frames drawn since creation.
  long long framesRendered() const { return frames_; }

  void LateStep(float dt) override;
  void RenderStep() override;
  void SceneUnloaded() override;
  void Reset() override;

 private:
  std::unique_ptr<Renderer> renderer_;
  long long frames_ = 0;
  bool installed_ = false;
};

}  // namespace pl
