// The drawn-frame sink of platform/capture.h, fed by the render system after drawing.
#include "engine/render/frame_capture.h"

#include "platform/capture.h"

#include <utility>

namespace pl {
namespace {

struct CaptureState {
  bool available = false;
  std::function<void(const ImageData&)> sink;
  ImageData frame;  // reused between frames
};

CaptureState& state() {
  static CaptureState s;
  return s;
}

}  // namespace

bool FrameCapture::available() { return state().available; }
void FrameCapture::Start(std::function<void(const ImageData&)> sink) { state().sink = std::move(sink); }
void FrameCapture::Stop() { state().sink = nullptr; }
bool FrameCapture::running() { return static_cast<bool>(state().sink); }

namespace render {

void SetCaptureAvailable(bool on) {
  state().available = on;
  if (!on) state().sink = nullptr;
}

void DeliverCapturedFrame(Renderer& renderer) {
  CaptureState& s = state();
  if (!s.sink || !s.available) return;
  if (!renderer.ReadPixels(s.frame)) return;
  // The sink may stop the capture (or start another) from inside the call.
  auto sink = s.sink;
  sink(s.frame);
}

}  // namespace render
}  // namespace pl
