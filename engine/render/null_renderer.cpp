/*
 * Draws nothing: each frame only zeroes the caller's statistics, and reading pixels back reports
 * that there is no image to copy.
 */
#include "engine/render/renderer.h"

namespace pl {

namespace {
class NullRenderer final : public Renderer {
 public:
  bool Initialize(std::string*) override { return true; }
  void Render(int, int, RenderStats& stats) override { stats = {}; }
  bool ReadPixels(ImageData&) override { return false; }
  const char* name() const override { return "null"; }
};
}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace pl
