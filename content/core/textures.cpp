// Ground and sky textures: grass, net, sky gradient and the blob shadow.
#include "content/core/textures.h"

#include "content/core/procgen.h"

#include <cmath>
#include <numbers>

namespace pl::content {

using detail::Rgba;

namespace {

// Paints grass, net, sky and blob shadow images pixel by pixel from formulas in the pixel's
// position. Each generator clamps its size before creating the image, sets the name and repeat
// flag, and writes float colours through detail::Put. The grass takes its base colour from
// PitchColour through Shades and varies it with noise, while the net and shadow carry their shape
// in alpha alone.
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Light and dark band colours of each pitch colour: the light band is warmer.
struct GrassShades {
  Rgba light, dark;
};

// Red is raised most in the light band and cut most in the dark one: 0.27 becomes 0.312 and 0.232.
// PitchColour handles an out-of-range index.
GrassShades Shades(int index) {
  const Color c = PitchColour(index);
  const Rgba base = detail::FromColor(c);
  return {{base.r * 1.10f + 0.015f, base.g * 1.09f + 0.01f, base.b * 1.04f, 1},
          {base.r * 0.86f, base.g * 0.89f, base.b * 0.90f, 1}};
}

}  // namespace

Color PitchColour(int index) {
  static constexpr Color kColours[kPitchColourCount] = {
      {0.27f, 0.53f, 0.18f},  // classic green
      {0.14f, 0.38f, 0.14f},  // dark green
      {0.11f, 0.46f, 0.38f},  // blue-green
      {0.44f, 0.63f, 0.16f},  // lime
      {0.42f, 0.45f, 0.19f},  // olive
      {0.16f, 0.34f, 0.58f},  // blue
      {0.58f, 0.49f, 0.22f},  // autumn gold
  };
  if (index < 0 || index >= kPitchColourCount) index = 0;
  return kColours[index];
}

ImageData GrassTexture(int colourIndex, int size) {
  size = detail::ClampSize(size, 16, 2048, true);
  ImageData img(size, size);
  // colourIndex itself stays unfolded, so the name repeats PitchColour's rule: index 9 gives
  // grass0.
  img.name = "grass" + std::to_string(colourIndex < 0 || colourIndex >= kPitchColourCount ? 0 : colourIndex);
  img.repeat = true;
  const GrassShades shades = Shades(colourIndex);
  const std::uint32_t seed = 1234u;
  const float edge = kTwoPi * 1.5f / size;  // a band edge about three pixels soft
  const float inv = 1.0f / size;
  for (int y = 0; y < size; ++y) {
    const float v = y * inv;
    // The sine is positive for v below 0.5, so the light band comes first, and one full period
    // tiles. At size 256, rows 127 and 128 straddle the edge at about 0.74 and 0.26.
    const float band = detail::Smoothstep(-edge, edge, std::sin(kTwoPi * (v + 0.5f * inv)));
    const Rgba stripe = detail::Mix(shades.dark, shades.light, band);
    for (int x = 0; x < size; ++x) {
      const float u = x * inv;
      const float patches = detail::TileFractal(u, v, 4, 4, 3, seed);
      const float streaks = detail::TileFractal(u, v, 2, 48, 2, seed + 17u);
      const float blade = detail::Hash2(x, y, seed + 99u);
      const float blade2 = detail::Hash2(x, y, seed + 7u);
      float k = (0.90f + 0.18f * patches) * (0.95f + 0.10f * streaks) * (0.90f + 0.20f * blade);
      Rgba c = detail::Scale(stripe, k);
      c.g *= 0.97f + 0.06f * blade2;  // blades differ slightly in hue
      c.r *= 1.03f - 0.06f * blade2;
      detail::Put(img, x, y, c);
    }
  }
  return img;
}

ImageData NetTexture(int size) {
  size = detail::ClampSize(size, 16, 1024);
  ImageData img(size, size);
  img.name = "net";
  img.repeat = true;
  constexpr int kMeshes = 4;
  const float cell = static_cast<float>(size) / kMeshes;
  const float halfCord = std::max(0.6f, size / 64.0f);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Turns the distance from a pixel's centre to the nearest cell border into coverage. At size
      // 64, cells are 16 pixels wide and halfCord is 1: pixels 0 and 15 are 0.5 away and get 1,
      // pixel 1 is 1.5 away and gets 0. Cords centred on the tile edge join up when repeated.
      auto cover = [&](int p) {
        const float f = std::fmod((p + 0.5f) / cell, 1.0f);
        const float d = std::min(f, 1 - f) * cell;
        return std::clamp(halfCord + 0.5f - d, 0.0f, 1.0f);
      };
      const float a = std::max(cover(x), cover(y));
      detail::Put(img, x, y, {0.96f, 0.96f, 0.96f, 0.95f * a});
    }
  }
  return img;
}

ImageData SkyTexture(int height) {
  height = detail::ClampSize(height, 16, 2048);
  constexpr int kWidth = 8;
  ImageData img(kWidth, height);
  img.name = "sky";
  img.repeat = false;
  const Rgba zenith{0.14f, 0.33f, 0.70f, 1}, middle{0.36f, 0.58f, 0.88f, 1}, horizon{0.80f, 0.87f, 0.94f, 1};
  for (int y = 0; y < height; ++y) {
    const float t = (y + 0.5f) / height;
    // Both ramps flatten out at the shared middle colour, so no crease shows at 0.6.
    const Rgba c = t < 0.6f ? detail::Mix(zenith, middle, detail::Smoothstep(0, 0.6f, t))
                            : detail::Mix(middle, horizon, detail::Smoothstep(0.6f, 1.0f, t));
    for (int x = 0; x < kWidth; ++x) detail::Put(img, x, y, c);
  }
  return img;
}

ImageData BlobShadowTexture(int size) {
  size = detail::ClampSize(size, 8, 1024);
  ImageData img(size, size);
  img.name = "blobShadow";
  img.repeat = false;
  const float half = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Dividing by half - 0.5 puts the border pixels' centres at distance 1, where alpha reaches
      // 0, so clamped sampling stays clear outside.
      const float dx = (x + 0.5f - half) / (half - 0.5f), dy = (y + 0.5f - half) / (half - 0.5f);
      // Corners would reach 2, and without the cap the squared falloff would turn them dark again.
      const float r2 = std::min(1.0f, dx * dx + dy * dy);
      const float a = 0.72f * (1 - r2) * (1 - r2);
      detail::Put(img, x, y, {0, 0, 0, a});
    }
  }
  return img;
}

}  // namespace pl::content
