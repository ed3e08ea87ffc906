// The physics load of the gameplay scene (one ball, twenty-three capsule players with
// their body-part and follow triggers, the goal-area volumes, the pitch and the goal),
// stepped by our world and by a bare Bullet world holding the same shapes. Reports the
// median microseconds per fixed step, the ratios and heap allocations per step in steady
// state (every malloc-family call counted). Two bare worlds: `bare` runs Bullet's full
// contact generation on the trigger pairs; `fair` answers trigger pairs by their bounding
// boxes only (their broadphase overlap), the least any world must do to know them.
#include "base/pitch_geometry.h"
#include "bench/common/counting_allocator.h"
#include "engine/core/engine.h"
#include "engine/physics/world.h"
#include "platform/physics.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace pl;

// Running total for the calling thread, so a step's share is the difference between two reads
// taken around it.
long long AllAllocations() { return bench::Allocations(); }

constexpr float kPitchY = game::pitch::kSurfaceY;
// Fifty steps to the second, the same in both worlds, so 150 steps are 3 s of play.
constexpr float kDt = 0.02f;

// ---------------------------------------------------------------------------------------
// Scene description shared by both worlds

struct Part {
  enum Kind { Box, Sphere, Capsule } kind;
  // The centre is measured from the player's feet, not from the world origin.
  Vector3 center, size;  // size: box edges; x = radius (sphere, capsule), y = capsule height
  bool trigger;
};
// The scenes rely on the order of parts: the first becomes the solid body, and those after it are
// triggers that ride on it and never push anything.
struct Player {
  Vector3 feet;
  std::vector<Part> parts;  // parts[0] is the body capsule
};
struct StaticVolume {
  // For a capsule, size.x is the radius, size.y the full length with both caps, and a size.z above
  // 0 lays it along x. The crossbar's {0.12, 14.64, 1} is therefore a 14.64 long bar lying across
  // the goal.
  Vector3 center, size;
  bool trigger;
  bool capsule = false;  // goal frame: capsules along x (size.x length) or y
};

// Gives 22 outfield players with one body and four triggers each, then a keeper with one body and
// three triggers: 23 bodies and 91 triggers. Both worlds build from this list, so a change here
// alters their load alike.
std::vector<Player> Players() {
  std::vector<Player> out;
  auto outfield = [](Vector3 feet) {
    return Player{feet,
                  {{Part::Capsule, {0, 1.8f, 0}, {0.5f, 3.6f, 0}, false},
                   {Part::Box, {0, 2.4f, 0}, {1.0f, 0.8f, 0.6f}, true},      // chest
                   {Part::Box, {0, 0.6f, 0}, {1.0f, 1.2f, 0.6f}, true},      // legs
                   {Part::Sphere, {0, 3.3f, 0}, {0.3f, 0, 0}, true},          // head
                   {Part::Box, {0, 1.0f, 0}, {6.0f, 2.0f, 6.0f}, true}}};     // follow
  };
  // The lines run diagonally over the pitch, this one from (-50, -60) to (50, 60) in x and z. The
  // other team's player of the same index stands 2 further in x and 8 in z, so their 6 wide follow
  // boxes start clear of each other and can meet only once the players turn.
  for (int i = 0; i < 11; ++i) out.push_back(outfield({-50.f + 10.f * i, kPitchY, -60.f + 12.f * i}));
  for (int i = 0; i < 11; ++i) out.push_back(outfield({-48.f + 10.f * i, kPitchY, -55.f + 12.f * i + 3}));
  out.push_back(Player{{0, kPitchY, 103},
                       {{Part::Capsule, {0, 1.8f, 0}, {0.5f, 3.6f, 0}, false},
                        {Part::Box, {0, 1.8f, 0}, {1.2f, 3.6f, 0.8f}, true},      // body
                        {Part::Sphere, {-0.9f, 2.6f, 0.3f}, {0.35f, 0, 0}, true},  // hands
                        {Part::Sphere, {0.9f, 2.6f, 0.3f}, {0.35f, 0, 0}, true}}});
  return out;
}

// Yields 34 volumes: 28 triggers and 6 solids, which are the pitch, the three bars of the goal
// frame and two obstacles.
std::vector<StaticVolume> Statics() {
  std::vector<StaticVolume> v;
  // Ten thick and centred 5 below the grass, so its top face lies exactly at kPitchY, where the
  // players' feet are.
  v.push_back({{0, kPitchY - 5, 0}, {156, 10, 230}, false});  // pitch
  // Half the mouth height of 4.88, so volumes centred here sit level with the middle of the goal.
  const float gy = kPitchY + 2.44f;
  v.push_back({{-7.32f, gy, 105}, {0.12f, 4.88f, 0}, false, true});  // posts
  v.push_back({{7.32f, gy, 105}, {0.12f, 4.88f, 0}, false, true});
  v.push_back({{0, kPitchY + 4.88f, 105}, {0.12f, 14.64f, 1}, false, true});  // crossbar along x
  v.push_back({{0, gy, 106.5f}, {14.64f, 4.88f, 2}, true});    // net
  // Mirrors nine volumes about x = 0, eight of them triggers and one a solid obstacle.
  for (int s = -1; s <= 1; s += 2) {
    v.push_back({{s * 40.f, gy, 108}, {50, 10, 4}, true});     // out behind the goal
    v.push_back({{s * 70.f, kPitchY + 5, 0}, {4, 10, 220}, true});  // out at the side lines
    v.push_back({{s * 12.f, gy, 106}, {9, 8, 3}, true});       // miss wide of the goal
    v.push_back({{s * 12.f, kPitchY + 9, 106}, {9, 8, 3}, true});
    v.push_back({{s * 5.f, gy, 100}, {5, 5, 6}, true});        // dive volumes
    v.push_back({{s * 20.f, gy, 90}, {6, 5, 6}, true});        // speed-up volumes
    v.push_back({{s * 10.f, gy, 80}, {6, 5, 6}, true});
    v.push_back({{s * 30.f, gy, 75}, {6, 5, 6}, true});
    v.push_back({{s * 25.f, kPitchY + 1, 95}, {2, 2, 2}, false});  // standing obstacles
  }
  v.push_back({{0, kPitchY + 5, -110}, {140, 10, 4}, true});   // out at the far end
  v.push_back({{0, gy, 96}, {40, 10, 18}, true});              // goal outer boundary
  v.push_back({{0, gy, 98}, {14, 6, 8}, true});                // mid boundary
  for (int i = 0; i < 8; ++i) v.push_back({{-56.f + 16.f * i, kPitchY + 3, 60}, {4, 6, 4}, true});
  return v;
}

// ---------------------------------------------------------------------------------------
// Our world, through the components

struct OurScene {
  Rigidbody* ball = nullptr;
  std::vector<Transform*> players;
  std::vector<Transform*> limbs;  // body-part holders, moved as animated bones would be
  bool turning = false;  // players turn and their limbs move every step
  // Reported as counters. They come to 120 triggers (28 static, 91 on players, 1 on the ball) and
  // 24 bodies (23 players and the ball).
  int triggers = 0, bodies = 0;
  explicit OurScene(bool turn) : turning(turn) {
    // The engine and its physics world are reached through a shared Get(), so the scene clears
    // them before it adds anything. Two of these scenes can't be stepped side by side.
    Engine::Get().Reset();
    for (const StaticVolume& s : Statics()) {
      GameObject& g = GameObject::Create("static");
      g.transform().SetPosition(s.center);
      Collider* c;
      if (s.capsule) {
        auto& cap = g.AddComponent<CapsuleCollider>();
        cap.SetRadius(s.size.x);
        cap.SetHeight(s.size.y);
        cap.SetDirection(s.size.z > 0 ? CapsuleAxis::X : CapsuleAxis::Y);
        c = &cap;
      } else {
        auto& box = g.AddComponent<BoxCollider>();
        box.SetSize(s.size);
        c = &box;
      }
      c->SetIsTrigger(s.trigger);
      triggers += s.trigger;
    }
    for (const Player& p : Players()) {
      GameObject& root = GameObject::Create("player");
      root.transform().SetPosition(p.feet);
      bool first = true;
      for (const Part& part : p.parts) {
        // The body capsule goes on the root, which also receives the rigid body; each trigger gets
        // a child object of its own, so that it can be moved without moving the player.
        GameObject& holder = first ? root : GameObject::Create("part", &root.transform());
        if (!first) {
          holder.transform().SetLocalPosition({0, 0, 0});
          // The width test leaves out the follow box, which is 6 wide. Three holders per player
          // remain, 69 in all, and only those swing.
          if (part.kind != Part::Box || part.size.x < 2) limbs.push_back(&holder.transform());
        }
        first = false;
        Collider* c = nullptr;
        switch (part.kind) {
          case Part::Capsule: {
            auto& cap = holder.AddComponent<CapsuleCollider>();
            cap.SetCenter(part.center);
            cap.SetRadius(part.size.x);
            cap.SetHeight(part.size.y);
            c = &cap;
            break;
          }
          case Part::Box: {
            auto& box = holder.AddComponent<BoxCollider>();
            box.SetCenter(part.center);
            box.SetSize(part.size);
            c = &box;
            break;
          }
          case Part::Sphere: {
            auto& sph = holder.AddComponent<SphereCollider>();
            sph.SetCenter(part.center);
            sph.SetRadius(part.size.x);
            c = &sph;
            break;
          }
        }
        c->SetIsTrigger(part.trigger);
        triggers += part.trigger;
      }
      players.push_back(&root.transform());
      auto& rb = root.AddComponent<Rigidbody>();
      rb.SetMass(70);
      // Contacts can't tip a player over; the turning case sets rotations directly through the
      // transform.
      rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
      ++bodies;
    }
    GameObject& ball = GameObject::Create("ball");
    ball.transform().SetPosition({3, kPitchY + 0.22f, -80});
    ball.AddComponent<SphereCollider>().SetRadius(0.22f);
    GameObject& ballTrigger = GameObject::Create("ballTrigger", &ball.transform());
    // As a child at the ball's centre, the trigger travels with the ball and needs no code in
    // Step.
    ballTrigger.transform().SetLocalPosition({0, 0, 0});
    auto& t = ballTrigger.AddComponent<SphereCollider>();
    t.SetRadius(0.3f);
    t.SetIsTrigger(true);
    ++triggers;
    this->ball = &ball.AddComponent<Rigidbody>();
    ++bodies;
    this->ball->SetVelocity({0, 0, 30});
  }
  // Expects i to rise by one per call, since the ball's direction, the turn and the swing are all
  // derived from it.
  void Step(int i) {
    // Sends the ball back and forth so that it keeps meeting players and volumes: steps 0 to 149
    // start at +30, 150 to 299 at -30, and so on. At full speed one leg would cover 90 units.
    if (i % 150 == 0) ball->SetVelocity({0, 0, (i / 150) % 2 ? -30.f : 30.f});
    if (turning) {
      // One degree per step. The limbs' offset below climbs from 0 to 0.35 and drops back every
      // eight steps, so their poses change on each step.
      for (Transform* t : players) t->SetRotation(Math::Euler(0, float(i % 360), 0));
      const float swing = 0.05f * float(i % 8);
      for (Transform* t : limbs) t->SetLocalPosition({0, 0, swing});
    }
    // Steps the physics world directly rather than through a whole engine frame, so the timing
    // holds the transform writes above and the step, without other per-frame work.
    physics_detail::World::Get().FixedStep(kDt);
  }
};

// ---------------------------------------------------------------------------------------
// The bare Bullet world

struct SameOwnerFilter final : btOverlapFilterCallback {
  // Bullet asks this before it creates a pair. Static pairs are dropped, and so are objects with
  // the same owner, such as a player's body and his own triggers. Statics keep Bullet's default
  // index of -1, so the a < 0 test lets them meet moving objects.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    if (o0->isStaticObject() && o1->isStaticObject()) return false;
    const int a = o0->getUserIndex(), b = o1->getUserIndex();
    return a < 0 || a != b;
  }
};

// Trigger pairs (either side without contact response) answered by the broadphase's
// bounding-box overlap alone: no contact generation.
void AabbOnlyTriggers(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!o0->hasContactResponse() || !o1->hasContactResponse()) {
    // The boxes are already known to overlap when the callback runs; this only makes the pair's
    // data count as used.
    benchmark::DoNotOptimize(pair.m_pProxy0->m_aabbMin);
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

struct BareScene {
  // Each of these takes pointers to the ones declared before it, so the declaration order up to
  // the world must stay.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  SameOwnerFilter filter;
  // The world keeps raw pointers to shapes and objects. Holding them through unique_ptr keeps
  // their addresses fixed while the vectors grow.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btRigidBody* ball = nullptr;
  struct Rider {
    btCollisionObject* object;
    btRigidBody* body;
    // The trigger's pose relative to its body; the body's pose times this gives the world pose.
    btTransform local;
    bool limb;
  };
  // Players only. The ball is kept out so that the turning code doesn't overwrite its rotation.
  std::vector<btRigidBody*> playerBodies;
  std::vector<Rider> riders;
  bool turning = false;

  static btVector3 Bt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
  btCollisionShape* Shape(const Part& p) {
    switch (p.kind) {
      // Bullet's capsule height leaves out the caps: a player of height 3.6 and radius 0.5 passes
      // 2.6. Its boxes likewise take half edges.
      case Part::Capsule: shapes.push_back(std::make_unique<btCapsuleShape>(p.size.x, p.size.y - 2 * p.size.x)); break;
      case Part::Box: shapes.push_back(std::make_unique<btBoxShape>(Bt(p.size * 0.5f))); break;
      case Part::Sphere: shapes.push_back(std::make_unique<btSphereShape>(p.size.x)); break;
    }
    return shapes.back().get();
  }
  void AddStatic(btCollisionShape* s, const btTransform& t, bool trigger) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(s);
    o->setWorldTransform(t);
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Sleeping objects are skipped when bounding boxes are refreshed, because forced updates are
    // switched off in the constructor. A static moved later would keep its old box.
    o->forceActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(o.get());
    objects.push_back(std::move(o));
  }
  void AddRider(btCollisionShape* s, const btTransform& t, int owner, btRigidBody* body, bool limb) {
    auto o = std::make_unique<btCollisionObject>();
    // With an unturned body at the feet, this comes out as the part's own centre, for example (0,
    // 2.4, 0) for the chest. A rider without a body is added to the world but never moved.
    if (body) riders.push_back({o.get(), body, body->getWorldTransform().inverse() * t, limb});
    o->setCollisionShape(s);
    o->setWorldTransform(t);
    o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Must stay awake, otherwise its bounding box would not follow the poses written in Step.
    o->forceActivationState(DISABLE_DEACTIVATION);
    // Set before the object joins the world, because the overlap filter reads it as soon as pairs
    // are sought.
    o->setUserIndex(owner);
    world.addCollisionObject(o.get());
    objects.push_back(std::move(o));
  }
  btRigidBody* AddBody(btCollisionShape* s, float mass, const btTransform& t, int owner) {
    btVector3 inertia(0, 0, 0);
    s->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s, inertia);
    info.m_startWorldTransform = t;
    auto b = std::make_unique<btRigidBody>(info);
    // Keeps resting bodies in the simulation, so a step's cost doesn't fall as players settle.
    b->setActivationState(DISABLE_DEACTIVATION);
    b->setUserIndex(owner);
    world.addRigidBody(b.get());
    bodies.push_back(std::move(b));
    return bodies.back().get();
  }

  explicit BareScene(bool turn, bool fair = false) : turning(turn) {
    if (fair) dispatcher.setNearCallback(&AabbOnlyTriggers);
    // Twice 9.81, as the world has two units to a metre.
    world.setGravity(btVector3(0, -19.62f, 0));
    // Replaces Bullet's comparison of group and mask bits, so this callback alone decides which
    // pairs exist.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);
    // With the threshold at 0, overlapping contacts are pushed apart by a separate impulse, which
    // adds no speed to the bodies.
    world.getSolverInfo().m_splitImpulse = 1;
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    dispatcher.setDispatcherFlags(0);
    for (const StaticVolume& s : Statics()) {
      btCollisionShape* shape;
      btQuaternion rot = btQuaternion::getIdentity();
      if (s.capsule) {
        shapes.push_back(std::make_unique<btCapsuleShape>(s.size.x, s.size.y - 2 * s.size.x));
        // Bullet's capsule stands along y, so a quarter turn about z lays the crossbar along x.
        if (s.size.z > 0) rot = btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI);
      } else {
        shapes.push_back(std::make_unique<btBoxShape>(Bt(s.size * 0.5f)));
      }
      shape = shapes.back().get();
      AddStatic(shape, btTransform(rot, Bt(s.center)), s.trigger);
    }
    // Players take 0 to 22, and the ball with its trigger takes the next number, 23.
    int owner = 0;
    for (const Player& p : Players()) {
      const btTransform feet(btQuaternion::getIdentity(), Bt(p.feet));
      // Wrapping the capsule lets the body's origin lie at the feet, as it does for the player
      // roots in the other world, with the capsule 1.8 above it.
      auto compound = std::make_unique<btCompoundShape>(false, 1);
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(p.parts[0].center)), Shape(p.parts[0]));
      btRigidBody* body = AddBody(compound.get(), 70, feet, owner);
      // Counterpart of the frozen rotation in the other scene.
      body->setAngularFactor(btVector3(0, 0, 0));
      shapes.push_back(std::move(compound));
      playerBodies.push_back(body);
      for (std::size_t i = 1; i < p.parts.size(); ++i)
        AddRider(Shape(p.parts[i]), feet * btTransform(btQuaternion::getIdentity(), Bt(p.parts[i].center)), owner,
                 body, p.parts[i].kind != Part::Box || p.parts[i].size.x < 2);
      ++owner;
    }
    const btTransform at(btQuaternion::getIdentity(), btVector3(3, kPitchY + 0.22f, -80));
    shapes.push_back(std::make_unique<btSphereShape>(0.22f));
    ball = AddBody(shapes.back().get(), 1, at, owner);
    shapes.push_back(std::make_unique<btSphereShape>(0.3f));
    AddRider(shapes.back().get(), at, owner, ball, false);
    ball->setLinearVelocity(btVector3(0, 0, 30));
  }
  void Step(int i) {
    if (i % 150 == 0) ball->setLinearVelocity(btVector3(0, 0, (i / 150) % 2 ? -30.f : 30.f));
    if (turning) {
      const btQuaternion q(btVector3(0, 1, 0), float(i % 360) * SIMD_RADS_PER_DEG);
      for (btRigidBody* b : playerBodies) {
        btTransform t = b->getWorldTransform();
        t.setRotation(q);
        b->setWorldTransform(t);
        // Keeps Bullet's interpolation pose in line with the pose just written, instead of leaving
        // it at the old rotation.
        b->setInterpolationWorldTransform(t);
      }
    }
    // Zero substeps selects Bullet's variable step: one step of exactly kDt per call, with no time
    // accumulated between calls.
    world.stepSimulation(kDt, 0, kDt);
    // Riders follow their bodies (and their bones), as any user of a bare world must arrange.
    const btTransform swing(btQuaternion::getIdentity(), btVector3(0, 0, 0.05f * float(i % 8)));
    // Riders move after the step, so each step tests them at the poses written by the previous
    // one. The swing is applied in the body's space: at i = 3 a chest at (0, 2.4, 0) shifts to (0,
    // 2.4, 0.15) before the body's turn.
    for (const Rider& r : riders)
      r.object->setWorldTransform(r.body->getWorldTransform() * (turning && r.limb ? swing * r.local : r.local));
  }
};

// ---------------------------------------------------------------------------------------

template <class Scene>
double TimeStep(Scene& s, int i) {
  const auto t0 = std::chrono::steady_clock::now();
  s.Step(i);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// Sorts the caller's samples in place and takes the upper middle one, index 1500 of 3000; an empty
// list gives 0.
double Median(std::vector<double>& v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

constexpr int kWarmup = 600;  // lets contacts and Bullet's pools reach their steady size

// Our fixed step: median µs, allocations per step after warm-up.
void BM_OurFixedStep(benchmark::State& state) {
  OurScene scene(state.range(0) != 0);
  int i = 0;
  for (; i < kWarmup; ++i) scene.Step(i);
  std::vector<double> times;
  // Room for far more than the 3000 samples, because push_back runs inside the counted span and
  // its growth would show up as allocations of the step.
  times.reserve(1 << 20);
  long long allocs = 0, steps = 0;
  for (auto _ : state) {
    const long long a0 = AllAllocations();
    // Carries on from the warm-up's index, so the ball's runs and the turning continue without a
    // jump.
    times.push_back(TimeStep(scene, i++));
    allocs += AllAllocations() - a0;
    ++steps;
  }
  state.counters["median_us"] = Median(times);
  state.counters["allocs_per_step"] = double(allocs) / double(std::max(1LL, steps));
  state.counters["triggers"] = scene.triggers;
  state.counters["bodies"] = scene.bodies;
}
BENCHMARK(BM_OurFixedStep)->Arg(0)->Arg(1)->ArgName("turning")->Iterations(3000);

void BM_BareBulletStep(benchmark::State& state) {
  BareScene scene(state.range(0) != 0, state.range(1) != 0);
  int i = 0;
  for (; i < kWarmup; ++i) scene.Step(i);
  std::vector<double> times;
  times.reserve(1 << 20);
  long long allocs = 0, steps = 0;
  for (auto _ : state) {
    const long long a0 = AllAllocations();
    times.push_back(TimeStep(scene, i++));
    allocs += AllAllocations() - a0;
    ++steps;
  }
  state.counters["median_us"] = Median(times);
  state.counters["allocs_per_step"] = double(allocs) / double(std::max(1LL, steps));
}
// Runs the four combinations of standing or turning players with full or box-only trigger pairs.
BENCHMARK(BM_BareBulletStep)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"turning", "fair"})
    ->Iterations(3000);

// The three worlds stepped in turn, so machine noise hits them alike. `ratio` is ours
// against today's bare world, `fair_ratio` against the bare world with bounding-box
// triggers.
void BM_StepRatio(benchmark::State& state) {
  OurScene ours(state.range(0) != 0);
  BareScene bare(state.range(0) != 0);
  BareScene fair(state.range(0) != 0, true);
  int i = 0;
  for (; i < kWarmup; ++i) {
    ours.Step(i);
    bare.Step(i);
    fair.Step(i);
  }
  std::vector<double> a, b, f;
  a.reserve(1 << 20);
  b.reserve(1 << 20);
  f.reserve(1 << 20);
  for (auto _ : state) {
    // The three share one index, raised only after the last, so they are always at the same point
    // of the motion.
    a.push_back(TimeStep(ours, i));
    b.push_back(TimeStep(bare, i));
    f.push_back(TimeStep(fair, i));
    ++i;
  }
  const double ma = Median(a), mb = Median(b), mf = Median(f);
  state.counters["ours_us"] = ma;
  state.counters["bare_us"] = mb;
  state.counters["fair_us"] = mf;
  // Above 1 means our step is the slower one: 150 µs against 100 µs gives 1.5. An unmeasurable
  // divisor gives 0.
  state.counters["ratio"] = mb > 0 ? ma / mb : 0;
  state.counters["fair_ratio"] = mf > 0 ? ma / mf : 0;
}
BENCHMARK(BM_StepRatio)->Arg(0)->Arg(1)->ArgName("turning")->Iterations(3000);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The last scene's objects are still in the engine after the runs, as OurScene has no destructor
  // to remove them; they are cleared here, before static objects are destroyed at exit.
  pl::Engine::Get().Reset();
  return 0;
}
