#include "scenes/goalkeeper_prefabs.h"

#include "content/core/meshes.h"
#include "content/rig/goalkeeper_saves.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "players/goal_area_triggers.h"
#include "players/goalkeeper.h"

namespace pl::scenes {
namespace {

// Layer of the goalkeeper's root (his own capsule); his volumes stay on the default layer
// so that the ball's trigger meets them.
constexpr const char* kGoalkeeperLayerName = "Goalkeeper";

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

GameObject& child(Transform& parent, const char* name, const char* tag, Vector3 local) {
  GameObject& g = GameObject::Create(name, &parent);
  if (tag) g.SetTag(tag);
  g.transform().SetLocalPosition(local);
  return g;
}

BoxCollider& triggerBox(GameObject& g, Vector3 size, Vector3 center = {0, 0, 0}) {
  auto& box = g.AddComponent<BoxCollider>();
  box.SetIsTrigger(true);
  box.SetSize(size);
  box.SetCenter(center);
  return box;
}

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
  root.SetTag("goalkeeper");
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
  root.AddComponent<Animator>(rig::GoalkeeperSavesController());

  // Body: a box on the pelvis from the knees to the shoulders, turned so that its up
  // axis points the way the keeper faces: a ball bouncing off it goes back up the pitch.
  // In its own axes: x across, y along his facing (depth), z downwards.
  GameObject& body = child(*h.bones[rig::Pelvis], "bodyVolume", "goalkeeperbody", {0, 0, 0});
  body.transform().SetLocalRotation(Math::Euler(90.f, 0, 0));
  triggerBox(body, {1.5f, 1.8f, 3.0f}, {0, 0, -0.25f});
  // Legs: a low box between the feet (blocks along the ground), the same orientation.
  GameObject& legs = child(*h.bones[rig::Pelvis], "legsVolume", "goalkeeperbody", {0, -1.2f, 0});
  legs.transform().SetLocalRotation(Math::Euler(90.f, 0, 0));
  triggerBox(legs, {1.7f, 1.8f, 1.0f});

  // Hands: long boxes that follow each glove but keep the keeper's heading.
  for (rig::Bone hand : {rig::HandL, rig::HandR}) {
    GameObject& v = child(root.transform(), hand == rig::HandL ? "leftHandVolume" : "rightHandVolume",
                          "goalkeeperhand", {0, 0, 0});
    triggerBox(v, {1.2f, 1.2f, 2.6f});
    auto& f = v.AddComponent<BoneFollower>();
    f.bone = h.bones[hand];
    f.offset = {0, -0.12f, 0};
    v.transform().SetPosition(h.bones[hand]->TransformPoint(f.offset));
  }
  GameObject& hold = child(*h.bones[rig::HandR], "rightHandTransform", nullptr, {0, -0.18f, 0.12f});
  GameObject& ballPoint = child(root.transform(), "ballPoint", nullptr, {0, 2.05f, 0.55f});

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
  triggerBox(*o.speedUp, {60.f, 4.f, 4.f});
  o.speedUp->AddComponent<game::goalkeeperSpeedUpTrigger>();

  // Outer boundary: a knee-high fence 24 out and along both sides, so that only a ball
  // rolling in (and the keeper running out) crosses it; shots pass above it.
  o.outerBoundary = &volume("goalOuterBoundary", d.parent, g);
  triggerBox(*o.outerBoundary, {49.f, 1.2f, 1.f}, {0, 0.6f, -24.f});
  triggerBox(*o.outerBoundary, {1.f, 1.2f, 24.f}, {-24.f, 0.6f, -12.f});
  triggerBox(*o.outerBoundary, {1.f, 1.2f, 24.f}, {24.f, 0.6f, -12.f});
  o.outerBoundary->AddComponent<game::goalouterboundary>();

  // Side dive volumes in front of the mouth, from a little inside each post to beyond
  // it; the keeper facing the pitch has his left at +x.
  const float inner = half - 3.3f, outer = half + 1.2f, depth = 9.f;
  const Vector3 size{outer - inner, 5.4f, depth};
  o.leftDive = &volume("leftDive", d.parent, g + Vector3((inner + outer) * 0.5f, 2.7f, -depth * 0.5f - 2.f));
  triggerBox(*o.leftDive, size);
  o.leftDive->AddComponent<game::leftdive>();
  o.rightDive = &volume("rightDive", d.parent, g + Vector3(-(inner + outer) * 0.5f, 2.7f, -depth * 0.5f - 2.f));
  triggerBox(*o.rightDive, size);
  o.rightDive->AddComponent<game::rightdive>();

  o.midBoundary = &volume("midGoalBoundary", d.parent, g + Vector3(0, 2.6f, -1.f));
  triggerBox(*o.midBoundary, {2.f * inner, 5.2f, 2.f});
  o.midBoundary->AddComponent<game::midGoalBoundaryTrigger>();
  return o;
}

GameObject& BuildStandingObstacle(const std::string& name, const Vector3& position, float yaw, Transform* parent,
                                  bool active) {
  GameObject& root = GameObject::Create(name, parent);
  root.SetActive(false);
  root.SetTag("obstacle");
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
