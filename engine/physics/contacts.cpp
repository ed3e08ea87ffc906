/*
 * Turns the overlaps and contacts of one physics step into callbacks on components. While Bullet
 * steps, testTriggerPair adds overlapping trigger pairs to current_; afterwards gather adds the
 * solid pairs found in the manifolds, sorts the list and compares it with previous_ to queue
 * events, which deliver then hands out. The order begin, step, gather, deliver matters, because
 * both sources fill the same list and gather does not empty it first. Pairs and events hold plain
 * pointers to colliders, so forget must run when a collider leaves, and queued events are checked
 * by generation before each callback.
 */
#include "engine/physics/contacts.h"

#include "engine/physics/pair_memo.h"
#include "engine/physics/world.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace pl::physics_detail {
namespace {

// A solid pair counts as touching from this separation on (world units); Bullet keeps
// points a little before real contact.
constexpr float kTouchSlop = 0.01f;

// Keeps an exception inside the one callback that threw it, so the remaining components still get
// theirs. World::FixedStep relies on this: an exception passing through deliver would leave its
// stepping flag set, and later steps would return at once.
template <class F>
void CallGuarded(Component& c, const char* callback, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ReportError(e.what(), c.typeName(), callback);
  } catch (...) {
    ReportError("unknown exception", c.typeName(), callback);
  }
}

GameObject& BodyObjectOrOwn(const ColliderState& c) {
  return c.body ? c.body->owner->gameObject() : c.owner->gameObject();
}

}  // namespace

// Relative velocity at impact needs the speeds from before the solver changed them.
// World::integrateVelocities stores both values ahead of the Bullet step; a kinematic body's is
// its move distance over dt, zero when no position move was asked for.
Vector3 SideVelocity(const ColliderState& c) {
  if (!c.body) return Vector3(0);
  return c.body->owner->isKinematic() ? c.body->kinematicVelocity : c.body->preStepVelocity;
}

// Compares the same three fields as sameKey, so sorting puts equal keys side by side for
// std::unique. Creation numbers rather than addresses make the event order independent of memory
// layout. The trigger flag is part of the key, so a pair that turns from solid to trigger is an
// exit plus an enter.
bool ContactTracker::Pair::operator<(const Pair& o) const {
  if (seqA != o.seqA) return seqA < o.seqA;
  if (seqB != o.seqB) return seqB < o.seqB;
  return trigger < o.trigger;
}

namespace {

// One convex part of a Bullet object: the collider, its shape and world pose.
struct ShapePart {
  ColliderState* collider;
  const btConvexShape* shape;
  btTransform pose;
};

// Calls fn once per solid of a body, or once for a static or riding collider; a body without
// solids gives no call. The casts require that the colliders' shapes are convex.
template <class F>
void ForEachPart(const Actor& a, F&& fn) {
  if (a.kind == Actor::Kind::Body) {
    const btTransform& base = a.object->getWorldTransform();
    const auto& solids = a.body->solids;
    for (std::size_t i = 0; i < solids.size(); ++i)
      fn(ShapePart{solids[i], static_cast<const btConvexShape*>(solids[i]->shape.get()),
                   base * solids[i]->local});
  } else {
    fn(ShapePart{a.single, static_cast<const btConvexShape*>(a.single->shape.get()),
                 a.object->getWorldTransform()});
  }
}

// Separating-axis test of two boxes; touching counts as overlapping.
bool BoxBox(const btBoxShape& A, const btTransform& ta, const btBoxShape& B, const btTransform& tb) {
  const btVector3 a = A.getHalfExtentsWithMargin(), b = B.getHalfExtentsWithMargin();
  // B's axes expressed in A's frame; with t in the same frame, A can be treated as axis-aligned at
  // the origin.
  const btMatrix3x3 R = ta.getBasis().transposeTimes(tb.getBasis());  // R[i][j] = Ai·Bj
  const btVector3 t = ta.getBasis().transpose() * (tb.getOrigin() - ta.getOrigin());
  btMatrix3x3 absR;
  // The small addition matters when edges are nearly parallel: their cross product is then close
  // to zero, and rounding alone could make the edge tests below report a gap.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) absR[i][j] = std::abs(R[i][j]) + 1e-6f;
  // A's three face axes: the boxes are apart if the centre distance along one exceeds both
  // projected half sizes. Unrotated boxes with half extents of 1 and centres 2.5 apart on x give
  // 2.5 > 2, so they are separate.
  for (int i = 0; i < 3; ++i)
    if (std::abs(t[i]) > a[i] + b.dot(absR[i])) return false;
  for (int j = 0; j < 3; ++j) {
    const float ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
    const float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    if (std::abs(tj) > ra + b[j]) return false;
  }
  // The nine cross products of an edge of A with an edge of B. Two boxes can be apart edge to edge
  // while all six face axes still show overlap.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
      const float rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
      const float d = t[i2] * R[i1][j] - t[i1] * R[i2][j];
      if (std::abs(d) > ra + rb) return false;
    }
  }
  return true;
}

bool SphereBox(const btSphereShape& S, const btTransform& ts, const btBoxShape& B, const btTransform& tb) {
  const btVector3 c = tb.invXform(ts.getOrigin());
  const btVector3 h = B.getHalfExtentsWithMargin();
  // Nearest point of the box to the sphere's centre. With half extents of 1, a centre at (1.5, 0,
  // 0) gives (1, 0, 0), so a radius of 0.5 just touches. A centre inside the box is its own
  // nearest point, giving distance zero and an overlap.
  const btVector3 q(std::clamp(c.x(), -h.x(), h.x()), std::clamp(c.y(), -h.y(), h.y()),
                    std::clamp(c.z(), -h.z(), h.z()));
  return (c - q).length2() <= S.getRadius() * S.getRadius();
}

// True when two convex shapes overlap or touch. Boxes and spheres are tested exactly;
// other pairs by GJK on the shapes' cores (points, segments, boxes shrunk by their
// margin) with the margins added back.
bool Overlap(const ShapePart& a, const ShapePart& b) {
  btVector3 minA, maxA, minB, maxB;
  a.shape->getAabb(a.pose, minA, maxA);
  b.shape->getAabb(b.pose, minB, maxB);
  // Cheap rejection before the exact tests, needed because a broadphase box may be much larger
  // than the shape; placeRider, for one, grows it by a margin.
  if (!TestAabbAgainstAabb2(minA, maxA, minB, maxB)) return false;
  const int ka = a.shape->getShapeType(), kb = b.shape->getShapeType();
  if (ka == BOX_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE)
    return BoxBox(*static_cast<const btBoxShape*>(a.shape), a.pose, *static_cast<const btBoxShape*>(b.shape), b.pose);
  if (ka == SPHERE_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE)
    return SphereBox(*static_cast<const btSphereShape*>(a.shape), a.pose, *static_cast<const btBoxShape*>(b.shape), b.pose);
  if (kb == SPHERE_SHAPE_PROXYTYPE && ka == BOX_SHAPE_PROXYTYPE)
    return SphereBox(*static_cast<const btSphereShape*>(b.shape), b.pose, *static_cast<const btBoxShape*>(a.shape), a.pose);
  if (ka == SPHERE_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE) {
    // A Bullet sphere's margin is its whole radius, so this is the sum of the radii.
    const float r = a.shape->getMargin() + b.shape->getMargin();
    return (a.pose.getOrigin() - b.pose.getOrigin()).length2() <= r * r;
  }
  btGjkEpaSolver2::sResults r;
  const btVector3 guess = b.pose.getOrigin() - a.pose.getOrigin();
  // Distance returns false when the cores themselves intersect, and also when the search fails;
  // only the first counts as an overlap.
  if (!btGjkEpaSolver2::Distance(a.shape, a.pose, b.shape, b.pose, guess, r))
    return r.status == btGjkEpaSolver2::sResults::Penetrating;
  // Two capsules of radius 0.5 whose core segments are 0.9 apart overlap, since 0.9 is within the
  // margin sum of 1.0.
  return r.distance <= a.shape->getMargin() + b.shape->getMargin();
}

}  // namespace

namespace {

// A single-part side (a static or riding collider, a body with one solid) whose one
// collider pair answer can be kept.
bool SinglePart(const Actor& a) { return a.kind != Actor::Kind::Body || a.body->solids.size() == 1; }

}  // namespace

// Runs inside the Bullet step, from the near callback. The pair has room for one remembered
// answer, so only sides with a single collider each use it; a body with several solids is tested
// part by part and can give one pair per solid.
void ContactTracker::testTriggerPair(Actor& a, Actor& b, btBroadphasePair& pair) {
  if (SinglePart(a) && SinglePart(b)) {
    ColliderState* c0 = a.colliderAt(-1);
    ColliderState* c1 = b.colliderAt(-1);
    if (!c0 || !c1 || c0 == c1) return;
    if (!c0->owner->isTrigger() && !c1->owner->isTrigger()) return;
    // Colliders of one body never report each other, and two colliders without a body give no
    // trigger events.
    if (c0->body && c0->body == c1->body) return;
    if (!c0->body && !c1->body) return;
    // poseVersion compares the current pose with the last one it saw and counts up on a change, so
    // it must be read before the memo is looked up.
    const std::uint32_t va = a.poseVersion(), vb = b.poseVersion();
    bool overlap = false;
    if (!RecallPairMemo(pair, va, vb, overlap)) {
      ForEachPart(a, [&](const ShapePart& pa) {
        ForEachPart(b, [&](const ShapePart& pb) { overlap = Overlap(pa, pb); });
      });
      StorePairMemo(pair, va, vb, overlap);
    }
    if (overlap) push(c0, c1, true, nullptr);
    return;
  }
  ForEachPart(a, [&](const ShapePart& pa) {
    ForEachPart(b, [&](const ShapePart& pb) {
      ColliderState* c0 = pa.collider;
      ColliderState* c1 = pb.collider;
      if (!c0 || !c1 || c0 == c1) return;
      if (!c0->owner->isTrigger() && !c1->owner->isTrigger()) return;
      if (c0->body && c0->body == c1->body) return;
      if (!c0->body && !c1->body) return;
      if (Overlap(pa, pb)) push(c0, c1, true, nullptr);
    });
  });
}

// Stores the collider with the lower seq as a, so a pair has the same key whichever way round
// Bullet reports it. For seq 9 against seq 4, a is the second collider and aIsBody0 is false,
// which queue needs to read the manifold the right way round.
void ContactTracker::push(ColliderState* c0, ColliderState* c1, bool trigger, const void* manifold) {
  Pair p;
  p.trigger = trigger;
  p.manifold = manifold;
  if (c0->seq < c1->seq) {
    p.a = c0, p.b = c1, p.aIsBody0 = true;
  } else {
    p.a = c1, p.b = c0, p.aIsBody0 = false;
  }
  p.seqA = p.a->seq;
  p.seqB = p.b->seq;
  // Catches the common repeat, several points of one manifold in a row; repeats further apart are
  // removed in gather after sorting.
  if (!current_.empty() && current_.back().sameKey(p)) return;
  current_.push_back(p);
}

void ContactTracker::gather(btCollisionDispatcher& dispatcher) {
  dispatcher_ = &dispatcher;
  events_.clear();
  points_.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    auto* actor0 = static_cast<Actor*>(m->getBody0()->getUserPointer());
    auto* actor1 = static_cast<Actor*>(m->getBody1()->getUserPointer());
    if (!actor0 || !actor1) continue;
    // Trigger pairs never reach Bullet's contact generation (see testTriggerPair).
    if (actor0->trigger || actor1->trigger) continue;
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // Done before the separation test, since a point can carry an impulse while its gap is still
      // above kTouchSlop. World::writeBack corrects the free-flight path only of bodies left
      // untouched here.
      if (pt.getAppliedImpulse() > 0) {
        if (actor0->kind == Actor::Kind::Body) actor0->body->touched = true;
        if (actor1->kind == Actor::Kind::Body) actor1->body->touched = true;
      }
      // The distance is negative when the shapes penetrate, so this drops only points with a real
      // gap.
      if (pt.getDistance() > kTouchSlop) continue;
      // On a body the index selects one of its solids; a negative index is answered only when
      // there is exactly one.
      ColliderState* c0 = actor0->colliderAt(pt.m_index0);
      ColliderState* c1 = actor1->colliderAt(pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (c0->body && c0->body == c1->body) continue;
      if (!(actor0->dynamicBody() || actor1->dynamicBody())) continue;
      push(c0, c1, false, m);
    }
  }
  // The merge below needs both lists sorted. previous_ already is, being an earlier current_ from
  // which forget and forgetLayerPair erase without reordering.
  std::sort(current_.begin(), current_.end());
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Pair& x, const Pair& y) { return x.sameKey(y); }),
                 current_.end());

  // Enters (in current, not in previous) and exits (in previous, not in current), in key
  // order; triggers are delivered before collisions by deliver().
  auto cur = current_.begin();
  auto prev = previous_.begin();
  // With previous 1-2, 1-3 and current 1-3, 2-5 this queues an exit for 1-2, passes over 1-3 and
  // queues an enter for 2-5.
  while (cur != current_.end() || prev != previous_.end()) {
    if (prev == previous_.end() || (cur != current_.end() && *cur < *prev)) {
      queue(*cur++, true);
    } else if (cur == current_.end() || *prev < *cur) {
      queue(*prev++, false);
    } else {
      ++cur, ++prev;
    }
  }
  // Swapping keeps the capacity of both vectors. It also happens before deliver, so a collider
  // removed by a callback is dropped from the new list and causes no exit next step.
  previous_.swap(current_);
}

// Only a collision enter reads the manifold, because an exit comes from previous_, whose manifold
// pointers belong to an earlier step. Exits therefore carry no points and zero relative velocity.
void ContactTracker::queue(const Pair& p, bool enter) {
  Event e;
  e.a = p.a;
  e.b = p.b;
  e.genA = p.a->generation;
  e.genB = p.b->generation;
  e.trigger = p.trigger;
  e.enter = enter;
  if (enter && !p.trigger) {
    e.relativeVelocity = SideVelocity(*p.a) - SideVelocity(*p.b);
    // An index rather than a pointer, as points_ may reallocate while later events are queued.
    e.firstPoint = static_cast<int>(points_.size());
    // Points of this collider pair from its manifold, normals turned towards a.
    const auto* m = static_cast<const btPersistentManifold*>(p.manifold);
    const auto* actorA = static_cast<Actor*>((p.aIsBody0 ? m->getBody0() : m->getBody1())->getUserPointer());
    const auto* actorB = static_cast<Actor*>((p.aIsBody0 ? m->getBody1() : m->getBody0())->getUserPointer());
    for (int j = 0; j < m->getNumContacts() && e.pointCount < 4; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      const int ia = p.aIsBody0 ? pt.m_index0 : pt.m_index1;
      const int ib = p.aIsBody0 ? pt.m_index1 : pt.m_index0;
      // The manifold belongs to two Bullet objects, and a body can hold several solids, so points
      // of other collider pairs are left out.
      if (actorA->colliderAt(ia) != p.a || actorB->colliderAt(ib) != p.b) continue;
      const btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      // normalWorldOnB points from body1 towards body0.
      btVector3 nrm = pt.m_normalWorldOnB;
      if (!p.aIsBody0) nrm = -nrm;
      points_.push_back({Vector3(mid.x(), mid.y(), mid.z()), Vector3(nrm.x(), nrm.y(), nrm.z()),
                         pt.getDistance()});
      ++e.pointCount;
    }
  }
  events_.push_back(e);
}

// The generation catches a collider that was taken out and put back by an earlier callback: it is
// placed again, but its count has moved on. A rebuild that keeps contacts leaves the count alone,
// so its events still go out.
bool ContactTracker::live(const Event& e) const {
  return e.a->placed && e.b->placed && e.a->generation == e.genA && e.b->generation == e.genB;
}

void ContactTracker::deliver() {
  // Callbacks may move, disable or destroy things; every call re-checks that both
  // colliders are still in the world as they were when the event was queued.
  for (int pass = 0; pass < 2; ++pass) {
    const bool triggers = pass == 0;
    for (std::size_t i = 0; i < events_.size(); ++i) {
      // Copied, because a callback may lead to clear(), which would invalidate a reference into
      // events_; the index loop then simply ends.
      const Event e = events_[i];
      if (e.trigger != triggers || !live(e)) continue;
      if (triggers) {
        deliverTrigger(e, e.a, e.b);
        deliverTrigger(e, e.b, e.a);
      } else {
        deliverCollision(e, e.a, e.b, true);
        deliverCollision(e, e.b, e.a, false);
      }
    }
  }
  events_.clear();
}

void ContactTracker::deliverTrigger(const Event& e, ColliderState* self, ColliderState* other) {
  GameObject* targets[2] = {&self->owner->gameObject(), nullptr};
  // A trigger event reaches the collider's own object and also its body's object, once only when
  // they are the same. Collisions go to the body's object alone.
  if (self->body && &self->body->owner->gameObject() != targets[0])
    targets[1] = &self->body->owner->gameObject();
  const char* name = e.enter ? "OnTriggerEnter" : "OnTriggerExit";
  for (GameObject* obj : targets) {
    if (!obj) continue;
    const std::size_t n = obj->components().size();
    // The starting count limits the calls when a callback adds components, and the second test
    // stops the loop when one removes them.
    for (std::size_t k = 0; k < n && k < obj->components().size(); ++k) {
      if (!live(e)) return;
      Component& comp = *obj->components()[k];
      Collider& otherCollider = *other->owner;
      if (e.enter)
        CallGuarded(comp, name, [&] { comp.OnTriggerEnter(otherCollider); });
      else
        CallGuarded(comp, name, [&] { comp.OnTriggerExit(otherCollider); });
    }
  }
}

void ContactTracker::deliverCollision(const Event& e, ColliderState* self, ColliderState* other,
                                      bool selfIsA) {
  scratch_.clear();
  for (int k = 0; k < e.pointCount; ++k) {
    ContactPoint cp = points_[e.firstPoint + k];
    // Flips a copy, so the stored normals keep pointing towards a. Each receiver sees normals
    // towards itself and a velocity of itself minus the other: if a falls at (0, -5, 0) onto a
    // static b, b is given (0, 5, 0).
    if (!selfIsA) cp.normal = -cp.normal;
    scratch_.push_back(cp);
  }
  Collision col;
  col.collider = other->owner;
  col.rigidbody = other->body ? other->body->owner : nullptr;
  col.gameObject = &BodyObjectOrOwn(*other);
  col.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
  // Points at the shared buffer, which the next collision delivery refills, so the list is valid
  // only during the callback.
  col.contactList = &scratch_;
  GameObject& obj = BodyObjectOrOwn(*self);
  const char* name = e.enter ? "OnCollisionEnter" : "OnCollisionExit";
  const std::size_t n = obj.components().size();
  for (std::size_t k = 0; k < n && k < obj.components().size(); ++k) {
    if (!live(e)) return;
    Component& comp = *obj.components()[k];
    if (e.enter)
      CallGuarded(comp, name, [&] { comp.OnCollisionEnter(col); });
    else
      CallGuarded(comp, name, [&] { comp.OnCollisionExit(col); });
  }
}

// Erasing from previous_ is what suppresses the exit. If the collider is placed again and still
// touches, the pair counts as new and enters again. Events already queued are left to live().
void ContactTracker::forget(const ColliderState* c) {
  std::erase_if(previous_, [c](const Pair& p) { return p.a == c || p.b == c; });
}

void ContactTracker::forgetLayerPair(int a, int b) {
  // The layer that decides a collider's pairs: a solid riding in a compound uses its body's.
  auto layerOf = [](const ColliderState* c) {
    // Mirrors the filtering of broadphase pairs, which compares the layers of whole Bullet
    // objects.
    return c->body && !c->owner->isTrigger() ? c->body->actor.layer : c->layer;
  };
  std::erase_if(previous_, [&](const Pair& p) {
    const int la = layerOf(p.a), lb = layerOf(p.b);
    return (la == a && lb == b) || (la == b && lb == a);
  });
}

// Empties the lists but keeps their capacity. With previous_ gone, contacts that still hold are
// reported as enters after the next step.
void ContactTracker::clear() {
  current_.clear();
  previous_.clear();
  events_.clear();
  points_.clear();
  scratch_.clear();
}

}  // namespace pl::physics_detail
