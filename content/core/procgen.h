// Small helpers shared by the texture generators: a local seeded generator, tileable
// value noise and pixel blending. Internal to pl_content; every function is pure or
// works only on the caller's objects, so generators can run on any thread.
#pragma once

#include "platform/image_data.h"
#include "platform/math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pl::content::detail {

// A small deterministic generator (SplitMix64); each generator owns its own state.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  // Next raw 64-bit value.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform float in [0, 1).
  float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
  // Uniform float in [lo, hi).
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  // Uniform integer in [lo, hi); hi must exceed lo.
  int RangeInt(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo)); }

 private:
  std::uint64_t state_;
};

// Hash of a lattice point to [0, 1).
inline float Hash2(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
                    seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFFu) * (1.0f / 16777216.0f);
}

inline int WrapInt(int v, int period) {
  int r = v % period;
  return r < 0 ? r + period : r;
}

// Value noise in [0, 1] at (x, y) measured in lattice cells, repeating every `px` cells
// along x and `py` along y (so a texture whose sides span whole periods tiles).
inline float TileNoise(float x, float y, int px, int py, std::uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const int x0 = WrapInt(ix, px), x1 = WrapInt(ix + 1, px);
  const int y0 = WrapInt(iy, py), y1 = WrapInt(iy + 1, py);
  const float a = Hash2(x0, y0, seed), b = Hash2(x1, y0, seed);
  const float c = Hash2(x0, y1, seed), d = Hash2(x1, y1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Fractal tileable noise in [0, 1]: `octaves` layers, the first with px by py cells
// across the unit square of (u, v), each next one twice as fine and half as strong.
inline float TileFractal(float u, float v, int px, int py, int octaves, std::uint32_t seed) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * TileNoise(u * px, v * py, px, py, seed + static_cast<std::uint32_t>(o) * 101u);
    norm += amp;
    amp *= 0.5f;
    px *= 2;
    py *= 2;
  }
  return sum / norm;
}

// A colour with float channels in [0, 1] for blending before it is stored as bytes.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

inline Rgba Mix(const Rgba& x, const Rgba& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

inline Rgba Scale(const Rgba& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

inline Rgba FromColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }

inline float Smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Clamps v to [lo, hi] and, when `pow2` is set, rounds it down to a power of two.
inline int ClampSize(int v, int lo, int hi, bool pow2 = false) {
  v = std::clamp(v, lo, hi);
  if (pow2) {
    int p = lo;
    while (p * 2 <= v) p *= 2;
    v = p;
  }
  return v;
}

inline std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

inline void Put(ImageData& img, int x, int y, const Rgba& c) {
  std::uint8_t* p = img.pixel(x, y);
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

inline Rgba Get(const ImageData& img, int x, int y) {
  const std::uint8_t* p = img.pixel(x, y);
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

// Alpha-blends `c` over the pixel with coverage `k` in [0, 1]; pixels outside are skipped.
inline void Blend(ImageData& img, int x, int y, const Rgba& c, float k) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height || k <= 0) return;
  const Rgba d = Get(img, x, y);
  const float t = std::min(1.0f, k) * c.a;
  Put(img, x, y, {d.r + (c.r - d.r) * t, d.g + (c.g - d.g) * t, d.b + (c.b - d.b) * t, d.a + (1 - d.a) * t});
}

// Blends `c` over pixel (x, y) with both coordinates wrapped, for tiling textures.
inline void BlendWrapped(ImageData& img, int x, int y, const Rgba& c, float k) {
  Blend(img, WrapInt(x, img.width), WrapInt(y, img.height), c, k);
}

// Coverage of a disc of radius r centred at (cx, cy) at the pixel centre (px+.5, py+.5),
// with a one-pixel soft edge.
inline float DiscCoverage(float px, float py, float cx, float cy, float r) {
  const float dx = px + 0.5f - cx, dy = py + 0.5f - cy;
  return std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
}

}  // namespace pl::content::detail
