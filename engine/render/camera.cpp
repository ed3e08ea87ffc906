// Camera conversions between screen pixels (origin bottom left) and the left-handed world.
#include "engine/render/render_registry.h"
#include "platform/input.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace pl {

namespace {
// Half extents of the view frustum at unit distance: (tan(fov/2) × aspect, tan(fov/2)).
Vector2 unitHalfExtents(const Camera& c) {
  // The clamp keeps the tangent finite and above zero: half of 180 degrees would send it towards
  // infinity, and 0 would give zero extents, by which WorldToScreenPoint() divides.
  const float fov = Math::Clamp(c.fieldOfView, 1.f, 179.f);
  const float t = std::tan(fov * 0.5f * Math::Deg2Rad);
  return {t * c.aspect(), t};
}
}  // namespace

// The first active camera with the main tag wins. Failing that, the first active one in registry
// order is used, and the result is null when none is active, so callers must check.
Camera* Camera::main() {
  auto& cams = render::RenderRegistry::Get().cameras;
  Camera* first = nullptr;
  for (auto& r : cams) {
    Camera* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (c->gameObject().CompareTag(kMainCameraTag)) return c;
    if (!first) first = c;
  }
  return first;
}

// At least one pixel, so that aspect() and the conversions below never divide by zero.
int Camera::pixelWidth() const { return std::max(1, Input::screenWidth()); }
int Camera::pixelHeight() const { return std::max(1, Input::screenHeight()); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

// screen.z is the depth along the camera's forward axis, not the distance along the ray. On an
// 800x600 screen with a 90 degree field of view, pixel (600, 300) at depth 10 has nx 0.5 and ny 0,
// which gives the local point (6.67, 0, 10). Depth 0 yields the camera's own position.
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const Vector2 h = unitHalfExtents(*this);
  const float nx = 2.f * screen.x / static_cast<float>(pixelWidth()) - 1.f;
  const float ny = 2.f * screen.y / static_cast<float>(pixelHeight()) - 1.f;
  const Vector3 local(nx * h.x * screen.z, ny * h.y * screen.z, screen.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

// The ray starts on the near plane, not at the camera, and screen.z is ignored. A local direction
// with z = 1 fits the extents, which are measured at unit distance.
Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  const Vector2 h = unitHalfExtents(*this);
  const float nx = 2.f * screen.x / static_cast<float>(pixelWidth()) - 1.f;
  const float ny = 2.f * screen.y / static_cast<float>(pixelHeight()) - 1.f;
  const Transform& t = transform();
  const Quaternion q = t.rotation();
  const Vector3 dir = glm::normalize(q * Vector3(nx * h.x, ny * h.y, 1.f));
  const Vector3 nearPoint = t.position() + q * Vector3(nx * h.x * nearClipPlane, ny * h.y * nearClipPlane, nearClipPlane);
  return Ray{nearPoint, dir};
}

// Undoes ScreenToWorldPoint(): the offset is turned into camera space, divided by depth and
// extents, then mapped from -1..1 to pixels. The returned z is the real depth, so a negative one
// marks a point behind the camera, whose x and y come out mirrored.
Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Transform& t = transform();
  const Vector3 v = glm::inverse(t.rotation()) * (world - t.position());
  const Vector2 h = unitHalfExtents(*this);
  // A point on the camera plane has no projection; keep it finite.
  const float z = std::fabs(v.z) < 1e-6f ? (v.z < 0 ? -1e-6f : 1e-6f) : v.z;
  const float nx = v.x / (z * h.x);
  const float ny = v.y / (z * h.y);
  return {(nx + 1.f) * 0.5f * static_cast<float>(pixelWidth()), (ny + 1.f) * 0.5f * static_cast<float>(pixelHeight()), v.z};
}

// Built from position and rotation alone, so the transform's scale does not affect the view.
Matrix4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  const Matrix4 camToWorld = glm::translate(Matrix4(1.f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(camToWorld);
}

Matrix4 Camera::projectionMatrix() const {
  const float fov = Math::Clamp(fieldOfView, 1.f, 179.f);
  // Near stays positive and far stays beyond it, since the projection divides by their difference:
  // near 0.3 with far 0.3 becomes 0.3 and 0.3003.
  const float n = std::max(1e-4f, nearClipPlane);
  const float f = std::max(n * 1.001f, farClipPlane);
  return glm::perspectiveLH_NO(fov * Math::Deg2Rad, aspect(), n, f);
}

void Camera::OnEnable() { render::RegisterIn(render::RenderRegistry::Get().cameras, this); }
void Camera::OnDisable() { render::UnregisterFrom(render::RenderRegistry::Get().cameras, this); }

}  // namespace pl
