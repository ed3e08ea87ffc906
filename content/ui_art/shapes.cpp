// Panels, buttons, bars, slider pieces, fields and swatches.
#include "content/ui_art/raster.h"
#include "content/ui_art/ui_art.h"

#include <cstdio>

namespace pl::ui_art {
using namespace detail;

namespace {

// Picks the base tint that the button pictures derive their lip, gradient and outline from by
// shading.
Color baseOf(ButtonColor c) {
  switch (c) {
    case ButtonColor::Green: return palette::Green;
    case ButtonColor::Blue: return palette::Blue;
    case ButtonColor::Orange: return palette::Orange;
    case ButtonColor::Red: return palette::Red;
    case ButtonColor::Yellow: return palette::Yellow;
    case ButtonColor::Purple: return palette::Purple;
    case ButtonColor::Grey: return palette::Grey;
  }
  // Reached only by a value cast from outside the enumerators, which then gets green instead of an
  // undefined result.
  return palette::Green;
}

// Rounds each channel to three decimals, so colours closer than that can share one cached picture:
// 0.2201 and 0.2204 both print as 0.220.
std::string colorKey(Color c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.3f", c.r, c.g, c.b, c.a);
  return buf;
}

}  // namespace

// Paints back to front, since each Paint composites over the last: shadow, darker lip, face,
// gloss, outline. The enumerator's number is part of the key, so each colour gets its own picture.
Sprite ButtonSprite(ButtonColor color) {
  return Cached("button" + std::to_string(static_cast<int>(color)), [color] {
    const Color base = baseOf(color);
    Raster r(96, 96);
    r.Paint([](P p) { return RoundBox(p, {48, 52}, {45, 42}, 24); }, {0, 0, 0, 0.28f}, 4);
    // This box ends at y 92 (50 + 42) and the face at 86 (45 + 41), so 6 pixels stay visible below
    // the face as the lip.
    r.Paint([](P p) { return RoundBox(p, {48, 50}, {45, 42}, 24); }, Shade(base, 0.68f));
    auto face = [](P p) { return RoundBox(p, {48, 45}, {45, 41}, 24); };
    // The gradient runs from y 6 to y 76. Mix clamps its factor, so the rows from there to the
    // face's end at 86 are plain base colour.
    r.Paint(face, [base](P p) { return Mix(Shade(base, 1.28f), base, (p.y - 6) / 70); });
    r.Paint([](P p) { return RoundBox(p, {48, 21}, {37, 12}, 12); }, {1, 1, 1, 0.22f});
    // Taking the absolute distance less 0.9 turns the filled shape into a band 1.8 pixels wide,
    // centred on the face's edge.
    r.Paint([face](P p) { return std::abs(face(p)) - 0.9f; }, WithAlpha(Shade(base, 0.6f), 0.7f));
    return MakeSprite(r, "button", {34, 40, 34, 34});
  });
}

// Layered like the sliced button but with circles: the back disc ends at y 124 and the face at
// 117, leaving a 7 pixel lip. No border is passed, so the default of zeros applies.
Sprite RoundButtonSprite(ButtonColor color) {
  return Cached("roundbutton" + std::to_string(static_cast<int>(color)), [color] {
    const Color base = baseOf(color);
    Raster r(128, 128);
    r.Paint([](P p) { return Circle(p, {64, 68}, 58); }, {0, 0, 0, 0.28f}, 5);
    r.Paint([](P p) { return Circle(p, {64, 66}, 58); }, Shade(base, 0.68f));
    auto face = [](P p) { return Circle(p, {64, 60}, 57); };
    r.Paint(face, [base](P p) { return Mix(Shade(base, 1.3f), base, (p.y - 6) / 100); });
    r.Paint([](P p) { return RoundBox(p, {64, 30}, {38, 18}, 18); }, {1, 1, 1, 0.2f});
    r.Paint([face](P p) { return std::abs(face(p)) - 1.f; }, WithAlpha(Shade(base, 0.6f), 0.7f));
    return MakeSprite(r, "round_button");
  });
}

Sprite PanelSprite() {
  return Cached("panel", [] {
    Raster r(96, 96);
    r.Paint([](P p) { return RoundBox(p, {48, 50}, {43, 42}, 26); }, {0.05f, 0.1f, 0.25f, 0.3f}, 6);
    auto face = [](P p) { return RoundBox(p, {48, 47}, {43, 42}, 26); };
    r.Paint(face, [](P p) { return Mix(palette::Paper, {0.90f, 0.93f, 0.98f, 1}, (p.y - 5) / 84); });
    // Shifting the distance by 1.5 moves the band inward: it covers distances from -3 to 0, a 3
    // pixel frame that never widens the card.
    r.Paint([face](P p) { return std::abs(face(p) + 1.5f) - 1.5f; }, {0.78f, 0.84f, 0.93f, 1});
    return MakeSprite(r, "panel", {36, 36, 36, 36});
  });
}

Sprite DarkPanelSprite() {
  return Cached("darkpanel", [] {
    Raster r(96, 96);
    r.Paint([](P p) { return RoundBox(p, {48, 50}, {43, 42}, 26); }, {0, 0, 0, 0.35f}, 6);
    auto face = [](P p) { return RoundBox(p, {48, 47}, {43, 42}, 26); };
    // Both ends have alpha 0.92, so only the brightness changes down the card. Shade above 1 mixes
    // towards white: at 1.15 navy's red goes from 0.09 to about 0.23.
    r.Paint(face, [](P p) { return Mix(WithAlpha(Shade(palette::Navy, 1.15f), 0.92f), WithAlpha(palette::Navy, 0.92f), p.y / 90); });
    r.Paint([face](P p) { return std::abs(face(p) + 1.5f) - 1.2f; }, {1, 1, 1, 0.18f});
    return MakeSprite(r, "dark_panel", {36, 36, 36, 36});
  });
}

Sprite BarSprite(Color color) {
  return Cached("bar" + colorKey(color), [color] {
    Raster r(64, 24);
    // A radius equal to the half height of 11 makes the ends half circles, and the 1 pixel left
    // around the bar gives the soft edge room.
    r.Paint([](P p) { return RoundBox(p, {32, 12}, {31, 11}, 11); }, color);
    return MakeSprite(r, "bar", {12, 12, 12, 12});
  });
}

Sprite SliderTrackSprite() {
  return Cached("slidertrack", [] {
    Raster r(64, 28);
    // The shadow below is this shape minus a smaller box set 3 pixels lower. The track starts at y
    // 2 and that box at y 6, so the shade is 4 pixels deep at the top, 1 at the sides and absent
    // at the bottom.
    auto track = [](P p) { return RoundBox(p, {32, 14}, {31, 12}, 12); };
    r.Paint(track, WithAlpha(palette::Navy, 0.55f));
    // Inner shadow along the top edge.
    r.Paint([track](P p) { return Intersect(track(p), -RoundBox(p, {32, 17}, {30, 11}, 11)); }, {0, 0, 0, 0.35f});
    return MakeSprite(r, "slider_track", {14, 14, 14, 14});
  });
}

Sprite SliderFillSprite() {
  return Cached("sliderfill", [] {
    Raster r(64, 28);
    auto bar = [](P p) { return RoundBox(p, {32, 14}, {31, 12}, 12); };
    // The bar spans y 2 to 26, so dividing by 24 fits the whole gradient to its height.
    r.Paint(bar, [](P p) { return Mix(Shade(palette::Green, 1.3f), Shade(palette::Green, 0.85f), (p.y - 2) / 24); });
    r.Paint([](P p) { return RoundBox(p, {32, 8}, {26, 3}, 3); }, {1, 1, 1, 0.3f});
    return MakeSprite(r, "slider_fill", {14, 14, 14, 14});
  });
}

Sprite SliderKnobSprite() {
  return Cached("sliderknob", [] {
    Raster r(64, 64);
    // The shadow disc has the knob's radius but sits 4 pixels lower, so it shows mainly below the
    // knob.
    r.Paint([](P p) { return Circle(p, {32, 35}, 26); }, {0, 0, 0, 0.35f}, 4);
    r.Paint([](P p) { return Circle(p, {32, 31}, 26); }, [](P p) { return Mix({1, 1, 1, 1}, {0.86f, 0.9f, 0.96f, 1}, (p.y - 5) / 52); });
    r.Paint([](P p) { return std::abs(Circle(p, {32, 31}, 26)) - 1; }, {0.7f, 0.76f, 0.86f, 1});
    r.Paint([](P p) { return Circle(p, {32, 31}, 9); }, palette::Green);
    return MakeSprite(r, "slider_knob");
  });
}

Sprite InputFieldSprite() {
  return Cached("inputfield", [] {
    Raster r(96, 96);
    auto face = [](P p) { return RoundBox(p, {48, 48}, {44, 44}, 20); };
    r.Paint(face, {1, 1, 1, 1});
    // Covers distances from -4 to 0, which puts the whole 4 pixel frame inside the field's edge.
    r.Paint([face](P p) { return std::abs(face(p) + 2) - 2; }, {0.72f, 0.78f, 0.88f, 1});
    return MakeSprite(r, "input_field", {30, 30, 30, 30});
  });
}

Sprite SwatchSprite(Color color) {
  return Cached("swatch" + colorKey(color), [color] {
    Raster r(96, 96);
    r.Paint([](P p) { return RoundBox(p, {48, 51}, {42, 42}, 20); }, {0, 0, 0, 0.3f}, 5);
    // The white box has a half size of 42 and the coloured one 35, so 7 pixels of white remain as
    // the frame. A translucent colour is blended over this white.
    r.Paint([](P p) { return RoundBox(p, {48, 48}, {42, 42}, 20); }, {1, 1, 1, 1});
    r.Paint([](P p) { return RoundBox(p, {48, 48}, {35, 35}, 14); },
            [color](P p) { return Mix(Shade(color, 1.15f), Shade(color, 0.9f), (p.y - 13) / 70); });
    return MakeSprite(r, "swatch");
  });
}

Sprite HighlightFrameSprite(Color color) {
  return Cached("frame" + colorKey(color), [color] {
    Raster r(96, 96);
    // The band reaches 3.5 pixels to either side of the box edge, so its outside lies at 46.5 from
    // the centre and still fits the 48 available. The middle stays transparent.
    r.Paint([](P p) { return std::abs(RoundBox(p, {48, 48}, {43, 43}, 24)) - 3.5f; }, color);
    return MakeSprite(r, "highlight_frame", {32, 32, 32, 32});
  });
}

}  // namespace pl::ui_art
