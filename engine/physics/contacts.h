// Contact bookkeeping: after each step, reads Bullet's manifolds into collider pairs,
// compares them with the previous step's pairs and delivers enter and exit callbacks
// (triggers first, then collisions). Keeps its buffers between steps, so a steady scene
// allocates nothing here.
#pragma once

#include "platform/physics.h"

#include <cstdint>
#include <vector>

class btCollisionDispatcher;
struct btBroadphasePair;

namespace pl::physics_detail {

struct ColliderState;

struct Actor;

class ContactTracker {
 public:
  // Room for the pairs and contacts of a busy scene, so that a step allocates nothing.
  ContactTracker() {
    current_.reserve(256);
    previous_.reserve(256);
    events_.reserve(128);
    points_.reserve(512);
    scratch_.reserve(64);
  }
  // Starts collecting the pairs of a step.
  void begin() { current_.clear(); }
  // Tests a broadphase pair with a trigger on one side (called during the step's
  // collision detection instead of Bullet's contact generation: triggers need only a
  // yes or no, never contact points).
  // The answer is kept on the broadphase pair and reused while neither side moved.
  void testTriggerPair(Actor& a, Actor& b, btBroadphasePair& pair);
  // Reads the manifolds of the step just taken and queues the enter and exit events.
  void gather(btCollisionDispatcher& dispatcher);
  // Calls the queued events' callbacks; events whose colliders left the world are skipped.
  void deliver();
  // Drops every pair of a collider leaving the world, without exit events.
  void forget(const ColliderState* c);
  // Drops, without exit events, every pair between layers a and b.
  void forgetLayerPair(int a, int b);
  // Drops everything.
  void clear();
  // Number of pairs currently in contact (triggers and collisions).
  int pairCount() const { return static_cast<int>(previous_.size()); }

 private:
  struct Pair {
    std::uint64_t seqA = 0, seqB = 0;  // seqA < seqB
    ColliderState* a = nullptr;
    ColliderState* b = nullptr;
    bool trigger = false;
    const void* manifold = nullptr;  // first manifold seen for the pair (this step only)
    bool aIsBody0 = true;
    bool operator<(const Pair& o) const;
    bool sameKey(const Pair& o) const {
      return seqA == o.seqA && seqB == o.seqB && trigger == o.trigger;
    }
  };
  struct Event {
    ColliderState* a = nullptr;
    ColliderState* b = nullptr;
    std::uint32_t genA = 0, genB = 0;
    bool trigger = false;
    bool enter = false;
    int firstPoint = 0, pointCount = 0;  // into points_, normals towards a
    Vector3 relativeVelocity{0, 0, 0};   // a minus b
  };
  void queue(const Pair& p, bool enter);
  void push(ColliderState* c0, ColliderState* c1, bool trigger, const void* manifold);
  bool live(const Event& e) const;
  void deliverTrigger(const Event& e, ColliderState* self, ColliderState* other);
  void deliverCollision(const Event& e, ColliderState* self, ColliderState* other, bool selfIsA);

  std::vector<Pair> current_, previous_;
  std::vector<Event> events_;
  std::vector<ContactPoint> points_;   // contact points of queued collision enters
  std::vector<ContactPoint> scratch_;  // the points handed to one callback
  const btCollisionDispatcher* dispatcher_ = nullptr;
};

// Velocity a collider's side had at the start of the step (zero when static).
Vector3 SideVelocity(const ColliderState& c);

}  // namespace pl::physics_detail
