/*
 * Turns a camera view and a list of mesh items into a picture on the CPU. The output starts as
 * sky, picked by the elevation of each pixel's ray, and a depth buffer starting at infinity is
 * shared by two passes: opaque items write it, then blended items are tested against it. Within a
 * pass an item's vertices are first projected into Projected records, from which its triangles are
 * culled, shaded and filled. Blended items are not sorted, so where they overlap the order of the
 * list decides the result.
 */
#include "preview_render.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pl::preview {

namespace {

// Pixel position with y running down, and the reciprocal of the view depth; x, y and invZ mean
// something only when ok is set.
struct Projected {
  float x, y, invZ;
  bool ok;
};

}  // namespace

ImageData Render(const View& view, const std::vector<Item>& items, const ImageData& sky) {
  const int W = view.width, H = view.height;
  ImageData out(W, H);
  std::vector<float> depth(static_cast<std::size_t>(W) * H, std::numeric_limits<float>::infinity());
  const Vector3 fwd = glm::normalize(view.target - view.eye);
  // The view must not point straight up or down: the cross product would be zero and could not be
  // normalized.
  const Vector3 right = glm::normalize(glm::cross(Vector3(0, 1, 0), fwd));  // left-handed
  const Vector3 up = glm::cross(fwd, right);
  // Distance to the image plane in pixels, from the vertical field of view: 540 rows at 50 degrees
  // give 270 / tan(25°), about 579.
  const float focal = (H * 0.5f) / std::tan(view.fovDegrees * 0.5f * 3.14159265f / 180.0f);
  const Vector3 light = glm::normalize(Vector3(-0.4f, 1.0f, -0.3f));

  // Sky: by the elevation of each pixel's ray.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const Vector3 ray = glm::normalize(fwd * focal + right * (x + 0.5f - W * 0.5f) - up * (y + 0.5f - H * 0.5f));
      const float elev = std::clamp(ray.y, 0.0f, 1.0f);
      // Row 0 is the zenith; rays below the horizon were clamped to elevation 0 and take the last
      // row. With 256 rows, elevation 0.5 gives row 127.
      const int row = std::clamp(static_cast<int>((1 - elev) * (sky.height - 1)), 0, sky.height - 1);
      std::copy_n(sky.pixel(0, row), 4, out.pixel(x, y));
    }

  constexpr float kNear = 0.5f;
  for (int pass = 0; pass < 2; ++pass) {
    for (const Item& item : items) {
      if (item.blend != (pass == 1)) continue;
      const MeshData& m = *item.mesh;
      std::vector<Projected> pv(m.positions.size());
      std::vector<float> vz(m.positions.size());
      for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const Vector3 d = m.positions[i] - view.eye;
        const float z = glm::dot(d, fwd);
        vz[i] = z;
        pv[i] = {W * 0.5f + glm::dot(d, right) / z * focal, H * 0.5f - glm::dot(d, up) / z * focal, 1 / z, z > kNear};
      }
      for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const std::uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
        const Projected &a = pv[ia], &b = pv[ib], &c = pv[ic];
        // No clipping: one vertex at or nearer than kNear drops the whole triangle, which also
        // keeps out the results of dividing by a zero or negative z.
        if (!a.ok || !b.ok || !c.ok) continue;
        // Counter-clockwise on screen (y up) is the front face.
        const float area = (b.x - a.x) * (-(c.y - a.y)) - (-(b.y - a.y)) * (c.x - a.x);
        if (std::abs(area) < 1e-9f) continue;
        if (!item.blend && area < 0) continue;
        // The edges are crossed in the order c, b so that, in these left-handed axes, the normal
        // of a front face points towards the viewer.
        const Vector3 fn = glm::normalize(glm::cross(m.positions[ic] - m.positions[ia], m.positions[ib] - m.positions[ia]));
        const float shade = item.unlit ? 1.0f : 0.45f + 0.65f * std::max(0.0f, glm::dot(fn, light));
        Color vc(1, 1, 1, 1);
        if (!m.colors.empty()) {
          vc = {(m.colors[ia].r + m.colors[ib].r + m.colors[ic].r) / 3, (m.colors[ia].g + m.colors[ib].g + m.colors[ic].g) / 3,
                (m.colors[ia].b + m.colors[ib].b + m.colors[ic].b) / 3, 1};
        }
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(W - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(H - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        // Has the opposite sign to area, but dividing by it makes the weights positive inside for
        // either winding, which the two-sided blended items need.
        const float den = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        for (int y = y0; y <= y1; ++y)
          for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float wa = ((b.y - c.y) * (px - c.x) + (c.x - b.x) * (py - c.y)) / den;
            const float wb = ((c.y - a.y) * (px - c.x) + (a.x - c.x) * (py - c.y)) / den;
            const float wc = 1 - wa - wb;
            if (wa < 0 || wb < 0 || wc < 0) continue;
            const float iz = wa * a.invZ + wb * b.invZ + wc * c.invZ;
            const float z = 1 / iz;
            float& dz = depth[static_cast<std::size_t>(y) * W + x];
            if (z >= dz) continue;
            float r = item.tint.r * vc.r, g = item.tint.g * vc.g, bl = item.tint.b * vc.b, al = 1;
            if (item.texture) {
              // u / z is linear on screen while u is not, so the division by depth is interpolated
              // and then undone with z.
              const float u = (wa * m.uvs[ia].x * a.invZ + wb * m.uvs[ib].x * b.invZ + wc * m.uvs[ic].x * c.invZ) * z;
              const float v = (wa * m.uvs[ia].y * a.invZ + wb * m.uvs[ib].y * b.invZ + wc * m.uvs[ic].y * c.invZ) * z;
              const ImageData& tex = *item.texture;
              // The remainder keeps the sign of its operand: at width 64, u = -0.25 gives -16,
              // moved to 48 below.
              int tx = static_cast<int>(std::floor(u * tex.width)) % tex.width;
              int ty = static_cast<int>(std::floor(v * tex.height)) % tex.height;
              if (tx < 0) tx += tex.width;
              if (ty < 0) ty += tex.height;
              const std::uint8_t* p = tex.pixel(tx, ty);
              r *= p[0] / 255.f;
              g *= p[1] / 255.f;
              bl *= p[2] / 255.f;
              al = p[3] / 255.f;
            }
            if (item.blend && al < 0.05f) continue;
            if (!item.blend) dz = z;
            std::uint8_t* o = out.pixel(x, y);
            const float k = item.blend ? al : 1.0f;
            // Moves dst towards the shaded colour by k: from 100 towards 204 with k = 0.5 gives
            // 152. Shade reaches 1.1, hence the clamp.
            auto mix = [&](std::uint8_t& dst, float src) {
              dst = static_cast<std::uint8_t>(std::clamp(dst + (src * shade * 255.f - dst) * k, 0.0f, 255.0f));
            };
            mix(o[0], r);
            mix(o[1], g);
            mix(o[2], bl);
            o[3] = 255;
          }
      }
    }
  }
  return out;
}

}  // namespace pl::preview
