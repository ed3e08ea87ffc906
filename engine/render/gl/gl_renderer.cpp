// The OpenGL 3.3 core renderer: sky, opaque and cut-out surfaces batched by material and
// mesh (one instanced draw per batch), blob shadows, transparent surfaces back to front,
// particles, lines and world labels, then the UI draw list on top.
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/label_text.h"
#include "engine/render/render_registry.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_draw_list.h"

#include <SDL.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace pl {

namespace {

constexpr std::uint64_t kEvictAfterFrames = 600;

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  int vertexCount = 0;
  Vector3 center{0, 0, 0};
  float radius = 0;
  std::weak_ptr<const MeshData> source;
  std::uint64_t lastUsed = 0;
};

struct GpuTexture {
  GLuint id = 0;
  std::uint64_t version = 0;
  int width = 0, height = 0;
  std::weak_ptr<const ImageData> source;  // empty for images known only by address
  std::uint64_t lastUsed = 0;
};

struct SurfaceProgram {
  GLuint id = 0;
  GLint viewProj, uvTransform, tex, color, lightDir, lightColor, ambient, lit, doubleSided, emission, cutout, camPos, fog, fogColor;
};
struct SpriteProgram {
  GLuint id = 0;
  GLint viewProj, tex;
};
struct SkyProgram {
  GLuint id = 0;
  GLint invViewProj, zenith, horizon, ground, useTex, tex;
};

// One mesh renderer to draw this frame.
struct DrawItem {
  const Material* material;
  const std::shared_ptr<const MeshData>* mesh;
  Matrix4 model;
  float depth;    // squared distance to the camera (transparent ordering)
  bool mirrored;  // negative determinant: the winding flips
};

// A run of items sharing material and mesh: one instanced draw.
struct Batch {
  const Material* material;
  GpuMesh* mesh;
  GLsizei first;
  GLsizei count;
  float nearest;  // smallest squared camera distance among its items
  bool mirrored;
};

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

void* procAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

class GlRenderer final : public Renderer {
 public:
  ~GlRenderer() override { release(); }

  bool Initialize(std::string* error) override;
  void Render(int width, int height, RenderStats& stats) override;
  bool ReadPixels(ImageData& out) override;
  const char* name() const override { return "gl"; }

 private:
  void release();
  GpuMesh* meshFor(const std::shared_ptr<const MeshData>& mesh);
  GLuint textureFor(const ImageData* image, const std::shared_ptr<const ImageData>* owner);
  void uploadTexture(GpuTexture& t, const ImageData& image);
  void evict();

  void collect(const Camera& cam, const Vector3& camPos, const std::array<Vector4, 6>& planes);
  void buildBatches(std::vector<DrawItem>& items, std::vector<Batch>& batches, bool sortByDepth);
  void drawSky(const Camera& cam, const Matrix4& viewProj, RenderStats& stats);
  void drawBatches(const std::vector<Batch>& batches, RenderStats& stats);
  void applyMaterial(const Material& m);
  void buildSprites(const Camera& cam, const Vector3& camPos);
  void drawSprites(const Matrix4& viewProj, RenderStats& stats);
  void drawUi(int width, int height, RenderStats& stats);
  void useProgram(GLuint id, RenderStats& stats);

  bool ready_ = false;
  SurfaceProgram surface_;
  SpriteProgram sprite_;
  SkyProgram sky_;
  GLuint emptyVao_ = 0;
  GLuint instanceVbo_ = 0;
  GLsizeiptr instanceCapacity_ = 0;
  GLuint spriteVao_ = 0, spriteVbo_ = 0;
  GLsizeiptr spriteCapacity_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  GLsizeiptr uiVboCapacity_ = 0, uiIboCapacity_ = 0;
  GLuint whiteTex_ = 0, blobTex_ = 0, softTex_ = 0;
  std::shared_ptr<MeshData> blobQuad_;
  Material blobMaterial_;

  std::unordered_map<const MeshData*, GpuMesh> meshes_;
  std::unordered_map<const ImageData*, GpuTexture> textures_;
  struct LabelImage {
    std::string text;
    int pixelSize = 0;
    ImageData image;
    GLuint texture = 0;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<const TextLabel*, LabelImage> labels_;

  std::vector<DrawItem> opaque_, transparent_, shadows_;
  std::vector<Batch> opaqueBatches_, transparentBatches_, shadowBatches_;
  std::vector<Matrix4> instances_;
  std::vector<SpriteVertex> spriteVerts_;
  std::vector<SpriteRun> spriteRuns_;

  GLuint currentProgram_ = 0;
  const Material* currentMaterial_ = nullptr;
  bool frontFaceCw_ = false;
  std::uint64_t frame_ = 0;
  int lastWidth_ = 0, lastHeight_ = 0;
  Vector3 lightDir_{0, 1, 0};
  Vector3 lightColor_{0, 0, 0};
};

// --- set-up

GLuint makeTexture(int w, int h, const std::uint8_t* rgba, bool repeat) {
  GLuint t = 0;
  gl::GenTextures(1, &t);
  gl::BindTexture(GL_TEXTURE_2D, t);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  gl::GenerateMipmap(GL_TEXTURE_2D);
  return t;
}

// A white disc whose alpha stays full up to `core` of the radius, then falls smoothly to
// zero at the edge.
std::vector<std::uint8_t> radialImage(int size, float core) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float t = Math::Clamp01((d - core) / (1.f - core));
      const float a = 1.f - t * t * (3.f - 2.f * t);
      px[(static_cast<std::size_t>(y) * size + x) * 4 + 3] = static_cast<std::uint8_t>(a * 255 + 0.5f);
    }
  return px;
}

bool GlRenderer::Initialize(std::string* error) {
  const char* missing = nullptr;
  if (!gl::Load(&procAddress, &missing)) {
    if (error) *error = std::string("OpenGL function missing: ") + (missing ? missing : "?");
    return false;
  }
  surface_.id = gl::BuildProgram(gl::shaders::kSurfaceVs, gl::shaders::kSurfaceFs, gl::Dialect::Desktop330, error);
  sprite_.id = gl::BuildProgram(gl::shaders::kSpriteVs, gl::shaders::kSpriteFs, gl::Dialect::Desktop330, error);
  sky_.id = gl::BuildProgram(gl::shaders::kSkyVs, gl::shaders::kSkyFs, gl::Dialect::Desktop330, error);
  if (!surface_.id || !sprite_.id || !sky_.id) return false;
  auto loc = [](GLuint p, const char* n) { return gl::GetUniformLocation(p, n); };
  surface_.viewProj = loc(surface_.id, "uViewProj");
  surface_.uvTransform = loc(surface_.id, "uUvTransform");
  surface_.tex = loc(surface_.id, "uTex");
  surface_.color = loc(surface_.id, "uColor");
  surface_.lightDir = loc(surface_.id, "uLightDir");
  surface_.lightColor = loc(surface_.id, "uLightColor");
  surface_.ambient = loc(surface_.id, "uAmbient");
  surface_.lit = loc(surface_.id, "uLit");
  surface_.doubleSided = loc(surface_.id, "uDoubleSided");
  surface_.emission = loc(surface_.id, "uEmission");
  surface_.cutout = loc(surface_.id, "uCutout");
  surface_.camPos = loc(surface_.id, "uCamPos");
  surface_.fog = loc(surface_.id, "uFog");
  surface_.fogColor = loc(surface_.id, "uFogColor");
  sprite_.viewProj = loc(sprite_.id, "uViewProj");
  sprite_.tex = loc(sprite_.id, "uTex");
  sky_.invViewProj = loc(sky_.id, "uInvViewProj");
  sky_.zenith = loc(sky_.id, "uZenith");
  sky_.horizon = loc(sky_.id, "uHorizon");
  sky_.ground = loc(sky_.id, "uGround");
  sky_.useTex = loc(sky_.id, "uUseTex");
  sky_.tex = loc(sky_.id, "uTex");

  gl::GenVertexArrays(1, &emptyVao_);
  gl::GenBuffers(1, &instanceVbo_);

  // Sprite geometry: position, uv, colour.
  gl::GenVertexArrays(1, &spriteVao_);
  gl::GenBuffers(1, &spriteVbo_);
  gl::BindVertexArray(spriteVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(12));
  gl::EnableVertexAttribArray(3);
  gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(20));

  // UI geometry: the draw list's vertices as they are.
  gl::GenVertexArrays(1, &uiVao_);
  gl::GenBuffers(1, &uiVbo_);
  gl::GenBuffers(1, &uiIbo_);
  gl::BindVertexArray(uiVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
  gl::EnableVertexAttribArray(3);
  gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
  gl::BindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  whiteTex_ = makeTexture(1, 1, white, true);
  auto blob = radialImage(64, 0.3f);
  blobTex_ = makeTexture(64, 64, blob.data(), false);
  auto soft = radialImage(32, 0.1f);
  softTex_ = makeTexture(32, 32, soft.data(), false);

  // The blob-shadow quad: unit square in the xz plane, facing up.
  blobQuad_ = std::make_shared<MeshData>();
  blobQuad_->positions = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
  blobQuad_->normals.assign(4, Vector3(0, 1, 0));
  blobQuad_->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  blobQuad_->indices = {0, 2, 1, 0, 3, 2};
  blobMaterial_.name = "blob shadow";
  blobMaterial_.lit = false;
  blobMaterial_.blend = BlendMode::Transparent;
  blobMaterial_.doubleSided = true;

  ready_ = gl::GetError() == GL_NO_ERROR;
  if (!ready_ && error) *error = "OpenGL error during renderer set-up";
  return ready_;
}

void GlRenderer::release() {
  if (!ready_) return;
  for (auto& [k, m] : meshes_) {
    gl::DeleteVertexArrays(1, &m.vao);
    gl::DeleteBuffers(1, &m.vbo);
    gl::DeleteBuffers(1, &m.ibo);
  }
  for (auto& [k, t] : textures_) gl::DeleteTextures(1, &t.id);
  for (auto& [k, l] : labels_)
    if (l.texture) gl::DeleteTextures(1, &l.texture);
  GLuint texs[] = {whiteTex_, blobTex_, softTex_};
  gl::DeleteTextures(3, texs);
  GLuint vaos[] = {emptyVao_, spriteVao_, uiVao_};
  gl::DeleteVertexArrays(3, vaos);
  GLuint bufs[] = {instanceVbo_, spriteVbo_, uiVbo_, uiIbo_};
  gl::DeleteBuffers(4, bufs);
  gl::DeleteProgram(surface_.id);
  gl::DeleteProgram(sprite_.id);
  gl::DeleteProgram(sky_.id);
  ready_ = false;
}

// --- resources

GpuMesh* GlRenderer::meshFor(const std::shared_ptr<const MeshData>& mesh) {
  const MeshData* key = mesh.get();
  auto [it, inserted] = meshes_.try_emplace(key);
  GpuMesh& g = it->second;
  g.lastUsed = frame_;
  if (!inserted && !g.source.expired()) return g.indexCount > 0 ? &g : nullptr;
  if (!g.vao) {
    gl::GenVertexArrays(1, &g.vao);
    gl::GenBuffers(1, &g.vbo);
    gl::GenBuffers(1, &g.ibo);
  }
  g.source = mesh;
  const MeshData& m = *mesh;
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
    lo = i == 0 ? p : glm::min(lo, p);
    hi = i == 0 ? p : glm::max(hi, p);
  }
  g.center = (lo + hi) * 0.5f;
  g.radius = 0;
  for (const Vector3& p : m.positions) g.radius = std::max(g.radius, glm::length(p - g.center));
  // Indices beyond the vertex list would read outside the buffer: drop such triangles.
  std::vector<std::uint32_t> idx;
  idx.reserve(m.indices.size());
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
    if (m.indices[t] < n && m.indices[t + 1] < n && m.indices[t + 2] < n)
      idx.insert(idx.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
  g.indexCount = static_cast<GLsizei>(idx.size());
  g.vertexCount = static_cast<int>(n);

  gl::BindVertexArray(g.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
  constexpr GLsizei stride = 12 * sizeof(float);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
  gl::EnableVertexAttribArray(3);
  gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (int c = 0; c < 4; ++c) {
    gl::EnableVertexAttribArray(4 + c);
    gl::VertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4), reinterpret_cast<void*>(static_cast<std::uintptr_t>(c * 16)));
    gl::VertexAttribDivisor(4 + c, 1);
  }
  gl::BindVertexArray(0);
  return g.indexCount > 0 ? &g : nullptr;
}

void GlRenderer::uploadTexture(GpuTexture& t, const ImageData& image) {
  if (!t.id) gl::GenTextures(1, &t.id);
  gl::BindTexture(GL_TEXTURE_2D, t.id);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  const GLint wrap = image.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  gl::GenerateMipmap(GL_TEXTURE_2D);
  t.version = image.version;
  t.width = image.width;
  t.height = image.height;
}

GLuint GlRenderer::textureFor(const ImageData* image, const std::shared_ptr<const ImageData>* owner) {
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->rgba.size() < static_cast<std::size_t>(image->width) * image->height * 4)
    return whiteTex_;
  auto [it, inserted] = textures_.try_emplace(image);
  GpuTexture& t = it->second;
  t.lastUsed = frame_;
  const bool recycled = owner && !inserted && t.source.expired();
  if (inserted || recycled || t.version != image->version || t.width != image->width || t.height != image->height) {
    uploadTexture(t, *image);
    if (owner) t.source = *owner;
  }
  return t.id;
}

void GlRenderer::evict() {
  if (frame_ % 120 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      gl::DeleteVertexArrays(1, &it->second.vao);
      gl::DeleteBuffers(1, &it->second.vbo);
      gl::DeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      gl::DeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      if (it->second.texture) gl::DeleteTextures(1, &it->second.texture);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
}

// --- frame

std::array<Vector4, 6> frustumPlanes(const Matrix4& vp) {
  const Matrix4 m = glm::transpose(vp);
  std::array<Vector4, 6> p = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (auto& v : p) v /= glm::length(Vector3(v));
  return p;
}

bool sphereVisible(const std::array<Vector4, 6>& planes, const Vector3& c, float r) {
  for (const Vector4& p : planes)
    if (glm::dot(Vector3(p), c) + p.w < -r) return false;
  return true;
}

void GlRenderer::collect(const Camera& cam, const Vector3& camPos, const std::array<Vector4, 6>& planes) {
  (void)cam;
  opaque_.clear();
  transparent_.clear();
  shadows_.clear();
  const RenderSettings& rs = RenderSettings::Get();
  for (auto& ref : render::RenderRegistry::Get().meshRenderers) {
    MeshRenderer* r = ref.get();
    if (!r || !r->isActiveAndEnabled()) continue;
    const Transform& t = r->transform();
    if (r->blobShadowRadius > 0) {
      const Vector3 p = t.position();
      const float above = std::max(0.f, p.y - rs.shadowPlaneHeight);
      const float size = r->blobShadowRadius * 2.f / (1.f + above * 0.05f);
      Matrix4 m = glm::translate(Matrix4(1.f), Vector3(p.x, rs.shadowPlaneHeight + 0.03f, p.z));
      m = glm::scale(m, Vector3(size, 1, size));
      if (sphereVisible(planes, Vector3(p.x, rs.shadowPlaneHeight, p.z), size)) shadows_.push_back({&blobMaterial_, nullptr, m, 0, false});
    }
    const Material* mat = r->sharedMaterial().get();
    if (!r->mesh || !mat) continue;
    GpuMesh* g = meshFor(r->mesh);
    if (!g) continue;
    const Matrix4 model = t.localToWorldMatrix();
    const Vector3 wc = Vector3(model * Vector4(g->center, 1.f));
    const float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
    if (!sphereVisible(planes, wc, g->radius * scale)) continue;
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    const DrawItem item{mat, &r->mesh, model, glm::dot(wc - camPos, wc - camPos), mirrored};
    if (mat->blend == BlendMode::Transparent) transparent_.push_back(item);
    else opaque_.push_back(item);
  }
}

void GlRenderer::buildBatches(std::vector<DrawItem>& items, std::vector<Batch>& batches, bool sortByDepth) {
  batches.clear();
  if (sortByDepth) {
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  } else {
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.material->blend != b.material->blend) return a.material->blend < b.material->blend;
      if (a.material != b.material) return a.material < b.material;
      const MeshData* ma = a.mesh ? a.mesh->get() : nullptr;
      const MeshData* mb = b.mesh ? b.mesh->get() : nullptr;
      if (ma != mb) return ma < mb;
      return a.mirrored < b.mirrored;
    });
  }
  for (const DrawItem& it : items) {
    GpuMesh* g = it.mesh ? meshFor(*it.mesh) : meshFor(blobQuad_);
    const GLsizei index = static_cast<GLsizei>(instances_.size());
    instances_.push_back(it.model);
    if (!batches.empty() && batches.back().material == it.material && batches.back().mesh == g &&
        batches.back().mirrored == it.mirrored) {
      ++batches.back().count;
      batches.back().nearest = std::min(batches.back().nearest, it.depth);
    } else {
      batches.push_back({it.material, g, index, 1, it.depth, it.mirrored});
    }
  }
  // Opaque batches nearest first, so that the depth test rejects hidden pixels early.
  if (!sortByDepth)
    std::sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
      if (a.material->blend != b.material->blend) return a.material->blend < b.material->blend;
      if (a.nearest != b.nearest) return a.nearest < b.nearest;
      return a.first < b.first;
    });
}

void GlRenderer::useProgram(GLuint id, RenderStats& stats) {
  if (currentProgram_ == id) return;
  gl::UseProgram(id);
  currentProgram_ = id;
  currentMaterial_ = nullptr;
  ++stats.setPassCalls;
}

void GlRenderer::applyMaterial(const Material& m) {
  gl::Uniform4f(surface_.color, m.color.r, m.color.g, m.color.b, m.color.a);
  gl::Uniform4f(surface_.uvTransform, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
  gl::Uniform1f(surface_.lit, m.lit ? 1.f : 0.f);
  gl::Uniform1f(surface_.doubleSided, m.doubleSided ? 1.f : 0.f);
  gl::Uniform3f(surface_.emission, m.emission.r, m.emission.g, m.emission.b);
  gl::Uniform1f(surface_.cutout, m.blend == BlendMode::Cutout ? 1.f : 0.f);
  GLuint tex = &m == &blobMaterial_ ? blobTex_ : textureFor(m.mainTexture.get(), &m.mainTexture);
  gl::BindTexture(GL_TEXTURE_2D, tex);
  if (m.doubleSided) gl::Disable(GL_CULL_FACE);
  else gl::Enable(GL_CULL_FACE);
}

void GlRenderer::drawBatches(const std::vector<Batch>& batches, RenderStats& stats) {
  for (const Batch& b : batches) {
    if (b.material != currentMaterial_) {
      applyMaterial(*b.material);
      currentMaterial_ = b.material;
      ++stats.setPassCalls;
    }
    if (b.mirrored != frontFaceCw_) {
      gl::FrontFace(b.mirrored ? GL_CW : GL_CCW);
      frontFaceCw_ = b.mirrored;
    }
    gl::BindVertexArray(b.mesh->vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const std::uintptr_t base = static_cast<std::uintptr_t>(b.first) * sizeof(Matrix4);
    for (int c = 0; c < 4; ++c)
      gl::VertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4), reinterpret_cast<void*>(base + static_cast<std::uintptr_t>(c * 16)));
    gl::DrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
    ++stats.batches;
    if (b.count > 1) ++stats.instancedBatches;
    stats.vertices += b.mesh->vertexCount * b.count;
    stats.triangles += b.mesh->indexCount / 3 * b.count;
  }
}

void GlRenderer::drawSky(const Camera& cam, const Matrix4& viewProj, RenderStats& stats) {
  const Sky& sky = RenderSettings::Get().sky;
  if (!cam.drawSky) return;
  useProgram(sky_.id, stats);
  const Matrix4 inv = glm::inverse(viewProj);
  gl::UniformMatrix4fv(sky_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  gl::Uniform3f(sky_.zenith, sky.zenith.r, sky.zenith.g, sky.zenith.b);
  gl::Uniform3f(sky_.horizon, sky.horizon.r, sky.horizon.g, sky.horizon.b);
  gl::Uniform3f(sky_.ground, sky.ground.r, sky.ground.g, sky.ground.b);
  gl::Uniform1f(sky_.useTex, sky.texture ? 1.f : 0.f);
  gl::Uniform1i(sky_.tex, 0);
  gl::BindTexture(GL_TEXTURE_2D, sky.texture ? textureFor(sky.texture.get(), &sky.texture) : whiteTex_);
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  gl::BindVertexArray(emptyVao_);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  gl::DepthMask(GL_TRUE);
  ++stats.batches;
  stats.vertices += 3;
  stats.triangles += 1;
}

void pushQuad(std::vector<SpriteVertex>& out, const Vector3& c, const Vector3& right, const Vector3& up, const Color& col,
              float u0 = 0, float v0 = 1, float u1 = 1, float v1 = 0) {
  const Vector3 p0 = c - right - up, p1 = c + right - up, p2 = c + right + up, p3 = c - right + up;
  auto v = [&](const Vector3& p, float u, float vv) { return SpriteVertex{p.x, p.y, p.z, u, vv, col.r, col.g, col.b, col.a}; };
  out.push_back(v(p0, u0, v0));
  out.push_back(v(p1, u1, v0));
  out.push_back(v(p2, u1, v1));
  out.push_back(v(p0, u0, v0));
  out.push_back(v(p2, u1, v1));
  out.push_back(v(p3, u0, v1));
}

void GlRenderer::buildSprites(const Camera& cam, const Vector3& camPos) {
  spriteVerts_.clear();
  spriteRuns_.clear();
  const Quaternion q = cam.transform().rotation();
  const Vector3 camRight = q * Math::Right, camUp = q * Math::Up;
  auto run = [&](GLuint tex, std::size_t start) {
    const GLsizei n = static_cast<GLsizei>(spriteVerts_.size() - start);
    if (n <= 0) return;
    if (!spriteRuns_.empty() && spriteRuns_.back().texture == tex &&
        static_cast<std::size_t>(spriteRuns_.back().first + spriteRuns_.back().count) == start)
      spriteRuns_.back().count += n;
    else
      spriteRuns_.push_back({tex, static_cast<GLint>(start), n});
  };
  auto& reg = render::RenderRegistry::Get();

  // Particles: soft discs growing and fading over their life.
  for (auto& ref : reg.particles) {
    ParticleSystem* ps = ref.get();
    if (!ps || !ps->isActiveAndEnabled() || !ps->isPlaying()) continue;
    const ParticleSettings& s = ps->settings;
    const std::size_t start = spriteVerts_.size();
    const float life = std::max(1e-3f, s.lifetime);
    for (const auto& p : ps->particles()) {
      const float u = Math::Clamp01(p.age / life);
      const float size = Math::Lerp(s.startSize, s.endSize, u) * 0.5f;
      Color c = s.color;
      if (s.fade) c.a *= 1.f - u;
      pushQuad(spriteVerts_, p.position, camRight * size, camUp * size, c);
    }
    run(softTex_, start);
  }

  // Lines: a ribbon facing the camera.
  for (auto& ref : reg.lines) {
    LineRenderer* l = ref.get();
    if (!l || !l->isActiveAndEnabled() || l->positionCount() < 2) continue;
    const auto& pts = l->positions();
    const std::size_t start = spriteVerts_.size();
    const Color mc = l->material ? l->material->color : Color();
    const int n = static_cast<int>(pts.size());
    auto sideAt = [&](int i) {
      const Vector3 a = pts[static_cast<std::size_t>(std::max(0, i - 1))];
      const Vector3 b = pts[static_cast<std::size_t>(std::min(n - 1, i + 1))];
      const Vector3 tangent = b - a;
      const Vector3 side = glm::cross(tangent, pts[static_cast<std::size_t>(i)] - camPos);
      const float len = glm::length(side);
      const float u = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.f;
      const float w = Math::Lerp(l->startWidth, l->endWidth, u) * 0.5f;
      return len > 1e-6f ? side * (w / len) : Vector3(0);
    };
    auto colorAt = [&](int i) {
      const float u = static_cast<float>(i) / static_cast<float>(n - 1);
      const Color& a = l->startColor;
      const Color& b = l->endColor;
      return Color((a.r + (b.r - a.r) * u) * mc.r, (a.g + (b.g - a.g) * u) * mc.g, (a.b + (b.b - a.b) * u) * mc.b,
                   (a.a + (b.a - a.a) * u) * mc.a);
    };
    Vector3 prevSide = sideAt(0);
    Color prevCol = colorAt(0);
    for (int i = 1; i < n; ++i) {
      const Vector3 side = sideAt(i);
      const Color col = colorAt(i);
      const Vector3& a = pts[static_cast<std::size_t>(i - 1)];
      const Vector3& b = pts[static_cast<std::size_t>(i)];
      const float v0 = static_cast<float>(i - 1) / static_cast<float>(n - 1), v1 = static_cast<float>(i) / static_cast<float>(n - 1);
      auto vx = [](const Vector3& p, float u, float v, const Color& c) { return SpriteVertex{p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a}; };
      spriteVerts_.push_back(vx(a - prevSide, 0, v0, prevCol));
      spriteVerts_.push_back(vx(a + prevSide, 1, v0, prevCol));
      spriteVerts_.push_back(vx(b + side, 1, v1, col));
      spriteVerts_.push_back(vx(a - prevSide, 0, v0, prevCol));
      spriteVerts_.push_back(vx(b + side, 1, v1, col));
      spriteVerts_.push_back(vx(b - side, 0, v1, col));
      prevSide = side;
      prevCol = col;
    }
    const GLuint tex = l->material ? textureFor(l->material->mainTexture.get(), &l->material->mainTexture) : whiteTex_;
    run(tex, start);
  }

  // Labels: the text's image on a camera-facing quad.
  for (auto& ref : reg.labels) {
    TextLabel* label = ref.get();
    if (!label || !label->isActiveAndEnabled() || label->text.empty()) continue;
    LabelImage& li = labels_[label];
    li.lastUsed = frame_;
    if (li.text != label->text || li.pixelSize != label->pixelSize) {
      li.text = label->text;
      li.pixelSize = label->pixelSize;
      if (render::RasterizeLabel(li.text, li.pixelSize, li.image)) {
        if (li.texture) gl::DeleteTextures(1, &li.texture);
        li.texture = makeTexture(li.image.width, li.image.height, li.image.rgba.data(), false);
      }
    }
    if (!li.texture || li.image.height <= 0) continue;
    const float h = label->height * 0.5f;
    const float w = h * static_cast<float>(li.image.width) / static_cast<float>(li.image.height);
    const std::size_t start = spriteVerts_.size();
    // Image row 0 is the top: v = 0 at the top edge.
    pushQuad(spriteVerts_, label->transform().position() + label->offset, camRight * w, camUp * h, label->color, 0, 1, 1, 0);
    run(li.texture, start);
  }
}

void GlRenderer::drawSprites(const Matrix4& viewProj, RenderStats& stats) {
  if (spriteRuns_.empty()) return;
  useProgram(sprite_.id, stats);
  gl::UniformMatrix4fv(sprite_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  gl::Uniform1i(sprite_.tex, 0);
  gl::BindVertexArray(spriteVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(spriteVerts_.size() * sizeof(SpriteVertex));
  if (bytes > spriteCapacity_) {
    spriteCapacity_ = bytes * 2;
    gl::BufferData(GL_ARRAY_BUFFER, spriteCapacity_, nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, bytes, spriteVerts_.data());
  gl::Disable(GL_CULL_FACE);
  gl::DepthMask(GL_FALSE);
  for (const SpriteRun& r : spriteRuns_) {
    gl::BindTexture(GL_TEXTURE_2D, r.texture);
    gl::DrawArrays(GL_TRIANGLES, r.first, r.count);
    ++stats.batches;
    stats.vertices += r.count;
    stats.triangles += r.count / 3;
  }
  gl::DepthMask(GL_TRUE);
}

void GlRenderer::drawUi(int width, int height, RenderStats& stats) {
  const UiDrawList& list = FrameUiDrawList();
  if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) return;
  useProgram(sprite_.id, stats);
  const Matrix4 ortho = glm::ortho(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -1.f, 1.f);
  gl::UniformMatrix4fv(sprite_.viewProj, 1, GL_FALSE, glm::value_ptr(ortho));
  gl::Uniform1i(sprite_.tex, 0);
  gl::BindVertexArray(uiVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  const GLsizeiptr vb = static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex));
  const GLsizeiptr ib = static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t));
  if (vb > uiVboCapacity_) {
    uiVboCapacity_ = vb * 2;
    gl::BufferData(GL_ARRAY_BUFFER, uiVboCapacity_, nullptr, GL_STREAM_DRAW);
  }
  if (ib > uiIboCapacity_) {
    uiIboCapacity_ = ib * 2;
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, uiIboCapacity_, nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, vb, list.vertices.data());
  gl::BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ib, list.indices.data());
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  const std::size_t total = list.indices.size();
  for (const UiDrawCommand& c : list.commands) {
    if (c.indexCount == 0 || c.firstIndex >= total) continue;
    const std::uint32_t count = std::min<std::uint32_t>(c.indexCount, static_cast<std::uint32_t>(total - c.firstIndex));
    gl::BindTexture(GL_TEXTURE_2D, textureFor(c.image, nullptr));
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.firstIndex) * 4));
    ++stats.batches;
    stats.triangles += static_cast<int>(count / 3);
    stats.vertices += static_cast<int>(count);
  }
  gl::Enable(GL_DEPTH_TEST);
}

void GlRenderer::Render(int width, int height, RenderStats& stats) {
  stats = {};
  if (!ready_) return;
  ++frame_;
  width = std::max(1, width);
  height = std::max(1, height);
  lastWidth_ = width;
  lastHeight_ = height;
  currentProgram_ = 0;
  currentMaterial_ = nullptr;
  gl::Viewport(0, 0, width, height);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::DepthMask(GL_TRUE);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl::CullFace(GL_BACK);
  gl::FrontFace(GL_CCW);
  frontFaceCw_ = false;
  gl::ActiveTexture(GL_TEXTURE0);

  Camera* cam = Camera::main();
  const Color bg = cam ? cam->backgroundColor : Color(0, 0, 0);
  gl::ClearColor(bg.r, bg.g, bg.b, 1.f);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (cam) {
    const Matrix4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
    const Vector3 camPos = cam->transform().position();
    const auto planes = frustumPlanes(viewProj);

    instances_.clear();
    collect(*cam, camPos, planes);
    buildBatches(opaque_, opaqueBatches_, false);
    buildBatches(shadows_, shadowBatches_, false);
    buildBatches(transparent_, transparentBatches_, true);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(Matrix4));
    if (bytes > instanceCapacity_) {
      instanceCapacity_ = bytes * 2;
      gl::BufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) gl::BufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());

    // Light: the shader wants the direction towards the light.
    const RenderSettings& rs = RenderSettings::Get();
    Light* light = Light::main();
    lightDir_ = light ? -(light->transform().rotation() * Math::Forward) : Vector3(0, 1, 0);
    lightColor_ = light ? Vector3(light->color.r, light->color.g, light->color.b) * light->intensity : Vector3(0);

    useProgram(surface_.id, stats);
    gl::UniformMatrix4fv(surface_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    gl::Uniform1i(surface_.tex, 0);
    gl::Uniform3f(surface_.lightDir, lightDir_.x, lightDir_.y, lightDir_.z);
    gl::Uniform3f(surface_.lightColor, lightColor_.x, lightColor_.y, lightColor_.z);
    gl::Uniform3f(surface_.ambient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
    gl::Uniform3f(surface_.camPos, camPos.x, camPos.y, camPos.z);
    gl::Uniform3f(surface_.fog, rs.fogStart, rs.fogEnd, rs.fogEnd > rs.fogStart ? 1.f : 0.f);
    gl::Uniform3f(surface_.fogColor, rs.sky.horizon.r, rs.sky.horizon.g, rs.sky.horizon.b);

    // Opaque and cut-out surfaces and the sky write their colour as it is.
    gl::Disable(GL_BLEND);
    drawBatches(opaqueBatches_, stats);
    drawSky(*cam, viewProj, stats);
    gl::Enable(GL_BLEND);
    useProgram(surface_.id, stats);
    // Shadows lie on the pitch: depth-tested, not depth-written, pulled towards the eye.
    if (!shadowBatches_.empty()) {
      blobMaterial_.color = Color(0, 0, 0, rs.shadowOpacity);
      gl::DepthMask(GL_FALSE);
      gl::Enable(GL_POLYGON_OFFSET_FILL);
      gl::PolygonOffset(-1.f, -4.f);
      drawBatches(shadowBatches_, stats);
      gl::Disable(GL_POLYGON_OFFSET_FILL);
      gl::DepthMask(GL_TRUE);
    }
    if (!transparentBatches_.empty()) {
      gl::DepthMask(GL_FALSE);
      drawBatches(transparentBatches_, stats);
      gl::DepthMask(GL_TRUE);
    }
    buildSprites(*cam, camPos);
    drawSprites(viewProj, stats);
  }
  gl::FrontFace(GL_CCW);
  frontFaceCw_ = false;
  drawUi(width, height, stats);
  gl::BindVertexArray(0);
  evict();
}

bool GlRenderer::ReadPixels(ImageData& out) {
  if (!ready_ || lastWidth_ <= 0 || lastHeight_ <= 0) return false;
  out = ImageData(lastWidth_, lastHeight_);
  out.name = "screenshot";
  out.repeat = false;
  std::vector<std::uint8_t> rows(out.rgba.size());
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadBuffer(GL_BACK);
  gl::ReadPixels(0, 0, lastWidth_, lastHeight_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const std::size_t stride = static_cast<std::size_t>(lastWidth_) * 4;
  for (int y = 0; y < lastHeight_; ++y)  // GL rows start at the bottom
    std::memcpy(out.pixel(0, y), &rows[static_cast<std::size_t>(lastHeight_ - 1 - y) * stride], stride);
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return gl::GetError() == GL_NO_ERROR;
}

}  // namespace

std::unique_ptr<Renderer> CreateGlRenderer() { return std::make_unique<GlRenderer>(); }

}  // namespace pl
