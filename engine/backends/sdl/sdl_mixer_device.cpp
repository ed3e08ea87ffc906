// The SDL2_mixer sound device: each SoundData is converted once to the device's format,
// at the mixing headroom of PeakLimiter, and played on a free mixer channel; the limiter
// restores the mix's level without letting it clip. Voice ids are never reused, so
// stopping a voice whose channel has since been given to another sound does nothing.
#include "engine/backends/sdl/sdl_mixer_device.h"

#include "engine/audio/peak_limiter.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace pl {

namespace {

constexpr int kChannels = 32;

class SdlMixerDevice final : public AudioDevice {
 public:
  SdlMixerDevice(int freq, int channels) : freq_(freq), outChannels_(channels), limiter_(freq) {
    owner_.assign(kChannels, -1);
    // The mixer keeps this raw pointer and calls back through it, so the hook goes in only after
    // limiter_ is constructed.
    Mix_SetPostMix(&SdlMixerDevice::postMix, this);
  }
  ~SdlMixerDevice() override {
    // The order matters: unhook the limiter, silence every channel, and only then free the chunks
    // the channels were reading. The device closes last.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [k, c] : chunks_) {
      Mix_FreeChunk(c.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int Play(const std::shared_ptr<const SoundData>& sound, float volume, bool loop) override {
    Mix_Chunk* chunk = chunkFor(sound);
    if (!chunk) return -1;
    // The first -1 asks for any free channel; when all are busy the call fails and the sound is
    // dropped. As a loop count, -1 repeats endlessly and 0 plays once.
    const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return -1;
    const int id = nextId_++;
    owner_[static_cast<std::size_t>(ch)] = id;
    Mix_Volume(ch, toMix(volume));
    return id;
  }

  void Stop(int voice) override {
    const int ch = channelOf(voice);
    if (ch >= 0) {
      Mix_HaltChannel(ch);
      owner_[static_cast<std::size_t>(ch)] = -1;
    }
  }

  void SetVolume(int voice, float volume) override {
    const int ch = channelOf(voice);
    if (ch >= 0) Mix_Volume(ch, toMix(volume));
  }

 private:
  struct Entry {
    std::weak_ptr<const SoundData> source;
    std::vector<Sint16> pcm;
    Mix_Chunk* chunk = nullptr;
  };

  // On the audio thread, after the voices are mixed: the limiter (16-bit samples).
  static void postMix(void* self, Uint8* stream, int bytes) {
    auto& d = *static_cast<SdlMixerDevice*>(self);
    // A frame holds one sample per output channel: 4096 bytes of 16-bit stereo are 1024 frames.
    const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(Sint16) / static_cast<std::size_t>(d.outChannels_);
    d.limiter_.Process(reinterpret_cast<Sint16*>(stream), frames, d.outChannels_);
  }

  static int toMix(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

  // Finds the channel still playing this voice, or -1. A sound that ends by itself leaves its id
  // in owner_, so the Mix_Playing test is what rules out finished voices.
  int channelOf(int voice) const {
    if (voice < 0) return -1;
    for (int ch = 0; ch < kChannels; ++ch)
      if (owner_[static_cast<std::size_t>(ch)] == voice && Mix_Playing(ch)) return ch;
    return -1;
  }

  // Returns the cached chunk for a sound, converting it on first use. The cache is keyed by
  // address, and the weak pointer tells whether the sound that was converted is still alive.
  Mix_Chunk* chunkFor(const std::shared_ptr<const SoundData>& sound) {
    if (!sound || sound->samples.empty() || sound->channels < 1 || sound->sampleRate <= 0) return nullptr;
    Entry& e = chunks_[sound.get()];
    if (e.chunk && !e.source.expired()) return e.chunk;
    if (e.chunk) {
      // The address was reused by a new sound: the old chunk may still be playing.
      Mix_HaltChannel(-1);
      Mix_FreeChunk(e.chunk);
      e.chunk = nullptr;
    }
    e.source = sound;
    const SoundData& s = *sound;
    const std::size_t inFrames = s.samples.size() / static_cast<std::size_t>(s.channels);
    // Source frames advanced per output frame: 22050 Hz into 44100 Hz gives 0.5, so 1000 source
    // frames become 2000.
    const double ratio = static_cast<double>(s.sampleRate) / freq_;
    const std::size_t outFrames = static_cast<std::size_t>(static_cast<double>(inFrames) / ratio);
    e.pcm.assign(outFrames * static_cast<std::size_t>(outChannels_), 0);
    for (std::size_t f = 0; f < outFrames; ++f) {
      const double src = static_cast<double>(f) * ratio;
      // Linear interpolation between neighbouring frames: at ratio 0.5, output frame 3 reads
      // position 1.5, halfway between frames 1 and 2. Both indices stop at the last frame, so the
      // tail repeats it instead of reading past the end.
      const std::size_t i0 = std::min(inFrames - 1, static_cast<std::size_t>(src));
      const std::size_t i1 = std::min(inFrames - 1, i0 + 1);
      const float t = static_cast<float>(src - static_cast<double>(i0));
      for (int c = 0; c < outChannels_; ++c) {
        // A mono source feeds every output channel; source channels beyond the output's count are
        // dropped.
        const int sc = std::min(c, s.channels - 1);
        const float a = s.samples[i0 * static_cast<std::size_t>(s.channels) + static_cast<std::size_t>(sc)];
        const float b = s.samples[i1 * static_cast<std::size_t>(s.channels) + static_cast<std::size_t>(sc)];
        const float v = std::clamp(a + (b - a) * t, -1.f, 1.f) * PeakLimiter::kMixScale;
        e.pcm[f * static_cast<std::size_t>(outChannels_) + static_cast<std::size_t>(c)] = static_cast<Sint16>(v * 32767.f);
      }
    }
    // The chunk points into e.pcm without copying it, so that vector must not be resized or
    // destroyed while the chunk is in use. Rehashing chunks_ is harmless because unordered_map
    // does not move its elements.
    e.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(e.pcm.data()), static_cast<Uint32>(e.pcm.size() * sizeof(Sint16)));
    return e.chunk;
  }

  int freq_;
  int outChannels_;
  int nextId_ = 1;
  std::vector<int> owner_;
  std::unordered_map<const SoundData*, Entry> chunks_;
  PeakLimiter limiter_;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateSdlMixerDevice(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    if (error) *error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int freq = 44100, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  // The opened device may differ from the request, so the rate and channel count used for
  // conversion are read back. Another sample format is refused because the conversion and the
  // limiter both work on Sint16.
  Mix_QuerySpec(&freq, &format, &channels);
  if (format != AUDIO_S16SYS || channels < 1) {
    if (error) *error = "unsupported mixer format";
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Must match the size of owner_, which is indexed by channel number.
  Mix_AllocateChannels(kChannels);
  return std::make_unique<SdlMixerDevice>(freq, channels);
}

}  // namespace pl
