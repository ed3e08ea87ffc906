// A sound output (SDL2_mixer in window runs). Sources keep their own playback state;
// the device only makes the sound audible, so a missing device means silence only.
#pragma once

#include "platform/sound_data.h"

#include <memory>

namespace pl {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts the samples at `volume` (0..1); returns a voice id, or -1 when no voice is free.
  virtual int Play(const std::shared_ptr<const SoundData>& sound, float volume, bool loop) = 0;
  // Stops a voice started by Play (unknown ids are ignored).
  virtual void Stop(int voice) = 0;
  // Changes a playing voice's volume (0..1).
  virtual void SetVolume(int voice, float volume) = 0;
};

}  // namespace pl
