// The render system's side of FrameCapture (platform/capture.h).
#pragma once

#include "engine/render/renderer.h"

namespace pl::render {

// Whether a renderer that can read its frames back is drawing (set by the render system).
void SetCaptureAvailable(bool on);
// Hands the frame just drawn to the capture sink, when one is set.
void DeliverCapturedFrame(Renderer& renderer);

}  // namespace pl::render
