// Avatars and kit shirts.
#include "content/core/textures.h"
#include "content/ui_art/raster.h"
#include "content/ui_art/ui_art.h"

namespace pl::ui_art {
using namespace detail;

namespace {

// Paints avatars and kit shirts on 192-pixel canvases and caches them by index. Both work from
// back to front with distance shapes that are negative inside, so the order of the Paint calls
// decides what covers what. An avatar takes its colours and hair style from a table row, and
// hairShape supplies the outline for that style. A shirt takes its colours and pattern from the
// content library's kit preset and cuts its trim to the shirt's outline.
constexpr float kDeg = 0.017453292f;

struct AvatarLook {
  Color background, shirt, skin, hair;
  int hairStyle;  // 0 short, 1 curly, 2 spiky, 3 headband, 4 long, 5 cap
};

// The row number is the avatar's index, so reordering rows changes the face behind an index
// already in use.
const AvatarLook kLooks[kAvatarCount] = {
    {palette::Blue, palette::Red, {0.96f, 0.80f, 0.66f}, {0.30f, 0.18f, 0.09f}, 0},
    {palette::Orange, palette::Blue, {0.55f, 0.36f, 0.24f}, {0.08f, 0.07f, 0.07f}, 1},
    {palette::Purple, palette::Yellow, {0.88f, 0.68f, 0.52f}, {0.95f, 0.78f, 0.35f}, 2},
    {palette::Green, {0.97f, 0.97f, 0.97f}, {0.38f, 0.25f, 0.17f}, {0.10f, 0.08f, 0.07f}, 3},
    {palette::Red, palette::Green, {0.98f, 0.85f, 0.74f}, {0.75f, 0.30f, 0.12f}, 4},
    {palette::Yellow, palette::Purple, {0.72f, 0.52f, 0.38f}, {0.20f, 0.14f, 0.10f}, 5},
};

float hairShape(P p, int style) {
  switch (style) {
    case 0:  // short
      // Intersecting with p.y - 80 keeps what lies above y = 80, since y points down; the other
      // styles trim their circles the same way.
      return Union(Intersect(Circle(p, {96, 88}, 37), p.y - 80), RoundBox(p, {84, 70}, {22, 8}, 8));
    case 1: {  // curly
      // A huge distance stands for an empty shape, so the first union simply yields the first
      // curl.
      float d = 1e9f;
      for (int i = 0; i < 7; ++i) {
        // Seven curls run from 200 to about 340 degrees, over the top of the head; the fourth sits
        // at 269.9, almost straight up.
        const float a = (200 + i * 23.3f) * kDeg;
        d = Union(d, Circle(p, P(96, 90) + P(std::cos(a), std::sin(a)) * 33.f, 13));
      }
      return d;
    }
    case 2:  // spiky
      return Union(Intersect(Circle(p, {96, 90}, 36), p.y - 78),
                   Polygon(p, {{58, 82}, {64, 48}, {76, 66}, {86, 40}, {98, 62}, {110, 40}, {118, 64}, {132, 50}, {134, 84}}));
    case 3:  // close crop with a headband (the band is drawn separately)
      return Intersect(Circle(p, {96, 90}, 36), p.y - 72);
    case 4:  // long
      return Union(Intersect(Circle(p, {96, 88}, 40), p.y - 84), RoundBox(p, {96, 108}, {40, 26}, 14));
    default:  // cap
      return Union(Intersect(Circle(p, {96, 86}, 38), p.y - 78), RoundBox(p, {116, 80}, {30, 6}, 6));
  }
}

}  // namespace

Sprite AvatarSprite(int index) {
  // Wraps negative indices too: -1 becomes the last avatar. Done before the key is built, so
  // equivalent indices share a sprite.
  index = ((index % kAvatarCount) + kAvatarCount) % kAvatarCount;
  return Cached("avatar" + std::to_string(index), [index] {
    const AvatarLook& look = kLooks[index];
    Raster r(192, 192);
    const P c{96, 96};
    auto disc = [c](P p) { return Circle(p, c, 88); };
    r.Paint([c](P p) { return Circle(p, c + P(0, 3), 92); }, {0, 0, 0, 0.3f}, 4);
    r.Paint([c](P p) { return Circle(p, c, 92); }, {1, 1, 1, 1});
    r.Paint(disc, [&](P p) { return Mix(Shade(look.background, 1.25f), Shade(look.background, 0.85f), p.y / 190); });
    // Long hair hangs behind the head.
    if (look.hairStyle == 4) r.Paint([&](P p) { return Intersect(hairShape(p, 4), disc(p)); }, look.hair);
    // The shoulders extend below the canvas and are cut to the round background.
    r.Paint([&](P p) { return Intersect(RoundBox(p, {96, 188}, {62, 46}, 38), disc(p)); }, look.shirt);
    r.Paint([&](P p) { return Intersect(Polygon(p, {{80, 142}, {112, 142}, {96, 162}}), disc(p)); }, Shade(look.shirt, 0.75f));
    r.Paint([&](P p) { return RoundBox(p, {96, 134}, {14, 16}, 6); }, Shade(look.skin, 0.85f));
    // The ears are centred on the face's edge, 96 - 35 = 61 and 96 + 35 = 131; the face painted
    // next hides their inner halves.
    r.Paint([&](P p) { return Union(Circle(p, {61, 96}, 8), Circle(p, {131, 96}, 8)); }, Shade(look.skin, 0.92f));
    r.Paint([&](P p) { return Circle(p, {96, 92}, 35); }, look.skin);
    // Long hair was already painted behind the head, and drawing it again here would cover the
    // face, so that style gets just a fringe.
    if (look.hairStyle != 4) r.Paint([&](P p) { return hairShape(p, look.hairStyle); }, look.hair);
    else r.Paint([&](P p) { return Intersect(Circle(p, {96, 86}, 38), p.y - 74); }, look.hair);
    if (look.hairStyle == 3) r.Paint([](P p) { return RoundBox(p, {96, 74}, {36, 5}, 4); }, palette::Red);
    if (look.hairStyle == 5) r.Paint([](P p) { return Intersect(Circle(p, {96, 86}, 38), p.y - 70); }, palette::Navy);
    r.Paint([](P p) { return Union(Circle(p, {83, 96}, 4), Circle(p, {109, 96}, 4)); }, palette::Ink);
    // With y down, 25 to 155 degrees is the lower part of the circle, which makes a smile.
    r.Paint([](P p) { return Arc(p, {96, 102}, 13, 2.4f, 25 * kDeg, 155 * kDeg); }, palette::Ink);
    r.Paint([](P p) { return Union(Circle(p, {74, 108}, 6), Circle(p, {118, 108}, 6)); }, {1, 0.45f, 0.45f, 0.25f}, 3);
    return MakeSprite(r, "avatar" + std::to_string(index));
  });
}

Sprite ShirtSprite(int kit) {
  // Unlike avatars, kits outside 0 to 2 don't wrap but fall back to kit 0.
  if (kit < 0 || kit > 2) kit = 0;
  return Cached("shirt" + std::to_string(kit), [kit] {
    const content::KitStyle style = content::KitPreset(kit);
    // The outline is mirrored about x = 96: paired points add up to 192, such as 74 and 118.
    const std::vector<P> body{{74, 26}, {40, 36}, {8, 76}, {30, 100}, {48, 86}, {50, 176}, {142, 176},
                              {144, 86}, {162, 100}, {184, 76}, {152, 36}, {118, 26}, {96, 44}};
    auto shirt = [&body](P p) { return Polygon(p, body) - 2; };
    Raster r(192, 192);
    r.Paint([&](P p) { return shirt(p - P(0, 5)); }, {0, 0, 0, 0.3f}, 6);
    r.Paint([&](P p) { return shirt(p) - 3; }, Shade(style.primary, 0.5f));
    r.Paint(shirt, [&](P p) {
      bool second = false;
      // fmod keeps the sign, so 1000 is added to stay positive; a negative remainder would always
      // pass the test. At x = 96 the sum is 1014, the remainder 6, so the middle stripe, from 90
      // to 104, has the second colour.
      if (style.pattern == content::KitPattern::Stripes) second = std::fmod(p.x + 1000 - 82, 28.f) < 14;
      if (style.pattern == content::KitPattern::Hoops) second = std::fmod(p.y + 1000 - 60, 30.f) < 15;
      const Color base = second ? style.secondary : style.primary;
      // The left half keeps full brightness; from the middle it falls to 0.82 at the right edge,
      // with 0.91 at x = 144.
      return Shade(base, 1.0f - 0.18f * std::clamp((p.x - 96) / 96, 0.f, 1.f));
    });
    // Collar and cuffs in the second colour.
    r.Paint([&](P p) { return Intersect(shirt(p), Polygon(p, {{70, 24}, {96, 42}, {122, 24}, {128, 30}, {96, 56}, {64, 30}})); },
            style.secondary);
    // The strokes run just outside the sleeve ends, and the cut with the shirt leaves their inner
    // edge as the cuff.
    r.Paint([&](P p) { return Intersect(shirt(p), Union(Segment(p, {4, 80}, {26, 104}, 6), Segment(p, {188, 80}, {166, 104}, 6))); },
            style.secondary);
    r.Paint([&](P p) { return Intersect(shirt(p), Circle(p, {66, 20}, 60)); }, {1, 1, 1, 0.12f});
    return MakeSprite(r, "shirt" + std::to_string(kit));
  });
}

}  // namespace pl::ui_art
