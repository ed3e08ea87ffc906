// The boards around the pitch: their adverts scroll sideways with game time.
#pragma once

#include "platform/engine.h"
#include "platform/render.h"

#include <memory>

namespace game {

// On an object with a MeshRenderer (the boards). Scrolls the renderer's own material.
class sideBoundariesAnimation : public pl::Component {
 public:
  // Texture widths scrolled per second of game time.
  static constexpr float kScrollSpeed = 0.1f;

  // The renderer's own copy of its material (not the shared one), taken at the start
  // step; kept alive here for as long as the component lives.
  std::shared_ptr<pl::Material> sideBoundariesMaterial;

  // Takes the renderer's own material.
  void Start() override;
  // Adds the frame's game seconds × 0.1 to the horizontal texture offset; the vertical
  // offset stays. The offset grows without bound (the texture repeats).
  void Update() override;
};

}  // namespace game
