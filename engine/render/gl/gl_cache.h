// GPU copies of meshes and textures, made on first use and kept while used. Meshes are
// known by their shared MeshData (a recycled address is detected through the weak
// owner); textures by address plus ImageData::version, so changed pixels re-upload.
// Entries unused for a while are freed.
#pragma once

#include "platform/image_data.h"
#include "platform/mesh_data.h"
#include "engine/render/gl/gl_api.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace pl::gl {

// One uploaded mesh: interleaved position, normal, uv, colour; instance matrices come
// from the shared instance buffer at attributes 4 to 7.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  int vertexCount = 0;
  Vector3 center{0, 0, 0};  // bounding sphere in mesh space
  float radius = 0;
  std::weak_ptr<const MeshData> source;
  std::uint64_t lastUsed = 0;
};

// Creates an RGBA8 texture with mipmaps (repeat or clamp-to-edge sampling).
GLuint MakeTexture(int width, int height, const std::uint8_t* rgba, bool repeat);

class GpuCache {
 public:
  // `instanceBuffer` is bound to every mesh's instance attributes.
  void Initialize(GLuint instanceBuffer);
  // Frees every GPU object.
  void Release();
  // Starts a frame (for the age of entries) and frees entries unused for long.
  void BeginFrame(std::uint64_t frame);

  // The GPU mesh, uploading it when new; nullptr for a mesh without triangles.
  GpuMesh* Mesh(const std::shared_ptr<const MeshData>& mesh);
  // The texture of an image (the white texture for null or malformed images). `owner`,
  // when known, detects an address reused by a new image.
  GLuint Texture(const ImageData* image, const std::shared_ptr<const ImageData>* owner);
  // A 1×1 white texture.
  GLuint white() const { return white_; }

 private:
  struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    std::weak_ptr<const ImageData> source;  // empty for images known only by address
    std::uint64_t lastUsed = 0;
  };
  void upload(GpuMesh& g, const MeshData& m);
  void evict();

  GLuint instanceBuffer_ = 0;
  GLuint white_ = 0;
  std::uint64_t frame_ = 0;
  std::unordered_map<const MeshData*, GpuMesh> meshes_;
  std::unordered_map<const ImageData*, GpuTexture> textures_;
};

}  // namespace pl::gl
