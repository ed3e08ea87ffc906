// Sound as the game sees it: clips of synthesized sound and sources that play them.
// Playback state is kept by the engine on real (unscaled) time whether or not a sound
// device is open, so headless runs see the same isPlaying() as window runs.
#pragma once

#include "platform/sound_data.h"
#include "platform/engine.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace pl {

// A piece of sound: shared, immutable samples with a name.
class AudioClip {
 public:
  // Wraps synthesized samples; nullptr data makes an empty (silent, zero-length) clip.
  static std::shared_ptr<AudioClip> Create(std::shared_ptr<const SoundData> data);
  // A clip whose samples `make` synthesizes at its first use (its first play, name or
  // length), so that a scene's load does not pay for a sound it plays only now and then
  // (a goal's cheer). A run without sound never makes them.
  static std::shared_ptr<AudioClip> CreateOnFirstUse(std::function<SoundData()> make);
  // A clip whose name and length are known up front and whose samples `make` synthesizes
  // only when a sound device first plays it: a source keeps its playing state from the
  // length alone, so a run without sound (headless) never makes them. For long clips
  // played at once, such as a scene's music.
  static std::shared_ptr<AudioClip> CreateOnFirstPlay(ClipOutline outline, std::function<SoundData()> make);

  // The samples (never null; empty for a silent clip).
  const SoundData& data() const { return *shared(); }
  const std::shared_ptr<const SoundData>& shared() const;
  // Name of the sound ("kick").
  const std::string& name() const { return outline_ ? outline_->name : shared()->name; }
  // Length in seconds.
  float length() const { return outline_ ? outline_->seconds : shared()->length(); }

  explicit AudioClip(std::shared_ptr<const SoundData> data);
  explicit AudioClip(std::function<SoundData()> make, std::optional<ClipOutline> outline = std::nullopt);

 private:
  std::optional<ClipOutline> outline_;  // set for clips made at their first play
  mutable std::shared_ptr<const SoundData> data_;
  mutable std::function<SoundData()> make_;  // until the first use
  mutable std::once_flag made_;
};

// Plays one clip at a time on its object.
class AudioSource : public Component {
 public:
  // The clip played by Play(); nullptr plays nothing.
  std::shared_ptr<AudioClip> clip;
  // Volume in [0, 1] (clamped when applied); changes take effect at once while playing.
  float volume = 1.f;
  // Starts over at the end instead of stopping.
  bool loop = false;
  // Play when the component is enabled for the first time.
  bool playOnAwake = false;

  // Plays the clip from its start (restarts it when already playing).
  void Play();
  // Stops and rewinds. Nothing happens when not playing.
  void Stop();
  // True from Play() until Stop() or the end of a non-looping clip.
  bool isPlaying() const { return playing_; }
  // Seconds played since the last start (or loop), in [0, clip length].
  float time() const { return position_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Internal: advanced by the audio system on real time.
  void Advance(float realSeconds);
  int voice() const { return voice_; }

 private:
  bool playing_ = false;
  float position_ = 0.f;
  int voice_ = -1;
};

// Engine-wide listener settings.
struct AudioListener {
  // Master volume in [0, 1] applied on top of every source.
  static void SetVolume(float v);
  static float volume();
  // True when a sound device plays the sources (false headless and without sound).
  static bool hasDevice();
};

}  // namespace pl
