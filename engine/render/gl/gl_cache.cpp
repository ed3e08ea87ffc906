/*
 * Turns meshes and images into GL objects on first request and hands back the stored copy
 * afterwards. BeginFrame sets the frame number that each lookup stamps on its entry, and now and
 * then evict frees entries whose stamp is too old. Initialize must come before the first mesh
 * lookup, because the instance buffer is recorded in each vertex array at upload. The calls need a
 * current context, and uploads change the bound texture, vertex array and buffers.
 */
#include "engine/render/gl/gl_cache.h"

#include <algorithm>
#include <vector>

namespace pl::gl {

namespace {
// With consecutive frame numbers and a sweep every 120 frames, an entry goes between 601 and 720
// frames after its last use.
constexpr std::uint64_t kEvictAfterFrames = 600;

void setSampling(bool repeat) {
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // This filter reads the mipmaps, so both callers generate them right after uploading the pixels.
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}
}  // namespace

// Leaves the new texture bound on the active unit.
GLuint MakeTexture(int width, int height, const std::uint8_t* rgba, bool repeat) {
  GLuint t = 0;
  GenTextures(1, &t);
  BindTexture(GL_TEXTURE_2D, t);
  PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  setSampling(repeat);
  GenerateMipmap(GL_TEXTURE_2D);
  return t;
}

void GpuCache::Initialize(GLuint instanceBuffer) {
  instanceBuffer_ = instanceBuffer;
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white, true);
}

// The instance buffer belongs to the caller and is not deleted here.
void GpuCache::Release() {
  for (auto& [k, m] : meshes_) {
    DeleteVertexArrays(1, &m.vao);
    DeleteBuffers(1, &m.vbo);
    DeleteBuffers(1, &m.ibo);
  }
  for (auto& [k, t] : textures_) DeleteTextures(1, &t.id);
  if (white_) DeleteTextures(1, &white_);
  meshes_.clear();
  textures_.clear();
  white_ = 0;
}

void GpuCache::BeginFrame(std::uint64_t frame) {
  frame_ = frame;
  if (frame_ % 120 == 0) evict();
}

// The mesh must not be null. The returned pointer stays valid while other meshes are added, since
// unordered_map does not move its elements, but eviction or Release ends it.
GpuMesh* GpuCache::Mesh(const std::shared_ptr<const MeshData>& mesh) {
  auto [it, inserted] = meshes_.try_emplace(mesh.get());
  GpuMesh& g = it->second;
  g.lastUsed = frame_;
  // An expired owner means the old mesh died and a new one took its address. The entry's GL
  // objects are then refilled; a mesh that is still alive is not uploaded again.
  if (inserted || g.source.expired()) {
    g.source = mesh;
    upload(g, *mesh);
  }
  return g.indexCount > 0 ? &g : nullptr;
}

// Interleaves 12 floats (48 bytes) per vertex, with defaults where a normal, uv or colour list is
// shorter than the positions.
void GpuCache::upload(GpuMesh& g, const MeshData& m) {
  if (!g.vao) {
    GenVertexArrays(1, &g.vao);
    GenBuffers(1, &g.vbo);
    GenBuffers(1, &g.ibo);
  }
  const std::size_t n = m.positions.size();
  std::vector<float> data(n * 12);
  Vector3 lo(0), hi(0);
  for (std::size_t i = 0; i < n; ++i) {
    float* d = &data[i * 12];
    const Vector3& p = m.positions[i];
    const Vector3 nrm = i < m.normals.size() ? m.normals[i] : Vector3(0, 1, 0);
    const Vector2 uv = i < m.uvs.size() ? m.uvs[i] : Vector2(0, 0);
    const Color c = i < m.colors.size() ? m.colors[i] : Color();
    d[0] = p.x, d[1] = p.y, d[2] = p.z;
    d[3] = nrm.x, d[4] = nrm.y, d[5] = nrm.z;
    d[6] = uv.x, d[7] = uv.y;
    d[8] = c.r, d[9] = c.g, d[10] = c.b, d[11] = c.a;
    // The first vertex seeds the bounds; starting from zero would stretch them to include the
    // origin.
    lo = i == 0 ? p : glm::min(lo, p);
    hi = i == 0 ? p : glm::max(hi, p);
  }
  // The centre of the bounding box, with the farthest vertex giving the radius: the sphere
  // encloses the mesh but need not be the smallest one.
  g.center = (lo + hi) * 0.5f;
  g.radius = 0;
  for (const Vector3& p : m.positions) g.radius = std::max(g.radius, glm::length(p - g.center));
  // Indices beyond the vertex list would read outside the buffer: drop such triangles.
  std::vector<std::uint32_t> idx;
  idx.reserve(m.indices.size());
  // Writing the test as t + 2 < size skips an incomplete last triangle and avoids unsigned
  // underflow on an empty list.
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
    if (m.indices[t] < n && m.indices[t + 1] < n && m.indices[t + 2] < n)
      idx.insert(idx.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
  g.indexCount = static_cast<GLsizei>(idx.size());
  g.vertexCount = static_cast<int>(n);

  BindVertexArray(g.vao);
  BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  // The index buffer binding is stored in the vertex array, so the array must be bound first.
  BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
  constexpr GLsizei stride = 12 * sizeof(float);
  EnableVertexAttribArray(0);
  VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  EnableVertexAttribArray(1);
  VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
  EnableVertexAttribArray(2);
  VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
  EnableVertexAttribArray(3);
  VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
  // VertexAttribPointer records the array buffer bound at that moment, hence the switch before
  // attributes 4 to 7.
  BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (int c = 0; c < 4; ++c) {
    EnableVertexAttribArray(4 + c);
    VertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4), reinterpret_cast<void*>(static_cast<std::uintptr_t>(c * 16)));
    // Advances once per instance instead of once per vertex; the four attributes are the matrix
    // columns.
    VertexAttribDivisor(4 + c, 1);
  }
  BindVertexArray(0);
}

GLuint GpuCache::Texture(const ImageData* image, const std::shared_ptr<const ImageData>* owner) {
  // A pixel list shorter than width × height × 4 would make TexImage2D read past its end.
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->rgba.size() < static_cast<std::size_t>(image->width) * image->height * 4)
    return white_;
  auto [it, inserted] = textures_.try_emplace(image);
  GpuTexture& t = it->second;
  t.lastUsed = frame_;
  // An entry made without an owner also counts as expired here, so the first lookup with one
  // uploads again and records it.
  const bool recycled = owner && !inserted && t.source.expired();
  if (inserted || recycled || t.version != image->version || t.width != image->width || t.height != image->height) {
    if (!t.id) GenTextures(1, &t.id);
    BindTexture(GL_TEXTURE_2D, t.id);
    PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->rgba.data());
    setSampling(image->repeat);
    GenerateMipmap(GL_TEXTURE_2D);
    t.version = image->version;
    t.width = image->width;
    t.height = image->height;
    if (owner) t.source = *owner;
  }
  return t.id;
}

void GpuCache::evict() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // The subtraction is unsigned, so frame numbers must not go backwards.
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      DeleteVertexArrays(1, &it->second.vao);
      DeleteBuffers(1, &it->second.vbo);
      DeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      DeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace pl::gl
