// Ray casts and overlap queries on Bullet's broadphase, filtered by layer mask, trigger
// choice and the collider rules (a ray ignores a collider that contains its origin).
#include "engine/physics/convert.h"
#include "engine/physics/shapes.h"
#include "engine/physics/world.h"

#include <algorithm>

namespace pl {

using physics_detail::Actor;
using physics_detail::ColliderState;
using physics_detail::Finite;
using physics_detail::FromBt;
using physics_detail::ToBt;
using physics_detail::World;

namespace {

// Longest ray, in world units; "unbounded" rays stop here.
constexpr float kMaxRay = 1.0e5f;

// UseGlobal follows the static flag as it stands when the query runs; any value other than Collide
// and UseGlobal skips triggers.
bool WantTriggers(QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::Collide ||
         (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// Whether a collider passes a query's filters.
bool Accept(const ColliderState* c, LayerMask mask, bool triggers) {
  // A null or unplaced collider is refused before its owner is read. Layer and trigger state come
  // from the components, not from the copies cached in the record.
  return c && c->placed && mask.Contains(c->owner->gameObject().layer()) &&
         (triggers || !c->owner->isTrigger());
}

// Cheap per-object test before any shape work.
bool ProxyMayPass(const btBroadphaseProxy* proxy, LayerMask mask, bool triggers) {
  const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* a = static_cast<const Actor*>(obj->getUserPointer());
  if (!a) return false;
  // A body may carry colliders on several layers, so its mask test waits for addSingleResult,
  // where the child that was hit is known; here just a body without solids is dropped.
  if (a->kind == Actor::Kind::Body) return !a->body->solids.empty();
  return Accept(a->single, mask, triggers);
}

// Turns a Bullet object and child index into a collider. A negative index means no child was
// named, which is enough unless the body has several solids.
ColliderState* ColliderOf(const btCollisionObject* obj, int index) {
  const auto* a = static_cast<const Actor*>(obj->getUserPointer());
  return a ? a->colliderAt(index) : nullptr;
}

// Serves both ray modes. For the nearest hit it lowers m_closestHitFraction, so Bullet can drop
// anything farther; when collecting it leaves the fraction alone, so colliders behind the first
// one are still reported.
struct RayHits final : btCollisionWorld::RayResultCallback {
  RayHits(const btVector3& from, const btVector3& to, LayerMask m, bool t, bool all,
          std::vector<RaycastHit>* out)
      : from(from), to(to), mask(m), triggers(t), collectAll(all), hits(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ProxyMayPass(proxy, mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* c = ColliderOf(r.m_collisionObject, index);
    // Returning the fraction unchanged leaves the ray at its present length, so a refused collider
    // does not hide those behind it.
    if (!Accept(c, mask, triggers)) return m_closestHitFraction;
    if (physics_detail::ContainsPoint(*c, World::shapePose(*c), from)) return m_closestHitFraction;
    RaycastHit h;
    const btVector3 p = from.lerp(to, r.m_hitFraction);
    btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() > 0) n.normalize();
    h.point = FromBt(p);
    h.normal = FromBt(n);
    // World units along the ray: a fraction of 0.2 on a ray of length 50 gives 10.
    h.distance = (p - from).length();
    h.collider = c->owner;
    if (collectAll) {
      // One hit per collider: keep the nearest.
      for (RaycastHit& old : *hits) {
        if (old.collider == h.collider) {
          if (h.distance < old.distance) old = h;
          return m_closestHitFraction;
        }
      }
      hits->push_back(h);
      return m_closestHitFraction;
    }
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      // Doubles as the mark that something was hit; RunRay tests it before it reads best.
      m_collisionObject = r.m_collisionObject;
      best = h;
      seq = c->seq;
    } else if (r.m_hitFraction == m_closestHitFraction && c->seq < seq) {
      best = h;  // equal distance: the older collider, for a stable answer
      seq = c->seq;
    }
    return m_closestHitFraction;
  }

  btVector3 from, to;
  LayerMask mask;
  bool triggers, collectAll;
  std::vector<RaycastHit>* hits;
  RaycastHit best;
  std::uint64_t seq = ~0ull;
};

// Checks the arguments and builds the ray's end points; maxDistance is shortened in place. From
// (0, 0, 0) along (0, 0, 2) with length 10, dividing by the direction's length puts the end at (0,
// 0, 10). On false, from and to are not written.
bool RayArgs(const Vector3& origin, const Vector3& direction, float& maxDistance, btVector3& from,
             btVector3& to) {
  // Infinity is let through as a length, unlike NaN, and is cut to kMaxRay below.
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
    Debug::LogWarning("physics: ray cast with a non-finite origin, direction or length refused");
    return false;
  }
  const float len = glm::length(direction);
  if (len < 1e-12f || !(maxDistance > 0)) return false;
  maxDistance = std::min(maxDistance, kMaxRay);
  from = ToBt(origin);
  to = ToBt(origin + direction / len * maxDistance);
  return true;
}

// Returns the number of hits. With all set, out must be non-null and already empty, and best is
// ignored; otherwise out is unused and best may be null.
int RunRay(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
           QueryTriggerInteraction q, bool all, std::vector<RaycastHit>* out, RaycastHit* best) {
  btVector3 from, to;
  if (!RayArgs(origin, direction, maxDistance, from, to)) return 0;
  World& w = World::Get();
  // Must precede rayTest, or the ray would run against poses from before the latest transform
  // changes.
  w.prepareQueries();
  RayHits cb(from, to, mask, WantTriggers(q), all, out);
  w.bt().rayTest(from, to, cb);
  if (all) {
    std::sort(out->begin(), out->end(), [](const RaycastHit& a, const RaycastHit& b) {
      if (a.distance != b.distance) return a.distance < b.distance;
      return a.collider->state()->seq < b.collider->state()->seq;
    });
    return static_cast<int>(out->size());
  }
  if (!cb.m_collisionObject) return 0;
  if (best) *best = cb.best;
  return 1;
}

// Overlap test: the query shape against every candidate of the broadphase.
struct OverlapHits final : btCollisionWorld::ContactResultCallback {
  // q is the probe's own collision object, kept to tell the two sides of a contact apart. out must
  // outlive the callback.
  OverlapHits(LayerMask m, bool t, const btCollisionObject* q, std::vector<Collider*>& out)
      : mask(m), triggers(t), query(q), out(out) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ProxyMayPass(proxy, mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points that are merely close, with a positive distance. Touching at
    // exactly zero counts as overlap.
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the pair in either order, so the probe is recognised by address and the
    // other side is the candidate.
    const bool firstIsQuery = w0->getCollisionObject() == query;
    ColliderState* c = firstIsQuery ? ColliderOf(w1->getCollisionObject(), index1)
                                    : ColliderOf(w0->getCollisionObject(), index0);
    if (!Accept(c, mask, triggers)) return 0;
    if (std::find(out.begin(), out.end(), c->owner) == out.end()) out.push_back(c->owner);
    return 0;
  }
  LayerMask mask;
  bool triggers;
  const btCollisionObject* query;
  std::vector<Collider*>& out;
};

// The probe lives on the stack and is not added to the world, so it has no record and leaves
// nothing behind.
int RunOverlap(btCollisionShape& shape, const btTransform& pose, LayerMask mask,
               QueryTriggerInteraction q, std::vector<Collider*>& out) {
  out.clear();
  World& w = World::Get();
  w.prepareQueries();
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapHits cb(mask, WantTriggers(q), &probe, out);
  w.bt().contactTest(&probe, cb);
  // Oldest collider first, so the order does not depend on how the broadphase walks its tree.
  std::sort(out.begin(), out.end(),
            [](const Collider* a, const Collider* b) { return a->state()->seq < b->state()->seq; });
  return static_cast<int>(out.size());
}

bool OverlapArgs(float& radius) {
  if (!Finite(radius)) {
    Debug::LogWarning("physics: overlap query with a non-finite radius refused");
    return false;
  }
  if (radius < 0) return false;
  // A radius of zero becomes a tiny sphere, so a point query still has a shape to test.
  radius = std::max(radius, 1e-4f);
  return true;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
  return RunRay(origin, direction, maxDistance, mask, triggers, false, nullptr, &hit) > 0;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
  return RunRay(origin, direction, maxDistance, mask, triggers, false, nullptr, nullptr) > 0;
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& out,
                        float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
  // Cleared here because RunRay returns early on refused arguments without touching out.
  out.clear();
  return RunRay(origin, direction, maxDistance, mask, triggers, true, &out, nullptr);
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& out,
                                   LayerMask mask, QueryTriggerInteraction triggers) {
  out.clear();
  if (!Finite(center)) {
    Debug::LogWarning("physics: overlap query with a non-finite centre refused");
    return 0;
  }
  if (!OverlapArgs(radius)) return 0;
  btSphereShape sphere(radius);
  return RunOverlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), mask, triggers, out);
}

int Physics::OverlapCapsuleNonAlloc(const Vector3& p0, const Vector3& p1, float radius,
                                    std::vector<Collider*>& out, LayerMask mask,
                                    QueryTriggerInteraction triggers) {
  out.clear();
  if (!Finite(p0) || !Finite(p1)) {
    Debug::LogWarning("physics: overlap query with a non-finite point refused");
    return 0;
  }
  if (!OverlapArgs(radius)) return 0;
  const Vector3 axis = p1 - p0;
  const float len = glm::length(axis);
  const btVector3 mid = ToBt(0.5f * (p0 + p1));
  // Nearly coincident ends make a sphere, which also avoids dividing by a length close to zero.
  if (len < 1e-5f) {
    btSphereShape sphere(radius);
    return RunOverlap(sphere, btTransform(btQuaternion::getIdentity(), mid), mask, triggers, out);
  }
  // A Y capsule turned so that its axis runs along p0 → p1.
  const btVector3 up(0, 1, 0), dir = ToBt(axis / len);
  btQuaternion rot = btQuaternion::getIdentity();
  const btVector3 c = up.cross(dir);
  const float d = up.dot(dir);
  // Turns about the axis perpendicular to both. For dir (1, 0, 0) the cross product is (0, 0, -1)
  // and the dot product 0, so the turn is 90 degrees. The clamp keeps rounding from giving acos a
  // value outside its range. When the cross product vanishes, dir is parallel to up and needs no
  // turn, or half a turn about X if it points down.
  if (c.length2() > 1e-12f) rot = btQuaternion(c.normalized(), std::acos(std::clamp(d, -1.f, 1.f)));
  else if (d < 0) rot = btQuaternion(btVector3(1, 0, 0), SIMD_PI);
  // Bullet's capsule height is the distance between the cap centres, which is exactly len.
  btCapsuleShape capsule(radius, len);
  return RunOverlap(capsule, btTransform(rot, mid), mask, triggers, out);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  OverlapSphereNonAlloc(center, radius, out, mask, triggers);
  return out;
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& p0, const Vector3& p1, float radius,
                                               LayerMask mask, QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  OverlapCapsuleNonAlloc(p0, p1, radius, out, mask, triggers);
  return out;
}

}  // namespace pl
