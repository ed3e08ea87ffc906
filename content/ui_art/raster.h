// Drawing helpers of the UI pictures: a float canvas painted with signed-distance
// shapes (antialiased by coverage), and the shared picture cache.
#pragma once

#include "platform/image_data.h"
#include "platform/math.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace pl::ui_art::detail {

// Image-space point: x right, y down, in pixels (pixel centres at +0.5).
using P = Vector2;

// A canvas with premultiplied colours; shapes composite over what is there.
class Raster {
 public:
  Raster(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, Vector4(0)) {}
  int width() const { return w_; }
  int height() const { return h_; }

  // Paints where dist(p) < 0, with an edge `soft` pixels wide; colour may vary by point.
  template <class Dist, class Col>
  void Paint(Dist dist, Col colorAt, float soft = 1.f) {
    // Tiles whose centre lies farther from the shape than their half diagonal are
    // skipped: the distances used never overestimate, so nothing covered is missed.
    constexpr int kTile = 8;
    const float reach = kTile * 0.7072f + soft * 0.5f + 1.f;
    for (int ty = 0; ty < h_; ty += kTile)
      for (int tx = 0; tx < w_; tx += kTile) {
        if (dist(P{tx + kTile * 0.5f, ty + kTile * 0.5f}) > reach) continue;
        for (int y = ty; y < std::min(h_, ty + kTile); ++y)
          for (int x = tx; x < std::min(w_, tx + kTile); ++x) {
            const P p{x + 0.5f, y + 0.5f};
            const float d = dist(p);
            const float cov = std::clamp(0.5f - d / soft, 0.f, 1.f);
            if (cov <= 0) continue;
            const Color c = colorAt(p);
            const float a = c.a * cov;
            Vector4& dst = px_[static_cast<std::size_t>(y) * w_ + x];
            dst = Vector4(c.r * a, c.g * a, c.b * a, a) + dst * (1 - a);
          }
      }
  }
  template <class Dist>
  void Paint(Dist dist, Color c, float soft = 1.f) {
    Paint(dist, [c](P) { return c; }, soft);
  }
  // Draws an image (straight alpha) with its top-left corner at (x, y).
  void Blit(const ImageData& img, int x0, int y0);

  // The picture with straight alpha, clamp sampling.
  ImageData ToImage(std::string name) const;

 private:
  int w_, h_;
  std::vector<Vector4> px_;
};

// Signed distances (negative inside), in pixels.
inline float Circle(P p, P c, float r) { return glm::length(p - c) - r; }
inline float RoundBox(P p, P c, P half, float r) {
  r = std::min({r, half.x, half.y});
  const P q = glm::abs(p - c) - half + P(r);
  return glm::length(glm::max(q, P(0))) + std::min(std::max(q.x, q.y), 0.f) - r;
}
inline float Segment(P p, P a, P b, float r) {
  const P pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / std::max(1e-6f, glm::dot(ba, ba)), 0.f, 1.f);
  return glm::length(pa - ba * h) - r;
}
// Any simple polygon (convex or not).
float Polygon(P p, const std::vector<P>& v);
// A ring segment of radius `r` and half thickness `t` from angle a0 to a1 (radians,
// y down so positive turns clockwise on screen), with round caps.
float Arc(P p, P c, float r, float t, float a0, float a1);
// The points of a five-pointed star.
std::vector<P> StarPoints(P c, float outer, float inner, float rotation = 0);

inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float Intersect(float a, float b) { return std::max(a, b); }

inline Color Mix(Color a, Color b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Color Shade(Color c, float k) {  // k < 1 darker, > 1 lighter (towards white)
  if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
  return Mix(c, {1, 1, 1, c.a}, k - 1);
}
inline Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// The picture made by `make`, made once per key and shared afterwards.
Sprite Cached(const std::string& key, const std::function<Sprite()>& make);
// Wraps a raster into a sprite.
Sprite MakeSprite(const Raster& r, std::string name, Vector4 border = {0, 0, 0, 0});

}  // namespace pl::ui_art::detail
