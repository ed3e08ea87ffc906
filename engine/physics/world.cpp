#include "engine/physics/world.h"

#include "engine/physics/bullet_pool.h"
#include "engine/physics/convert.h"
#include "engine/physics/pair_memo.h"
#include "engine/physics/shapes.h"

#include <algorithm>
#include <string>

namespace pl::physics_detail {
namespace {

// Below this relative speed (world units per second) a contact does not bounce.
constexpr float kBounceThreshold = 2.f;

// Friction and bounciness of a new contact point, from the two colliders' materials.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1) {
  const auto* a0 = static_cast<const Actor*>(w0->getCollisionObject()->getUserPointer());
  const auto* a1 = static_cast<const Actor*>(w1->getCollisionObject()->getUserPointer());
  if (!a0 || !a1) return false;
  const ColliderState* c0 = a0->colliderAt(index0);
  const ColliderState* c1 = a1->colliderAt(index1);
  // Without a collider on both sides the values Bullet has already combined stay in place.
  if (!c0 || !c1) return false;
  const PhysicMaterial& m0 = c0->owner->material();
  const PhysicMaterial& m1 = c1->owner->material();
  cp.m_combinedFriction = PhysicMaterial::Combine(m0.dynamicFriction, m0.frictionCombine,
                                                  m1.dynamicFriction, m1.frictionCombine);
  cp.m_combinedRestitution = PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine,
                                                     m1.bounciness, m1.bounceCombine);
  return true;
}

// Which Bullet object pairs are looked at: the contact rules and the collision matrix.
struct PairFilter final : btOverlapFilterCallback {
  explicit PairFilter(const World& w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const auto* a0 = static_cast<const Actor*>(o0->getUserPointer());
    const auto* a1 = static_cast<const Actor*>(o1->getUserPointer());
    if (!a0 || !a1) return true;  // query objects
    if (a0->body && a0->body == a1->body) return false;
    if (!a0->hasBody() && !a1->hasBody()) return false;
    if (a0->kind == Actor::Kind::Body && a0->body->solids.empty()) return false;
    if (a1->kind == Actor::Kind::Body && a1->body->solids.empty()) return false;
    // Solid pairs without a simulated side stay in the pair cache (a kinematic switch
    // keeps its pairs) and are passed over in the near callback.
    return !world.ignores(a0->layer, a1->layer);
  }
  const World& world;
};

// Pairs with a trigger are answered by an overlap test; the rest go to Bullet.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const auto* a0 = static_cast<const Actor*>(o0->getUserPointer());
  const auto* a1 = static_cast<const Actor*>(o1->getUserPointer());
  if (a0 && a1 && (a0->trigger || a1->trigger)) {
    // Riding triggers rest in Bullet's eyes (their bounds are kept by placeRiders), so the
    // dispatcher's test for an awake side does not apply here.
    if (o0->checkCollideWith(o1) && o1->checkCollideWith(o0))
      World::Get().contacts().testTriggerPair(*const_cast<Actor*>(a0), *const_cast<Actor*>(a1), pair);
    return;
  }
  if (a0 && a1 && !a0->dynamicBody() && !a1->dynamicBody()) {
    // Nothing simulated on either side: no contacts. Its points go, as they would had
    // the pair left the cache.
    World::Get().clearPoints(pair);
    return;
  }
  if (!a0 || !a1) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  // A pair whose two sides kept their poses, shapes and materials since its last contact
  // generation keeps its manifold as it is: generating again would find the same points.
  const std::uint32_t v0 = const_cast<Actor*>(a0)->poseVersion(), v1 = const_cast<Actor*>(a1)->poseVersion();
  if (!dispatcher.needsCollision(o0, o1)) return;
  bool generated = false;
  if (pair.m_algorithm && RecallPairMemo(pair, v0, v1, generated) && generated) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  if (pair.m_algorithm) StorePairMemo(pair, v0, v1, true);
}

int CollisionFlagsFor(const Actor& a) {
  // Without this flag Bullet would not call ContactAdded, and the collider materials would have no
  // effect.
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (a.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  switch (a.kind) {
    case Actor::Kind::Static: flags |= btCollisionObject::CF_STATIC_OBJECT; break;
    case Actor::Kind::BodyTrigger: flags |= btCollisionObject::CF_KINEMATIC_OBJECT; break;
    case Actor::Kind::Body:
      if (a.body->owner->isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      break;
  }
  return flags;
}

// Exact comparison without tolerance: the smallest difference counts as a move.
bool SameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Records

ColliderState* Actor::colliderAt(int index) const {
  if (kind != Kind::Body) return single;
  const auto& s = body->solids;
  // A lone solid may be used without its compound, and then Bullet gives no child index. With
  // several solids an unknown index cannot be resolved and gives null.
  if (index < 0) return s.size() == 1 ? s[0] : nullptr;
  // The child index is the position in solids, which holds because rebuildCompound adds the
  // children in that order.
  return index < static_cast<int>(s.size()) ? s[index] : nullptr;
}

std::uint32_t Actor::poseVersion() {
  const btTransform& p = object->getWorldTransform();
  if (!(p.getOrigin() == seenPose.getOrigin() && p.getBasis() == seenPose.getBasis())) {
    seenPose = p;
    ++version;
  }
  return version;
}

bool Actor::dynamicBody() const {
  return kind == Kind::Body && body && !body->owner->isKinematic();
}

ColliderState::ColliderState(Collider* c) : owner(c) {
  static std::uint64_t nextSeq = 1;
  // Grows with each record made, so a lower number means an older collider; queries use it to
  // order their results.
  seq = nextSeq++;
  local.setIdentity();
  actor.single = this;
}

BodyState::BodyState(Rigidbody* r) : owner(r) {
  // Room for the colliders of a typical rig, so a body built inactive and switched on
  // later takes its colliders without allocating.
  solids.reserve(8);
  triggers.reserve(8);
  compound = std::make_unique<btCompoundShape>(false, 0);
  btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, compound.get(), btVector3(1, 1, 1));
  rb = std::make_unique<btRigidBody>(info);
  rb->setActivationState(DISABLE_DEACTIVATION);
  rb->setDamping(0, 0);
  rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb->setGravity(btVector3(0, 0, 0));
  actor.kind = Actor::Kind::Body;
  actor.body = this;
  actor.object = rb.get();
  rb->setUserPointer(&actor);
}

BodyState::~BodyState() = default;

void Warn(const Component& c, const char* what) {
  std::string type = c.typeName();
  // Keeps the last part of a qualified name: pl::BoxCollider is printed as BoxCollider.
  if (const auto colon = type.rfind("::"); colon != std::string::npos) type.erase(0, colon + 2);
  std::string line = "physics: ";
  line += type;
  line += " on '";
  line += c.gameObject().name;
  line += "': ";
  line += what;
  Debug::LogWarning(line);
}

// ---------------------------------------------------------------------------------------
// The world

World& World::Get() {
  // Never destroyed: components may outlive static destruction at exit.
  static World* world = [] {
    auto* w = new World();
    Engine::Get().AddSystem(w, SystemOrder::Physics);
    return w;
  }();
  return *world;
}

World::World() {
  InstallBulletPool();
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  subtree_.reserve(64);
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                      solver_.get(), config_.get());
  world_->setGravity(btVector3(0, 0, 0));  // gravity and drag are applied here, not by Bullet
  world_->setForceUpdateAllAabbs(false);
  btContactSolverInfo& solver = world_->getSolverInfo();
  solver.m_restitutionVelocityThreshold = kBounceThreshold;
  // Penetration is always resolved by moving bodies apart, never by adding velocity, so
  // a resting or slowly bouncing ball gains no energy from sinking in.
  solver.m_splitImpulse = 1;
  solver.m_splitImpulsePenetrationThreshold = 0;
  // One contact margin for every shape size, so small balls meet the ground a little
  // before they touch it.
  dispatcher_->setDispatcherFlags(0);
  dispatcher_->setNearCallback(&NearCallback);
  filter_ = std::make_unique<PairFilter>(*this);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  gContactAddedCallback = &ContactAdded;
  colliders_.reserve(256);
  bodies_.reserve(64);
}

void World::setIgnore(int a, int b, bool ignore) {
  // The matrix is kept symmetric: for layers 3 and 5, row 3 gets bit 5 and row 5 gets bit 3. Both
  // numbers must lie in 0 to 31 for the shifts to be defined.
  const std::uint32_t bitA = 1u << b, bitB = 1u << a;
  if (ignore) {
    ignore_[a] |= bitA;
    ignore_[b] |= bitB;
  } else {
    ignore_[a] &= ~bitA;
    ignore_[b] &= ~bitB;
  }
  // Re-adding every object re-evaluates every pair against the new matrix; contacts that
  // stop are dropped silently.
  for (ColliderState* c : colliders_) {
    // Colliders that belong to a body are left to readdBody below, which takes the body and its
    // triggers together.
    if (c->placed && !c->body) {
      removeActor(c->actor);
      addActor(c->actor);
    }
  }
  for (BodyState* b : bodies_) readdBody(*b);
  if (ignore) contacts_.forgetLayerPair(a, b);
}

// Empties the world but leaves the component records alive: they end up neither wanted nor placed,
// so enabling them later starts afresh.
void World::Reset() {
  for (ColliderState* c : colliders_) {
    if (c->placed) {
      if (c->body) {
        auto& v = c->actor.trigger ? c->body->triggers : c->body->solids;
        std::erase(v, c);
      }
      if (c->actor.inBullet) removeActor(c->actor);
    }
    c->placed = false;
    c->wanted = false;
    c->body = nullptr;
    ++c->generation;
  }
  for (BodyState* b : bodies_) {
    if (b->actor.inBullet) world_->removeRigidBody(b->rb.get());
    b->actor.inBullet = false;
    b->placed = false;
    b->wanted = false;
    b->solids.clear();
    b->triggers.clear();
    // The body is marked unplaced and its lists are empty, so this gives it an empty compound and
    // keeps it out of Bullet.
    rebuildCompound(*b);
  }
  colliders_.clear();
  bodies_.clear();
  contacts_.clear();
  gravity = Vector3(0, -19.62f, 0);
  ignore_.fill(0);
  Physics::queriesHitTriggers = true;
  aabbsStale_ = false;
}

// ---------------------------------------------------------------------------------------
// Bullet membership

void World::addActor(Actor& a) {
  if (a.inBullet) return;
  a.object->setCollisionFlags(CollisionFlagsFor(a));
  if (a.kind == Actor::Kind::Body) {
    world_->addRigidBody(static_cast<btRigidBody*>(a.object));
  } else {
    // Statics and riding triggers never move by Bullet's hand: resting, Bullet leaves their
    // bounds alone (statics are updated when moved, riders by placeRiders).
    a.object->forceActivationState(ISLAND_SLEEPING);
    world_->addCollisionObject(a.object);
    if (a.kind == Actor::Kind::BodyTrigger) {
      a.single->grownSet = false;
      a.body->ridersMoved = true;
    }
  }
  a.inBullet = true;
}

void World::removeActor(Actor& a) {
  if (!a.inBullet) return;
  if (a.kind == Actor::Kind::Body) world_->removeRigidBody(static_cast<btRigidBody*>(a.object));
  else world_->removeCollisionObject(a.object);
  a.inBullet = false;
}

// Leaving and re-entering makes Bullet drop the old pairs and run PairFilter again with the new
// layer and flags. The body's triggers are separate objects and need the same.
void World::readdBody(BodyState& b) {
  if (!b.placed) return;
  removeActor(b.actor);
  applyBodyFlags(b);
  addActor(b.actor);
  for (ColliderState* t : b.triggers) {
    removeActor(t->actor);
    addActor(t->actor);
  }
}

// Walks up from the collider's own object to the nearest wanted body. A disabled body is passed
// over, so its colliders attach to an enabled one higher up, or to none.
BodyState* World::resolveBody(const ColliderState& c) {
  for (const Transform* t = &c.owner->transform(); t; t = t->parent()) {
    if (auto* rb = t->gameObject().GetComponent<Rigidbody>())
      if (rb->state()->wanted) return rb->state();
  }
  return nullptr;
}

btTransform World::colliderWorldPose(const ColliderState& c) {
  return colliderWorldPose(c, c.owner->transform().lossyScale());
}

btTransform World::colliderWorldPose(const ColliderState& c, const Vector3& scale) {
  const Transform& t = c.owner->transform();
  const Quaternion rot = t.rotation();
  // The centre is scaled, then rotated, then moved: centre (0, 1, 0) at scale 2 and position (5,
  // 0, 0), unrotated, ends at (5, 2, 0).
  const Vector3 pos = t.position() + rot * (scale * ColliderCenter(*c.owner));
  return btTransform(ToBt(rot), ToBt(pos));
}

btTransform World::bodyPose(const BodyState& b) {
  const Transform& t = b.owner->transform();
  return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

btTransform World::shapePose(const ColliderState& c) {
  // A solid on a body has no Bullet object of its own in use, so its pose is the body's pose times
  // its offset.
  if (c.body && !c.actor.trigger) return c.body->rb->getWorldTransform() * c.local;
  return c.object->getWorldTransform();
}

void World::rebuildShape(ColliderState& c) {
  Vector3 scale = c.owner->transform().lossyScale();
  if (!Finite(scale)) scale = Vector3(1);
  // Kept so that syncTransforms can detect a rescale and ContainsPoint can measure at the scale
  // the shape was built with.
  c.bakedScale = scale;
  c.shape = MakeShape(*c.owner, scale);
}

void World::place(ColliderState& c) {
  if (c.placed) return;
  if (!c.owner->gameObject().activeInHierarchy()) return;
  {
    const btTransform pose = colliderWorldPose(c);
    if (!Finite(pose)) {
      // Left out until its transform is finite again (retried at every step).
      if (!c.poseBad) Warn(*c.owner, "non-finite transform refused; the collider stays out of the world");
      c.poseBad = true;
      return;
    }
    c.poseBad = false;
  }
  rebuildShape(c);
  c.layer = c.owner->gameObject().layer();
  c.seenChange = c.owner->transform().changeCount();
  c.parentSeen = c.owner->transform().parent();
  c.localSeen = false;
  BodyState* b = resolveBody(c);
  c.body = b;
  c.actor.trigger = c.owner->isTrigger();
  c.actor.layer = c.layer;
  c.actor.body = b;
  c.actor.single = &c;
  if (b) {
    c.local = bodyPose(*b).inverse() * colliderWorldPose(c);
  } else {
    c.local = colliderWorldPose(c);
  }
  if (b && !c.actor.trigger) {
    c.actor.kind = Actor::Kind::Static;  // unused while riding in a compound
    b->solids.push_back(&c);
    c.placed = true;
    rebuildCompound(*b);
  } else {
    c.actor.kind = b ? Actor::Kind::BodyTrigger : Actor::Kind::Static;
    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(&c.actor);
    c.actor.object = c.object.get();
    const btTransform pose = b ? bodyPose(*b) * c.local : c.local;
    c.object->setWorldTransform(pose);
    c.object->setInterpolationWorldTransform(pose);
    if (b) b->triggers.push_back(&c);
    c.placed = true;
    addActor(c.actor);
  }
  aabbsStale_ = true;
}

// With keepContacts the contact records are left alone, for a collider about to be placed again;
// otherwise they are forgotten and the generation moves on.
void World::unplace(ColliderState& c, bool keepContacts) {
  if (!c.placed) return;
  if (!keepContacts) {
    contacts_.forget(&c);
    ++c.generation;
  }
  c.placed = false;
  if (c.body && !c.actor.trigger) {
    std::erase(c.body->solids, &c);
    // The compound refers to the shape by raw pointer, so it is rebuilt without it before
    // rebuildShape can free that shape.
    rebuildCompound(*c.body);
  } else {
    if (c.body) std::erase(c.body->triggers, &c);
    removeActor(c.actor);
  }
  c.body = nullptr;
}

void World::rebuildCompound(BodyState& b) {
  const bool was = b.actor.inBullet;
  // The body is out of Bullet while its shape and mass change, so no cached pair or contact refers
  // to the old shape.
  if (was) removeActor(b.actor);
  // The child tree is asked for from nine solids on; smaller compounds are searched child by
  // child.
  auto next = std::make_unique<btCompoundShape>(b.solids.size() > 8, static_cast<int>(b.solids.size()));
  for (ColliderState* c : b.solids) next->addChildShape(c->local, c->shape.get());
  // This frees the old compound while rb may still point to it; setCollisionShape below ends that
  // before Bullet uses the body again.
  b.compound = std::move(next);
  // One solid centred on the body (a ball) is used directly: cheaper contacts, and
  // Bullet's swept collision works on plain convex shapes only.
  b.direct = b.solids.size() == 1 && b.solids[0]->local.getOrigin().length2() < 1e-12f &&
             b.solids[0]->local.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-6f;
  b.rb->setCollisionShape(b.direct ? b.solids[0]->shape.get() : b.compound.get());
  applyBodyFlags(b);
  // A body that is being disabled is neither in Bullet nor placed by now, so losing its riders
  // does not bring it back.
  if (was || b.placed) addActor(b.actor);
  aabbsStale_ = true;
}

void World::applyBodyFlags(BodyState& b) {
  btRigidBody& rb = *b.rb;
  const Rigidbody& r = *b.owner;
  const RigidbodyConstraints k = r.constraints();
  // A frozen axis gets factor 0 and a free one 1; integrateVelocities multiplies the velocities by
  // the same factors.
  auto free = [&](RigidbodyConstraints f) { return HasFlag(k, f) ? 0.f : 1.f; };
  if (r.isKinematic()) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    // A mass of 0 makes Bullet set the static flag, so it is cleared afterwards to leave the body
    // kinematic.
    rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    btVector3 inertia = BodyInertia(b.solids, r.mass());
    rb.setCollisionFlags(rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                    btCollisionObject::CF_STATIC_OBJECT));
    rb.setMassProps(r.mass(), inertia);
  }
  rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                               free(RigidbodyConstraints::FreezePositionY),
                               free(RigidbodyConstraints::FreezePositionZ)));
  rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                free(RigidbodyConstraints::FreezeRotationY),
                                free(RigidbodyConstraints::FreezeRotationZ)));
  rb.updateInertiaTensor();
  rb.setActivationState(DISABLE_DEACTIVATION);
  // Swept collision (plain convex bodies only, see rebuildCompound) once a step moves the
  // body further than half its size.
  const float sweep = r.continuousCollision() ? CcdRadius(b.solids) : 0.f;
  rb.setCcdMotionThreshold(sweep);
  rb.setCcdSweptSphereRadius(sweep);
  b.rb->setCollisionFlags(b.rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  b.actor.layer = r.gameObject().layer();
}

// Moves the colliders of a body's subtree to wherever they now belong.
void World::rehomeSubtree(BodyState& b, bool bodyLeaving) {
  if (bodyLeaving) {
    // Everything riding on the body leaves with it; contacts end without exits.
    std::vector<ColliderState*> riders = b.solids;
    riders.insert(riders.end(), b.triggers.begin(), b.triggers.end());
    for (ColliderState* c : riders) unplace(*c);
    for (ColliderState* c : riders)
      if (c->wanted && !c->owner->gameObject().destroyed()) place(*c);
    return;
  }
  subtree_.clear();
  b.owner->gameObject().GetComponentsInChildren(subtree_);
  for (Collider* col : subtree_) {
    ColliderState& c = *col->state();
    if (!c.wanted || !c.placed) continue;
    if (resolveBody(c) == c.body) continue;
    unplace(c);
    place(c);
  }
}

// ---------------------------------------------------------------------------------------
// Component plumbing

void World::enableCollider(ColliderState& c) {
  if (c.wanted) return;
  c.wanted = true;
  colliders_.push_back(&c);
  place(c);
}

void World::disableCollider(ColliderState& c) {
  if (!c.wanted) return;
  c.wanted = false;
  unplace(c);
  std::erase(colliders_, &c);
}

void World::colliderChanged(ColliderState& c, bool keepContacts) {
  // A collider outside the world needs nothing now: place reads the component's values when it
  // goes in.
  if (!c.placed) return;
  unplace(c, keepContacts);
  place(c);
}

void World::materialChanged(ColliderState& c) {
  // New contact points take the new friction and bounce: pairs of its object generate again.
  if (!c.placed) return;
  ++(c.body && !c.actor.trigger ? c.body->actor : c.actor).version;
}

void World::forgetCollider(ColliderState& c) {
  // The component is going away; no hierarchy walks here (its object may be half gone).
  contacts_.forget(&c);
  if (c.placed) {
    if (c.body && !c.actor.trigger) {
      std::erase(c.body->solids, &c);
      rebuildCompound(*c.body);
    } else {
      if (c.body) std::erase(c.body->triggers, &c);
      removeActor(c.actor);
    }
  }
  c.placed = false;
  c.wanted = false;
  std::erase(colliders_, &c);
}

void World::enableBody(BodyState& b) {
  if (b.wanted || !b.owner->gameObject().activeInHierarchy()) return;
  // Must be set before rehomeSubtree, because resolveBody accepts wanted bodies only.
  b.wanted = true;
  b.placed = true;
  bodies_.push_back(&b);
  btTransform pose = bodyPose(b);
  if (!Finite(pose.getOrigin()) || !Finite(FromBt(pose.getRotation()))) {
    Warn(*b.owner, "non-finite transform refused; the body starts at the origin");
    pose.setIdentity();
  }
  b.rb->setWorldTransform(pose);
  b.rb->setInterpolationWorldTransform(pose);
  b.seenChange = b.owner->transform().changeCount();
  applyBodyFlags(b);
  addActor(b.actor);
  rehomeSubtree(b, false);
  aabbsStale_ = true;
}

void World::disableBody(BodyState& b) {
  if (!b.wanted) return;
  b.wanted = false;
  if (!b.placed) return;
  // Taken out and marked unplaced before the riders leave; otherwise rebuildCompound would add the
  // body again as each solid goes.
  removeActor(b.actor);
  b.placed = false;
  std::erase(bodies_, &b);
  rehomeSubtree(b, true);
  rebuildCompound(b);
}

void World::bodyChanged(BodyState& b) {
  if (!b.placed) {
    applyBodyFlags(b);
    return;
  }
  if (b.actor.layer != b.owner->gameObject().layer()) {
    readdBody(b);
    return;
  }
  // Kinematic flag, mass or constraints: the body stays in the world with its pairs;
  // its contact points start afresh.
  applyBodyFlags(b);
  b.rb->setCollisionFlags(CollisionFlagsFor(b.actor));
  resetBodyPairs(b);
}

void World::resetBodyPairs(BodyState& b) {
  const btBroadphaseProxy* proxy = b.rb->getBroadphaseHandle();
  if (!b.actor.inBullet || !proxy) return;
  btBroadphasePairArray& pairs = world_->getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i)
    if (pairs[i].m_pProxy0 == proxy || pairs[i].m_pProxy1 == proxy) clearPoints(pairs[i]);
}

void World::clearPoints(btBroadphasePair& pair) {
  ForgetPairMemo(pair);
  if (!pair.m_algorithm) return;
  manifolds_.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds_);
  for (int i = 0; i < manifolds_.size(); ++i)
    if (manifolds_[i]->getNumContacts() > 0) manifolds_[i]->clearManifold();
}

void World::forgetBody(BodyState& b) {
  if (b.placed) {
    removeActor(b.actor);
    std::erase(bodies_, &b);
    // Riders lose their home; they are placed again at the next sync.
    for (ColliderState* c : b.solids) {
      contacts_.forget(c);
      ++c->generation;
      // The lists are cleared after the loop, not edited inside it. wanted stays as it was, and
      // that is what lets syncTransforms place the rider again.
      c->placed = false;
      c->body = nullptr;
    }
    for (ColliderState* c : b.triggers) {
      contacts_.forget(c);
      ++c->generation;
      removeActor(c->actor);
      c->placed = false;
      c->body = nullptr;
    }
  }
  b.solids.clear();
  b.triggers.clear();
  b.placed = false;
  b.wanted = false;
}

// ---------------------------------------------------------------------------------------
// Transforms

// Margin of a riding trigger's broadphase box (world units).
constexpr float kRiderMargin = 0.5f;

void World::placeRiders() {
  for (BodyState* b : bodies_) {
    if (b->triggers.empty()) continue;
    const btTransform& pose = b->rb->getWorldTransform();
    if (!b->ridersMoved && pose.getOrigin() == b->ridersPose.getOrigin() &&
        pose.getBasis() == b->ridersPose.getBasis())
      continue;
    b->ridersMoved = false;
    b->ridersPose = pose;
    for (ColliderState* t : b->triggers) placeRider(*t, pose * t->local);
  }
}

void World::placeRider(ColliderState& c, const btTransform& pose) {
  c.object->setWorldTransform(pose);
  c.object->setInterpolationWorldTransform(pose);
  if (!c.actor.inBullet) return;
  btVector3 mn, mx;
  c.shape->getAabb(pose, mn, mx);
  if (c.grownSet && c.grownMin.x() <= mn.x() && c.grownMin.y() <= mn.y() && c.grownMin.z() <= mn.z() &&
      mx.x() <= c.grownMax.x() && mx.y() <= c.grownMax.y() && mx.z() <= c.grownMax.z())
    return;
  const btVector3 margin(kRiderMargin, kRiderMargin, kRiderMargin);
  c.grownMin = mn - margin;
  c.grownMax = mx + margin;
  c.grownSet = true;
  broadphase_->setAabb(c.object->getBroadphaseHandle(), c.grownMin, c.grownMax, dispatcher_.get());
}

// Without this the poses written by writeBack would look like moves by game code at the next sync.
void World::refreshSeen(BodyState& b) {
  b.seenChange = b.owner->transform().changeCount();
  for (ColliderState* c : b.solids) c->seenChange = c->owner->transform().changeCount();
  for (ColliderState* c : b.triggers) c->seenChange = c->owner->transform().changeCount();
}

void World::syncTransforms() {
  // Bodies first: a body whose transform game code moved is placed there (velocity kept).
  for (BodyState* b : bodies_) {
    if (b->actor.layer != b->owner->gameObject().layer()) readdBody(*b);
    const Transform& t = b->owner->transform();
    if (t.changeCount() == b->seenChange) continue;
    b->seenChange = t.changeCount();
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();
    if (!Finite(pos) || !Finite(rot)) {
      if (!b->poseBad) Warn(*b->owner, "non-finite transform refused; the body stays where it was");
      b->poseBad = true;
      continue;
    }
    b->poseBad = false;
    const btTransform pose(ToBt(rot), ToBt(pos));
    b->rb->setWorldTransform(pose);
    b->rb->setInterpolationWorldTransform(pose);
    aabbsStale_ = true;
  }
  // Colliders: re-home on reparenting, a layer change or a rescale; follow otherwise.
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    ColliderState& c = *colliders_[i];
    if (!c.placed) {
      if (c.wanted) place(c);  // lost its body
      continue;
    }
    const Transform& t = c.owner->transform();
    const bool layerChanged = c.layer != c.owner->gameObject().layer();
    if (!layerChanged && t.changeCount() == c.seenChange) continue;
    c.seenChange = t.changeCount();
    // A new layer or scale rebuilds the collider in place (its contacts carry on while
    // they still hold); moving to another body is a new collider (contacts dropped).
    const Transform* bodyT = c.body ? &c.body->owner->transform() : nullptr;
    const bool onBody = bodyT && t.parent() == bodyT;
    // A direct child's world scale, as its transform would work it out (without making it
    // work out its whole world pose).
    const Vector3 scale = onBody ? bodyT->lossyScale() * t.localScale() : t.lossyScale();
    const bool rebuild = layerChanged || scale != c.bakedScale;
    if (!rebuild && bodyT == &t) continue;  // fixed offset on its body
    bool newHome = false;
    if (bodyT) {
      newHome = !t.IsChildOf(*bodyT);
    } else if (t.parent() != c.parentSeen) {
      newHome = resolveBody(c) != nullptr;  // moved under a body
      c.parentSeen = t.parent();
    }
    if (newHome || rebuild) {
      unplace(c, !newHome);
      place(c);
      continue;
    }
    if (onBody) {
      // A direct child of its body: its pose on the body follows from its own local values
      // and the body's scale, so a body that moved leaves it where it was on the body.
      const Vector3 bodyScale = bodyT->lossyScale();
      if (c.localSeen && t.localPosition() == c.seenLocalPosition && t.localRotation() == c.seenLocalRotation &&
          bodyScale == c.seenBodyScale)
        continue;
      const Quaternion rot = t.localRotation();
      const Vector3 pos = bodyScale * t.localPosition() + rot * (scale * ColliderCenter(*c.owner));
      const btTransform local(ToBt(rot), ToBt(pos));
      if (!Finite(local)) {
        if (!c.poseBad) Warn(*c.owner, "non-finite transform refused; the collider stays where it was");
        c.poseBad = true;
        continue;
      }
      c.poseBad = false;
      c.localSeen = true;
      c.seenLocalPosition = t.localPosition();
      c.seenLocalRotation = rot;
      c.seenBodyScale = bodyScale;
      if (!SameTransform(local, c.local)) moveOnBody(c, local);
      continue;
    }
    c.localSeen = false;
    const btTransform world = colliderWorldPose(c, scale);
    if (!Finite(world)) {
      if (!c.poseBad) Warn(*c.owner, "non-finite transform refused; the collider stays where it was");
      c.poseBad = true;
      continue;
    }
    c.poseBad = false;
    if (c.body) {
      // The body's Bullet pose equals its transform here (taken over above).
      const btTransform local = c.body->rb->getWorldTransform().inverseTimes(world);
      if (!SameTransform(local, c.local)) moveOnBody(c, local);
    } else {
      c.local = world;
      c.object->setWorldTransform(world);
      c.object->setInterpolationWorldTransform(world);
      world_->updateSingleAabb(c.object.get());
      aabbsStale_ = true;
    }
  }
}

void World::moveOnBody(ColliderState& c, const btTransform& local) {
  c.local = local;
  if (c.actor.trigger) {
    c.body->ridersMoved = true;
  } else if (c.body->direct) {
    rebuildCompound(*c.body);  // no longer centred: back to a compound
  } else {
    const auto it = std::find(c.body->solids.begin(), c.body->solids.end(), &c);
    c.body->compound->updateChildTransform(static_cast<int>(it - c.body->solids.begin()), local);
    ++c.body->actor.version;
  }
  aabbsStale_ = true;
}

void World::prepareQueries() {
  syncTransforms();
  placeRiders();
  if (aabbsStale_) {
    world_->updateAabbs();  // bodies and their triggers; statics are kept up to date
    aabbsStale_ = false;
  }
}

// ---------------------------------------------------------------------------------------
// The fixed step

void World::integrateVelocities(float dt) {
  const btVector3 g = ToBt(gravity);
  for (BodyState* b : bodies_) {
    btRigidBody& rb = *b->rb;
    const Rigidbody& r = *b->owner;
    b->touched = false;
    if (r.isKinematic()) {
      if (b->hasMovePos || b->hasMoveRot) {
        btTransform target = rb.getWorldTransform();
        if (b->hasMovePos) target.setOrigin(ToBt(b->movePos));
        if (b->hasMoveRot) target.setRotation(ToBt(b->moveRot));
        b->kinematicVelocity = FromBt((target.getOrigin() - rb.getWorldTransform().getOrigin()) / dt);
        rb.setWorldTransform(target);  // Bullet derives the sweep velocity from the old pose
      } else {
        b->kinematicVelocity = Vector3(0);
      }
    } else {
      if (b->hasMovePos || b->hasMoveRot) {
        btTransform target = rb.getWorldTransform();
        if (b->hasMovePos) target.setOrigin(ToBt(b->movePos));
        if (b->hasMoveRot) target.setRotation(ToBt(b->moveRot));
        rb.setWorldTransform(target);
        rb.setInterpolationWorldTransform(target);
      }
      btVector3 v = rb.getLinearVelocity() + ToBt(b->deltaV) + ToBt(b->accel) * dt;
      if (r.useGravity()) v += g * dt;
      v *= std::max(0.f, 1.f - r.drag() * dt);
      v *= rb.getLinearFactor();
      btVector3 w = rb.getAngularVelocity() + ToBt(b->deltaW) + ToBt(b->angAccel) * dt;
      w *= std::max(0.f, 1.f - r.angularDrag() * dt);
      w *= rb.getAngularFactor();
      rb.setLinearVelocity(v);
      rb.setAngularVelocity(w);
      b->preStepVelocity = FromBt(v);
    }
    b->hasMovePos = b->hasMoveRot = false;
    b->deltaV = b->accel = b->deltaW = b->angAccel = Vector3(0);
  }
}

void World::writeBack(float dt) {
  const btVector3 g = ToBt(gravity);
  for (BodyState* b : bodies_) {
    btRigidBody& rb = *b->rb;
    const Rigidbody& r = *b->owner;
    if (!r.isKinematic()) {
      // Free flight: Bullet moved the body with the end-of-step velocity; the exact path
      // under constant gravity lies half a step's gravity lower in velocity, which is
      // g·dt²/2 higher in position.
      if (!b->touched && r.useGravity()) {
        btTransform& wt = rb.getWorldTransform();
        const btVector3 fix = -g * (0.5f * dt * dt * std::max(0.f, 1.f - r.drag() * dt)) * rb.getLinearFactor();
        wt.setOrigin(wt.getOrigin() + fix);
        rb.setInterpolationWorldTransform(wt);
      }
      if (!Finite(rb.getWorldTransform().getOrigin()) || !Finite(rb.getLinearVelocity())) {
        Warn(r, "simulation produced a non-finite state; body reset to its last pose");
        const btTransform pose = bodyPose(*b);
        rb.setWorldTransform(pose);
        rb.setInterpolationWorldTransform(pose);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        continue;
      }
    }
    const btTransform& wt = rb.getWorldTransform();
    Transform& t = b->owner->transform();
    if (t.changeCount() != b->seenChange) continue;  // moved by game code meanwhile
    if (!r.isKinematic() || b->kinematicVelocity != Vector3(0) ||
        !SameTransform(wt, bodyPose(*b)))
      t.SetPositionAndRotation(FromBt(wt.getOrigin()), FromBt(wt.getRotation()));
    refreshSeen(*b);
  }
  aabbsStale_ = true;
}

void World::FixedStep(float dt) {
  if (!(dt > 0) || stepping_) return;
  stepping_ = true;
  syncTransforms();
  integrateVelocities(dt);
  placeRiders();
  contacts_.begin();
  world_->stepSimulation(dt, 0, dt);
  contacts_.gather(*dispatcher_);
  writeBack(dt);
  contacts_.deliver();
  stepping_ = false;
}

}  // namespace pl::physics_detail
