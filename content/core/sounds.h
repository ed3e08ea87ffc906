// Synthesized sound effects and music loops, generated in code at 44.1 kHz mono.
// Every function is pure and deterministic (a local seeded generator, no clock), so it is
// safe to call from any thread at once. Samples stay within [-1, 1].
#pragma once

#include "platform/sound_data.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace pl::content {

// Sample rate of every generated sound, in samples per second.
inline constexpr int kSoundSampleRate = 44100;

// A foot striking the ball: a short low thump with a leathery slap, about 0.25 s. "kick".
SoundData KickSound();

// The ball landing on grass: a soft, muffled thud, about 0.22 s. "ballLand".
SoundData BallLandSound();

// The crowd's roar after a goal: swelling in, held, fading out, about 3.2 s. "goalCheer".
SoundData GoalCheerSound();

// A bright rising major arpeggio ending on a held chord, about 1.7 s. "finish".
SoundData FinishJingle();

// A short descending minor phrase for a lost level, about 1.4 s. "fail".
SoundData FailSting();

// A crisp button click, about 0.04 s. "click".
SoundData ButtonClick();

// A keeper's save: a firm smack of the gloves on the ball, then the crowd's low groan
// falling away, about 0.9 s. "save".
SoundData SaveSound();

// Music loops: each is a whole number of bars that repeats seamlessly (the last sample
// runs on into the first). Menu: calm, 100 bpm, 4 bars (9.6 s). "menuMusic".
SoundData MenuMusic();
// Training: light and bouncy, 120 bpm, 4 bars (8 s). "trainingMusic".
SoundData TrainingMusic();
// Tournament: driving, 128 bpm, 8 bars (15 s). "tournamentMusic".
SoundData TournamentMusic();
// The name and length of the training and the tournament loops, known without making
// them (a scene can hold its music as a clip made only when it is heard).
ClipOutline TrainingMusicOutline();
ClipOutline TournamentMusicOutline();

// The name and length of the cheer and the jingle, known without making them.
ClipOutline GoalCheerOutline();
ClipOutline FinishJingleOutline();

// A music loop synthesized a few notes at a time, so that its making can be spread over
// several steps: Advance renders the next `notes` notes and tells whether all are done;
// Finish renders what is left and mixes the loop, the same samples as in one go.
enum class Music { Menu, Training, Tournament };
class MusicSynthesis {
 public:
  explicit MusicSynthesis(Music music);
  ~MusicSynthesis();
  MusicSynthesis(MusicSynthesis&&) noexcept;
  MusicSynthesis& operator=(MusicSynthesis&&) noexcept;
  bool Advance(std::size_t notes);
  std::size_t noteCount() const;
  SoundData Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Every sound above, in the order they are declared.
std::vector<SoundData> AllSounds();

}  // namespace pl::content
