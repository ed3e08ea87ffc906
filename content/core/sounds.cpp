// Sound effects: kick, landing, goal cheer, jingles, the button click and the save.
#include "content/core/sounds.h"

#include "content/core/synth.h"

#include <array>
#include <cmath>

namespace pl::content {

using namespace detail;

// Sums a sine of falling pitch and a burst of band-passed noise, each under its own envelope, then
// softens the result. The oscillators, filters and envelopes carry state, so each must advance
// once per sample.
SoundData KickSound() {
  const int n = Samples(0.25f);
  std::vector<float> s(n);
  Sine body;
  Noise noise(0x4b1cu);
  BandPass slap;
  slap.Set(1800, 1.2f);
  LowPass soft;
  soft.Set(5000);
  ExpFall sweep(0.025f);
  PluckEnv thumpEnv(0.002f, 0.06f), slapEnv(0.0005f, 0.012f);
  for (int i = 0; i < n; ++i) {
    // Pitch falls fast from a knock to a low thump.
    const float f = 55 + 140 * sweep.Next();
    const float thump = body.Next(f) * thumpEnv.Next();
    const float leather = slap.Next(noise.Next()) * slapEnv.Next() * 3.0f;
    s[i] = soft.Next(thump + leather);
  }
  FadeEdges(s, 0, 0.02f);
  Normalize(s, 0.9f);
  return MakeSound("kick", std::move(s));
}

// Built like KickSound but duller: the noise is low-passed at 700 Hz and again, with the sine, at
// 1200 Hz. The 0.6 peak keeps a landing quieter than a kick at 0.9.
SoundData BallLandSound() {
  const int n = Samples(0.22f);
  std::vector<float> s(n);
  Sine body;
  Noise noise(0x1a4du);
  LowPass muffle, thud;
  muffle.Set(700);
  thud.Set(1200);
  ExpFall sweep(0.03f);
  PluckEnv lowEnv(0.004f, 0.05f), grassEnv(0.002f, 0.02f);
  for (int i = 0; i < n; ++i) {
    const float f = 42 + 50 * sweep.Next();
    const float low = body.Next(f) * lowEnv.Next();
    const float grass = muffle.Next(noise.Next()) * grassEnv.Next() * 2.5f;
    s[i] = thud.Next(low + grass);
  }
  FadeEdges(s, 0, 0.03f);
  Normalize(s, 0.6f);
  return MakeSound("ballLand", std::move(s));
}

namespace {
constexpr float kCheerSeconds = 3.2f;
constexpr float kFinishSeconds = 1.7f;
// Counts whole samples as the generators do, so the stated length equals that of the finished
// clip. The name must match the one given to MakeSound.
ClipOutline Outline(const char* name, float seconds) { return {name, static_cast<float>(Samples(seconds)) / kRate}; }
}  // namespace

ClipOutline GoalCheerOutline() { return Outline("goalCheer", kCheerSeconds); }
ClipOutline FinishJingleOutline() { return Outline("finish", kFinishSeconds); }

SoundData GoalCheerSound() {
  constexpr float kLength = kCheerSeconds;
  const int n = Samples(kLength);
  std::vector<float> s(n, 0.0f);
  // One generator supplies the drift, the voices and the whistles in turn, so adding or moving a
  // draw changes all later ones.
  Rng rng(0x60a1ull);

  // The roar: noise through vowel-like bands whose strengths drift.
  constexpr int kBands = 4;
  const std::array<float, kBands> centres = {450, 850, 1500, 2600};
  const std::array<float, kBands> gains = {1.0f, 0.8f, 0.5f, 0.25f};
  std::array<BandPass, kBands> bands;
  for (int b = 0; b < kBands; ++b) bands[b].Set(centres[b], 1.4f);
  Noise noise(0xc4eeu);
  std::array<float, kBands> drift{};
  std::array<float, kBands> driftTarget{};
  LowPass body, body2;  // a crowd's roar has little above a few kHz
  body.Set(2500);
  body2.Set(2500);
  for (int i = 0; i < n; ++i) {
    if (i % 2205 == 0)  // new drift targets every 50 ms
      for (int b = 0; b < kBands; ++b) driftTarget[b] = rng.Range(0.6f, 1.4f);
    const float x = noise.Next();
    float v = 0;
    for (int b = 0; b < kBands; ++b) {
      // Closes 0.05 percent of the gap per sample, a time constant of about 45 ms, so a new target
      // makes no jump in level. drift starts at zero, so the bands also fade in.
      drift[b] += (driftTarget[b] - drift[b]) * 0.0005f;
      v += bands[b].Next(x) * gains[b] * drift[b];
    }
    s[i] = body2.Next(body.Next(v)) * 2.0f;
  }

  // Voices: many people shouting on slowly bending pitches, softened.
  constexpr int kVoices = 24;
  for (int k = 0; k < kVoices; ++k) {
    Saw saw;
    saw.phase = rng.Unit();
    LowPass lp;
    lp.Set(rng.Range(700, 1400));
    const float base = rng.Range(170, 420), start = rng.Range(0.05f, 0.7f);
    const float vib = rng.Range(4, 7), vibPhase = rng.Unit(), amp = rng.Range(0.05f, 0.10f);
    const float bend = rng.Range(1.02f, 1.15f);
    ExpFall rise(0.4f);
    GateEnv env(0.25f, 2.0f, 0.9f);
    float f = base;
    // A late voice is cut by the buffer: starting at 0.7 s with 2.0 + 0.9 s of envelope it would
    // run to 3.6 s, past the 3.2 s clip. The closing fade hides the cut.
    for (int i = Samples(start), k = 0; i < n; ++i, ++k) {
      const float bent = bend - (bend - 1) * rise.Next();
      // The pitch is refreshed every 32 samples, under 1 ms, which spares a sine per sample; rise
      // still advances on each sample so the bend keeps its timing.
      if (k % 32 == 0) f = base * bent * (1 + 0.01f * SinCycles(vib * (k * kInvRate) + vibPhase));
      s[i] += lp.Next(saw.Next(f)) * amp * env.Next();
    }
  }

  // A couple of whistles over the top.
  for (int w = 0; w < 2; ++w) {
    Sine tone;
    const float start = rng.Range(0.6f, 1.6f), len = rng.Range(0.35f, 0.6f), f0 = rng.Range(2200, 2800);
    GateEnv env(0.03f, len - 0.08f, 0.08f);
    for (int i = Samples(start); i < std::min(n, Samples(start + len)); ++i) {
      const float t = i / kRate - start;
      s[i] += tone.Next(f0 * (1 + 0.08f * t / len)) * 0.05f * env.Next();
    }
  }

  // Swell in, hold, and die away.
  for (int i = 0; i < n; ++i) {
    const float t = i / kRate;
    // Starts at a quarter of full level, so the cheer is heard at once, passes 0.625 at 0.45 s and
    // reaches 1 at 0.9 s. The fade begins at 2.1 s.
    const float swell = 0.25f + 0.75f * Smoothstep(0.0f, 0.9f, t);
    const float fade = 1 - Smoothstep(kLength - 1.1f, kLength, t);
    s[i] *= swell * fade;
  }
  FadeEdges(s, 0.02f, 0.02f);
  Normalize(s, 0.85f);
  return MakeSound("goalCheer", std::move(s));
}

namespace {

// A bright bell-like tone: a few harmonics decaying at different speeds.
void Chime(std::vector<float>& s, float start, float midi, float amp, float decay) {
  const float f = NoteHz(midi);
  const int first = Samples(start), len = Samples(decay * 5);
  Sine h1, h2, h3, det;
  // The higher harmonics die sooner, so the tone starts bright and mellows; the detuned partial
  // decays as slowly as the fundamental.
  PluckEnv e1(0.004f, decay), e2(0.002f, decay * 0.5f), e3(0.001f, decay * 0.3f), e4(0.01f, decay);
  // Adds into s and stops at its end, so a long tail is cut instead of written past the buffer. A
  // note at 0.5 s with decay 0.42 lasts 2.1 s, but the 1.7 s jingle has only 1.2 s left.
  for (int i = 0; i < len && first + i < static_cast<int>(s.size()); ++i) {
    const float v = h1.Next(f) * e1.Next() + 0.45f * h2.Next(2 * f) * e2.Next() + 0.2f * h3.Next(3 * f) * e3.Next() +
                    0.35f * det.Next(f * 1.004f) * e4.Next();
    s[first + i] += v * amp;
  }
}

// A soft reedy tone for the sad phrase: a low-passed square with gentle vibrato.
void Reed(std::vector<float>& s, float start, float midi, float amp, float length) {
  const float f = NoteHz(midi);
  const int first = Samples(start), len = Samples(length + 0.3f);
  Square sq;
  LowPass lp;
  // The cutoff follows the note at three times its pitch, so low and high notes keep a similar
  // colour.
  lp.Set(f * 3);
  GateEnv env(0.02f, length, 0.3f);
  for (int i = 0; i < len && first + i < static_cast<int>(s.size()); ++i) {
    const float t = i / kRate;
    // The vibrato is absent for the first 0.1 s and reaches its 0.6 percent depth at 0.4 s, so
    // each note starts steady.
    const float vib = 1 + 0.006f * SinCycles(5.0f * t) * Smoothstep(0.1f, 0.4f, t);
    s[first + i] += lp.Next(sq.Next(f * vib)) * amp * env.Next();
  }
}

}  // namespace

SoundData FinishJingle() {
  std::vector<float> s(Samples(kFinishSeconds), 0.0f);
  // C major climbing: C5 E5 G5 C6, then the chord rings out with the octave above.
  const float notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) Chime(s, 0.11f * i, notes[i], 0.5f, 0.18f);
  for (float m : {72.f, 76.f, 79.f, 84.f, 88.f}) Chime(s, 0.5f, m, 0.32f, 0.42f);
  FadeEdges(s, 0, 0.05f);
  Normalize(s, 0.85f);
  return MakeSound("finish", std::move(s));
}

// Each Reed lasts 0.3 s beyond its length, so notes overlap: the E-flat runs until 0.70 s, under
// the C that enters at 0.44 s. The last notes end at 1.29 s, inside the 1.4 s buffer.
SoundData FailSting() {
  std::vector<float> s(Samples(1.4f), 0.0f);
  // G4, E-flat 4, C4 falling, resting on a low C minor.
  Reed(s, 0.00f, 67, 0.5f, 0.18f);
  Reed(s, 0.22f, 63, 0.5f, 0.18f);
  Reed(s, 0.44f, 60, 0.5f, 0.55f);
  Reed(s, 0.44f, 48, 0.35f, 0.55f);
  Reed(s, 0.44f, 55, 0.2f, 0.55f);
  FadeEdges(s, 0, 0.05f);
  Normalize(s, 0.8f);
  return MakeSound("fail", std::move(s));
}

SoundData ButtonClick() {
  const int n = Samples(0.04f);
  std::vector<float> s(n);
  Sine tone;
  Noise noise(0xc11cu);
  HighPass hp;
  hp.Set(2500);
  PluckEnv toneEnv(0.0005f, 0.006f), tickEnv(0.0002f, 0.0015f);
  for (int i = 0; i < n; ++i) {
    const float t = i / kRate;
    // The tone glides from 1900 down to 1300 Hz; the 0.04 must equal the clip length above for the
    // glide to end with the clip.
    s[i] = tone.Next(1900 - 600 * t / 0.04f) * toneEnv.Next() + hp.Next(noise.Next()) * tickEnv.Next() * 0.6f;
  }
  FadeEdges(s, 0, 0.005f);
  Normalize(s, 0.55f);
  return MakeSound("click", std::move(s));
}

SoundData SaveSound() {
  const int n = Samples(0.9f);
  std::vector<float> s(n);
  Sine body;
  Noise glove(0x5a7eu), crowd(0x6f0au);
  BandPass smack, groan, groan2;
  smack.Set(1100, 1.0f);
  groan.Set(320, 2.0f);
  groan2.Set(520, 2.0f);
  LowPass soft;
  soft.Set(3000);
  ExpFall sweep(0.02f);
  PluckEnv hitEnv(0.001f, 0.05f), smackEnv(0.0005f, 0.02f);
  for (int i = 0; i < n; ++i) {
    const float t = i / kRate;
    const float hit = body.Next(90 + 120 * sweep.Next()) * hitEnv.Next();
    const float leather = smack.Next(glove.Next()) * smackEnv.Next() * 3.0f;
    // The groan: swells in over 0.12 s, then sinks away.
    const float swell = std::fmin(t / 0.12f, 1.0f) * std::exp(-std::fmax(t - 0.12f, 0.0f) / 0.3f);
    const float x = crowd.Next();
    // swell is 0.5 at 0.06 s, 1 at 0.12 s and about 0.37 at 0.42 s, so the groan peaks after the
    // smack has mostly gone.
    const float ooh = (groan.Next(x) + 0.6f * groan2.Next(x)) * swell * 0.9f;
    s[i] = soft.Next(hit + leather + ooh);
  }
  FadeEdges(s, 0, 0.05f);
  Normalize(s, 0.85f);
  return MakeSound("save", std::move(s));
}

// Synthesizes every clip anew on each call. A new sound must be added here by hand, at the place
// of its declaration in the header.
std::vector<SoundData> AllSounds() {
  std::vector<SoundData> all;
  all.push_back(KickSound());
  all.push_back(BallLandSound());
  all.push_back(GoalCheerSound());
  all.push_back(FinishJingle());
  all.push_back(FailSting());
  all.push_back(ButtonClick());
  all.push_back(SaveSound());
  all.push_back(MenuMusic());
  all.push_back(TrainingMusic());
  all.push_back(TournamentMusic());
  return all;
}

}  // namespace pl::content
