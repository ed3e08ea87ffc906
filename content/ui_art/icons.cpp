// Icons, drawn in a 128-pixel design space and scaled to the asked size.
#include "content/ui_art/raster.h"
#include "content/ui_art/ui_art.h"

namespace pl::ui_art {
using namespace detail;

namespace {

// Draws icons from distance functions that are negative inside a shape, in a space 128 units wide
// with y pointing down. Simple glyphs are plain functions that glyphIcon paints in white over a
// shadow; the star, flag, hand and ball have painters of their own that stack several coloured
// layers from back to front. IconSprite picks the painter and keeps the result per icon and size,
// so drawing happens on the first request. This constant turns degrees into radians.
constexpr float kDeg = 0.017453292f;

float pauseGlyph(P p) {
  return Union(RoundBox(p, {46, 64}, {11, 34}, 5), RoundBox(p, {82, 64}, {11, 34}, 5));
}
// Subtracting from a distance grows the shape and rounds its corners, here by 5 units.
float playGlyph(P p) { return Polygon(p, {{46, 34}, {46, 94}, {98, 64}}) - 5; }
float homeGlyph(P p) {
  const float roof = Polygon(p, {{64, 20}, {110, 60}, {18, 60}}) - 3;
  const float chimney = RoundBox(p, {90, 34}, {6, 12}, 2);
  const float body = RoundBox(p, {64, 82}, {31, 26}, 4);
  // The door reaches down to y = 112, past the wall's end at 108, so the cut is open at the
  // bottom.
  const float door = RoundBox(p, {64, 96}, {9, 16}, 3);
  return Subtract(Union(Union(roof, chimney), body), door);
}
float replayGlyph(P p) {
  const P c{64, 68};
  // With y down, angles run clockwise on screen. The arc covers 270 degrees, from -40 to 230, and
  // leaves its gap at the top.
  const float r = 34, a1 = 230 * kDeg;
  const float arc = Arc(p, c, r, 8, -40 * kDeg, a1);
  const P end = c + P(std::cos(a1), std::sin(a1)) * r;
  // The tangent points the way the arc was heading at its end, so the arrow's tip lies 22 units
  // further on and its base spans 18 units to either side of the line.
  const P tangent{-std::sin(a1), std::cos(a1)}, normal{std::cos(a1), std::sin(a1)};
  const float head = Polygon(p, {end + tangent * 22.f, end + normal * 18.f, end - normal * 18.f}) - 2;
  return Union(arc, head);
}
float lockGlyph(P p) {
  const float body = RoundBox(p, {64, 82}, {34, 28}, 8);
  // From 180 to 360 degrees is the upper half of the circle. Its ends, 64 - 21 = 43 and 64 + 21 =
  // 85, are where the two straight legs start; they run down to y = 60, inside the body that
  // begins at 54.
  const float shackle = Union(Arc(p, {64, 50}, 21, 7, 180 * kDeg, 360 * kDeg),
                              Union(Segment(p, {43, 50}, {43, 60}, 7), Segment(p, {85, 50}, {85, 60}, 7)));
  const float hole = Union(Circle(p, {64, 77}, 7), RoundBox(p, {64, 88}, {3.5f, 9}, 2));
  return Subtract(Union(body, shackle), hole);
}
float tickGlyph(P p) { return Union(Segment(p, {30, 66}, {54, 90}, 10), Segment(p, {54, 90}, {100, 38}, 10)); }
float speakerGlyph(P p) {
  return Union(RoundBox(p, {30, 64}, {10, 15}, 3), Polygon(p, {{36, 50}, {64, 26}, {64, 102}, {36, 78}}) - 2);
}
float soundGlyph(P p) {
  // Both waves share a centre and open to the right, around angle 0.
  const float waves = Union(Arc(p, {62, 64}, 20, 5, -50 * kDeg, 50 * kDeg), Arc(p, {62, 64}, 38, 5, -52 * kDeg, 52 * kDeg));
  return Union(speakerGlyph(p), waves);
}
float soundOffGlyph(P p) {
  return Union(speakerGlyph(p), Union(Segment(p, {80, 48}, {110, 80}, 6), Segment(p, {110, 48}, {80, 80}, 6)));
}
float closeGlyph(P p) { return Union(Segment(p, {36, 36}, {92, 92}, 11), Segment(p, {92, 36}, {36, 92}, 11)); }
float backGlyph(P p) {
  return Union(Segment(p, {34, 64}, {98, 64}, 9), Union(Segment(p, {34, 64}, {62, 36}, 9), Segment(p, {34, 64}, {62, 92}, 9)));
}

float handShape(P p) {
  float d = Segment(p, {58, 20}, {58, 66}, 11);             // index finger
  d = Union(d, RoundBox(p, {70, 86}, {26, 22}, 12));       // palm
  d = Union(d, Segment(p, {74, 62}, {74, 74}, 10));        // folded fingers
  d = Union(d, Segment(p, {86, 66}, {86, 78}, 9.5f));
  d = Union(d, Segment(p, {97, 72}, {97, 84}, 8.5f));
  d = Union(d, Segment(p, {46, 86}, {36, 68}, 9));         // thumb
  return d;
}

// A white glyph with a soft shadow below it.
Sprite glyphIcon(float (*glyph)(P), int size, const char* name) {
  Raster r(size, size);
  // Design units per pixel: at size 64 this is 2, so pixel (32, 32) samples the design at (64,
  // 64).
  const float k = 128.f / static_cast<float>(size);
  // Sampling 4 units higher moves the shadow 4 units down. Dividing by k turns the distance back
  // into pixels, so edges keep the same softness at every size.
  r.Paint([&](P p) { return glyph(p * k - P(0, 4)) / k; }, {0.02f, 0.05f, 0.15f, 0.35f}, 5);
  r.Paint([&](P p) { return glyph(p * k) / k; }, {1, 1, 1, 1});
  return MakeSprite(r, name);
}

Sprite starIcon(bool gold, int size) {
  Raster r(size, size);
  const float k = 128.f / static_cast<float>(size);
  // The centre sits below the middle to balance the margins: the top point is at 68 - 56 = 12, and
  // the 3 of rounding plus 4 of border bring it to 5, still on the canvas.
  const std::vector<P> pts = StarPoints({64, 68}, 56, 24);
  auto star = [&](P q) { return Polygon(q, pts) - 3; };
  r.Paint([&](P p) { return (star(p * k - P(0, 4)) - 3) / k; }, {0, 0, 0, 0.3f}, 5);
  if (gold) {
    // The border is the same star grown by 4 more units and painted first; the fill then leaves a
    // rim of that width.
    r.Paint([&](P p) { return (star(p * k) - 4) / k; }, {0.78f, 0.45f, 0.02f, 1});
    r.Paint([&](P p) { return star(p * k) / k; },
            [&](P p) { return Mix({1, 0.93f, 0.45f, 1}, palette::Orange, (p.y * k - 14) / 100); });
    // The highlight is a circle cut to the star, so it can't spill over the border.
    r.Paint([&](P p) { return Intersect(star(p * k), Circle(p * k, {48, 44}, 24)) / k; }, {1, 1, 1, 0.35f});
  } else {
    r.Paint([&](P p) { return (star(p * k) - 4) / k; }, {0.42f, 0.48f, 0.6f, 1});
    r.Paint([&](P p) { return star(p * k) / k; }, {0.8f, 0.84f, 0.91f, 1});
  }
  return MakeSprite(r, gold ? "star_gold" : "star_blank");
}

Sprite flagIcon(int size) {
  Raster r(size, size);
  const float k = 128.f / static_cast<float>(size);
  const std::vector<P> cloth{{38, 22}, {70, 14}, {102, 26}, {102, 68}, {70, 58}, {38, 66}};
  r.Paint([&](P p) { return Union(Segment(p * k - P(0, 4), {34, 18}, {34, 112}, 5), Polygon(p * k - P(0, 4), cloth)) / k; },
          {0, 0, 0, 0.3f}, 5);
  r.Paint([&](P p) { return Segment(p * k, {34, 18}, {34, 112}, 5) / k; }, {0.93f, 0.94f, 0.97f, 1});
  r.Paint([&](P p) { return Circle(p * k, {34, 16}, 7) / k; }, palette::Gold);
  // The gradient runs across the cloth's own width, from x = 38 to 102; x = 70 gives the middle
  // value 0.5.
  r.Paint([&](P p) { return (Polygon(p * k, cloth) - 1) / k; },
          [&](P p) { return Mix(Shade(palette::Red, 1.2f), Shade(palette::Red, 0.85f), (p.x * k - 38) / 64); });
  r.Paint([&](P p) { return Intersect(Polygon(p * k, cloth), RoundBox(p * k, {70, 30}, {40, 6}, 6)) / k; },
          {1, 1, 1, 0.25f});
  return MakeSprite(r, "flag");
}

Sprite handIcon(int size) {
  Raster r(size, size);
  const float k = 128.f / static_cast<float>(size);
  r.Paint([&](P p) { return (handShape(p * k - P(0, 4)) - 3) / k; }, {0, 0, 0, 0.3f}, 5);
  r.Paint([&](P p) { return (handShape(p * k) - 3.5f) / k; }, palette::Ink);
  r.Paint([&](P p) { return handShape(p * k) / k; }, [&](P p) { return Mix({1, 1, 1, 1}, {0.86f, 0.89f, 0.95f, 1}, (p.y * k - 10) / 100); });
  // The cuff comes last because it covers the lower edge of the palm.
  r.Paint([&](P p) { return RoundBox(p * k, {70, 114}, {24, 9}, 3) / k; }, palette::Blue);
  return MakeSprite(r, "hand_pointer");
}

Sprite ballIcon(int size) {
  Raster r(size, size);
  const float k = 128.f / static_cast<float>(size);
  const P c{64, 64};
  auto ball = [&](P q) { return Circle(q, c, 52); };
  r.Paint([&](P p) { return ball(p * k - P(0, 4)) / k; }, {0, 0, 0, 0.3f}, 5);
  r.Paint([&](P p) { return (ball(p * k) - 3) / k; }, palette::Ink);
  // Shading is measured from a point up and left of the centre, so the ball looks lit from there;
  // 35 units away the mix is 0.5.
  r.Paint([&](P p) { return ball(p * k) / k; }, [&](P p) { return Mix({1, 1, 1, 1}, {0.82f, 0.85f, 0.9f, 1}, glm::length(p * k - P(50, 46)) / 70); });
  // Corners of a regular pentagon; rot is the direction of the first one, and -90 degrees points
  // up.
  auto pent = [&](P centre, float rad, float rot) {
    std::vector<P> v;
    for (int i = 0; i < 5; ++i) {
      const float a = rot + i * 72 * kDeg;
      v.push_back(centre + P(std::cos(a), std::sin(a)) * rad);
    }
    return v;
  };
  const std::vector<P> mid = pent(c, 18, -90 * kDeg);
  r.Paint([&](P p) { return Intersect(Polygon(p * k, mid), ball(p * k)) / k; }, palette::Ink);
  for (int i = 0; i < 5; ++i) {
    // The outer patches sit halfway between the corners of the middle one, starting at -54
    // degrees.
    const float a = (-90 + 36 + i * 72) * kDeg;
    // Turned by 180 degrees so that a corner points at the ball's centre, 50 - 16 = 34 units from
    // it. The patch extends past the ball's radius of 52, hence the cut with the ball below.
    const std::vector<P> outer = pent(c + P(std::cos(a), std::sin(a)) * 50.f, 16, a + 180 * kDeg);
    r.Paint([&](P p) { return Intersect(Polygon(p * k, outer), ball(p * k)) / k; }, palette::Ink);
  }
  return MakeSprite(r, "ball");
}

}  // namespace

Sprite IconSprite(Icon icon, int size) {
  // Clamped before the key is built, so sizes 8 and 16 share one cached sprite.
  size = std::clamp(size, 16, 512);
  return Cached("icon" + std::to_string(static_cast<int>(icon)) + "/" + std::to_string(size), [icon, size] {
    switch (icon) {
      case Icon::Pause: return glyphIcon(pauseGlyph, size, "pause");
      case Icon::Play: return glyphIcon(playGlyph, size, "play");
      case Icon::Home: return glyphIcon(homeGlyph, size, "home");
      case Icon::Replay: return glyphIcon(replayGlyph, size, "replay");
      case Icon::Lock: return glyphIcon(lockGlyph, size, "lock");
      case Icon::Tick: return glyphIcon(tickGlyph, size, "tick");
      case Icon::Sound: return glyphIcon(soundGlyph, size, "sound");
      case Icon::SoundOff: return glyphIcon(soundOffGlyph, size, "sound_off");
      case Icon::Close: return glyphIcon(closeGlyph, size, "close");
      case Icon::Back: return glyphIcon(backGlyph, size, "back");
      case Icon::StarGold: return starIcon(true, size);
      case Icon::StarBlank: return starIcon(false, size);
      case Icon::Flag: return flagIcon(size);
      case Icon::HandPointer: return handIcon(size);
      case Icon::Ball: return ballIcon(size);
    }
    // A value without a case gets the cross, cached under its own number.
    return glyphIcon(closeGlyph, size, "close");
  });
}

}  // namespace pl::ui_art
