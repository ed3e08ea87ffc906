/*
 * Supplies the pixel, shape and cache support for the sprite painters. The canvas holds colours
 * already multiplied by alpha, which Blit blends onto and ToImage divides out again. The shape
 * functions return distances that are negative inside, and Cached keeps finished sprites by key
 * for the rest of the run.
 */
#include "content/ui_art/raster.h"

#include <map>
#include <memory>
#include <mutex>

namespace pl::ui_art::detail {

void Raster::Blit(const ImageData& img, int x0, int y0) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const int tx = x0 + x, ty = y0 + y;
      if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
      const std::uint8_t* s = img.pixel(x, y);
      const float a = s[3] / 255.f;
      if (a <= 0) continue;
      Vector4& d = px_[static_cast<std::size_t>(ty) * w_ + tx];
      // Source over destination: half-transparent white on opaque black gives 0.5 grey, with alpha
      // 0.5 + 1 * 0.5 = 1.
      d = Vector4(s[0] / 255.f * a, s[1] / 255.f * a, s[2] / 255.f * a, a) + d * (1 - a);
    }
}

ImageData Raster::ToImage(std::string name) const {
  ImageData img(w_, h_);
  img.repeat = false;
  img.name = std::move(name);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const Vector4& c = px_[static_cast<std::size_t>(y) * w_ + x];
      std::uint8_t* p = img.pixel(x, y);
      const float a = std::clamp(c.w, 0.f, 1.f);
      auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
      // Also keeps the divisions below away from zero alpha.
      if (a <= 1e-4f) {
        p[0] = p[1] = p[2] = 255;  // white under transparent texels: no dark fringes
        p[3] = 0;
        continue;
      }
      p[0] = byte(c.x / a);
      p[1] = byte(c.y / a);
      p[2] = byte(c.z / a);
      p[3] = byte(a);
    }
  return img;
}

// Needs at least one point; either winding works.
float Polygon(P p, const std::vector<P>& v) {
  const std::size_t n = v.size();
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    const P e = v[j] - v[i], w = p - v[i];
    // Nearest point on the edge; the lower bound avoids 0 / 0 when two points coincide.
    const P b = w - e * std::clamp(glm::dot(w, e) / std::max(1e-9f, glm::dot(e, e)), 0.f, 1.f);
    d = std::min(d, glm::dot(b, b));
    const bool c0 = p.y >= v[i].y, c1 = p.y < v[j].y, c2 = e.x * w.y > e.y * w.x;
    // Each edge crossed by a sideways ray flips the sign, so an odd count means inside.
    if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
  }
  return s * std::sqrt(d);
}

float Arc(P p, P c, float r, float t, float a0, float a1) {
  const P q = p - c;
  float a = std::atan2(q.y, q.x);
  // Bring the angle into [a0, a0 + 2π).
  constexpr float kTau = 6.2831853f;
  while (a < a0) a += kTau;
  while (a >= a0 + kTau) a -= kTau;
  // For a sweep from -40 to 230 degrees, -160 has become 200 and counts as inside. Beyond the
  // sweep, the distance to the nearer end gives round caps.
  if (a <= a1) return std::abs(glm::length(q) - r) - t;
  const P e0 = c + P(std::cos(a0), std::sin(a0)) * r, e1 = c + P(std::cos(a1), std::sin(a1)) * r;
  return std::min(glm::length(p - e0), glm::length(p - e1)) - t;
}

std::vector<P> StarPoints(P c, float outer, float inner, float rotation) {
  std::vector<P> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = -1.5707963f + rotation + i * 0.62831853f;
    const float r = (i % 2 == 0) ? outer : inner;
    pts.push_back(c + P(std::cos(a), std::sin(a)) * r);
  }
  return pts;
}

Sprite Cached(const std::string& key, const std::function<Sprite()>& make) {
  static std::mutex mutex;
  static std::map<std::string, Sprite> cache;
  {
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
  }
  // Made without the lock because make may call Cached again, as the logo does for its ball;
  // holding the mutex would deadlock.
  Sprite s = make();
  std::lock_guard lock(mutex);
  // If two threads made the same key, emplace keeps the first sprite and both get it.
  return cache.emplace(key, std::move(s)).first->second;
}

Sprite MakeSprite(const Raster& r, std::string name, Vector4 border) {
  Sprite s;
  // The name is copied here, before it is moved below.
  s.image = std::make_shared<const ImageData>(r.ToImage(name));
  s.border = border;
  s.name = std::move(name);
  return s;
}

}  // namespace pl::ui_art::detail
