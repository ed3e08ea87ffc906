/*
 * Turns the registered particle systems, lines and labels into one world-space vertex list plus
 * runs, each a stretch of consecutive vertices sharing a texture. Build empties both lists, then
 * appends particles, lines and labels in that order; each adder notes the vertex count before
 * pushing and hands it to endRun, which closes the stretch. Textures outlive the frame: the soft
 * disc lasts from Initialize to Release, and label images sit in a cache pruned by age.
 */
#include "engine/render/gl/gl_sprites.h"

#include "engine/render/label_text.h"
#include "engine/render/render_registry.h"

#include <algorithm>
#include <cmath>

namespace pl::gl {

namespace {

constexpr std::uint64_t kForgetLabelAfterFrames = 600;

SpriteVertex vertex(const Vector3& p, float u, float v, const Color& c) { return {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a}; }

// Two triangles centred on `c`; v runs from v0 at the bottom edge to v1 at the top.
void pushQuad(std::vector<SpriteVertex>& out, const Vector3& c, const Vector3& right, const Vector3& up, const Color& col,
              float v0 = 1, float v1 = 0) {
  // `right` and `up` are half-extents, so the quad spans twice their length. Both triangles wind
  // the same way around the shared diagonal p0 to p2.
  const Vector3 p0 = c - right - up, p1 = c + right - up, p2 = c + right + up, p3 = c - right + up;
  out.push_back(vertex(p0, 0, v0, col));
  out.push_back(vertex(p1, 1, v0, col));
  out.push_back(vertex(p2, 1, v1, col));
  out.push_back(vertex(p0, 0, v0, col));
  out.push_back(vertex(p2, 1, v1, col));
  out.push_back(vertex(p3, 0, v1, col));
}

Color lerp(const Color& a, const Color& b, float u) {
  return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
}

Color times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void SpriteBuilder::Initialize() {
  // A soft white disc for dust.
  constexpr int size = 32;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      // Alpha is 1 minus a smoothstep of the distance from the centre: full up to 0.1, zero from 1
      // outwards, so the corners are clear. At distance 0.55, t is 0.5 and the stored alpha is
      // 128.
      const float t = Math::Clamp01((std::sqrt(dx * dx + dy * dy) - 0.1f) / 0.9f);
      px[(static_cast<std::size_t>(y) * size + x) * 4 + 3] = static_cast<std::uint8_t>((1.f - t * t * (3.f - 2.f * t)) * 255 + 0.5f);
    }
  softTex_ = MakeTexture(size, size, px.data(), false);
}

void SpriteBuilder::Release() {
  for (auto& [k, l] : labels_)
    if (l.texture) DeleteTextures(1, &l.texture);
  labels_.clear();
  if (softTex_) DeleteTextures(1, &softTex_);
  softTex_ = 0;
}

void SpriteBuilder::endRun(GLuint texture, std::size_t start) {
  const GLsizei n = static_cast<GLsizei>(verts_.size() - start);
  if (n <= 0) return;
  // Merges only when the texture matches and the last run ends exactly where this one starts. Two
  // particle systems of 10 discs each push 60 vertices apiece and become one run of 120.
  if (!runs_.empty() && runs_.back().texture == texture &&
      static_cast<std::size_t>(runs_.back().first + runs_.back().count) == start)
    runs_.back().count += n;
  else
    runs_.push_back({texture, static_cast<GLint>(start), n});
}

void SpriteBuilder::Build(const Camera& cam, GpuCache& cache, std::uint64_t frame) {
  verts_.clear();
  runs_.clear();
  const Quaternion q = cam.transform().rotation();
  const Vector3 right = q * Math::Right, up = q * Math::Up;
  addParticles(right, up);
  addLines(cam.transform().position(), cache);
  addLabels(right, up, frame);
}

void SpriteBuilder::addParticles(const Vector3& right, const Vector3& up) {
  // Soft discs growing and fading over their life.
  for (auto& ref : render::RenderRegistry::Get().particles) {
    ParticleSystem* ps = ref.get();
    if (!ps || ps->hidden || !ps->isActiveAndEnabled() || !ps->isPlaying()) continue;
    const ParticleSettings& s = ps->settings;
    const std::size_t start = verts_.size();
    // The minimum keeps a zero lifetime from dividing by zero. With lifetime 2 and age 0.5, u is
    // 0.25: sizes 1 to 3 give 1.5, halved to the 0.75 half-extent pushQuad expects, and fading
    // leaves 75% of the alpha.
    const float life = std::max(1e-3f, s.lifetime);
    for (const auto& p : ps->particles()) {
      const float u = Math::Clamp01(p.age / life);
      const float size = Math::Lerp(s.startSize, s.endSize, u) * 0.5f;
      Color c = s.color;
      if (s.fade) c.a *= 1.f - u;
      pushQuad(verts_, p.position, right * size, up * size, c);
    }
    endRun(softTex_, start);
  }
}

void SpriteBuilder::addLines(const Vector3& camPos, GpuCache& cache) {
  // A ribbon through the points, turned to face the camera along its length.
  for (auto& ref : render::RenderRegistry::Get().lines) {
    LineRenderer* l = ref.get();
    if (!l || !l->isActiveAndEnabled() || l->positionCount() < 2) continue;
    const auto& pts = l->positions();
    const std::size_t start = verts_.size();
    const Color tint = l->material ? l->material->color : Color();
    const int n = static_cast<int>(pts.size());
    const float last = static_cast<float>(n - 1);
    auto sideAt = [&](int i) {
      const Vector3& a = pts[static_cast<std::size_t>(std::max(0, i - 1))];
      const Vector3& b = pts[static_cast<std::size_t>(std::min(n - 1, i + 1))];
      // The direction between the neighbouring points, crossed with the ray from the camera, is
      // square to both, so the ribbon turns its width to the viewer. An end point stands in for
      // its missing neighbour. Where the line points straight at the camera the product vanishes,
      // and the zero side avoids dividing by it.
      const Vector3 side = glm::cross(b - a, pts[static_cast<std::size_t>(i)] - camPos);
      const float len = glm::length(side);
      const float w = Math::Lerp(l->startWidth, l->endWidth, static_cast<float>(i) / last) * 0.5f;
      return len > 1e-6f ? side * (w / len) : Vector3(0);
    };
    auto colorAt = [&](int i) { return times(lerp(l->startColor, l->endColor, static_cast<float>(i) / last), tint); };
    Vector3 prevSide = sideAt(0);
    Color prevCol = colorAt(0);
    for (int i = 1; i < n; ++i) {
      const Vector3 side = sideAt(i);
      const Color col = colorAt(i);
      const Vector3& a = pts[static_cast<std::size_t>(i - 1)];
      const Vector3& b = pts[static_cast<std::size_t>(i)];
      const float v0 = static_cast<float>(i - 1) / last, v1 = static_cast<float>(i) / last;
      // Each segment starts with the side and colour the one before ended with, so joints show no
      // gap or colour jump; u runs across the ribbon, v along it.
      verts_.push_back(vertex(a - prevSide, 0, v0, prevCol));
      verts_.push_back(vertex(a + prevSide, 1, v0, prevCol));
      verts_.push_back(vertex(b + side, 1, v1, col));
      verts_.push_back(vertex(a - prevSide, 0, v0, prevCol));
      verts_.push_back(vertex(b + side, 1, v1, col));
      verts_.push_back(vertex(b - side, 0, v1, col));
      prevSide = side;
      prevCol = col;
    }
    const GLuint tex = l->material ? cache.Texture(l->material->mainTexture.get(), &l->material->mainTexture) : cache.white();
    endRun(tex, start);
  }
}

void SpriteBuilder::addLabels(const Vector3& right, const Vector3& up, std::uint64_t frame) {
  // The text's image on a camera-facing quad, rasterised again only when the text changes.
  for (auto& ref : render::RenderRegistry::Get().labels) {
    TextLabel* label = ref.get();
    if (!label || !label->isActiveAndEnabled() || label->text.empty()) continue;
    LabelImage& li = labels_[label];
    li.lastUsed = frame;
    if (li.text != label->text || li.pixelSize != label->pixelSize) {
      // Stored before rasterising, so a text that fails keeps texture 0 and is not retried until
      // the text or pixel size changes.
      li.text = label->text;
      li.pixelSize = label->pixelSize;
      if (li.texture) DeleteTextures(1, &li.texture);
      li.texture = render::RasterizeLabel(li.text, li.pixelSize, li.image)
                       ? MakeTexture(li.image.width, li.image.height, li.image.rgba.data(), false)
                       : 0;
    }
    if (!li.texture) continue;
    const float h = label->height * 0.5f;
    // Keeps the image's proportions: a 200 by 50 image on a label of height 1 gives half-extents 2
    // and 0.5.
    const float w = h * static_cast<float>(li.image.width) / static_cast<float>(li.image.height);
    const std::size_t start = verts_.size();
    pushQuad(verts_, label->transform().position() + label->offset, right * w, up * h, label->color);
    endRun(li.texture, start);
  }
  if (frame % 120 == 0)
    for (auto it = labels_.begin(); it != labels_.end();) {
      // The key is not dereferenced, as the label may be gone by now. An entry last used at frame
      // 1000 survives the pass at 1560 and is dropped at 1680.
      if (frame - it->second.lastUsed > kForgetLabelAfterFrames) {
        if (it->second.texture) DeleteTextures(1, &it->second.texture);
        it = labels_.erase(it);
      } else {
        ++it;
      }
    }
}

}  // namespace pl::gl
