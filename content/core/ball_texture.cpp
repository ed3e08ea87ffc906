// The ball's classic pattern: a truncated icosahedron blown up onto the sphere.
#include "content/core/meshes.h"
#include "content/core/textures.h"

#include "content/core/procgen.h"

#include <array>
#include <cmath>

namespace pl::content {

namespace {

// One panel of the ball: its centre direction and its face plane's distance from the
// centre of the (unit-edge-scaled) solid; a direction belongs to the plane it meets first.
struct Panel {
  Vector3 n;
  float invDistance;
  bool pentagon;
};

std::vector<Panel> Panels() {
  const float phi = (1 + std::sqrt(5.0f)) / 2;
  std::array<Vector3, 12> v = {{{0, 1, phi}, {0, 1, -phi}, {0, -1, phi}, {0, -1, -phi},
                                {1, phi, 0}, {1, -phi, 0}, {-1, phi, 0}, {-1, -phi, 0},
                                {phi, 0, 1}, {phi, 0, -1}, {-phi, 0, 1}, {-phi, 0, -1}}};
  // Tilt the solid so no panel centre sits on a pole of the map, where it would pinch.
  const glm::mat3 tilt = glm::mat3_cast(glm::angleAxis(0.35f, glm::normalize(Vector3(1, 0, 0.4f))));
  for (Vector3& p : v) p = tilt * p;
  std::vector<Panel> panels;
  constexpr float kEdge2 = 4.0f;  // squared edge length of this icosahedron
  auto neighbours = [&](int a, int b) { return std::abs(glm::dot(v[a] - v[b], v[a] - v[b]) - kEdge2) < 1e-3f; };
  // Pentagons: cutting each corner a third of the way along its edges.
  for (int i = 0; i < 12; ++i) {
    int j = 0;
    while (!neighbours(i, j)) ++j;
    const Vector3 n = glm::normalize(v[i]);
    const Vector3 corner = v[i] + (v[j] - v[i]) / 3.0f;
    panels.push_back({n, 1.0f / glm::dot(corner, n), true});
  }
  // Hexagons: what is left of each triangular face.
  for (int a = 0; a < 12; ++a)
    for (int b = a + 1; b < 12; ++b)
      for (int c = b + 1; c < 12; ++c)
        if (neighbours(a, b) && neighbours(b, c) && neighbours(a, c)) {
          const Vector3 n = glm::normalize(v[a] + v[b] + v[c]);
          const Vector3 corner = v[a] + (v[b] - v[a]) / 3.0f;
          panels.push_back({n, 1.0f / glm::dot(corner, n), false});
        }
  return panels;
}

}  // namespace

ImageData BallTexture(int width) {
  width = detail::ClampSize(width, 64, 4096);
  const int height = width / 2;
  ImageData img(width, height);
  img.name = "ball";
  img.repeat = true;
  const std::vector<Panel> panels = Panels();
  const detail::Rgba white{0.95f, 0.95f, 0.94f, 1}, black{0.07f, 0.07f, 0.08f, 1}, seam{0.30f, 0.30f, 0.32f, 1};
  // Seam half-width as a fraction of the panel score, and its soft edge, about a pixel.
  const float seamHalf = 2.2f / width, soft = 1.6f / width;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Vector3 d = SphereDirection((x + 0.5f) / width, (y + 0.5f) / height);
      float best = -2, second = -2;
      bool pentagon = false;
      for (const Panel& p : panels) {
        const float s = glm::dot(d, p.n) * p.invDistance;
        if (s > best) {
          second = best;
          best = s;
          pentagon = p.pentagon;
        } else if (s > second) {
          second = s;
        }
      }
      // Seams run where two panels' planes are met at nearly the same distance.
      const float gap = (best - second) / best;
      const float inSeam = 1 - detail::Smoothstep(seamHalf, seamHalf + soft, gap);
      detail::Put(img, x, y, detail::Mix(pentagon ? black : white, seam, inSeam * 0.85f));
    }
  }
  return img;
}

}  // namespace pl::content
