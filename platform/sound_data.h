// Plain PCM sound produced by the synthesizers: mono or stereo float samples in [-1, 1].
#pragma once

#include <string>
#include <vector>

namespace pl {

struct SoundData {
  int sampleRate = 44100;
  int channels = 1;            // 1 mono, 2 interleaved stereo
  std::vector<float> samples;  // frames * channels
  std::string name;
  // Length in seconds.
  float length() const {
    return samples.empty() ? 0.f : static_cast<float>(samples.size()) / channels / sampleRate;
  }
};

// What a sound says about itself before its samples are made: its name and its length.
struct ClipOutline {
  std::string name;
  float seconds = 0.f;
};

}  // namespace pl
