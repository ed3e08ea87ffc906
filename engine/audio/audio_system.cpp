/*
 * Plays clips through sources that keep their own time, with the device as an optional output.
 * Play and Stop on a source change its state first, then tell the active system, which starts or
 * stops a voice and lists the source. Each LateStep advances the listed sources, sends changed
 * volumes to the device and drops sources that have ended. The listener volume is shared by all
 * sources.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

namespace pl {

namespace {
AudioSystem* gActive = nullptr;
float gListenerVolume = 1.f;

// A source at 0.5 under a listener at 0.5 plays at 0.25.
float effectiveVolume(const AudioSource& s) { return Math::Clamp01(s.volume) * gListenerVolume; }
}  // namespace

// --- AudioClip, AudioListener

std::shared_ptr<AudioClip> AudioClip::Create(std::shared_ptr<const SoundData> data) {
  return std::make_shared<AudioClip>(std::move(data));
}

// Null data becomes an empty sound, so `data_` is not null after construction.
AudioClip::AudioClip(std::shared_ptr<const SoundData> data)
    : data_(data ? std::move(data) : std::make_shared<const SoundData>()) {}

std::shared_ptr<AudioClip> AudioClip::CreateOnFirstUse(std::function<SoundData()> make) {
  return std::make_shared<AudioClip>(std::move(make));
}

std::shared_ptr<AudioClip> AudioClip::CreateOnFirstPlay(ClipOutline outline, std::function<SoundData()> make) {
  return std::make_shared<AudioClip>(std::move(make), std::move(outline));
}

AudioClip::AudioClip(std::function<SoundData()> make, std::optional<ClipOutline> outline)
    : outline_(std::move(outline)), make_(std::move(make)) {}

// The first call builds the samples and later ones return the same object; call_once makes
// simultaneous first calls wait for that one build. If `make_` throws, the next call tries again.
// Clearing `make_` afterwards frees whatever it captured.
const std::shared_ptr<const SoundData>& AudioClip::shared() const {
  std::call_once(made_, [this] {
    if (make_) data_ = std::make_shared<const SoundData>(make_());
    if (!data_) data_ = std::make_shared<const SoundData>();
    make_ = nullptr;
  });
  return data_;
}

// NaN or infinity counts as full volume. Voices already playing pick up the change at the next
// LateStep.
void AudioListener::SetVolume(float v) { gListenerVolume = Math::Clamp01(std::isfinite(v) ? v : 1.f); }
float AudioListener::volume() { return gListenerVolume; }
bool AudioListener::hasDevice() {
  const AudioSystem* a = AudioSystem::Active();
  return a && a->device();
}

// --- AudioSource

void AudioSource::Play() {
  if (!clip) return;
  // A restart has to stop the old voice first, because its id is overwritten below.
  if (playing_) Stop();
  playing_ = true;
  position_ = 0.f;
  if (AudioSystem* sys = AudioSystem::Active()) {
    // May be -1 when no voice was started; the source still counts as playing and keeps time.
    voice_ = sys->StartVoice(*this);
    sys->SourceStarted(*this);
  }
}

void AudioSource::Stop() {
  if (!playing_) return;
  playing_ = false;
  position_ = 0.f;
  if (AudioSystem* sys = AudioSystem::Active()) {
    sys->StopVoice(voice_);
    sys->SourceStopped(*this);
  }
  voice_ = -1;
}

void AudioSource::Advance(float realSeconds) {
  if (!playing_ || realSeconds <= 0) return;
  const float len = clip ? clip->length() : 0.f;
  position_ += realSeconds;
  if (position_ < len) return;
  if (loop && len > 0) {
    // Keeps the overshoot so a loop does not drift: with a 2 s clip, 1.9 + 0.3 = 2.2 wraps to 0.2.
    position_ = std::fmod(position_, len);
    return;
  }
  // A looping clip of zero length stays playing at position 0, as fmod by zero would give NaN.
  if (loop) {
    position_ = 0.f;
    return;
  }
  // A finished clip: the device's voice has ended by itself.
  playing_ = false;
  position_ = 0.f;
  // Forgetting the id keeps a later Stop from reaching a voice that may by then belong to another
  // source.
  voice_ = -1;
}

// Since disabling stops the source, enabling it again starts the clip from the beginning.
void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

// --- AudioSystem

AudioSystem::AudioSystem() {
  // Room for every source of a scene playing at once: starting a sound allocates nothing.
  playing_.reserve(32);
  sentVolume_.reserve(32);
}

AudioSystem::~AudioSystem() { Uninstall(); }

AudioSystem* AudioSystem::Active() { return gActive; }

void AudioSystem::Install() {
  if (installed_) return;
  Engine::Get().AddSystem(this, SystemOrder::Render + 10);
  installed_ = true;
  gActive = this;
}

void AudioSystem::Uninstall() {
  if (!installed_) return;
  Engine::Get().RemoveSystem(this);
  installed_ = false;
  // Another system may have been installed since; its registration is left alone.
  if (gActive == this) gActive = nullptr;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) { device_ = std::move(device); }

void AudioSystem::SourceStarted(AudioSource& s) {
  // `sentVolume_[i]` belongs to `playing_[i]`, so both vectors grow and shrink together. A source
  // already listed only has its volume refreshed, which keeps it from being advanced twice a
  // frame.
  for (std::size_t i = 0; i < playing_.size(); ++i)
    if (playing_[i].get() == &s) {
      sentVolume_[i] = effectiveVolume(s);
      return;
    }
  playing_.emplace_back(&s);
  sentVolume_.push_back(effectiveVolume(s));
}

void AudioSystem::SourceStopped(AudioSource& s) {
  for (std::size_t i = 0; i < playing_.size(); ++i)
    if (playing_[i].get() == &s) {
      playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(i));
      sentVolume_.erase(sentVolume_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

int AudioSystem::StartVoice(const AudioSource& s) {
  // The device is checked first, so without one the clip's samples are not asked for here.
  if (!device_ || !s.clip || s.clip->data().samples.empty()) return -1;
  return device_->Play(s.clip->shared(), effectiveVolume(s), s.loop);
}

void AudioSystem::StopVoice(int voice) {
  if (device_ && voice >= 0) device_->Stop(voice);
}

void AudioSystem::LateStep(float /*dt*/) {
  // Unscaled time replaces the parameter, so positions follow real time even when game time is
  // slowed or paused.
  const float dt = Time::unscaledDeltaTime;
  for (std::size_t i = 0; i < playing_.size();) {
    AudioSource* s = playing_[i].get();
    if (s) {
      s->Advance(dt);
      if (s->isPlaying()) {
        const float v = effectiveVolume(*s);
        // The device hears of a volume only when it differs from the last one recorded.
        if (v != sentVolume_[i] && device_ && s->voice() >= 0) device_->SetVolume(s->voice(), v);
        sentVolume_[i] = v;
        ++i;
        continue;
      }
    }
    // Reached for a source that is gone or has just ended. `i` stays put, because erasing moves
    // the next entry into this slot.
    playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(i));
    sentVolume_.erase(sentVolume_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void AudioSystem::Reset() {
  playing_.clear();
  sentVolume_.clear();
}

}  // namespace pl
