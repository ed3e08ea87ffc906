// The audio engine system: keeps every playing AudioSource's position on real time (frame
// step 8), ends non-looping sources at the end of their clip, and mirrors play, stop and
// volume onto the sound device when one is attached.
#pragma once

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "platform/audio.h"

#include <memory>
#include <vector>

namespace pl {

class AudioSystem : public EngineSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  // Registers with the engine (after the renderer's late step) and becomes the system
  // sources talk to. At most one is installed at a time.
  void Install();
  void Uninstall();
  // Attaches a sound device (nullptr: silence). Voices already playing stay silent.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice* device() const { return device_.get(); }

  // The installed system, or nullptr (sources then keep time only when advanced by hand).
  static AudioSystem* Active();

  // Internal, used by AudioSource.
  void SourceStarted(AudioSource& s);
  void SourceStopped(AudioSource& s);
  int StartVoice(const AudioSource& s);
  void StopVoice(int voice);

  void LateStep(float dt) override;
  void Reset() override;

 private:
  std::unique_ptr<AudioDevice> device_;
  std::vector<Ref<AudioSource>> playing_;
  std::vector<float> sentVolume_;
  bool installed_ = false;
};

}  // namespace pl
