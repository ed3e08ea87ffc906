#include "scenes/goalkeeper_prefabs.h"

#include "base/tags.h"
#include "content/core/meshes.h"
#include "match/players/goal_area_triggers.h"
#include "match/players/goalkeeper.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scenes/prefab_kit.h"

namespace pl::scenes {
namespace {

// Layer of the goalkeeper's root (his own capsule); his volumes stay on the default layer
// so that the ball's trigger meets them.
constexpr const char* kGoalkeeperLayerName = "Goalkeeper";
// Depth of the penalty area in front of the goal line (16.5 m).
constexpr float kAreaDepth = 33.f;

// Keeps a volume at a bone's world position while keeping the keeper's own heading, so
// that a long box stays aligned with the direction shots come from whatever the arm does.
class BoneFollower : public Component {
 public:
  Ref<Transform> bone;
  Vector3 offset{0, 0, 0};  // in the bone's space
  void LateUpdate() override {
    if (Transform* b = bone.get()) transform().SetPosition(b->TransformPoint(offset));
  }
};

std::shared_ptr<Material> markerMaterial() {
  static const auto m = [] {
    auto mat = Material::Create("keeper marker", Color(1.f, 0.85f, 0.1f, 0.55f));
    mat->lit = false;
    mat->blend = BlendMode::Transparent;
    return mat;
  }();
  return m;
}

std::shared_ptr<const MeshData> markerMesh() {
  static const auto m = std::make_shared<const MeshData>(content::Cylinder(0.55f, 0.03f, 20));
  return m;
}

}  // namespace

rig::Look GoalkeeperPrefabDesc::DefaultLook() {
  rig::Look look;
  look.shirtColor = Color::Bytes(40, 160, 70);
  look.shorts = Color::Bytes(25, 25, 30);
  look.socks = Color::Bytes(40, 160, 70);
  look.gloves = true;
  look.gloveColor = Color::Bytes(245, 225, 50);
  return look;
}

game::goalkeeper& BuildGoalkeeper(const GoalkeeperPrefabDesc& d) {
  const int layer = Layers::Register(kGoalkeeperLayerName);
  const float half = d.goalWidth * 0.5f;
  const float standOff = Math::Clamp(d.standOff, 0.1f, 2.f);

  GameObject& root = GameObject::Create(d.name, d.parent);
  root.SetActive(false);
  root.SetTag(game::tags::kGoalkeeper);
  root.SetLayer(layer);
  root.transform().SetPositionAndRotation(d.goalCentre + Vector3(0, 0, -standOff), Math::Euler(0, 180.f, 0));

  // Root motion carries him; he neither falls nor is pushed, and only his volumes meet
  // the ball (through the contact rules), so the body has no solid shape.
  auto& rb = root.AddComponent<Rigidbody>();
  rb.SetMass(80.f);
  rb.SetUseGravity(false);
  rb.SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
  auto& capsule = root.AddComponent<CapsuleCollider>();
  capsule.SetIsTrigger(true);
  capsule.SetRadius(0.6f);
  capsule.SetHeight(rig::kHeight);
  capsule.SetCenter({0, rig::kHeight * 0.5f, 0});

  rig::Humanoid h = rig::Build(root, d.look);
  root.AddComponent<Animator>(rig::GoalkeeperController());

  // Body: a box on the pelvis from the knees to the shoulders, turned so that its up
  // axis points the way the keeper faces: a ball bouncing off it goes back up the pitch.
  // In its own axes: x across, y along his facing (depth), z downwards.
  GameObject& body = TaggedChild(*h.bones[rig::Pelvis], "bodyVolume", game::tags::kGoalkeeperBody, {0, 0, 0});
  body.transform().SetLocalRotation(Math::Euler(90.f, 0, 0));
  TriggerBox(body, {1.5f, 1.8f, 3.0f}, {0, 0, -0.25f});
  // Legs: a low box between the knees, the same orientation.
  GameObject& legs = TaggedChild(*h.bones[rig::Pelvis], "legsVolume", game::tags::kGoalkeeperBody, {0, -1.0f, 0});
  legs.transform().SetLocalRotation(Math::Euler(90.f, 0, 0));
  TriggerBox(legs, {1.6f, 1.8f, 1.0f});

  // Hands and feet: long boxes that follow each glove and boot but keep the keeper's
  // heading (their up axis along his facing, as the body's).
  struct Limb {
    rig::Bone bone;
    const char* name;
    const char* tag;
    Vector3 size;    // across, along his facing, up
    Vector3 offset;  // in the bone's space
  };
  const Limb limbs[] = {
      {rig::HandL, "leftHandVolume", game::tags::kGoalkeeperHand, {1.1f, 2.6f, 1.1f}, {0, -0.12f, 0}},
      {rig::HandR, "rightHandVolume", game::tags::kGoalkeeperHand, {1.1f, 2.6f, 1.1f}, {0, -0.12f, 0}},
      {rig::FootL, "leftFootVolume", game::tags::kGoalkeeperBody, {1.f, 2.4f, 1.f}, {0, 0.2f, 0}},
      {rig::FootR, "rightFootVolume", game::tags::kGoalkeeperBody, {1.f, 2.4f, 1.f}, {0, 0.2f, 0}},
  };
  for (const Limb& l : limbs) {
    GameObject& v = TaggedChild(root.transform(), l.name, l.tag, {0, 0, 0});
    v.transform().SetLocalRotation(Math::Euler(90.f, 0, 0));
    TriggerBox(v, l.size);
    auto& f = v.AddComponent<BoneFollower>();
    f.bone = h.bones[l.bone];
    f.offset = l.offset;
    v.transform().SetPosition(h.bones[l.bone]->TransformPoint(l.offset));
  }
  GameObject& hold = TaggedChild(*h.bones[rig::HandR], "rightHandTransform", nullptr, {0, -0.18f, 0.12f});
  GameObject& ballPoint = TaggedChild(root.transform(), "ballPoint", nullptr, {0, 2.05f, 0.55f});

  // Beside him: the goal-line ends and the marker (these must not move with him).
  GameObject& lineA = GameObject::Create(d.name + " line A", d.parent);
  lineA.transform().SetPosition(d.goalCentre + Vector3(half, 0, 0));
  GameObject& lineB = GameObject::Create(d.name + " line B", d.parent);
  lineB.transform().SetPosition(d.goalCentre + Vector3(-half, 0, 0));
  GameObject& marker = GameObject::Create(d.name + " marker", d.parent);
  marker.AddComponent<MeshRenderer>().Set(markerMesh(), markerMaterial());
  marker.transform().SetPosition(d.goalCentre + Vector3(0, 0.4f, 0));
  marker.SetActive(false);

  auto& gk = root.AddComponent<game::goalkeeper>();
  gk.vectorLinePointA = &lineA.transform();
  gk.vectorLinePointB = &lineB.transform();
  gk.intersecPointObject = &marker.transform();
  gk.rightHandTransform = &hold.transform();
  gk.ballPoint = &ballPoint;
  if (d.active) root.SetActive(true);
  return gk;
}

GoalAreaObjects BuildGoalAreaTriggers(const GoalAreaDesc& d) {
  GoalAreaObjects o;
  const Vector3 g = d.goalCentre;
  const float half = d.goalWidth * 0.5f;
  auto volume = [&](const char* name, Transform* parent, Vector3 centre) -> GameObject& {
    GameObject& v = GameObject::Create(name, parent);
    v.transform().SetPosition(centre);
    return v;
  };

  // Speed-up: across the pitch 34 out, where a team-mate carrying the attack arrives.
  o.speedUpParent = &volume("goalkeeperSpeedUp", d.parent, g);
  o.speedUp = &volume("goalkeeperSpeedUpVolume", &o.speedUpParent->transform(), g + Vector3(0, 2.f, -34.f));
  TriggerBox(*o.speedUp, {60.f, 4.f, 4.f});
  o.speedUp->AddComponent<game::goalkeeperSpeedUpTrigger>();

  // Outer boundary: an ankle-high fence along the edge of the penalty area and down both
  // of its sides, so that only a ball rolling in (and the keeper running out) crosses it;
  // shots pass above it.
  o.outerBoundary = &volume("goalOuterBoundary", d.parent, g);
  TriggerBox(*o.outerBoundary, {81.f, 0.5f, 1.f}, {0, 0.25f, -kAreaDepth});
  TriggerBox(*o.outerBoundary, {1.f, 0.5f, kAreaDepth}, {-40.5f, 0.25f, -kAreaDepth * 0.5f});
  TriggerBox(*o.outerBoundary, {1.f, 0.5f, kAreaDepth}, {40.5f, 0.25f, -kAreaDepth * 0.5f});
  o.outerBoundary->AddComponent<game::goalouterboundary>();

  // Side dive volumes just in front of the line, from a little inside each post to beyond
  // it, so that only a ball already bound for a corner enters one; the keeper facing the
  // pitch has his left at +x.
  const float inner = half - 2.7f, outer = half + 1.2f, depth = 4.f;
  const Vector3 size{outer - inner, 5.4f, depth};
  o.leftDive = &volume("leftDive", d.parent, g + Vector3((inner + outer) * 0.5f, 2.7f, -depth * 0.5f - 0.5f));
  TriggerBox(*o.leftDive, size);
  o.leftDive->AddComponent<game::leftdive>();
  o.rightDive = &volume("rightDive", d.parent, g + Vector3(-(inner + outer) * 0.5f, 2.7f, -depth * 0.5f - 0.5f));
  TriggerBox(*o.rightDive, size);
  o.rightDive->AddComponent<game::rightdive>();

  o.midBoundary = &volume("midGoalBoundary", d.parent, g + Vector3(0, 2.6f, -1.f));
  TriggerBox(*o.midBoundary, {2.f * inner, 5.2f, 2.f});
  o.midBoundary->AddComponent<game::midGoalBoundaryTrigger>();
  return o;
}

GameObject& BuildStandingObstacle(const std::string& name, const Vector3& position, float yaw, Transform* parent,
                                  bool active) {
  GameObject& root = GameObject::Create(name, parent);
  root.SetActive(false);
  root.SetTag(game::tags::kObstacle);
  root.transform().SetPositionAndRotation(position, Math::Euler(0, yaw, 0));
  auto& box = root.AddComponent<BoxCollider>();
  box.SetSize({1.3f, rig::kHeight, 0.7f});
  box.SetCenter({0, rig::kHeight * 0.5f, 0});
  rig::Look look;
  look.shirtColor = look.socks = Color::Bytes(150, 155, 165);
  look.shorts = look.boots = Color::Bytes(105, 110, 120);
  look.skin = look.hair = Color::Bytes(180, 185, 192);
  rig::Humanoid h = rig::Build(root, look);
  // The wall stance: hands crossed in front of the hips, feet together.
  h.bones[rig::UpperArmL]->SetLocalRotation(Math::Euler(-18.f, 0, 14.f));
  h.bones[rig::UpperArmR]->SetLocalRotation(Math::Euler(-18.f, 0, -14.f));
  h.bones[rig::LowerArmL]->SetLocalRotation(Math::Euler(-40.f, 0, 30.f));
  h.bones[rig::LowerArmR]->SetLocalRotation(Math::Euler(-40.f, 0, -30.f));
  root.AddComponent<game::StandingObstacles>();
  if (active) root.SetActive(true);
  return root;
}

}  // namespace pl::scenes
