// Music loops: a tiny sequencer with drums, bass, pads, plucked arpeggios and a lead.
// Notes are rendered into a buffer one loop long and whatever rings past the end wraps
// round to the start, so the loop repeats without a seam.
#include "content/core/sounds.h"

#include "content/core/synth.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace pl::content {

using namespace detail;

namespace {

// Builds each music loop from a hard-coded list of notes and renders it to one clip. The song
// functions write the notes, and SongRender renders each of them into one of two buses as long as
// the loop. Finishing renders the notes still left, runs the echo over one bus only, then mixes,
// clips and normalizes. The rendering can be spread over several Advance calls or left to Finish,
// which must come last because it gives the buffer away. The outline functions work out a loop's
// duration from its tempo and bars without composing or rendering anything.
enum class Inst { Kick, Snare, Clap, Hat, OpenHat, Bass, Pad, Pluck, Lead };

struct Note {
  float beat;    // start, in beats from the loop's start
  float length;  // held length in beats (drums ignore it)
  Inst inst;
  float midi;
  float amp;
};

// Three notes of a chord (MIDI numbers, close voicing) and the bass root.
struct Chord {
  std::array<float, 3> tones;
  float bass;
};

// The echo time is in beats, so it follows the tempo: 0.75 beats at 100 bpm is 0.45 s. Songs are
// made from the first four members, which leaves the echo settings at these defaults unless they
// are set afterwards.
struct Song {
  const char* name;
  float bpm;
  int bars;
  std::vector<Note> notes;
  float echoBeats = 0.75f;
  float echoFeedback = 0.3f;
  float echoMix = 0.3f;
};

// A loop's name, tempo and bars: what its length follows from.
struct LoopShape {
  const char* name;
  float bpm;
  int bars;
};
// The song and its outline both read these constants, so a change of tempo or bars reaches both.
constexpr LoopShape kTrainingLoop{"trainingMusic", 120, 4};
constexpr LoopShape kTournamentLoop{"tournamentMusic", 128, 8};

// Counts four beats to a bar: 4 bars at 120 bpm are 16 beats of 0.5 s, or 8 s.
int LoopSamples(float bpm, int bars) { return Samples(bars * 4 * (60.0f / bpm)); }

// Divides the whole sample count that SongRender also uses, so the duration matches the rendered
// clip even where the beats don't fall on a whole sample.
ClipOutline OutlineOf(const LoopShape& shape) {
  return {shape.name, static_cast<float>(LoopSamples(shape.bpm, shape.bars)) / kRate};
}

// Picks the bus for a note. Drums and bass stay dry, which keeps the rhythm and the low end clear
// of repeats.
bool Echoed(Inst i) { return i == Inst::Pad || i == Inst::Pluck || i == Inst::Lead; }

// Renders one note into `bus` (one loop long) starting at sample `start`, wrapping.
void Render(std::vector<float>& bus, int start, const Note& note, float secondsPerBeat, std::uint32_t seed) {
  const int loop = static_cast<int>(bus.size());
  const float held = note.length * secondsPerBeat;
  const float f = NoteHz(note.midi);
  Noise noise(seed);
  auto write = [&](float seconds, auto&& voice) {
    // Capping the length at one loop means a note wraps at most once. With start below loop, start
    // + i stays below 2 * loop, so the single subtraction below is enough.
    const int len = std::min(Samples(seconds), loop);
    for (int i = 0; i < len; ++i) {
      int at = start + i;
      if (at >= loop) at -= loop;
      // The voices keep their oscillator, filter and envelope state between calls, so each must be
      // called once per sample and in order. Adding to the bus lets overlapping notes mix.
      bus[at] += voice(i / kRate) * note.amp;
    }
  };
  switch (note.inst) {
    case Inst::Kick: {
      Sine s;
      ExpFall sweep(0.03f);
      PluckEnv body(0.001f, 0.11f), click(0.0002f, 0.002f);
      // The pitch is 45 Hz plus a falling sweep of up to 95 Hz, so the drum drops quickly and
      // settles near 45 Hz.
      write(0.35f, [&](float) {
        return s.Next(45 + 95 * sweep.Next()) * body.Next() + noise.Next() * click.Next() * 0.3f;
      });
      break;
    }
    case Inst::Snare: {
      Sine s;
      BandPass bp;
      bp.Set(2200, 0.7f);
      PluckEnv rattle(0.001f, 0.07f), body(0.001f, 0.04f);
      write(0.25f, [&](float) { return bp.Next(noise.Next()) * rattle.Next() * 1.6f + s.Next(190) * body.Next() * 0.5f; });
      break;
    }
    case Inst::Clap: {
      BandPass bp;
      bp.Set(1300, 0.9f);
      // Three quick slaps, then the room's tail.
      ExpFall tail(0.08f);
      write(0.3f, [&](float t) {
        // The slaps start at 0, 9 and 18 ms, each falling in a straight line, and the third is cut
        // off at 25 ms. The tail is stepped only in the other branch, so its fall starts at 25 ms
        // and not at the note's start.
        const float bursts = t < 0.025f ? 1 - std::fmod(t, 0.009f) / 0.009f : tail.Next();
        return bp.Next(noise.Next()) * bursts * 1.8f;
      });
      break;
    }
    case Inst::Hat:
    case Inst::OpenHat: {
      HighPass hp1, hp2;
      hp1.Set(6500);
      hp2.Set(6500);
      const float decay = note.inst == Inst::Hat ? 0.025f : 0.11f;
      PluckEnv env(0.0005f, decay);
      write(decay * 5, [&](float) { return hp2.Next(hp1.Next(noise.Next())) * env.Next(); });
      break;
    }
    case Inst::Bass: {
      Saw saw;
      Sine sub;
      LowPass lp;
      ExpFall bright(0.08f);
      GateEnv env(0.004f, held, 0.1f);
      int k = 0;
      write(held + 0.12f, [&](float) {
        const float b = bright.Next();
        // The cutoff is refreshed on every eighth sample to save work, while the envelope still
        // steps on each one and keeps its timing. Since k starts at 0, the filter is set before
        // its first sample.
        if (k++ % 8 == 0) lp.SetFast(220 + 900 * b);
        return (lp.Next(saw.Next(f)) * 0.6f + sub.Next(f) * 0.7f) * env.Next();
      });
      break;
    }
    case Inst::Pad: {
      Saw a, b;
      a.phase = 0.3f;
      LowPass lp1, lp2;
      lp1.Set(1400);
      lp2.Set(1400);
      GateEnv env(0.25f, held, 0.6f);
      // The two saws are detuned by 0.3% either way, so they beat slowly: at 200 Hz they run at
      // 199.4 and 200.6 Hz, which gives 1.2 beats a second.
      write(held + 0.6f, [&](float) {
        return lp2.Next(lp1.Next(a.Next(f * 0.997f) + b.Next(f * 1.003f))) * 0.5f * env.Next();
      });
      break;
    }
    case Inst::Pluck: {
      Square sq;
      LowPass lp;
      ExpFall bright(0.05f);
      PluckEnv env(0.002f, 0.16f);
      int k = 0;
      write(0.7f, [&](float) {
        const float b = bright.Next();
        // The cutoff is a multiple of the note's frequency, so high and low notes keep a similar
        // brightness as it falls towards 1.5 * f.
        if (k++ % 8 == 0) lp.SetFast(f * (1.5f + 6 * b));
        return lp.Next(sq.Next(f)) * env.Next();
      });
      break;
    }
    case Inst::Lead: {
      Saw saw;
      Square sq;
      LowPass lp;
      lp.Set(2600);
      GateEnv env(0.01f, held, 0.25f);
      write(held + 0.25f, [&](float t) {
        // Vibrato of 0.5% at 5.5 Hz fades in between 0.15 and 0.4 s. A one-beat tournament note,
        // held for about 0.42 s, just reaches the full depth. The square below sounds an octave
        // under the saw.
        const float vib = 1 + 0.005f * SinCycles(5.5f * t) * Smoothstep(0.15f, 0.4f, t);
        return lp.Next(saw.Next(f * vib) * 0.6f + sq.Next(f * vib * 0.5f) * 0.25f) * env.Next();
      });
      break;
    }
  }
}

// A feedback echo run over the loop twice: the second pass starts with the tail of the
// first already in the delay line, as it is when the loop repeats.
void EchoLoop(std::vector<float>& bus, int delay, float feedback, float mix) {
  const int n = static_cast<int>(bus.size());
  // An echo time of zero, or of a whole loop or more, leaves the bus as it was.
  if (delay <= 0 || delay >= n) return;
  std::vector<float> line(delay, 0.0f), out(n);
  int pos = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < n; ++i) {
      // The slot is read before it is overwritten, so it holds what was stored `delay` samples
      // ago. pos carries on from one pass to the next; resetting it would shift the echoes
      // whenever the loop isn't a whole number of delays long.
      const float delayed = line[pos];
      line[pos] = bus[i] + delayed * feedback;
      if (++pos == delay) pos = 0;
      if (pass == 1) out[i] = bus[i] + delayed * mix;
    }
  }
  bus.swap(out);
}

// A song's notes rendered into the dry and the echoed bus, a few at a time.
struct SongRender {
  // The order of these members matters: the tempo and length are computed from song after the
  // argument has been moved into it, and the buses are sized from n.
  Song song;
  float secondsPerBeat;
  int n;
  std::vector<float> dry, wet;
  std::uint32_t seed = 0x5eedu;
  std::size_t next = 0;

  explicit SongRender(Song s)
      : song(std::move(s)), secondsPerBeat(60.0f / song.bpm), n(LoopSamples(song.bpm, song.bars)),
        dry(static_cast<std::size_t>(n), 0.0f), wet(static_cast<std::size_t>(n), 0.0f) {}

  // Renders up to `notes` more notes and returns true once none are left. Calling it again after
  // that changes nothing.
  bool advance(std::size_t notes) {
    for (std::size_t end = std::min(song.notes.size(), next + notes); next < end; ++next) {
      const Note& note = song.notes[next];
      // The modulo brings a note written at or past the loop's end back to its start, as Render
      // needs a start inside the bus. The seed depends only on the note's position in the list, so
      // the result is the same however the calls are split.
      const int start = Samples(note.beat * secondsPerBeat) % n;
      Render(Echoed(note.inst) ? wet : dry, start, note, secondsPerBeat, seed += 0x9e37u);
    }
    return next >= song.notes.size();
  }

  // Call this once, as the last step, since it moves the dry buffer into the sound.
  SoundData finish() {
    advance(song.notes.size());
    EchoLoop(wet, Samples(song.echoBeats * secondsPerBeat), song.echoFeedback, song.echoMix);
    // Clipping comes before normalizing, so stray peaks are rounded off first and don't hold down
    // the level of the whole loop.
    for (int i = 0; i < n; ++i) dry[i] = SoftClip((dry[i] + wet[i]) * 0.9f);
    Normalize(dry, 0.8f);
    return MakeSound(song.name, std::move(dry));
  }
};

// Helpers to write the patterns.
void Add(Song& s, float beat, float length, Inst inst, float midi, float amp) {
  s.notes.push_back({beat, length, inst, midi, amp});
}

void PadChord(Song& s, float beat, float beats, const Chord& c, float amp) {
  for (float m : c.tones) Add(s, beat, beats, Inst::Pad, m, amp);
}

Song MenuSong() {
  Song s{"menuMusic", 100, 4, {}};
  // C, A minor, F, G.
  const std::array<Chord, 4> chords = {{{{60, 64, 67}, 36}, {{60, 64, 69}, 33}, {{60, 65, 69}, 41}, {{59, 62, 67}, 43}}};
  for (int bar = 0; bar < 4; ++bar) {
    const float b0 = bar * 4.0f;
    const Chord& c = chords[bar];
    PadChord(s, b0, 3.8f, c, 0.16f);
    Add(s, b0, 1.4f, Inst::Bass, c.bass, 0.5f);
    Add(s, b0 + 1.5f, 0.4f, Inst::Bass, c.bass + 12, 0.35f);
    Add(s, b0 + 2, 1.4f, Inst::Bass, c.bass + 7, 0.45f);
    Add(s, b0 + 3.5f, 0.4f, Inst::Bass, c.bass, 0.4f);
    // Entry 3 isn't a chord index but the lowest tone two octaves up; the others are raised by
    // one. The first bar plays 72, 76, 79, 76, 72, 76, 79, 84.
    const int arp[8] = {0, 1, 2, 1, 0, 1, 2, 3};
    for (int i = 0; i < 8; ++i) {
      const float m = arp[i] == 3 ? c.tones[0] + 24 : c.tones[static_cast<std::size_t>(arp[i])] + 12;
      Add(s, b0 + i * 0.5f, 0.4f, Inst::Pluck, m, i % 2 ? 0.12f : 0.16f);
    }
    Add(s, b0, 0, Inst::Kick, 0, 0.7f);
    Add(s, b0 + 2, 0, Inst::Kick, 0, 0.6f);
    if (bar == 3) Add(s, b0 + 2.5f, 0, Inst::Kick, 0, 0.45f);
    Add(s, b0 + 1, 0, Inst::Snare, 0, 0.25f);
    Add(s, b0 + 3, 0, Inst::Snare, 0, 0.25f);
    for (int i = 0; i < 8; ++i) Add(s, b0 + i * 0.5f, 0, Inst::Hat, 0, i % 2 ? 0.12f : 0.07f);
  }
  return s;
}

Song TrainingSong() {
  Song s{kTrainingLoop.name, kTrainingLoop.bpm, kTrainingLoop.bars, {}};
  s.echoBeats = 0.5f;
  s.echoFeedback = 0.25f;
  // G, D, E minor, C.
  const std::array<Chord, 4> chords = {{{{62, 67, 71}, 43}, {{62, 66, 69}, 38}, {{64, 67, 71}, 40}, {{64, 67, 72}, 36}}};
  for (int bar = 0; bar < 4; ++bar) {
    const float b0 = bar * 4.0f;
    const Chord& c = chords[bar];
    PadChord(s, b0, 3.8f, c, 0.1f);
    for (int i = 0; i < 8; ++i)  // bouncing octave bass on the eighths
      Add(s, b0 + i * 0.5f, 0.35f, Inst::Bass, c.bass + (i % 2 ? 12 : 0), i % 2 ? 0.3f : 0.45f);
    // A six-step figure played twice, then four steps to fill the bar. The accents fall on every
    // fourth step, so they land on different tones of the chord. Here 3 means the lowest tone an
    // octave up, before the octave added to all the notes.
    const int arp[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 2, 1, 3};
    for (int i = 0; i < 16; ++i) {
      const float m = arp[i] == 3 ? c.tones[0] + 12 : c.tones[static_cast<std::size_t>(arp[i])];
      Add(s, b0 + i * 0.25f, 0.2f, Inst::Pluck, m + 12, i % 4 == 0 ? 0.15f : 0.09f);
    }
    for (int beat = 0; beat < 4; ++beat) Add(s, b0 + beat, 0, Inst::Kick, 0, 0.65f);
    Add(s, b0 + 1, 0, Inst::Clap, 0, 0.35f);
    Add(s, b0 + 3, 0, Inst::Clap, 0, 0.35f);
    for (int i = 0; i < 4; ++i) Add(s, b0 + i + 0.5f, 0, Inst::Hat, 0, 0.16f);
  }
  return s;
}

Song TournamentSong() {
  Song s{kTournamentLoop.name, kTournamentLoop.bpm, kTournamentLoop.bars, {}};
  // A minor, F, C, G, twice; the lead joins for the second half.
  const std::array<Chord, 4> chords = {{{{60, 64, 69}, 33}, {{60, 65, 69}, 29}, {{60, 64, 67}, 36}, {{59, 62, 67}, 31}}};
  struct Tone {
    float beat, length, midi;
  };
  const std::array<std::vector<Tone>, 4> melody = {{
      {{0, 1, 76}, {1, 0.5f, 74}, {1.5f, 0.5f, 72}, {2, 1, 76}, {3, 1, 81}},
      {{0, 1.5f, 77}, {1.5f, 0.5f, 76}, {2, 1, 72}, {3, 1, 69}},
      {{0, 1, 79}, {1, 0.5f, 76}, {1.5f, 0.5f, 74}, {2, 1, 72}, {3, 1, 76}},
      {{0, 1.5f, 74}, {1.5f, 0.5f, 71}, {2, 1, 74}, {3, 1, 79}},
  }};
  for (int bar = 0; bar < 8; ++bar) {
    const float b0 = bar * 4.0f;
    const Chord& c = chords[static_cast<std::size_t>(bar % 4)];
    PadChord(s, b0, 3.9f, c, 0.12f);
    for (int i = 0; i < 8; ++i)  // driving eighths
      Add(s, b0 + i * 0.5f, 0.3f, Inst::Bass, c.bass + (i == 3 || i == 7 ? 12 : 0), i % 2 ? 0.38f : 0.5f);
    // These fall a quarter beat after each bass note, filling the gaps. Cycling three tones over
    // eight notes gives 0, 1, 2, 0, 1, 2, 0, 1, so the figure starts afresh in each bar.
    for (int i = 0; i < 8; ++i) {
      const float m = c.tones[static_cast<std::size_t>(i % 3)] + 12;
      Add(s, b0 + i * 0.5f + 0.25f, 0.2f, Inst::Pluck, m, 0.08f);
    }
    for (int beat = 0; beat < 4; ++beat) {
      Add(s, b0 + beat, 0, Inst::Kick, 0, 0.75f);
      Add(s, b0 + beat + 0.5f, 0, Inst::OpenHat, 0, 0.14f);
      Add(s, b0 + beat + 0.25f, 0, Inst::Hat, 0, 0.07f);
      Add(s, b0 + beat + 0.75f, 0, Inst::Hat, 0, 0.07f);
    }
    Add(s, b0 + 1, 0, Inst::Clap, 0, 0.4f);
    Add(s, b0 + 3, 0, Inst::Clap, 0, 0.4f);
    Add(s, b0 + 1, 0, Inst::Snare, 0, 0.2f);
    Add(s, b0 + 3, 0, Inst::Snare, 0, 0.2f);
    if (bar % 4 == 3) {  // a fill into the next phrase
      Add(s, b0 + 3.5f, 0, Inst::Snare, 0, 0.25f);
      Add(s, b0 + 3.75f, 0, Inst::Snare, 0, 0.3f);
    }
    // Melody beats count from the start of the bar. Holding 90% of each length releases a note
    // just before the next one begins.
    if (bar >= 4)
      for (const Tone& t : melody[static_cast<std::size_t>(bar % 4)])
        Add(s, b0 + t.beat, t.length * 0.9f, Inst::Lead, t.midi, 0.2f);
  }
  return s;
}

// Tournament leaves the switch for the final return, which also catches a value outside the
// enumerators.
Song SongOf(Music music) {
  switch (music) {
    case Music::Menu: return MenuSong();
    case Music::Training: return TrainingSong();
    case Music::Tournament: break;
  }
  return TournamentSong();
}

}  // namespace

struct MusicSynthesis::State : SongRender {
  using SongRender::SongRender;
};

MusicSynthesis::MusicSynthesis(Music music) : state_(std::make_unique<State>(SongOf(music))) {}
// The destructor and moves are defaulted here, where State is complete, because unique_ptr needs
// the full type to delete it. A moved-from object has no state left, so it may only be destroyed
// or assigned to.
MusicSynthesis::~MusicSynthesis() = default;
MusicSynthesis::MusicSynthesis(MusicSynthesis&&) noexcept = default;
MusicSynthesis& MusicSynthesis::operator=(MusicSynthesis&&) noexcept = default;

bool MusicSynthesis::Advance(std::size_t notes) { return state_->advance(notes); }
std::size_t MusicSynthesis::noteCount() const { return state_->song.notes.size(); }
SoundData MusicSynthesis::Finish() { return state_->finish(); }

SoundData MenuMusic() { return MusicSynthesis(Music::Menu).Finish(); }
SoundData TrainingMusic() { return MusicSynthesis(Music::Training).Finish(); }
SoundData TournamentMusic() { return MusicSynthesis(Music::Tournament).Finish(); }

// Gives 8 s for the training loop; the tournament one, 32 beats at 128 bpm, gives 15 s.
ClipOutline TrainingMusicOutline() { return OutlineOf(kTrainingLoop); }
ClipOutline TournamentMusicOutline() { return OutlineOf(kTournamentLoop); }

}  // namespace pl::content
