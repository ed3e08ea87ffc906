// Camera-facing geometry rebuilt every frame: particle discs, line ribbons and world
// labels, as textured coloured triangles in world space grouped in runs by texture.
// The storage is reused from frame to frame.
#pragma once

#include "engine/render/gl/gl_cache.h"
#include "platform/render.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace pl::gl {

struct SpriteVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
};

// A run of sprite vertices drawn with one texture.
struct SpriteRun {
  GLuint texture;
  GLint first;
  GLsizei count;
};

class SpriteBuilder {
 public:
  // Creates the soft particle texture.
  void Initialize();
  // Frees the label and particle textures.
  void Release();
  // Fills vertices() and runs() for the registered particles, lines and labels as seen
  // from `cam`.
  void Build(const Camera& cam, GpuCache& cache, std::uint64_t frame);

  const std::vector<SpriteVertex>& vertices() const { return verts_; }
  const std::vector<SpriteRun>& runs() const { return runs_; }

 private:
  struct LabelImage {
    std::string text;
    int pixelSize = 0;
    ImageData image;
    GLuint texture = 0;
    std::uint64_t lastUsed = 0;
  };
  void endRun(GLuint texture, std::size_t start);
  void addParticles(const Vector3& right, const Vector3& up);
  void addLines(const Vector3& camPos, GpuCache& cache);
  void addLabels(const Vector3& right, const Vector3& up, std::uint64_t frame);

  GLuint softTex_ = 0;
  std::vector<SpriteVertex> verts_;
  std::vector<SpriteRun> runs_;
  std::unordered_map<const TextLabel*, LabelImage> labels_;
};

}  // namespace pl::gl
