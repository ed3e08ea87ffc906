// The headless backend: no window and no sound. Frames advance by a fixed duration as
// fast as the machine runs; input comes from a script or the autoplay bot.
#pragma once

namespace pl {

// Frame durations a headless run accepts, in seconds: long enough that time visibly
// moves on, short enough that a frame stays a frame.
inline constexpr float kMinFrameDelta = 1e-4f;
inline constexpr float kMaxFrameDelta = 1.f;

struct HeadlessBackendConfig {
  // Screen size the cameras and the UI lay out for, in pixels (at least 1×1).
  int width = 1280;
  int height = 720;
  // Seconds of one frame (kMinFrameDelta to kMaxFrameDelta).
  float frameDelta = 1.f / 60.f;
};

class HeadlessBackend {
 public:
  // Validates the config (bad values fall back to the defaults) and sets the screen size.
  explicit HeadlessBackend(const HeadlessBackendConfig& config);
  // The fixed frame duration.
  float FrameDelta() const { return config_.frameDelta; }
  int width() const { return config_.width; }
  int height() const { return config_.height; }

 private:
  HeadlessBackendConfig config_;
};

}  // namespace pl
