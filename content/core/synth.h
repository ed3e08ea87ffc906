// Building blocks of the synthesizers (internal to pl_content): oscillators, noise,
// filters and envelopes. Each object owns its state; nothing is shared.
#pragma once

#include "content/core/procgen.h"
#include "platform/sound_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace pl::content::detail {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kRate = 44100.0f;
inline constexpr float kInvRate = 1.0f / kRate;

// Number of samples in `seconds`.
inline int Samples(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Cheap soft saturation, close to tanh for |x| < 3 and flat beyond.
inline float SoftClip(float x) {
  x = std::clamp(x, -3.0f, 3.0f);
  return x * (27 + x * x) / (27 + 9 * x * x);
}

// sin(2 pi p) for a phase p in cycles, by a polynomial good to about 1e-6.
inline float SinCycles(float p) {
  p -= std::floor(p);
  // Fold into [-1/4, 1/4] cycles, where the polynomial is accurate.
  float x = p < 0.25f ? p : (p < 0.75f ? 0.5f - p : p - 1.0f);
  x *= 2 * kPi;
  const float x2 = x * x;
  return x * (0.99999660f + x2 * (-0.16664824f + x2 * (0.00830629f + x2 * -0.00018363f)));
}

// Correction that removes most aliasing at a saw or square step (poly-BLEP); t is the
// phase in cycles and dt the phase step per sample.
inline float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// Band-limited sawtooth in [-1, 1].
struct Saw {
  float phase = 0;
  float Next(float freq) {
    const float dt = freq * kInvRate;
    const float v = 2 * phase - 1 - PolyBlep(phase, dt);
    phase += dt;
    if (phase >= 1) phase -= 1;
    return v;
  }
};

// Band-limited square (pulse of width 0.5) in [-1, 1].
struct Square {
  float phase = 0;
  float Next(float freq) {
    const float dt = freq * kInvRate;
    float v = phase < 0.5f ? 1.f : -1.f;
    v += PolyBlep(phase, dt);
    float t2 = phase + 0.5f;
    if (t2 >= 1) t2 -= 1;
    v -= PolyBlep(t2, dt);
    phase += dt;
    if (phase >= 1) phase -= 1;
    return v;
  }
};

// Sine with a running phase.
struct Sine {
  float phase = 0;
  float Next(float freq) {
    const float v = SinCycles(phase);
    phase += freq * kInvRate;
    if (phase >= 1) phase -= 1;
    return v;
  }
};

// White noise in [-1, 1] (xorshift32).
struct Noise {
  std::uint32_t s;
  explicit Noise(std::uint32_t seed) : s(seed ? seed : 1u) {}
  float Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
};

// One-pole low-pass filter.
struct LowPass {
  float y = 0, a = 1;
  void Set(float cutoff) { a = 1 - std::exp(-2 * kPi * cutoff / kRate); }
  // Cheaper, slightly less exact coefficient for cutoffs that move every sample.
  void SetFast(float cutoff) {
    const float w = 2 * kPi * kInvRate * cutoff;
    a = w / (1 + w);
  }
  float Next(float x) { return y += a * (x - y); }
};

// One-pole high-pass filter.
struct HighPass {
  LowPass lp;
  void Set(float cutoff) { lp.Set(cutoff); }
  float Next(float x) { return x - lp.Next(x); }
};

// Band-pass biquad (constant peak gain).
struct BandPass {
  float b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void Set(float centre, float q) {
    const float w = 2 * kPi * centre / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
  }
  float Next(float x) {
    const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// A value falling exponentially from 1 with time constant `tau` seconds, stepped per
// sample without calling exp.
struct ExpFall {
  float value = 1, k;
  explicit ExpFall(float tau) : k(std::exp(-1.0f / (tau * kRate))) {}
  float Next() {
    const float v = value;
    value *= k;
    return v;
  }
};

// Per-sample form of Pluck(): a linear attack, then an exponential decay.
struct PluckEnv {
  float value = 0, step, k;
  bool falling = false;
  PluckEnv(float attack, float decay)
      : step(attack > 0 ? 1.0f / (attack * kRate) : 1.0f), k(std::exp(-1.0f / (decay * kRate))) {}
  float Next() {
    const float v = value;
    if (falling) {
      value *= k;
    } else if ((value += step) >= 1) {
      value = 1;
      falling = true;
    }
    return v;
  }
};

// Per-sample form of Gate(): linear attack, hold, linear release.
struct GateEnv {
  float up, down, level = 0;
  int hold;
  GateEnv(float attack, float gate, float release)
      : up(attack > 0 ? 1.0f / (attack * kRate) : 1.0f),
        down(release > 0 ? 1.0f / (release * kRate) : 1.0f),
        hold(Samples(gate)) {}
  float Next() {
    const float v = level;
    if (hold > 0) {
      --hold;
      level = std::min(1.0f, level + up);
    } else {
      level = std::max(0.0f, level - down);
    }
    return v;
  }
};

// Attack-then-exponential-decay envelope at time t seconds.
inline float Pluck(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Attack, hold at 1 until `release` begins at `gate`, then linear fall over `release`.
inline float Gate(float t, float attack, float gate, float release) {
  if (t < 0) return 0;
  const float a = t < attack ? t / attack : 1.0f;
  if (t < gate) return a;
  return std::max(0.0f, a * (1 - (t - gate) / release));
}

// Frequency of a MIDI note number.
inline float NoteHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

// Scales the samples so that the loudest reaches `peak`, then clamps to [-1, 1].
inline void Normalize(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  const float k = m > 1e-9f ? peak / m : 0.0f;
  for (float& v : s) v = std::clamp(v * k, -1.0f, 1.0f);
}

// Fades the first and last `seconds` so a one-shot starts and ends at silence.
inline void FadeEdges(std::vector<float>& s, float in, float out) {
  const int nIn = std::min<int>(Samples(in), static_cast<int>(s.size()));
  const int nOut = std::min<int>(Samples(out), static_cast<int>(s.size()));
  for (int i = 0; i < nIn; ++i) s[i] *= static_cast<float>(i) / nIn;
  for (int i = 0; i < nOut; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / nOut;
}

inline SoundData MakeSound(std::string name, std::vector<float> samples) {
  SoundData d;
  d.sampleRate = static_cast<int>(kRate);
  d.channels = 1;
  d.samples = std::move(samples);
  d.name = std::move(name);
  return d;
}

}  // namespace pl::content::detail
