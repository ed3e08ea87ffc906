// Turns the laid-out elements into the frame's UI triangles: flat colours, stretched,
// sliced and filled pictures, rasterized texts and the caret, clipped to scroll views.
#include "engine/text/font.h"
#include "engine/ui/text_raster_cache.h"
#include "engine/ui/ui_internal.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace pl::ui {
namespace {

struct V {
  float x, y, u, v;
};

// A quad cut by four sides gains at most one corner per side, 8 in all, so 16 leaves room.
constexpr int kMaxPoly = 16;

// Clips a convex polygon against one side of the clip rectangle.
template <class Inside, class Cut>
int clipSide(const V* in, int n, V* out, Inside inside, Cut cut) {
  // Walks the edges in order, keeping each corner that is inside and adding a point where an edge
  // crosses the side. A square from 0 to 10 cut at x >= 4 keeps two corners and gains two.
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const V& a = in[i];
    const V& b = in[(i + 1) % n];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out[m++] = a;
    if (ia != ib && m < kMaxPoly) out[m++] = cut(a, b);
    if (m >= kMaxPoly) break;
  }
  return m;
}

V lerpV(const V& a, const V& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

// Appends geometry to the frame's draw list. The clip and the captured flag stay in force until
// the next SetClip, which must therefore come before a node's shapes.
class Emitter {
 public:
  Emitter(UiDrawList& out) : out_(out) {}
  void SetClip(const Node& n) {
    hasClip_ = n.hasClip;
    clip_ = n.clip;
    captured_ = n.captured;
  }

  // Emits a convex polygon (fan), clipped.
  void Poly(const V* pts, int n, Color c, const ImageData* img) {
    // The four passes alternate between the two buffers and end in `a`, where the unclipped case
    // also leaves its points.
    V a[kMaxPoly], b[kMaxPoly];
    std::copy(pts, pts + n, a);
    if (hasClip_) {
      const float x0 = clip_.x, x1 = clip_.xMax(), y0 = clip_.y, y1 = clip_.yMax();
      // A cut is made only between points on opposite sides, so the divisor q.x - p.x is not zero.
      n = clipSide(a, n, b, [&](const V& p) { return p.x >= x0; },
                   [&](const V& p, const V& q) { return lerpV(p, q, (x0 - p.x) / (q.x - p.x)); });
      n = clipSide(b, n, a, [&](const V& p) { return p.x <= x1; },
                   [&](const V& p, const V& q) { return lerpV(p, q, (x1 - p.x) / (q.x - p.x)); });
      n = clipSide(a, n, b, [&](const V& p) { return p.y >= y0; },
                   [&](const V& p, const V& q) { return lerpV(p, q, (y0 - p.y) / (q.y - p.y)); });
      n = clipSide(b, n, a, [&](const V& p) { return p.y <= y1; },
                   [&](const V& p, const V& q) { return lerpV(p, q, (y1 - p.y) / (q.y - p.y)); });
    }
    if (n < 3) return;
    const auto base = static_cast<std::uint32_t>(out_.vertices.size());
    for (int i = 0; i < n; ++i) out_.vertices.push_back({a[i].x, a[i].y, a[i].u, a[i].v, c});
    const auto first = static_cast<std::uint32_t>(out_.indices.size());
    // A fan from the first corner, which needs a convex outline: 5 corners give 0-1-2, 0-2-3 and
    // 0-3-4.
    for (int i = 1; i + 1 < n; ++i) {
      out_.indices.push_back(base);
      out_.indices.push_back(base + static_cast<std::uint32_t>(i));
      out_.indices.push_back(base + static_cast<std::uint32_t>(i + 1));
    }
    const auto count = static_cast<std::uint32_t>(out_.indices.size()) - first;
    // Extends the last command when image, captured flag and index range carry on from it. Older
    // commands are not searched, since joining one would change what is painted over what.
    if (!out_.commands.empty() && out_.commands.back().image == img && out_.commands.back().captured == captured_ &&
        out_.commands.back().firstIndex + out_.commands.back().indexCount == first) {
      out_.commands.back().indexCount += count;
    } else {
      out_.commands.push_back({img, first, count, captured_});
    }
  }

  // A rectangle with texture coordinates u0..u1 left to right and vBottom/vTop.
  void Quad(const Rect& r, float u0, float u1, float vBottom, float vTop, Color c, const ImageData* img) {
    if (r.width <= 0 || r.height <= 0) return;
    const V q[4] = {{r.x, r.y, u0, vBottom}, {r.xMax(), r.y, u1, vBottom}, {r.xMax(), r.yMax(), u1, vTop},
                    {r.x, r.yMax(), u0, vTop}};
    Poly(q, 4, c, img);
  }

 private:
  UiDrawList& out_;
  Rect clip_{};
  bool hasClip_ = false;
  bool captured_ = true;
};

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Rect fitAspect(const Rect& r, float aspect) {
  if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
  // A 200 x 100 area with aspect 1 is too wide, so the picture becomes 100 x 100, moved right by
  // 50; too tall an area is centred in y the same way.
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
  }
  const float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

// Texture coordinates of a screen point inside `r` (v = 0 at the top).
V at(const Rect& r, float x, float y) { return {x, y, (x - r.x) / r.width, 1 - (y - r.y) / r.height}; }

// Fills the swept part with triangles from the centre. Between corners the outline is straight, so
// breaks are needed only at the start, the corners passed and the end: a quarter turn
// counter-clockwise from the bottom of a square has breaks at 0, 45 and 90 degrees, hence two
// triangles.
void drawRadial(Emitter& e, const Rect& r, float fill, int origin, bool clockwise, Color c, const ImageData* img) {
  constexpr float kPi = 3.14159265358979f, kTau = 2 * kPi;
  const Vector2 ctr = r.center();
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  // Angles run counter-clockwise from the right, so origins 0 to 3 mean bottom, right, top and
  // left.
  const float start = std::array<float, 4>{-kPi / 2, 0, kPi / 2, kPi}[static_cast<std::size_t>(std::clamp(origin, 0, 3))];
  const float dir = clockwise ? -1.f : 1.f;
  const float sweep = fill * kTau;
  // Breaks of the outline: the start, the corners passed, the end.
  float ks[8];
  int nk = 0;
  ks[nk++] = 0;
  const float c1 = std::atan2(hh, hw);
  const float corners[4] = {c1, kPi - c1, kPi + c1, kTau - c1};
  float cornerK[4];
  int nc = 0;
  for (float th : corners) {
    // How far the sweep travels before it meets this corner. In a square, starting from the bottom
    // (-90 degrees), the corner at 315 is 405 away, which wraps to 45 counter-clockwise;
    // clockwise, -405 wraps to -45 and becomes 315.
    float k = std::fmod(dir * (th - start), kTau);
    if (k < 0) k += kTau;
    if (k > 1e-5f && k < sweep - 1e-5f) cornerK[nc++] = k;
  }
  for (int i = 1; i < nc; ++i)  // insertion sort of at most four
    for (int j = i; j > 0 && cornerK[j] < cornerK[j - 1]; --j) std::swap(cornerK[j], cornerK[j - 1]);
  for (int i = 0; i < nc; ++i) ks[nk++] = cornerK[i];
  ks[nk++] = sweep;
  auto edgePoint = [&](float k) {
    const float a = start + dir * k;
    const float cx = std::cos(a), cy = std::sin(a);
    // The ray leaves the rectangle at whichever side it reaches first; one parallel to a pair of
    // sides gets a huge distance instead of a division by zero.
    const float tx = std::abs(cx) > 1e-6f ? hw / std::abs(cx) : 1e30f;
    const float ty = std::abs(cy) > 1e-6f ? hh / std::abs(cy) : 1e30f;
    const float t = std::min(tx, ty);
    return at(r, ctr.x + cx * t, ctr.y + cy * t);
  };
  const V centre = at(r, ctr.x, ctr.y);
  for (int i = 0; i + 1 < nk; ++i) {
    const V tri[3] = {centre, edgePoint(ks[i]), edgePoint(ks[i + 1])};
    e.Poly(tri, 3, c, img);
  }
}

void drawImage(Emitter& e, const Image& im, const Node& n) {
  Color c = mul(im.color, im.tint);
  c.a *= n.alpha;
  if (c.a <= 0) return;
  const ImageData* img = im.sprite.image.get();
  Rect r = n.screen;
  if (r.width <= 0 || r.height <= 0) return;
  const bool hasPixels = img && img->width > 0 && img->height > 0;
  if (hasPixels && im.preserveAspect && im.type != Image::Type::Sliced)
    r = fitAspect(r, static_cast<float>(img->width) / static_cast<float>(img->height));

  const Vector4 bd = im.sprite.border;
  if (im.type == Image::Type::Sliced && hasPixels && (bd.x > 0 || bd.y > 0 || bd.z > 0 || bd.w > 0)) {
    const float ppu = im.pixelsPerUnit > 1e-3f ? im.pixelsPerUnit : 1.f;
    const float sx = std::abs(n.placement.toScreen.sx) / ppu, sy = std::abs(n.placement.toScreen.sy) / ppu;
    float L = bd.x * sx, R = bd.z * sx, B = bd.y * sy, T = bd.w * sy;
    float kx = 1.f, ky = 1.f;  // borders wider or taller than the element shrink to fit
    if (L + R > r.width && L + R > 0) {
      // Borders of 30 and 30 in a width of 40 shrink by 2/3 to 20 each, leaving no middle band.
      kx = r.width / (L + R);
      L *= kx, R *= kx;
    }
    if (B + T > r.height && B + T > 0) {
      ky = r.height / (B + T);
      B *= ky, T *= ky;
    }
    const float iw = static_cast<float>(img->width), ih = static_cast<float>(img->height);
    const float xs[4] = {r.x, r.x + L, r.xMax() - R, r.xMax()};
    const float ys[4] = {r.y, r.y + B, r.yMax() - T, r.yMax()};
    const float us[4] = {0, bd.x / iw, 1 - bd.z / iw, 1};
    const float vs[4] = {1, 1 - bd.y / ih, bd.w / ih, 0};
    // A middle band drawn in fewer pixels than it has texels would squeeze them in (a
    // coarse mipmap level that bleeds the face out past its edge: a seam at the ends of
    // a low pill). It samples as many texels from the band's middle as it has pixels; the
    // band is uniform along its length, so nothing else changes.
    struct Span {
      float a, b;
    };
    auto middle = [](float a, float b, float drawnPx, float pxPerTexel, float texels) {
      if (pxPerTexel <= 0 || texels <= 0) return Span{a, b};
      // A band spanning u 0.25 to 0.75 of a 64 texel picture, drawn 8 pixels wide at 1 pixel per
      // texel, needs 8 / 64 = 0.125 and samples 0.4375 to 0.5625.
      const float needed = std::max(drawnPx / pxPerTexel, 0.f) / texels;  // in texture units
      if (needed >= std::abs(b - a)) return Span{a, b};
      // The sign of `half` keeps the direction, since v falls from bottom to top.
      const float mid = (a + b) * 0.5f, half = (b > a ? 0.5f : -0.5f) * needed;
      return Span{mid - half, mid + half};
    };
    const Span uMid = middle(us[1], us[2], xs[2] - xs[1], sx * kx, iw);
    const Span vMid = middle(vs[1], vs[2], ys[2] - ys[1], sy * ky, ih);
    for (int j = 0; j < 3; ++j) {
      const Span v = j == 1 ? vMid : Span{vs[j], vs[j + 1]};
      for (int i = 0; i < 3; ++i) {
        const Span u = i == 1 ? uMid : Span{us[i], us[i + 1]};
        e.Quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, u.a, u.b, v.a, v.b, c, img);
      }
    }
    return;
  }

  if (im.type == Image::Type::Filled) {
    const float f = Math::Clamp01(im.fillAmount);
    if (f <= 0) return;
    switch (im.fillMethod) {
      case Image::FillMethod::Horizontal:
        // Fills crop the picture: at 0.25 from the right, the right quarter is drawn with u from
        // 0.75 to 1.
        if (im.fillOrigin == 1) e.Quad({r.xMax() - r.width * f, r.y, r.width * f, r.height}, 1 - f, 1, 1, 0, c, img);
        else e.Quad({r.x, r.y, r.width * f, r.height}, 0, f, 1, 0, c, img);
        return;
      case Image::FillMethod::Vertical:
        if (im.fillOrigin == 1) e.Quad({r.x, r.yMax() - r.height * f, r.width, r.height * f}, 0, 1, f, 0, c, img);
        else e.Quad({r.x, r.y, r.width, r.height * f}, 0, 1, 1, 1 - f, c, img);
        return;
      case Image::FillMethod::Radial360:
        if (f < 1) {
          drawRadial(e, r, f, im.fillOrigin, im.fillClockwise, c, img);
          return;
        }
        break;
    }
  }
  e.Quad(r, 0, 1, 1, 0, c, img);
}

std::atomic<std::uint64_t> gTextVersion{1};

// Rasterises the text of `key` into `b` (best fit shrinking it into the fit box), and
// keeps the image for the next time any label shows the same text.
void bake(Text::Baked& b, const TextRasterKey& key, const Text& t, float s) {
  text::TextDesc d;
  d.text = key.text;
  d.face = key.bold ? text::FontFace::Bold : text::FontFace::Regular;
  d.pixelSize = key.pixelSize;
  d.wrapWidth = key.wrapWidth;
  d.align = key.align == 0 ? text::HAlign::Left : key.align == 1 ? text::HAlign::Center : text::HAlign::Right;
  d.lineSpacing = key.lineSpacing;
  d.outline = key.outline;
  if (t.bestFit) {
    const int minPx = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.minSize) * s)));
    // Shrinks by a sixteenth, rounded down but at least one pixel, until the text fits: 40, 38, 36
    // and so on. The minimum size is accepted without measuring, so text may still overflow there.
    while (d.pixelSize > minPx) {
      const text::TextMetrics m = text::Measure(d);
      if (m.width <= key.fitWidth + 0.5f && m.height <= key.fitHeight + 0.5f) break;
      d.pixelSize = std::max(minPx, d.pixelSize - std::max(1, d.pixelSize / 16));
    }
  }
  b.fittedSize = d.pixelSize;
  // Empty text has no image and is not kept; drawText then places the caret from the element
  // alone.
  if (key.text.empty()) {
    b.image.reset();
    return;
  }
  b.image = std::make_shared<ImageData>(text::Render(d, key.color, key.outlineColor));
  // Each freshly rendered image takes the next number, so two bakes do not share a version.
  b.image->version = gTextVersion.fetch_add(1);
  KeepTextRaster(key, {b.image, b.fittedSize});
}

// Compares the inputs with those of the last bake and looks up or renders a new image only when
// one differs, then places the quad and, for the focused field, the caret.
void drawText(Emitter& e, const Text& t, const Node& n, const InputField* focused) {
  Text::Baked& b = t.baked();
  const Rect r = n.screen;
  // A press scale shrinks the drawn quad, not the raster (no new bake per press).
  const float press = n.pressScale > 1e-3f ? n.pressScale : 1.f;
  // Taking the press scale out keeps the raster size steady: font 20 at canvas scale 2 pressed to
  // 0.9 has scale 1.8, and 1.8 / 0.9 * 20 is still 40 pixels.
  const float s = std::abs(n.placement.toScreen.sy) / press;
  const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.fontSize) * s)));
  const int wrapW = t.wrap ? std::max(1, static_cast<int>(std::floor(r.width / press))) : 0;
  const int outline = t.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(t.outlineWidth * s))) : 0;
  // Alignments count row by row from the top left, so 5 is column 2, row 1: right, middle.
  const int col = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
  // Alpha stays out of the raster and is applied to the quad, so a fading label is not rasterised
  // again.
  const Color rgb{t.color.r, t.color.g, t.color.b, 1};
  const bool bestFitKey = t.bestFit;
  const int fitW = bestFitKey ? static_cast<int>(r.width / press) : 0;
  const int fitH = bestFitKey ? static_cast<int>(r.height / press) : 0;
  if (b.text != t.text() || b.pixelSize != px || b.wrapWidth != wrapW || b.fitWidth != fitW || b.fitHeight != fitH ||
      b.outline != outline || b.align != col || b.bold != t.bold || b.lineSpacing != t.lineSpacing ||
      !(b.color == rgb) || !(b.outlineColor == t.outlineColor)) {
    b.text = t.text();
    b.pixelSize = px;
    b.wrapWidth = wrapW;
    b.fitWidth = fitW;
    b.fitHeight = fitH;
    b.outline = outline;
    b.align = col;
    b.bold = t.bold;
    b.lineSpacing = t.lineSpacing;
    b.color = rgb;
    b.outlineColor = t.outlineColor;
    // Views b.text, which therefore must be updated first; KeepTextRaster makes its own copy.
    const TextRasterKey key{b.text, px, wrapW, fitW, fitH, outline, col, t.bold, t.lineSpacing, rgb, t.outlineColor};
    if (const TextRaster kept = FindTextRaster(key); kept.image) {
      b.image = kept.image;
      b.fittedSize = kept.fittedSize;
    } else {
      bake(b, key, t, s);
    }
  }

  Color c = t.tint;
  c.a *= t.color.a * n.alpha;
  if (b.image && c.a > 0) {
    const float W = static_cast<float>(b.image->width) * press, H = static_cast<float>(b.image->height) * press;
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - W) * 0.5f : r.xMax() - W;
    float y = row == 0 ? r.yMax() - H : row == 1 ? r.y + (r.height - H) * 0.5f : r.y;
    if (press == 1.f) {  // one texel per pixel
      x = std::round(x);
      y = std::round(y);
    }
    b.drawn = {x, y, W, H};
    e.Quad(b.drawn, 0, 1, 1, 0, c, b.image.get());
  } else {
    // With nothing to draw, an empty box at the alignment edge marks the spot; the caret takes its
    // x from here when there is no image.
    b.drawn = {col == 0 ? r.x : col == 1 ? r.center().x : r.xMax(), r.center().y, 0, 0};
  }

  // The caret blinks, shown for the first 0.6 of every second of unscaled time.
  if (focused && focused->textComponent.get() == &t && std::fmod(Time::unscaledTime, 1.f) < 0.6f) {
    const float h = static_cast<float>(b.fittedSize) * 1.2f;
    const float w = std::max(2.f, std::round(static_cast<float>(b.fittedSize) * 0.08f));
    float x = b.image ? b.drawn.xMax() - static_cast<float>(outline) : b.drawn.x;
    if (!b.image && col == 0) x += 2;
    const float cy = b.image ? b.drawn.center().y : r.center().y;
    Color cc = focused->caretColor;
    cc.a *= n.alpha;
    e.Quad({std::round(x), std::round(cy - h * 0.5f), w, std::round(h)}, 0, 1, 1, 0, cc, nullptr);
  }
}

}  // namespace

void BuildDrawList(const std::vector<Node>& nodes, UiDrawList& out, const InputField* focused) {
  out.Clear();
  Emitter e(out);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Node& n = nodes[i];
    // Every node below shares this clip or a smaller one: a subtree wholly outside it
    // draws nothing and is skipped.
    const Rect& b = n.bounds;
    if (n.hasClip && (b.x > n.clip.xMax() || b.xMax() < n.clip.x || b.y > n.clip.yMax() || b.yMax() < n.clip.y)) {
      // A subtree lies contiguous in `nodes` up to `end`, and the loop adds one more: at index 4
      // with end 9, `i` becomes 8 and then 9. The max makes an `end` at or before this node skip
      // just the node.
      i = static_cast<std::size_t>(std::max(n.end, static_cast<int>(i) + 1)) - 1;
      continue;
    }
    // Here only the node's own rectangle is outside, so its children are still visited.
    if (n.hasClip && (n.screen.x > n.clip.xMax() || n.screen.xMax() < n.clip.x || n.screen.y > n.clip.yMax() ||
                      n.screen.yMax() < n.clip.y))
      continue;
    e.SetClip(n);
    for (Graphic* g : n.rt->parts().graphics) {
      if (auto* im = dynamic_cast<Image*>(g)) drawImage(e, *im, n);
      else if (auto* tx = dynamic_cast<Text*>(g)) drawText(e, *tx, n, focused);
    }
  }
}

}  // namespace pl::ui
