// The crowd in the stands: rows of seated supporters drawn as small figures.
#include "content/core/textures.h"

#include "content/core/procgen.h"

#include <array>
#include <cmath>

namespace pl::content {

using detail::Rgba;

namespace {

constexpr int kRows = 8;

// Coverage of an axis-aligned rounded box [x0,x1] x [y0,y1] with corner radius r at the
// centre of pixel (px, py), with a one-pixel soft edge.
float BoxCoverage(float px, float py, float x0, float y0, float x1, float y1, float r) {
  const float cx = std::clamp(px + 0.5f, x0 + r, x1 - r), cy = std::clamp(py + 0.5f, y0 + r, y1 - r);
  return detail::DiscCoverage(px, py, cx, cy, r);
}

// Draws a soft shape given by `coverage(px, py)` over the pixels of its bounds, wrapping
// at the texture's edges so the crowd tiles.
template <typename Coverage>
void Fill(ImageData& img, float x0, float y0, float x1, float y1, const Rgba& c, Coverage coverage) {
  for (int py = static_cast<int>(std::floor(y0)) - 1; py <= static_cast<int>(std::ceil(y1)); ++py)
    for (int px = static_cast<int>(std::floor(x0)) - 1; px <= static_cast<int>(std::ceil(x1)); ++px) {
      const float k = coverage(static_cast<float>(px), static_cast<float>(py));
      if (k > 0) detail::BlendWrapped(img, px, py, c, k);
    }
}

void RoundBox(ImageData& img, float x0, float y0, float x1, float y1, float r, const Rgba& c) {
  Fill(img, x0, y0, x1, y1, c, [&](float px, float py) { return BoxCoverage(px, py, x0, y0, x1, y1, r); });
}

void Circle(ImageData& img, float cx, float cy, float r, const Rgba& c) {
  Fill(img, cx - r, cy - r, cx + r, cy + r, c,
       [&](float px, float py) { return detail::DiscCoverage(px, py, cx, cy, r); });
}

}  // namespace

ImageData CrowdTexture(int width, int height, std::uint32_t seed) {
  width = detail::ClampSize(width, 64, 4096);
  height = detail::ClampSize(height, 64, 4096);
  ImageData img(width, height);
  img.name = "crowd";
  img.repeat = true;
  detail::Rng rng(0xC0FFEEull ^ (static_cast<std::uint64_t>(seed) << 17));

  const float rowH = static_cast<float>(height) / kRows;
  const int perRow = std::max(4, static_cast<int>(std::lround(width / (rowH * 0.55f))));
  const float seatW = static_cast<float>(width) / perRow;
  const float s = rowH / 32.0f;  // figure scale: designed for 32-pixel rows

  // The stand behind the people: dark concrete steps with blue seat backs.
  const Rgba step{0.20f, 0.21f, 0.23f, 1}, stepLit{0.30f, 0.31f, 0.33f, 1}, seatBack{0.10f, 0.20f, 0.48f, 1};
  for (int y = 0; y < height; ++y) {
    const float fy = std::fmod(y + 0.5f, rowH) / rowH;
    const Rgba c = detail::Mix(stepLit, step, fy);
    for (int x = 0; x < width; ++x) detail::Put(img, x, y, c);
  }
  for (int row = 0; row < kRows; ++row)
    for (int i = 0; i < perRow; ++i) {
      const float x = i * seatW, y = row * rowH;
      RoundBox(img, x + seatW * 0.14f, y + rowH * 0.42f, x + seatW * 0.86f, y + rowH * 0.80f, 2 * s, seatBack);
    }

  // Home supporters in red, away in sky blue, the rest in everyday colours.
  const std::array<Rgba, 10> shirts = {{{0.80f, 0.10f, 0.12f, 1},
                                        {0.92f, 0.92f, 0.92f, 1},
                                        {0.35f, 0.62f, 0.90f, 1},
                                        {0.95f, 0.80f, 0.15f, 1},
                                        {0.15f, 0.15f, 0.18f, 1},
                                        {0.20f, 0.45f, 0.25f, 1},
                                        {0.55f, 0.25f, 0.55f, 1},
                                        {0.92f, 0.50f, 0.15f, 1},
                                        {0.30f, 0.30f, 0.60f, 1},
                                        {0.60f, 0.60f, 0.62f, 1}}};
  const std::array<Rgba, 5> skins = {{{0.96f, 0.80f, 0.66f, 1},
                                      {0.87f, 0.67f, 0.50f, 1},
                                      {0.70f, 0.50f, 0.34f, 1},
                                      {0.50f, 0.34f, 0.22f, 1},
                                      {0.36f, 0.24f, 0.16f, 1}}};
  const std::array<Rgba, 4> hairs = {{{0.10f, 0.07f, 0.05f, 1},
                                      {0.35f, 0.22f, 0.10f, 1},
                                      {0.75f, 0.60f, 0.30f, 1},
                                      {0.55f, 0.55f, 0.55f, 1}}};

  // Back rows first, so each row in front hides the lower half of the row behind it.
  for (int row = 0; row < kRows; ++row) {
    for (int i = 0; i < perRow; ++i) {
      if (rng.Unit() < 0.10f) continue;  // an empty seat
      const float cx = (i + 0.5f) * seatW + rng.Range(-0.12f, 0.12f) * seatW;
      const float base = row * rowH + rowH * 0.95f + rng.Range(-1.5f, 1.0f) * s;  // shoulder line
      // Supporters sit together: the home share drifts along the stand in blocks.
      const float home = 0.15f + 0.6f * detail::TileNoise(cx / width * 5, row * 0.5f, 5, 4, seed + 3u);
      const float pick = rng.Unit();
      const Rgba shirt = pick < home * 0.8f ? shirts[0]
                         : pick < home      ? shirts[1]
                         : pick < home + (1 - home) * 0.45f
                             ? shirts[2]
                             : shirts[static_cast<std::size_t>(rng.RangeInt(3, 10))];
      const Rgba skin = skins[static_cast<std::size_t>(rng.RangeInt(0, 5))];
      const float bodyHalf = seatW * rng.Range(0.30f, 0.37f);
      const float shoulder = base - 12 * s;
      // Torso, then arms: raised and waving for some, down by the side for the others.
      RoundBox(img, cx - bodyHalf, shoulder, cx + bodyHalf, base + 8 * s, 4.5f * s, shirt);
      // The row in front shades the lower body.
      RoundBox(img, cx - bodyHalf, shoulder + 7 * s, cx + bodyHalf, base + 8 * s, 1 * s, {0, 0, 0, 0.22f});
      const float armW = 2.4f * s;
      if (rng.Unit() < 0.22f) {
        for (float side : {-1.f, 1.f}) {
          const float ax = cx + side * (bodyHalf - armW * 0.5f) + side * rng.Range(0, 2) * s;
          RoundBox(img, ax - armW * 0.5f, shoulder - 12 * s, ax + armW * 0.5f, shoulder + 3 * s, armW * 0.5f, shirt);
          Circle(img, ax, shoulder - 12 * s, 1.6f * s, skin);
        }
      } else if (rng.Unit() < 0.35f) {
        // A scarf held up in the home colours.
        RoundBox(img, cx - bodyHalf * 1.3f, shoulder - 3 * s, cx + bodyHalf * 1.3f, shoulder + 0.5f * s, 1.2f * s,
                 shirts[0]);
        RoundBox(img, cx - bodyHalf * 0.4f, shoulder - 3 * s, cx + bodyHalf * 0.4f, shoulder + 0.5f * s, 0.8f * s,
                 shirts[1]);
      }
      // Head and hair.
      const float headR = rng.Range(4.0f, 4.7f) * s, headY = shoulder - headR + 0.6f * s;
      Circle(img, cx, headY, headR, skin);
      if (rng.Unit() < 0.8f) {
        const Rgba hair = hairs[static_cast<std::size_t>(rng.RangeInt(0, 4))];
        Fill(img, cx - headR, headY - headR, cx + headR, headY, hair, [&](float px, float py) {
          return detail::DiscCoverage(px, py, cx, headY - 0.6f * s, headR) *
                 std::clamp(headY - 0.3f * s - (py + 0.5f), 0.0f, 1.0f);
        });
      } else if (rng.Unit() < 0.5f) {
        // A bobble hat.
        RoundBox(img, cx - headR, headY - headR - 1 * s, cx + headR, headY - 0.5f * s, 1.5f * s, shirt);
      }
    }
  }
  return img;
}

}  // namespace pl::content
