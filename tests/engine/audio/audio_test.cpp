// Audio sources keep their playing state on real time with or without a device, and
// mirror play, stop and volume onto a device when there is one.
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <map>

using namespace pl;

namespace {

// Records what reaches the device.
struct FakeDevice : AudioDevice {
  struct Voice {
    std::string sound;
    float volume;
    bool loop;
    bool stopped = false;
  };
  std::map<int, Voice>* voices;
  int next = 1;
  explicit FakeDevice(std::map<int, Voice>* v) : voices(v) {}
  int Play(const std::shared_ptr<const SoundData>& s, float volume, bool loop) override {
    (*voices)[next] = {s->name, volume, loop};
    return next++;
  }
  void Stop(int voice) override { (*voices)[voice].stopped = true; }
  void SetVolume(int voice, float v) override { (*voices)[voice].volume = v; }
};

std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
  auto s = std::make_shared<SoundData>();
  s->name = name;
  s->sampleRate = 1000;
  s->samples.assign(static_cast<std::size_t>(seconds * 1000), 0.1f);
  return AudioClip::Create(s);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    AudioListener::SetVolume(1.f);
    system_.Install();
  }
  void TearDown() override {
    Engine::Get().Reset();
    system_.Uninstall();
    AudioListener::SetVolume(1.f);
  }
  void Run(float seconds, float dt = 0.05f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) Engine::Get().Frame(dt);
  }
  AudioSource& Source(std::shared_ptr<AudioClip> clip) {
    auto& s = GameObject::Create("sound").AddComponent<AudioSource>();
    s.clip = std::move(clip);
    return s;
  }
  AudioSystem system_;
};

TEST_F(AudioTest, PlayStopAndTheEndOfAClipWithoutADevice) {
  AudioSource& s = Source(Clip("kick", 0.5f));
  EXPECT_FALSE(s.isPlaying());
  s.Stop();  // stopping a silent source is harmless
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  Run(0.4f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.4f, 1e-3f);
  Run(0.15f);
  EXPECT_FALSE(s.isPlaying());
  // Play restarts from the beginning; Stop rewinds.
  s.Play();
  Run(0.2f);
  s.Play();
  EXPECT_FLOAT_EQ(s.time(), 0.f);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.f);
  // No clip: nothing plays.
  AudioSource& empty = Source(nullptr);
  empty.Play();
  EXPECT_FALSE(empty.isPlaying());
}

TEST_F(AudioTest, LoopsKeepPlayingAndTimeIsRealEvenWhenGameTimeIsFrozen) {
  AudioSource& music = Source(Clip("music", 1.f));
  music.loop = true;
  music.Play();
  Time::timeScale = 0.f;
  Run(2.5f);
  Time::timeScale = 1.f;
  EXPECT_TRUE(music.isPlaying());
  EXPECT_NEAR(music.time(), 0.5f, 1e-3f);
}

TEST_F(AudioTest, DisablingOrDestroyingStopsAndPlayOnAwakeStartsOnEnable) {
  AudioSource& a = Source(Clip("cheer", 5.f));
  a.Play();
  a.SetEnabled(false);
  EXPECT_FALSE(a.isPlaying());

  GameObject& go = GameObject::Create("menu music");
  go.SetActive(false);
  auto& m = go.AddComponent<AudioSource>();
  m.clip = Clip("menu", 3.f);
  m.playOnAwake = true;
  EXPECT_FALSE(m.isPlaying());
  go.SetActive(true);
  EXPECT_TRUE(m.isPlaying());
  GameObject::Destroy(go);
  Run(0.05f);  // destroyed at the end of the frame, the system forgets it
  Run(0.1f);
}

TEST_F(AudioTest, DeviceGetsSourceTimesListenerVolumeAndStops) {
  std::map<int, FakeDevice::Voice> voices;
  system_.SetDevice(std::make_unique<FakeDevice>(&voices));
  AudioListener::SetVolume(0.5f);
  AudioSource& kick = Source(Clip("kick", 0.3f));
  kick.volume = 0.8f;
  kick.Play();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[1].sound, "kick");
  EXPECT_FLOAT_EQ(voices[1].volume, 0.4f);
  EXPECT_FALSE(voices[1].loop);

  // Volume changes while playing reach the device at the next frame, clamped.
  kick.volume = 3.f;
  Run(0.05f);
  EXPECT_FLOAT_EQ(voices[1].volume, 0.5f);
  AudioListener::SetVolume(0.f);
  Run(0.05f);
  EXPECT_FLOAT_EQ(voices[1].volume, 0.f);

  // Restarting stops the old voice and starts a new one.
  kick.Play();
  EXPECT_TRUE(voices[1].stopped);
  ASSERT_EQ(voices.size(), 2u);
  kick.Stop();
  EXPECT_TRUE(voices[2].stopped);

  // A clip that ends by itself is not stopped again on the device.
  kick.Play();
  Run(0.4f);
  EXPECT_FALSE(kick.isPlaying());
  EXPECT_FALSE(voices[3].stopped);
  kick.Stop();
  EXPECT_FALSE(voices[3].stopped);
}

TEST_F(AudioTest, ClipLengthAndSilentClip) {
  auto stereo = std::make_shared<SoundData>();
  stereo->channels = 2;
  stereo->sampleRate = 44100;
  stereo->samples.assign(44100 * 2, 0.f);
  EXPECT_FLOAT_EQ(AudioClip::Create(stereo)->length(), 1.f);
  auto silent = AudioClip::Create(nullptr);
  EXPECT_FLOAT_EQ(silent->length(), 0.f);
  AudioSource& s = Source(silent);
  s.Play();
  Run(0.05f);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, AClipMadeOnFirstUseIsMadeOnceWhenFirstPlayed) {
  int made = 0;
  auto cheer = AudioClip::CreateOnFirstUse([&made] {
    ++made;
    SoundData d;
    d.name = "cheer";
    d.channels = 1;
    d.sampleRate = 1000;
    d.samples.assign(500, 0.1f);
    return d;
  });
  AudioSource& s = Source(cheer);
  Run(0.05f);
  EXPECT_EQ(made, 0) << "a scene holding it pays nothing";
  s.Play();
  Run(0.1f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(cheer->length(), 0.5f);
  EXPECT_EQ(cheer->name(), "cheer");
  EXPECT_EQ(made, 1);
}

// Long music is made only when a device plays it: headless, a source plays, loops and
// answers its length from the outline alone.
TEST_F(AudioTest, AClipMadeOnFirstPlayIsMadeOnlyForADevice) {
  int made = 0;
  auto music = AudioClip::CreateOnFirstPlay({"song", 0.5f}, [&made] {
    ++made;
    SoundData d;
    d.name = "song";
    d.sampleRate = 1000;
    d.samples.assign(500, 0.1f);
    return d;
  });
  AudioSource& s = Source(music);
  s.loop = true;
  s.Play();
  Run(0.7f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.2f, 1e-3f) << "looped at the outline's length";
  EXPECT_EQ(music->name(), "song");
  EXPECT_EQ(made, 0) << "no device, no samples";
  std::map<int, FakeDevice::Voice> voices;
  system_.SetDevice(std::make_unique<FakeDevice>(&voices));
  s.Play();
  s.Play();
  EXPECT_EQ(made, 1);
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[1].sound, "song");
  s.Stop();
}

}  // namespace
