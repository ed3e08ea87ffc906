// The SDL2_mixer sound device (44.1 kHz stereo, 32 voices).
#pragma once

#include "engine/audio/audio_device.h"

#include <memory>
#include <string>

namespace pl {

// Opens the default audio output; nullptr with SDL's reason in `error` when it cannot.
std::unique_ptr<AudioDevice> CreateSdlMixerDevice(std::string* error);

}  // namespace pl
