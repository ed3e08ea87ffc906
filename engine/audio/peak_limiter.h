// The output's last stage: the mixer adds its voices at half scale (so that two loud
// sounds at once do not clip), and the limiter gives the mix most of its level back while
// keeping every sample at or under a ceiling below full scale. Its gain drops at once where a
// frame would pass the ceiling and recovers over the release time. One per output,
// used by the audio thread only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace pl {

class PeakLimiter {
 public:
  // Headroom the voices are mixed with (full scale × kMixScale), and the gain the mix gets
  // back: 2 dB short of the voices' own level, so that the ceiling is reached only by rare
  // peaks (a goal's cheer over a kick and the music) and no wave is flattened.
  static constexpr float kMixScale = 0.5f;
  static constexpr float kMakeUpGain = 1.6f;
  // -1 dBFS.
  static constexpr float kCeiling = 0.8912509f;

  // `releaseSeconds`: time the gain takes to come back (to about 63 %) after a peak.
  PeakLimiter(int sampleRate, float releaseSeconds = 0.08f)
      : release_(1.f - std::exp(-1.f / (std::max(1, sampleRate) * std::max(releaseSeconds, 1e-4f)))) {}

  // Limits `frames` interleaved frames of `channels` 16-bit samples in place.
  void Process(std::int16_t* samples, std::size_t frames, int channels) {
    if (!samples || channels < 1) return;
    constexpr float kFull = 32767.f;
    for (std::size_t f = 0; f < frames; ++f) {
      std::int16_t* frame = samples + f * static_cast<std::size_t>(channels);
      float peak = 0.f;
      for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(static_cast<float>(frame[c])) / kFull);
      const float allowed = peak > 0.f ? kCeiling / peak : kMakeUpGain;
      gain_ = allowed < gain_ ? allowed : gain_ + (std::min(kMakeUpGain, allowed) - gain_) * release_;
      for (int c = 0; c < channels; ++c)
        frame[c] = static_cast<std::int16_t>(std::lround(std::clamp(frame[c] * gain_, -kFull, kFull)));
    }
  }

  // The gain applied to the last frame.
  float gain() const { return gain_; }

 private:
  float release_;
  float gain_ = kMakeUpGain;
};

}  // namespace pl
