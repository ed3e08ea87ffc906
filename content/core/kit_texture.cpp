// Kit shirts for the players' torsos.
#include "content/core/textures.h"

#include "content/core/procgen.h"

#include <cmath>

namespace pl::content {

KitStyle KitPreset(int index) {
  switch (index) {
    case 1: return {{0.10f, 0.28f, 0.72f}, {0.96f, 0.96f, 0.96f}, KitPattern::Stripes};
    case 2: return {{0.98f, 0.82f, 0.10f}, {0.08f, 0.08f, 0.10f}, KitPattern::Hoops};
    case 3: return {{0.10f, 0.62f, 0.30f}, {0.06f, 0.20f, 0.10f}, KitPattern::Plain};
    default: return {{0.82f, 0.08f, 0.10f}, {0.97f, 0.97f, 0.97f}, KitPattern::Plain};
  }
}

ImageData KitTexture(const KitStyle& style, int size) {
  size = detail::ClampSize(size, 16, 1024);
  ImageData img(size, size);
  img.name = "kit";
  img.repeat = true;
  const detail::Rgba primary = detail::FromColor(style.primary), secondary = detail::FromColor(style.secondary);
  const float period = size / 4.0f;  // four stripes or hoops across the texture
  const float trim = std::max(2.0f, size / 20.0f);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float second = 0;
      auto band = [&](int p) {
        const float f = std::fmod(p + 0.5f, period);
        // A band of half the period with a one-pixel soft edge on both sides.
        return std::clamp(std::min(f, period * 0.5f - f) + 0.5f, 0.0f, 1.0f);
      };
      if (style.pattern == KitPattern::Stripes) second = band(x);
      if (style.pattern == KitPattern::Hoops) second = band(y);
      if (y < trim || y >= size - trim) second = 1;  // collar and hem
      detail::Rgba c = detail::Mix(primary, secondary, second);
      // Knit: a faint alternating weave and a little grain.
      const float weave = ((x + y) & 1) ? 0.985f : 1.015f;
      const float grain = 0.97f + 0.06f * detail::Hash2(x, y, 4242u);
      c = detail::Scale(c, weave * grain);
      c.a = 1;
      detail::Put(img, x, y, c);
    }
  }
  return img;
}

}  // namespace pl::content
