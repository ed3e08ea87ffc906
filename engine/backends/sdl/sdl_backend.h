// The window backend: an SDL2 window with an OpenGL 3.3 core context, the event pump
// feeding platform/input.h, SDL2_mixer sound and frame pacing.
//
// Typical loop (app/):
//   auto backend = SdlBackend::Create(config, &error);   // null: run headless, print error
//   RenderSystem render(backend->CreateRenderer());  render.Install();
//   AudioSystem audio;  audio.SetDevice(backend->CreateAudioDevice());  audio.Install();
//   while (backend->PumpEvents()) {
//     Engine::Get().Frame(backend->FrameDelta());
//     if (wantShot) backend->SaveScreenshot(path);   // before Present
//     backend->Present();
//   }
#pragma once

#include "engine/audio/audio_device.h"
#include "engine/render/renderer.h"

#include <memory>
#include <string>

namespace pl {

struct SdlBackendConfig {
  // Window size in pixels (at least 64×64); ignored when fullscreen.
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  // Frames per second to pace to when Application::targetFrameRate is not set (<= 0:
  // as fast as the swap allows).
  int targetFps = 60;
  // Accept SDL's invisible off-screen driver when no display exists (benchmarks).
  bool allowOffscreen = false;
  // Window title.
  std::string title = "Pitchline";
};

class SdlBackend {
 public:
  // Opens the window and the GL 3.3 core context. Returns nullptr with a one-line reason
  // in `error` when there is no display or no GL 3.3 (the caller then runs headless or
  // exits). Invalid sizes are clamped to at least 64×64.
  static std::unique_ptr<SdlBackend> Create(const SdlBackendConfig& config, std::string* error);
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // The GL renderer for this window, initialised (nullptr with `error` set on failure).
  std::unique_ptr<Renderer> CreateRenderer(std::string* error = nullptr);
  // The SDL2_mixer device; nullptr (after one warning line on stderr) when no audio
  // device can be opened, which means silence.
  std::unique_ptr<AudioDevice> CreateAudioDevice();

  // Handles pending window, mouse, touch, key and text events and feeds InputFeed
  // (positions converted to the bottom-left origin). False once the user closed the
  // window (or sent quit).
  bool PumpEvents();
  // Real seconds since the previous call (the first call gives 1/60; capped at 0.25).
  float FrameDelta();
  // Shows the drawn frame, then waits so that frames keep the target rate.
  void Present();
  // Writes the frame drawn but not yet presented as a PNG. False when it cannot.
  bool SaveScreenshot(const std::string& path);

  // Drawable size in pixels.
  int width() const;
  int height() const;
  // "OpenGL 4.5 (Core Profile) Mesa ..." of the context.
  const std::string& glVersion() const;
  // True when the GL renderer is a software rasteriser (llvmpipe, softpipe, SwiftShader).
  bool softwareRenderer() const;
  // The last frame's work in milliseconds: from the start of its PumpEvents to the end of
  // its buffer swap, the pacing wait excluded (0 before the first Present).
  double lastFrameWorkMs() const;

  struct Impl;

 private:
  explicit SdlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace pl
