// The game's logo: a pitch badge, a ball, the drawn path and the name.
#include "content/ui_art/raster.h"
#include "content/ui_art/ui_art.h"
#include "platform/text.h"

namespace pl::ui_art {
using namespace detail;

Sprite LogoSprite() {
  return Cached("logo", [] {
    Raster r(512, 256);
    auto badge = [](P p) { return RoundBox(p, {256, 128}, {246, 112}, 60); };
    r.Paint([&](P p) { return badge(p - P(0, 6)); }, {0, 0, 0, 0.35f}, 8);
    r.Paint([&](P p) { return badge(p) - 6; }, {1, 1, 1, 1});
    r.Paint(badge, [](P p) {
      const Color g = Mix(Shade(palette::Green, 1.1f), Shade(palette::Green, 0.7f), p.y / 256);
      return std::fmod(p.x + 24, 64.f) < 32 ? g : Shade(g, 0.9f);
    });
    // The drawn path: dots along a curve from the ball to the top right.
    const P a{118, 200}, ctl{300, 236}, b{462, 150};
    for (int i = 3; i < 20; ++i) {
      const float t = i / 20.f;
      const P q = a * (1 - t) * (1 - t) + ctl * 2.f * t * (1 - t) + b * t * t;
      r.Paint([q](P p) { return Circle(p, q, 5.5f); }, {1, 1, 1, 0.85f});
    }
    const Sprite ball = IconSprite(Icon::Ball, 96);
    r.Blit(*ball.image, 52, 146);

    TextImageStyle style;
    style.bold = true;
    style.pixelSize = 62;
    style.outline = 6;
    const ImageData pitch = RenderTextImage("PITCH", style, {1, 1, 1, 1}, palette::Navy);
    const ImageData line = RenderTextImage("LINE", style, palette::Yellow, palette::Navy);
    const int total = pitch.width + line.width - 6;
    const int x0 = 256 - total / 2, y0 = 96 - pitch.height / 2;
    r.Blit(pitch, x0, y0);
    r.Blit(line, x0 + pitch.width - 6, y0);
    return MakeSprite(r, "logo");
  });
}

}  // namespace pl::ui_art
