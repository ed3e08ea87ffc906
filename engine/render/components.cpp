// Registration and state of the render components (drawing is the renderers' job).
#include "engine/render/render_registry.h"

#include <algorithm>
#include <cmath>

namespace pl {

using render::RegisterIn;
using render::RenderRegistry;
using render::UnregisterFrom;

// Keeps the state that renderers read when they draw a frame. Each drawable component adds itself
// to its own list in the RenderRegistry when enabled and leaves it when disabled, so a renderer
// finds its work by walking those lists. Materials may be shared between mesh renderers until one
// asks for a copy of its own. A particle system runs as a cycle: Play adds a burst, Simulate moves
// and ages the particles, and Stop or disabling drops them.
std::shared_ptr<Material> Material::Create(std::string name, Color color) {
  auto m = std::make_shared<Material>(std::move(name));
  m->color = color;
  return m;
}

std::shared_ptr<Material> Material::Create(std::string name, std::shared_ptr<const ImageData> texture, Color color) {
  auto m = std::make_shared<Material>(std::move(name));
  m->mainTexture = std::move(texture);
  m->color = color;
  return m;
}

// --- MeshRenderer

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  ownMaterial_ = false;
}

// Copies on first write: a shared material is cloned once, so edits through the returned reference
// leave other renderers alone. The copy has a new address, and since GlRenderer batches by
// material address, this renderer then stops sharing batches with the others.
Material& MeshRenderer::material() {
  if (!ownMaterial_) {
    material_ = material_ ? material_->Clone() : std::make_shared<Material>("default");
    ownMaterial_ = true;
  }
  return *material_;
}

// Adopts the object without cloning, so material() hands out this very instance. Null counts as
// not owned, which makes material() build a default instead of dereferencing null.
void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  ownMaterial_ = material_ != nullptr;
}

void MeshRenderer::OnEnable() { RegisterIn(RenderRegistry::Get().meshRenderers, this); }
void MeshRenderer::OnDisable() { UnregisterFrom(RenderRegistry::Get().meshRenderers, this); }

// --- Light

Light* Light::main() {
  for (auto& r : RenderRegistry::Get().lights)
    if (Light* l = r.get(); l && l->isActiveAndEnabled()) return l;
  return nullptr;
}

void Light::OnEnable() { RegisterIn(RenderRegistry::Get().lights, this); }
void Light::OnDisable() { UnregisterFrom(RenderRegistry::Get().lights, this); }

// --- LineRenderer

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(0, count)), Vector3(0, 0, 0)); }

void LineRenderer::SetPosition(int index, const Vector3& p) {
  if (index >= 0 && index < positionCount()) positions_[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index >= 0 && index < positionCount()) return positions_[static_cast<std::size_t>(index)];
  return Vector3(0, 0, 0);
}

void LineRenderer::SetPositions(std::span<const Vector3> points) {
  // Grows by doubling, so a line that gains a point per frame seldom allocates.
  if (positions_.capacity() < points.size()) positions_.reserve(std::max<std::size_t>({points.size(), 2 * positions_.capacity(), 64}));
  positions_.assign(points.begin(), points.end());
}

void LineRenderer::OnEnable() { RegisterIn(RenderRegistry::Get().lines, this); }
void LineRenderer::OnDisable() { UnregisterFrom(RenderRegistry::Get().lines, this); }

// --- ParticleSystem

namespace {
// xorshift32 in [0, 1): the particle system's own generator.
float nextUnit(std::uint32_t& s) {
  // The state must not be 0: shifts and xors of 0 give 0 again, and the sequence would stay there.
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  // Dropping 8 bits leaves 24, which a float holds exactly; the largest result is 16777215 /
  // 16777216, still below 1.
  return static_cast<float>(s >> 8) / 16777216.f;
}
}  // namespace

void ParticleSystem::Play() {
  const ParticleSettings& p = settings;
  const int n = std::max(0, p.burstCount);
  const Transform& t = transform();
  const Vector3 origin = t.position();
  const Quaternion q = t.rotation();
  const float cone = Math::Clamp(p.coneAngle, 0.f, 180.f) * Math::Deg2Rad;
  // Doubling: a burst played again while the last one lives seldom allocates.
  const std::size_t wanted = particles_.size() + static_cast<std::size_t>(n);
  if (particles_.capacity() < wanted) particles_.reserve(std::max(wanted, 2 * particles_.capacity()));
  for (int i = 0; i < n; ++i) {
    // Uniform direction inside the cone around local up.
    const float cosT = 1.f - nextUnit(seed_) * (1.f - std::cos(cone));
    // Rounding can push the difference slightly below zero, and the root would then be NaN.
    const float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
    const float phi = nextUnit(seed_) * 6.2831853f;
    const Vector3 local(sinT * std::cos(phi), cosT, sinT * std::sin(phi));
    // With startSpeed 5 and speedSpread 2 the speed falls between 3 and 7.
    const float speed = std::max(0.f, p.startSpeed + (nextUnit(seed_) * 2.f - 1.f) * p.speedSpread);
    particles_.push_back({origin, (q * local) * speed, 0.f});
  }
}

void ParticleSystem::Stop() { particles_.clear(); }

void ParticleSystem::Simulate(float dt) {
  if (particles_.empty() || dt <= 0) return;
  const float life = std::max(1e-3f, settings.lifetime);
  // Drag 2 over 0.1 s keeps 0.8 of the velocity. Without the floor at 0, a long step would reverse
  // the motion.
  const float damp = std::max(0.f, 1.f - settings.drag * dt);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= settings.gravity * dt;
    p.velocity *= damp;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [life](const Particle& p) { return p.age >= life; });
}

// Room for two bursts from the start, so that the first burst in play allocates nothing.
void ParticleSystem::Start() { particles_.reserve(2 * static_cast<std::size_t>(std::max(0, settings.burstCount))); }
void ParticleSystem::OnEnable() { RegisterIn(RenderRegistry::Get().particles, this); }
void ParticleSystem::OnDisable() {
  UnregisterFrom(RenderRegistry::Get().particles, this);
  particles_.clear();
}

// --- TextLabel

void TextLabel::OnEnable() { RegisterIn(RenderRegistry::Get().labels, this); }
void TextLabel::OnDisable() { UnregisterFrom(RenderRegistry::Get().labels, this); }

}  // namespace pl
