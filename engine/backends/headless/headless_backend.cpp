/*
 * Settles the screen size and frame duration once at construction, replacing bad values with
 * defaults, then hands the size to InputFeed.
 */
#include "engine/backends/headless/headless_backend.h"

#include "platform/engine.h"
#include "platform/input.h"

#include <cmath>

namespace pl {

HeadlessBackend::HeadlessBackend(const HeadlessBackendConfig& config) : config_(config) {
  const HeadlessBackendConfig defaults;
  if (config_.width < 1 || config_.height < 1) {
    Debug::LogWarning("headless screen size must be positive; using 1280x720");
    config_.width = defaults.width;
    config_.height = defaults.height;
  }
  // Negating the in-range test also catches NaN, which fails both comparisons.
  if (!(config_.frameDelta >= kMinFrameDelta && config_.frameDelta <= kMaxFrameDelta)) {
    Debug::LogWarning("frame duration must be 0.0001 to 1 s; using 1/60 s");
    config_.frameDelta = defaults.frameDelta;
  }
  InputFeed::SetScreenSize(config_.width, config_.height);
}

}  // namespace pl
