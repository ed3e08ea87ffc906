// A drawing backend for the render world: the OpenGL renderer for window runs, the null
// renderer for headless runs (draws nothing, reports zero statistics).
#pragma once

#include "platform/image_data.h"
#include "platform/render.h"

#include <memory>
#include <string>

namespace pl {

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Prepares GPU resources; needs a current GL context for the GL renderer. False with a
  // message in `error` when it cannot work.
  virtual bool Initialize(std::string* error) = 0;
  // Draws the registered scene from the main camera, then the frame's UI draw list, into
  // a `width` × `height` pixel target; fills `stats` with what was submitted.
  virtual void Render(int width, int height, RenderStats& stats) = 0;
  // How the 3D image of the next frames is drawn: `samples` per pixel (0 or 1: one) at
  // `scale` of the target's size (0.5 to 1), scaled up to the whole target; the UI is
  // always drawn at the target's size. A renderer may ignore it.
  virtual void SetQuality(int samples, float scale) {
    (void)samples;
    (void)scale;
  }
  // While `hold` is set, Render leaves out the UI commands that are not shown in captures
  // and DrawUncapturedUi draws them over the frame, once it has been read for a capture.
  virtual void HoldUncapturedUi(bool hold) { (void)hold; }
  virtual void DrawUncapturedUi(RenderStats& stats) { (void)stats; }
  // Copies the last rendered frame (row 0 at the top); false when there is none.
  virtual bool ReadPixels(ImageData& out) = 0;
  // "gl" or "null".
  virtual const char* name() const = 0;
};

// A renderer that draws nothing.
std::unique_ptr<Renderer> CreateNullRenderer();
// The OpenGL 3.3 core renderer. Functions are loaded through SDL_GL_GetProcAddress at
// Initialize, so a GL context must be current then and for every later call.
std::unique_ptr<Renderer> CreateGlRenderer();

// Writes an RGBA image as a PNG file; false when the file cannot be written.
bool WritePng(const ImageData& image, const std::string& path);

}  // namespace pl
