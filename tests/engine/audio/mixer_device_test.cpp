// The SDL2_mixer device on SDL's silent "dummy" output: voices start, change volume,
// stop, and a voice id whose sound ended never touches the channel's next sound.
#include "engine/backends/sdl/sdl_mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace pl;

namespace {

std::shared_ptr<const SoundData> Tone(int rate, int channels, float seconds) {
  auto s = std::make_shared<SoundData>();
  s->sampleRate = rate;
  s->channels = channels;
  s->samples.assign(static_cast<std::size_t>(seconds * rate) * channels, 0.25f);
  s->name = "tone";
  return s;
}

TEST(MixerDeviceTest, VoicesStartStopAndAreNeverReused) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto device = CreateSdlMixerDevice(&error);
  if (!device) GTEST_SKIP() << "no audio output: " << error;
  // Mono at another rate is converted; stereo as it is; empty sounds play nothing.
  const int a = device->Play(Tone(22050, 1, 2.f), 0.5f, false);
  const int b = device->Play(Tone(44100, 2, 2.f), 1.f, true);
  EXPECT_GE(a, 0);
  EXPECT_GE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(device->Play(Tone(44100, 1, 0.f), 1.f, false), -1);
  EXPECT_EQ(device->Play(nullptr, 1.f, false), -1);
  device->SetVolume(a, 2.f);  // clamped, no crash
  device->Stop(a);
  device->Stop(a);     // twice: ignored
  device->Stop(9999);  // unknown: ignored
  device->Stop(b);
  EXPECT_EQ(Mix_Playing(-1), 0);

  // A short sound ends by itself; its channel then carries the next sound, which a late
  // Stop of the ended voice must leave alone.
  const int shortVoice = device->Play(Tone(44100, 1, 0.02f), 1.f, false);
  for (int i = 0; i < 100 && Mix_Playing(-1) > 0; ++i) SDL_Delay(10);
  ASSERT_EQ(Mix_Playing(-1), 0) << "the dummy output did not consume the sound";
  const int next = device->Play(Tone(44100, 1, 2.f), 1.f, false);
  EXPECT_GT(next, shortVoice);
  device->Stop(shortVoice);
  EXPECT_EQ(Mix_Playing(-1), 1);
  device->Stop(next);
  EXPECT_EQ(Mix_Playing(-1), 0);
  device.reset();
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
