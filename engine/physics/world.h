// The physics service behind platform/physics.h: one Bullet dynamics world, the records
// that tie Bullet objects to colliders and bodies, and the fixed step the frame loop
// calls. Internal to engine/physics.
#pragma once

#include "engine/core/engine.h"
#include "engine/physics/contacts.h"
#include "platform/physics.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace pl::physics_detail {

struct BodyState;
struct ColliderState;

// One Bullet collision object and what it carries. Its user pointer points here.
struct Actor {
  enum class Kind : std::uint8_t {
    Static,       // one collider without a body
    BodyTrigger,  // one trigger collider riding on a body
    Body,         // a body's rigid object; its compound holds the body's solid colliders
  };
  Kind kind = Kind::Static;
  btCollisionObject* object = nullptr;  // owned by the collider or body record
  BodyState* body = nullptr;            // BodyTrigger and Body
  ColliderState* single = nullptr;      // Static and BodyTrigger
  int layer = 0;                        // collision-matrix layer of the object
  bool trigger = false;                 // carries a trigger collider
  bool inBullet = false;                // added to the Bullet world
  std::uint32_t version = 0;            // bumped whenever its pose or parts may have changed
  btTransform seenPose = btTransform::getIdentity();  // pose at the last version check

  // The version, bumped first when the object's pose differs from the one last seen.
  std::uint32_t poseVersion();

  // The collider of compound child `index` (-1 for a plain shape); null when unknown.
  ColliderState* colliderAt(int index) const;
  // True for a body that is simulated (not kinematic).
  bool dynamicBody() const;
  bool hasBody() const { return body != nullptr; }
};

// Per-collider record, created with the component and destroyed with it.
struct ColliderState {
  explicit ColliderState(Collider* c);
  Collider* owner;
  std::uint64_t seq;  // creation order (stable query order and event order)
  std::unique_ptr<btCollisionShape> shape;  // scaled to the transform's lossy scale
  std::unique_ptr<btCollisionObject> object;  // own object when static or a body trigger
  Actor actor;                                // describes `object`
  BodyState* body = nullptr;  // the body it rides on, or null (static)
  btTransform local;          // pose relative to the body (or world pose when static)
  Vector3 bakedScale{1, 1, 1};
  std::uint64_t seenChange = 0;  // transform changeCount last taken over
  const Transform* parentSeen = nullptr;  // parent when last placed or moved
  std::uint32_t generation = 0;  // bumped whenever it leaves the world
  bool wanted = false;           // between OnEnable and OnDisable
  bool placed = false;           // present in the Bullet world
  bool poseBad = false;          // a non-finite pose was refused (warned once)
  int layer = 0;
  // A riding trigger's box in the broadphase: its bounds grown by a margin, moved only
  // when the trigger leaves it, so a trigger swinging or turning on its body seldom costs
  // the broadphase a tree update. Pairs it finds are still tested on the exact shapes.
  btVector3 grownMin{0, 0, 0}, grownMax{0, 0, 0};
  bool grownSet = false;
  // A direct child of its body: the local values (and the body's scale) its pose on the
  // body was made from.
  Vector3 seenLocalPosition{0, 0, 0};
  Quaternion seenLocalRotation{1, 0, 0, 0};
  Vector3 seenBodyScale{1, 1, 1};
  bool localSeen = false;
};

// Per-body record, created with the Rigidbody component.
struct BodyState {
  explicit BodyState(Rigidbody* r);
  ~BodyState();
  Rigidbody* owner;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  Actor actor;
  std::vector<ColliderState*> solids;    // compound children, in child order
  std::vector<ColliderState*> triggers;  // trigger colliders riding on the body
  Vector3 accel{0, 0, 0};      // pending Δv per second (Force/m + Acceleration)
  Vector3 deltaV{0, 0, 0};     // pending Δv (Impulse/m + VelocityChange)
  Vector3 angAccel{0, 0, 0};   // pending Δω per second
  Vector3 deltaW{0, 0, 0};     // pending Δω
  bool hasMovePos = false, hasMoveRot = false;
  Vector3 movePos{0, 0, 0};
  Quaternion moveRot{1, 0, 0, 0};
  Vector3 kinematicVelocity{0, 0, 0};  // of the last MovePosition step
  Vector3 preStepVelocity{0, 0, 0};    // velocity the solver started from
  std::uint64_t seenChange = 0;
  bool wanted = false;   // between OnEnable and OnDisable
  bool placed = false;   // in the Bullet world
  bool touched = false;  // the solver pushed it in the last step
  bool direct = false;   // the body's shape is its single solid's, not the compound
  bool poseBad = false;
  // Riding triggers are placed lazily (World::placeRiders): at the pose they were last
  // placed for, or again when one of them moved on the body.
  btTransform ridersPose = btTransform::getIdentity();
  bool ridersMoved = true;
};

// The physics service (an engine system). Created at the first use and never destroyed,
// so components outliving it at exit are harmless.
class World final : public EngineSystem {
 public:
  static World& Get();

  // EngineSystem.
  void FixedStep(float dt) override;
  void Reset() override;

  // Component plumbing.
  void enableCollider(ColliderState& c);
  void disableCollider(ColliderState& c);
  // A new shape or trigger flag; contacts of the collider carry on when `keepContacts`.
  void colliderChanged(ColliderState& c, bool keepContacts);
  void materialChanged(ColliderState& c);
  void forgetCollider(ColliderState& c);   // component destructor
  void enableBody(BodyState& b);
  void disableBody(BodyState& b);
  void bodyChanged(BodyState& b);  // kinematic flag, mass, constraints
  void forgetBody(BodyState& b);

  // Takes over transforms moved by game code (also done before queries).
  void syncTransforms();
  // Broadphase bounds up to date for queries.
  void prepareQueries();

  Vector3 gravity{0, -19.62f, 0};
  bool ignores(int a, int b) const { return (ignore_[a & 31] >> (b & 31)) & 1u; }
  void setIgnore(int a, int b, bool ignore);

  btDiscreteDynamicsWorld& bt() { return *world_; }
  ContactTracker& contacts() { return contacts_; }
  const std::vector<ColliderState*>& colliders() const { return colliders_; }

  // Finds the body a collider rides on (nearest enabled Rigidbody upwards), or null.
  static BodyState* resolveBody(const ColliderState& c);
  // The world pose of a collider's shape (object pose plus its scaled centre).
  static btTransform colliderWorldPose(const ColliderState& c);
  static btTransform colliderWorldPose(const ColliderState& c, const Vector3& lossyScale);
  // A body's pose: its object's world position and rotation.
  static btTransform bodyPose(const BodyState& b);
  // The world pose of a placed collider's shape as Bullet has it.
  static btTransform shapePose(const ColliderState& c);

 private:
  World();
  void place(ColliderState& c);
  void unplace(ColliderState& c, bool keepContacts = false);
  void rebuildShape(ColliderState& c);
  void rebuildCompound(BodyState& b);
  void applyBodyFlags(BodyState& b);
  void addActor(Actor& a);
  void removeActor(Actor& a);
  void readdBody(BodyState& b);
  void resetBodyPairs(BodyState& b);

 public:
  // Drops the contact points of a broadphase pair (its algorithm and manifolds stay).
  void clearPoints(btBroadphasePair& pair);

 private:
  void rehomeSubtree(BodyState& b, bool bodyLeaving);
  void moveOnBody(ColliderState& c, const btTransform& local);
  void placeRiders();
  void placeRider(ColliderState& c, const btTransform& pose);
  void refreshSeen(BodyState& b);
  void integrateVelocities(float dt);
  void writeBack(float dt);
  void markTouched();

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::vector<ColliderState*> colliders_;  // every collider that wants to be in the world
  std::vector<BodyState*> bodies_;         // every enabled body
  std::array<std::uint32_t, 32> ignore_{};
  ContactTracker contacts_;
  btManifoldArray manifolds_;  // scratch of clearPoints
  std::vector<Collider*> subtree_;  // scratch of rehomeSubtree, kept with its room
  bool aabbsStale_ = false;
  bool stepping_ = false;
};

// Writes a physics warning line naming the object.
void Warn(const Component& c, const char* what);

}  // namespace pl::physics_detail
