// The OpenGL 3.3 core renderer: opaque and cut-out surfaces batched by material and mesh
// (one instanced draw per batch, nearest batches first), the sky behind them, blob
// shadows, transparent surfaces back to front, particles, lines and world labels, then
// the UI draw list on top. The 3D image may be drawn off-screen, multisampled or smaller
// than the window, and then resolved and scaled onto it; the UI is always drawn on the
// window itself, at its full size.
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_cache.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/gl/gl_sprites.h"
#include "engine/render/render_registry.h"
#include "engine/render/renderer.h"
#include "engine/core/ui_draw_list.h"

#include <SDL.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace pl {

namespace {

using gl::GpuMesh;
using gl::SpriteRun;
using gl::SpriteVertex;

// Turns the registered components and the UI list into GL draw calls, one frame per Render call.
// Visible mesh renderers become DrawItems, which are sorted and merged into Batches while their
// matrices go into one array shared by the opaque, shadow and transparent lists; that array is
// uploaded once, before the first draw. Program, material and winding are remembered between draws
// to skip repeated state changes, so code that changes them behind these fields must reset them.
// Initialize must succeed first: until then Render, ReadPixels and release return early.
struct SurfaceProgram {
  GLuint id = 0;
  GLint viewProj, uvTransform, tex, color, lightDir, lightColor, ambient, lit, doubleSided, emission, cutout, camPos, fog,
      fogColor;
};
// Serves both drawSprites, with the camera's matrix, and drawUi, with a matrix in window pixels.
struct SpriteProgram {
  GLuint id = 0;
  GLint viewProj, tex;
};
struct SkyProgram {
  GLuint id = 0;
  GLint invViewProj, zenith, horizon, ground, useTex, tex;
};

// One mesh renderer (or blob shadow) to draw this frame.
struct DrawItem {
  // Borrowed from the component, like the mesh below, so an item is good only for the frame in
  // which collect made it.
  const Material* material;
  const std::shared_ptr<const MeshData>* mesh;  // nullptr: the blob-shadow quad
  Matrix4 model;
  float depth;    // squared distance to the camera
  bool mirrored;  // negative determinant: the winding flips
};

// A run of items sharing material, mesh and winding: one instanced draw.
struct Batch {
  const Material* material;
  // Points into the cache's map. Adding other meshes to an unordered_map does not move its
  // elements, so the pointer holds while the batches are built and drawn.
  GpuMesh* mesh;
  GLsizei first;  // index of its first matrix in the instance buffer
  GLsizei count;
  float nearest;  // smallest squared camera distance among its items
  bool mirrored;
};

// An off-screen framebuffer: a colour and (optionally) a depth renderbuffer.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0, samples = 0;
};

// Resets every field, so an fbo of 0 means that there is no target and a second release does
// nothing.
void releaseTarget(Target& t) {
  if (t.fbo) gl::DeleteFramebuffers(1, &t.fbo);
  if (t.color) gl::DeleteRenderbuffers(1, &t.color);
  if (t.depth) gl::DeleteRenderbuffers(1, &t.depth);
  t = Target{};
}

// Makes `t` a complete `width` × `height` target with `samples` per pixel (0: one);
// kept as it is when it already is one. False when the driver refuses.
bool ensureTarget(Target& t, int width, int height, int samples, bool depth) {
  // The sample count compared here is the one asked for, not what the driver chose, so a driver
  // that rounds it up does not cause a rebuild on every frame.
  if (t.fbo && t.width == width && t.height == height && t.samples == samples && (t.depth != 0) == depth) return true;
  releaseTarget(t);
  gl::GenFramebuffers(1, &t.fbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  gl::GenRenderbuffers(1, &t.color);
  gl::BindRenderbuffer(GL_RENDERBUFFER, t.color);
  gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  if (depth) {
    gl::GenRenderbuffers(1, &t.depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, t.depth);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
  const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // The window is left bound, whatever was bound before, so a caller that wants to draw into the
  // target must bind it afterwards.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  // Empties the GL error queue, so that a refused allocation is not reported later by the GetError
  // check in ReadPixels.
  while (gl::GetError() != GL_NO_ERROR) {
  }
  if (!complete) {
    releaseTarget(t);
    return false;
  }
  // Size and samples are recorded only for a complete target; the early return above relies on
  // them.
  t.width = width;
  t.height = height;
  t.samples = samples;
  return true;
}

void* procAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

// Takes the six clip planes straight from the matrix. A point is inside when -w <= x <= w, and
// likewise for y and z, so each plane is the fourth row plus or minus another row. glm indexes
// columns, hence the transpose. Dividing by the length of the normal makes plane distances world
// units, comparable with a sphere's radius.
std::array<Vector4, 6> frustumPlanes(const Matrix4& vp) {
  const Matrix4 m = glm::transpose(vp);
  std::array<Vector4, 6> p = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (auto& v : p) v /= glm::length(Vector3(v));
  return p;
}

// Rejects a sphere only when it lies wholly behind one plane: with radius 1, a centre 0.5 behind
// still passes and one 1.5 behind fails. Near the frustum's corners a sphere may pass though it is
// outside, which costs a draw but loses nothing visible.
bool sphereVisible(const std::array<Vector4, 6>& planes, const Vector3& c, float r) {
  for (const Vector4& p : planes)
    if (glm::dot(Vector3(p), c) + p.w < -r) return false;
  return true;
}

// A white disc, opaque up to `core` of its radius, fading smoothly to the edge.
std::vector<std::uint8_t> blobImage(int size, float core) {
  // Every byte starts at 255, so the colour is already white and the loop has only alpha to write.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Maps pixel centres to the range -1 to 1; at size 64 the first lies at 0.5 / 64 * 2 - 1,
      // about -0.984.
      const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      const float t = Math::Clamp01((std::sqrt(dx * dx + dy * dy) - core) / (1.f - core));
      // A smoothstep turned round. With core 0.3, a distance of 0.65 gives t = 0.5 and alpha 128;
      // from distance 1 outwards, corners included, alpha is 0.
      px[(static_cast<std::size_t>(y) * size + x) * 4 + 3] = static_cast<std::uint8_t>((1.f - t * t * (3.f - 2.f * t)) * 255 + 0.5f);
    }
  return px;
}

class GlRenderer final : public Renderer {
 public:
  // Deletes GL objects, so the context has to be current when the renderer is destroyed.
  ~GlRenderer() override { release(); }

  bool Initialize(std::string* error) override;
  void Render(int width, int height, RenderStats& stats) override;
  bool ReadPixels(ImageData& out) override;
  void HoldUncapturedUi(bool hold) override { holdUncaptured_ = hold; }
  void DrawUncapturedUi(RenderStats& stats) override;
  const char* name() const override { return "gl"; }
  void SetQuality(int samples, float scale) override {
    // 0 stands for no multisampling. A request for 8 where the driver allows 4 becomes 4.
    // maxSamples_ is 0 until Initialize has read the limit, so a call before that selects 0.
    samples_ = samples > 1 && maxSamples_ > 1 ? std::min(samples, maxSamples_) : 0;
    scale_ = std::clamp(scale, 0.5f, 1.f);
  }

 private:
  void release();
  void collect(const Vector3& camPos, const std::array<Vector4, 6>& planes);
  void buildBatches(std::vector<DrawItem>& items, std::vector<Batch>& batches, bool backToFront);
  void uploadInstances();
  void setFrameUniforms(const Matrix4& viewProj, const Vector3& camPos, RenderStats& stats);
  void drawSky(const Camera& cam, const Matrix4& viewProj, RenderStats& stats);
  void drawBatches(const std::vector<Batch>& batches, RenderStats& stats);
  void applyMaterial(const Material& m);
  void drawSprites(const Matrix4& viewProj, RenderStats& stats);
  // The UI commands shown in captures, those left out of them, or both.
  enum class UiPart { All, Captured, Uncaptured };
  void drawUi(int width, int height, UiPart part, RenderStats& stats);
  void useProgram(GLuint id, RenderStats& stats);
  GLuint beginScene(int width, int height, int* sceneW, int* sceneH, RenderStats& stats);
  void endScene(int width, int height);

  bool ready_ = false;
  SurfaceProgram surface_;
  SpriteProgram sprite_;
  SkyProgram sky_;
  gl::GpuCache cache_;
  gl::SpriteBuilder sprites_;
  // Has no attributes. The core profile refuses to draw without a vertex array bound, so the sky
  // uses this one.
  GLuint emptyVao_ = 0;
  GLuint instanceVbo_ = 0;
  // Buffer capacities are in bytes, not elements.
  GLsizeiptr instanceCapacity_ = 0;
  GLuint spriteVao_ = 0, spriteVbo_ = 0;
  GLsizeiptr spriteCapacity_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  GLsizeiptr uiVboCapacity_ = 0, uiIboCapacity_ = 0;
  GLuint blobTex_ = 0;
  std::shared_ptr<const MeshData> blobQuad_;
  Material blobMaterial_;

  std::vector<DrawItem> opaque_, transparent_, shadows_;
  std::vector<Batch> opaqueBatches_, transparentBatches_, shadowBatches_;
  std::vector<Matrix4> instances_;

  // Mirrors of the GL state, used to skip redundant calls. 0 and nullptr mean unknown and force
  // the next call through.
  GLuint currentProgram_ = 0;
  const Material* currentMaterial_ = nullptr;
  bool frontFaceCw_ = false;
  std::uint64_t frame_ = 0;
  int lastWidth_ = 0, lastHeight_ = 0;
  bool holdUncaptured_ = false;
  int samples_ = 0;
  float scale_ = 1.f;
  int maxSamples_ = 0;
  Target scene_;    // the 3D image when drawn off-screen
  Target resolve_;  // its one-sample copy when it is multisampled and scaled (or on ES)
  bool offscreen_ = false;  // this frame's 3D image is in scene_
  // An OpenGL ES context (WebGL 2): a multisampled image is copied only onto a target of
  // its exact format, which the window (no alpha) is not, so it is resolved first.
  bool es_ = false;
};

// --- set-up

bool GlRenderer::Initialize(std::string* error) {
  const char* missing = nullptr;
  // Must come first: the other gl functions are null pointers until it has succeeded.
  if (!gl::Load(&procAddress, &missing)) {
    if (error) *error = std::string("OpenGL function missing: ") + (missing ? missing : "?");
    return false;
  }
  // An OpenGL ES context (a browser's WebGL 2, a phone) names itself "OpenGL ES ...".
  const auto* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
  const gl::Dialect dialect = version && std::string_view(version).starts_with("OpenGL ES")
                                  ? gl::Dialect::Es300
                                  : gl::Dialect::Desktop330;
  es_ = dialect == gl::Dialect::Es300;
  surface_.id = gl::BuildProgram(gl::shaders::kSurfaceVs, gl::shaders::kSurfaceFs, dialect, error);
  sprite_.id = gl::BuildProgram(gl::shaders::kSpriteVs, gl::shaders::kSpriteFs, dialect, error);
  sky_.id = gl::BuildProgram(gl::shaders::kSkyVs, gl::shaders::kSkyFs, dialect, error);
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
  // The cache binds this buffer to the instance attributes of each mesh, so the buffer has to
  // exist by now.
  cache_.Initialize(instanceVbo_);
  sprites_.Initialize();

  // Sprite geometry: position, uv, colour.
  gl::GenVertexArrays(1, &spriteVao_);
  gl::GenBuffers(1, &spriteVbo_);
  gl::BindVertexArray(spriteVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  gl::EnableVertexAttribArray(0);
  // The byte offsets 0, 12 and 20 assume packed floats in SpriteVertex: three for position, two
  // for uv, then colour. A change of its layout must be repeated here. Location 1 stays disabled.
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(12));
  gl::EnableVertexAttribArray(3);
  gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(20));

  // UI geometry: the draw list's vertices as they are (z reads 0).
  gl::GenVertexArrays(1, &uiVao_);
  gl::GenBuffers(1, &uiVbo_);
  gl::GenBuffers(1, &uiIbo_);
  gl::BindVertexArray(uiVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  // The vertex array records the index buffer binding, so this has to happen while uiVao_ is
  // bound.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
  gl::EnableVertexAttribArray(3);
  gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
  gl::BindVertexArray(0);

  const auto blob = blobImage(64, 0.3f);
  blobTex_ = gl::MakeTexture(64, 64, blob.data(), false);
  // The blob-shadow quad: unit square in the xz plane, facing up.
  auto quad = std::make_shared<MeshData>();
  quad->positions = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
  quad->normals.assign(4, Vector3(0, 1, 0));
  quad->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  quad->indices = {0, 1, 2, 0, 2, 3};
  blobQuad_ = quad;
  blobMaterial_.name = "blob shadow";
  blobMaterial_.lit = false;
  blobMaterial_.blend = BlendMode::Transparent;
  blobMaterial_.doubleSided = true;

  gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples_);

  // GL keeps an error until it is read, so this one check covers the whole set-up above.
  ready_ = gl::GetError() == GL_NO_ERROR;
  if (!ready_ && error) *error = "OpenGL error during renderer set-up";
  return ready_;
}

void GlRenderer::release() {
  // Makes a second call harmless: ready_ is cleared at the end, and the deletes run once.
  if (!ready_) return;
  cache_.Release();
  sprites_.Release();
  releaseTarget(scene_);
  releaseTarget(resolve_);
  gl::DeleteTextures(1, &blobTex_);
  GLuint vaos[] = {emptyVao_, spriteVao_, uiVao_};
  gl::DeleteVertexArrays(3, vaos);
  GLuint bufs[] = {instanceVbo_, spriteVbo_, uiVbo_, uiIbo_};
  gl::DeleteBuffers(4, bufs);
  gl::DeleteProgram(surface_.id);
  gl::DeleteProgram(sprite_.id);
  gl::DeleteProgram(sky_.id);
  ready_ = false;
}

// --- gathering

void GlRenderer::collect(const Vector3& camPos, const std::array<Vector4, 6>& planes) {
  opaque_.clear();
  transparent_.clear();
  shadows_.clear();
  const RenderSettings& rs = RenderSettings::Get();
  for (auto& ref : render::RenderRegistry::Get().meshRenderers) {
    MeshRenderer* r = ref.get();
    if (!r || !r->isActiveAndEnabled()) continue;
    const Transform& t = r->transform();
    // Comes before the mesh and material tests, so an object that has neither can still cast a
    // blob shadow.
    if (r->blobShadowRadius > 0) {
      // Smaller as the object rises above the plane.
      const Vector3 p = t.position();
      // An object below the plane counts as height 0. With radius 0.5 the quad is 1 wide on the
      // plane and 0.5 wide at height 20, where the divisor reaches 2.
      const float above = std::max(0.f, p.y - rs.shadowPlaneHeight);
      const float size = r->blobShadowRadius * 2.f / (1.f + above * 0.05f);
      const Vector3 at(p.x, rs.shadowPlaneHeight + 0.03f, p.z);
      // The corners of the quad lie about 0.71 * size from its centre, so a sphere of radius size
      // encloses it with room to spare.
      if (sphereVisible(planes, at, size))
        shadows_.push_back({&blobMaterial_, nullptr, glm::scale(glm::translate(Matrix4(1.f), at), Vector3(size, 1, size)), 0, false});
    }
    const Material* mat = r->sharedMaterial().get();
    if (!r->mesh || !mat) continue;
    // The bounding sphere lives in the GPU entry, so a mesh is uploaded before it can be culled,
    // even when it turns out to be out of view.
    GpuMesh* g = cache_.Mesh(r->mesh);
    if (!g) continue;
    const Matrix4 model = t.localToWorldMatrix();
    const Vector3 wc = Vector3(model * Vector4(g->center, 1.f));
    // The longest axis of the matrix gives the largest stretch: a scale of (1, 3, 1) turns a
    // radius of 2 into 6.
    const float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
    if (!sphereVisible(planes, wc, g->radius * scale)) continue;
    // A scale of (-1, 1, 1) has determinant -1 and reverses the triangles' winding; mirroring two
    // axes cancels out.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    // Depth is measured to the centre of the bounding sphere. The squared distance sorts the same
    // way and saves a square root.
    const DrawItem item{mat, &r->mesh, model, glm::dot(wc - camPos, wc - camPos), mirrored};
    (mat->blend == BlendMode::Transparent ? transparent_ : opaque_).push_back(item);
  }
}

void GlRenderer::buildBatches(std::vector<DrawItem>& items, std::vector<Batch>& batches, bool backToFront) {
  batches.clear();
  if (backToFront) {
    // Only distance counts here, since blending needs the far surfaces first, even at the price of
    // more batches.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  } else {
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.material->blend != b.material->blend) return a.material->blend < b.material->blend;
      // Addresses give no meaningful order, but they place equal materials, and below them equal
      // meshes, next to each other, which is all the merging loop needs.
      if (a.material != b.material) return a.material < b.material;
      const MeshData* ma = a.mesh ? a.mesh->get() : nullptr;
      const MeshData* mb = b.mesh ? b.mesh->get() : nullptr;
      if (ma != mb) return ma < mb;
      return a.mirrored < b.mirrored;
    });
  }
  for (const DrawItem& it : items) {
    GpuMesh* g = cache_.Mesh(it.mesh ? *it.mesh : blobQuad_);
    // The index runs on across all three lists, because Render clears instances_ only once: after
    // 10 opaque items the first shadow batch starts at 10.
    const GLsizei index = static_cast<GLsizei>(instances_.size());
    instances_.push_back(it.model);
    Batch* last = batches.empty() ? nullptr : &batches.back();
    // Only neighbours merge. Transparent items in the order A A B A give three batches, which
    // keeps the drawing order intact.
    if (last && last->material == it.material && last->mesh == g && last->mirrored == it.mirrored) {
      ++last->count;
      last->nearest = std::min(last->nearest, it.depth);
    } else {
      batches.push_back({it.material, g, index, 1, it.depth, it.mirrored});
    }
  }
  // Opaque batches nearest first, so that the depth test rejects hidden pixels early.
  if (!backToFront)
    std::sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
      // Moving a batch leaves its matrices where they are, since it carries its own first index.
      // Blend mode stays the leading key, so distance orders only batches of the same mode.
      if (a.material->blend != b.material->blend) return a.material->blend < b.material->blend;
      if (a.nearest != b.nearest) return a.nearest < b.nearest;
      // Settles ties, so that equally near batches keep a fixed order.
      return a.first < b.first;
    });
}

void GlRenderer::uploadInstances() {
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(Matrix4));
  if (bytes > instanceCapacity_) {
    // Doubling leaves room for growth: 100 matrices of 64 bytes need 6400 bytes and reserve 12800,
    // so up to 200 fit before the next reallocation.
    instanceCapacity_ = bytes * 2;
    gl::BufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) gl::BufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
}

// --- drawing

void GlRenderer::useProgram(GLuint id, RenderStats& stats) {
  // Forgetting the material after a switch matters because the sky and sprite passes bind their
  // own textures and turn culling off. The next surface batch then goes through applyMaterial
  // again, even with the same material.
  if (currentProgram_ == id) return;
  gl::UseProgram(id);
  currentProgram_ = id;
  currentMaterial_ = nullptr;
  ++stats.setPassCalls;
}

void GlRenderer::setFrameUniforms(const Matrix4& viewProj, const Vector3& camPos, RenderStats& stats) {
  const RenderSettings& rs = RenderSettings::Get();
  Light* light = Light::main();
  // The shader wants the direction towards the light.
  const Vector3 toLight = light ? -(light->transform().rotation() * Math::Forward) : Vector3(0, 1, 0);
  // Without an active light the colour is zero, so the placeholder direction above has no light to
  // carry.
  const Vector3 lightColor = light ? Vector3(light->color.r, light->color.g, light->color.b) * light->intensity : Vector3(0);
  useProgram(surface_.id, stats);
  gl::UniformMatrix4fv(surface_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  gl::Uniform1i(surface_.tex, 0);
  gl::Uniform3f(surface_.lightDir, toLight.x, toLight.y, toLight.z);
  gl::Uniform3f(surface_.lightColor, lightColor.x, lightColor.y, lightColor.z);
  gl::Uniform3f(surface_.ambient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
  gl::Uniform3f(surface_.camPos, camPos.x, camPos.y, camPos.z);
  // The third value switches the fog: an end at or before the start turns it off, so the shader is
  // not asked to fade over an empty range.
  gl::Uniform3f(surface_.fog, rs.fogStart, rs.fogEnd, rs.fogEnd > rs.fogStart ? 1.f : 0.f);
  // Fog takes the horizon colour, so distant surfaces fade into the sky behind them.
  gl::Uniform3f(surface_.fogColor, rs.sky.horizon.r, rs.sky.horizon.g, rs.sky.horizon.b);
}

// Sets uniforms of the surface program, which must be the one in use; Render sees to that before
// each drawBatches.
void GlRenderer::applyMaterial(const Material& m) {
  gl::Uniform4f(surface_.color, m.color.r, m.color.g, m.color.b, m.color.a);
  gl::Uniform4f(surface_.uvTransform, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
  gl::Uniform1f(surface_.lit, m.lit ? 1.f : 0.f);
  gl::Uniform1f(surface_.doubleSided, m.doubleSided ? 1.f : 0.f);
  gl::Uniform3f(surface_.emission, m.emission.r, m.emission.g, m.emission.b);
  gl::Uniform1f(surface_.cutout, m.blend == BlendMode::Cutout ? 1.f : 0.f);
  // The blob texture is a bare GL texture with no ImageData behind it, so its material is
  // recognised by address and bypasses the cache.
  gl::BindTexture(GL_TEXTURE_2D, &m == &blobMaterial_ ? blobTex_ : cache_.Texture(m.mainTexture.get(), &m.mainTexture));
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
    // Winding changes separately from the material, as a mirrored object may share its material
    // with unmirrored ones.
    if (b.mirrored != frontFaceCw_) {
      gl::FrontFace(b.mirrored ? GL_CW : GL_CCW);
      frontFaceCw_ = b.mirrored;
    }
    gl::BindVertexArray(b.mesh->vao);
    // VertexAttribPointer captures whichever array buffer is bound at the time, so this must
    // precede the loop below.
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // GL 3.3 has no base-instance draw, so the matrix attributes are pointed at the batch's first
    // matrix instead: first = 10 gives byte 640. Each of the four attributes then reads one
    // 16-byte column.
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
  // When the sky is off, the pixels that no surface covers keep the background colour, which
  // Render clears in that case.
  if (!cam.drawSky) return;
  const Sky& sky = RenderSettings::Get().sky;
  useProgram(sky_.id, stats);
  // Lets the shader go from screen positions back to world space, so the sky follows the camera's
  // view.
  const Matrix4 inv = glm::inverse(viewProj);
  gl::UniformMatrix4fv(sky_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  gl::Uniform3f(sky_.zenith, sky.zenith.r, sky.zenith.g, sky.zenith.b);
  gl::Uniform3f(sky_.horizon, sky.horizon.r, sky.horizon.g, sky.horizon.b);
  gl::Uniform3f(sky_.ground, sky.ground.r, sky.ground.g, sky.ground.b);
  gl::Uniform1f(sky_.useTex, sky.texture ? 1.f : 0.f);
  gl::Uniform1i(sky_.tex, 0);
  gl::BindTexture(GL_TEXTURE_2D, sky.texture ? cache_.Texture(sky.texture.get(), &sky.texture) : cache_.white());
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  gl::BindVertexArray(emptyVao_);
  // One triangle without vertex data; the vertex shader has to derive the three corners from the
  // vertex index.
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  gl::DepthMask(GL_TRUE);
  ++stats.batches;
  stats.vertices += 3;
  stats.triangles += 1;
}

void GlRenderer::drawSprites(const Matrix4& viewProj, RenderStats& stats) {
  const auto& verts = sprites_.vertices();
  if (sprites_.runs().empty()) return;
  useProgram(sprite_.id, stats);
  gl::UniformMatrix4fv(sprite_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  gl::Uniform1i(sprite_.tex, 0);
  gl::BindVertexArray(spriteVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(verts.size() * sizeof(SpriteVertex));
  if (bytes > spriteCapacity_) {
    spriteCapacity_ = bytes * 2;
    gl::BufferData(GL_ARRAY_BUFFER, spriteCapacity_, nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, bytes, verts.data());
  gl::Disable(GL_CULL_FACE);
  // Sprites are still hidden by nearer surfaces, but they write no depth, so overlapping ones
  // blend instead of cutting each other out.
  gl::DepthMask(GL_FALSE);
  // Runs are drawn in the builder's order; changing it would change how overlapping sprites blend.
  for (const SpriteRun& r : sprites_.runs()) {
    gl::BindTexture(GL_TEXTURE_2D, r.texture);
    gl::DrawArrays(GL_TRIANGLES, r.first, r.count);
    ++stats.batches;
    stats.vertices += r.count;
    stats.triangles += r.count / 3;
  }
  gl::DepthMask(GL_TRUE);
}

void GlRenderer::drawUi(int width, int height, UiPart part, RenderStats& stats) {
  const UiDrawList& list = FrameUiDrawList();
  if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) return;
  useProgram(sprite_.id, stats);
  // One unit is one pixel, with the origin at the bottom left and y pointing up.
  const Matrix4 ortho = glm::ortho(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -1.f, 1.f);
  gl::UniformMatrix4fv(sprite_.viewProj, 1, GL_FALSE, glm::value_ptr(ortho));
  gl::Uniform1i(sprite_.tex, 0);
  gl::BindVertexArray(uiVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  // The whole list is uploaded even when only one part is drawn, so each command's firstIndex
  // stays valid.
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
  // UI elements cover each other by their order in the list, not by depth.
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  // Commands past the index list are skipped; a command running over its end is cut.
  const std::size_t total = list.indices.size();
  for (const UiDrawCommand& c : list.commands) {
    if (c.indexCount == 0 || c.firstIndex >= total) continue;
    if ((part == UiPart::Captured && !c.captured) || (part == UiPart::Uncaptured && c.captured)) continue;
    // With 100 indices in the list, a command for 30 starting at 90 draws 10.
    const std::uint32_t count = std::min<std::uint32_t>(c.indexCount, static_cast<std::uint32_t>(total - c.firstIndex));
    // The list carries no shared owner for its images, so the cache can tell them apart only by
    // address and version.
    gl::BindTexture(GL_TEXTURE_2D, cache_.Texture(c.image, nullptr));
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.firstIndex) * 4));
    ++stats.batches;
    stats.triangles += static_cast<int>(count / 3);
    stats.vertices += static_cast<int>(count);
  }
  gl::Enable(GL_DEPTH_TEST);
}

void GlRenderer::Render(int width, int height, RenderStats& stats) {
  // Cleared before the ready check, so a caller never sees the figures of an earlier frame.
  stats = {};
  if (!ready_) return;
  // Frees old cache entries before any batch of this frame holds a pointer to one.
  cache_.BeginFrame(++frame_);
  // A window may report a size of 0; at least 1 keeps the render scale's division and the
  // off-screen storage valid.
  width = std::max(1, width);
  height = std::max(1, height);
  lastWidth_ = width;
  lastHeight_ = height;
  // Other GL work may have run since the last frame, so the remembered program and material no
  // longer count.
  currentProgram_ = 0;
  currentMaterial_ = nullptr;
  Camera* cam = Camera::main();
  int sceneW = width, sceneH = height;
  const GLuint sceneFbo = cam ? beginScene(width, height, &sceneW, &sceneH, stats) : 0;
  gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  gl::Viewport(0, 0, sceneW, sceneH);
  gl::Enable(GL_DEPTH_TEST);
  // Less-or-equal lets a sky drawn at the far plane pass against the cleared depth of 1; a strict
  // less would reject it.
  gl::DepthFunc(GL_LEQUAL);
  // A depth clear obeys the depth mask, so writing must be on before the Clear below.
  gl::DepthMask(GL_TRUE);
  // Separate alpha factors keep an opaque image opaque: source alpha 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where the colour factors would give 0.75.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl::CullFace(GL_BACK);
  gl::FrontFace(GL_CCW);
  frontFaceCw_ = false;
  gl::ActiveTexture(GL_TEXTURE0);

  // With the sky on, every pixel is written by a surface or the sky: only depth needs
  // clearing.
  const Color bg = cam ? cam->backgroundColor : Color(0, 0, 0);
  gl::ClearColor(bg.r, bg.g, bg.b, 1.f);
  gl::Clear(cam && cam->drawSky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (cam) {
    const Matrix4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
    const Vector3 camPos = cam->transform().position();
    instances_.clear();
    collect(camPos, frustumPlanes(viewProj));
    buildBatches(opaque_, opaqueBatches_, false);
    buildBatches(shadows_, shadowBatches_, false);
    buildBatches(transparent_, transparentBatches_, true);
    // Waits until all three lists have added their matrices; a batch built later would read
    // matrices that were not uploaded.
    uploadInstances();
    setFrameUniforms(viewProj, camPos, stats);

    // Opaque and cut-out surfaces, then the sky where they left the far plane.
    gl::Disable(GL_BLEND);
    drawBatches(opaqueBatches_, stats);
    drawSky(*cam, viewProj, stats);
    gl::Enable(GL_BLEND);
    // Returns from the sky program. GL keeps uniforms per program, so the values from
    // setFrameUniforms still hold.
    useProgram(surface_.id, stats);
    // Shadows lie on the pitch: depth-tested, not depth-written, pulled towards the eye.
    if (!shadowBatches_.empty()) {
      // Set before drawBatches, because applyMaterial copies the colour into the uniform at that
      // point.
      blobMaterial_.color = Color(0, 0, 0, RenderSettings::Get().shadowOpacity);
      gl::DepthMask(GL_FALSE);
      gl::Enable(GL_POLYGON_OFFSET_FILL);
      gl::PolygonOffset(-1.f, -4.f);
      drawBatches(shadowBatches_, stats);
      gl::Disable(GL_POLYGON_OFFSET_FILL);
      gl::DepthMask(GL_TRUE);
    }
    if (!transparentBatches_.empty()) {
      // Already sorted far to near, so these surfaces blend over each other; writing depth would
      // let one hide parts of another that crosses it.
      gl::DepthMask(GL_FALSE);
      drawBatches(transparentBatches_, stats);
      gl::DepthMask(GL_TRUE);
    }
    gl::FrontFace(GL_CCW);
    frontFaceCw_ = false;
    sprites_.Build(*cam, cache_, frame_);
    drawSprites(viewProj, stats);
  } else {
    gl::Enable(GL_BLEND);
  }
  // Must precede drawUi: the copy covers the whole window and would wipe out any UI drawn before
  // it.
  endScene(width, height);
  // While the hold is on, uncaptured commands wait for DrawUncapturedUi, so a ReadPixels between
  // the two calls gets an image without them.
  drawUi(width, height, holdUncaptured_ ? UiPart::Captured : UiPart::All, stats);
  gl::BindVertexArray(0);
}

void GlRenderer::DrawUncapturedUi(RenderStats& stats) {
  // Reuses the size from the last Render, so it draws nothing before the first one.
  if (!ready_ || lastWidth_ <= 0 || lastHeight_ <= 0) return;
  currentProgram_ = 0;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, lastWidth_, lastHeight_);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  drawUi(lastWidth_, lastHeight_, UiPart::Uncaptured, stats);
  gl::BindVertexArray(0);
}

// The framebuffer the 3D image goes to this frame (0: the window) and its size; an
// off-screen one when multisampled or scaled, falling back to the window when the driver
// refuses one.
GLuint GlRenderer::beginScene(int width, int height, int* sceneW, int* sceneH, RenderStats& stats) {
  // A width of 1280 at scale 0.75 gives 960; the floor of 1 protects tiny windows.
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale_)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale_)));
  offscreen_ = samples_ > 1 || w != width || h != height;
  if (offscreen_ && !ensureTarget(scene_, w, h, samples_, true)) {
    // Refused with samples: never ask for them again, and draw without.
    if (samples_ > 1) maxSamples_ = 0;
    // A second try without samples is worth it only when the image is scaled; at full size the
    // window itself serves. The condition reads samples_, so it has to be cleared after this line.
    offscreen_ = samples_ > 1 && (w != width || h != height) && ensureTarget(scene_, w, h, 0, true);
    samples_ = 0;
  }
  if (!offscreen_) return 0;
  *sceneW = w;
  *sceneH = h;
  // Reports the ratio really used after rounding, which can differ slightly from scale_.
  stats.renderScale = static_cast<float>(w) / static_cast<float>(width);
  stats.samples = scene_.samples;
  return scene_.fbo;
}

// Resolves and scales the off-screen 3D image onto the window.
void GlRenderer::endScene(int width, int height) {
  if (!offscreen_) return;
  GLuint src = scene_.fbo;
  const bool scaled = scene_.width != width || scene_.height != height;
  // GL cannot resolve samples and scale in one blit, so a scaled image goes through a one-sample
  // copy first; on ES the window's format calls for the same detour.
  if (scene_.samples > 1 && (scaled || es_) && ensureTarget(resolve_, scene_.width, scene_.height, 0, false)) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
    gl::BlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, scene_.width, scene_.height, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    src = resolve_.fbo;
  }
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, src);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Linear filtering is needed only when the sizes differ; at equal size each pixel is copied as
  // it is.
  gl::BlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      scaled ? GL_LINEAR : GL_NEAREST);
  // Leaves the window bound with a full-size viewport, which drawUi depends on after a scaled
  // scene.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, width, height);
}

bool GlRenderer::ReadPixels(ImageData& out) {
  if (!ready_ || lastWidth_ <= 0 || lastHeight_ <= 0) return false;
  out = ImageData(lastWidth_, lastHeight_);
  out.name = "screenshot";
  out.repeat = false;
  std::vector<std::uint8_t> rows(out.rgba.size());
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  // Reads the back buffer, so this has to run after drawing and before the buffers are swapped,
  // when its content becomes undefined.
  gl::ReadBuffer(GL_BACK);
  gl::ReadPixels(0, 0, lastWidth_, lastHeight_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const std::size_t stride = static_cast<std::size_t>(lastWidth_) * 4;
  // With a height of 3, output row 0 comes from GL row 2.
  for (int y = 0; y < lastHeight_; ++y)  // GL rows start at the bottom
    std::memcpy(out.pixel(0, y), &rows[static_cast<std::size_t>(lastHeight_ - 1 - y) * stride], stride);
  // The window's alpha is either missing or left over from blending, so each fourth byte is set to
  // opaque.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return gl::GetError() == GL_NO_ERROR;
}

}  // namespace

// The caller still has to run Initialize with a GL context current; before that, Render only
// clears the statistics.
std::unique_ptr<Renderer> CreateGlRenderer() { return std::make_unique<GlRenderer>(); }

}  // namespace pl
