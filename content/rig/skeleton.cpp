// The rig's bone hierarchy and its low-poly body parts.
#include "content/rig/rig.h"

#include "content/core/meshes.h"

#include <map>

namespace pl::rig {
namespace {

// Builds a rig as a tree of child objects and hangs the visible parts on it. Build walks the bone
// table from parent to child, keeps the new transforms by bone number, then attaches meshes to
// them so that the parts follow the bones. Meshes and plain materials come from function-local
// statics, so rigs share them. One name table serves both the bone objects and the list handed to
// clips, which keeps the two in step.
struct BoneSpec {
  Bone bone;
  Bone parent;  // kBoneCount: the root object
  // Offset from the parent bone, so heights add up: a foot lies at 1.84 - 0.10 - 0.84 - 0.78 =
  // 0.12.
  Vector3 local;
};

// Rest pose: standing straight, arms hanging. Heights in units above the feet: hips
// 1.74, shoulders 2.9, top of the head 3.6.
constexpr BoneSpec kSkeleton[] = {
    {Pelvis, kBoneCount, {0, 1.84f, 0}},
    {Spine, Pelvis, {0, 0.14f, 0}},
    {Chest, Spine, {0, 0.42f, 0}},
    {Head, Chest, {0, 0.62f, 0}},
    {UpperArmL, Chest, {-0.47f, 0.50f, 0}},
    {LowerArmL, UpperArmL, {0, -0.58f, 0}},
    {HandL, LowerArmL, {0, -0.52f, 0}},
    {UpperArmR, Chest, {0.47f, 0.50f, 0}},
    {LowerArmR, UpperArmR, {0, -0.58f, 0}},
    {HandR, LowerArmR, {0, -0.52f, 0}},
    {UpperLegL, Pelvis, {-0.19f, -0.10f, 0}},
    {LowerLegL, UpperLegL, {0, -0.84f, 0}},
    {FootL, LowerLegL, {0, -0.78f, 0}},
    {UpperLegR, Pelvis, {0.19f, -0.10f, 0}},
    {LowerLegR, UpperLegR, {0, -0.84f, 0}},
    {FootR, LowerLegR, {0, -0.78f, 0}},
};

// Indexed by Bone, so the order must follow the enum; a swapped pair would send clip rotations to
// the wrong limb.
const char* const kNames[kBoneCount] = {"Pelvis",     "Spine",      "Chest",      "Head",
                                        "UpperArm.L", "LowerArm.L", "Hand.L",     "UpperArm.R",
                                        "LowerArm.R", "Hand.R",     "UpperLeg.L", "LowerLeg.L",
                                        "Foot.L",     "UpperLeg.R", "LowerLeg.R", "Foot.R"};

using MeshPtr = std::shared_ptr<const MeshData>;

MeshPtr share(MeshData m) { return std::make_shared<const MeshData>(std::move(m)); }

// The part meshes, made once and shared by every rig.
struct Meshes {
  MeshPtr hips = share(content::Box({0.62f, 0.36f, 0.38f}));
  MeshPtr belly = share(content::Box({0.58f, 0.46f, 0.34f}));
  MeshPtr chest = share(content::Box({0.76f, 0.60f, 0.40f}));
  MeshPtr neck = share(content::Cylinder(0.10f, 0.20f, 8));
  MeshPtr head = share(content::Sphere(0.26f, 12, 8));
  MeshPtr hair = share(content::Sphere(0.28f, 12, 6));
  // The limb capsules are 0.06 longer than the distance to the next joint (0.64 against 0.58
  // here), so neighbours overlap when a joint bends.
  MeshPtr upperArm = share(content::Capsule(0.115f, 0.64f, 8, 2));
  MeshPtr lowerArm = share(content::Capsule(0.095f, 0.58f, 8, 2));
  MeshPtr hand = share(content::Box({0.13f, 0.22f, 0.17f}));
  // Larger than the bare hand by 0.04 on each axis; Build uses one or the other.
  MeshPtr glove = share(content::Box({0.17f, 0.26f, 0.21f}));
  MeshPtr shortsLeg = share(content::Cylinder(0.175f, 0.38f, 8));
  MeshPtr thigh = share(content::Capsule(0.15f, 0.90f, 8, 2));
  MeshPtr shin = share(content::Capsule(0.125f, 0.84f, 8, 2));
  MeshPtr boot = share(content::Box({0.21f, 0.16f, 0.46f}));
};

const Meshes& meshes() {
  static const Meshes m;
  return m;
}

// Plain materials shared between rigs of the same colours (main thread only).
std::shared_ptr<Material> plain(const Color& c) {
  // Entries are never erased, and changing a returned material recolours every part that shares
  // it.
  static std::map<std::uint32_t, std::shared_ptr<Material>> cache;
  // Rounds to the nearest byte: 0.80 gives 204.5, cut to 204. Colours that round to the same four
  // bytes share the material made for the first of them.
  auto byte = [](float v) { return static_cast<std::uint32_t>(Math::Clamp01(v) * 255.f + 0.5f); };
  const std::uint32_t key = byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
  auto& m = cache[key];
  // A new key starts as null; m is a reference, so the assignment fills the cache entry itself.
  if (!m) m = Material::Create("rig", c);
  return m;
}

// Hangs a mesh on a bone as its own child object, so offset and scale affect the part without
// touching the bone or its children.
MeshRenderer& part(Transform& bone, const char* name, const MeshPtr& mesh, std::shared_ptr<Material> mat,
                   const Vector3& at, const Vector3& scale = {1, 1, 1}) {
  GameObject& go = GameObject::Create(name, &bone);
  go.transform().SetLocalPosition(at);
  go.transform().SetLocalScale(scale);
  auto& r = go.AddComponent<MeshRenderer>();
  r.Set(mesh, std::move(mat));
  return r;
}

}  // namespace

const char* BoneName(Bone bone) { return bone >= 0 && bone < kBoneCount ? kNames[bone] : ""; }

const std::vector<std::string>& BoneNames() {
  static const std::vector<std::string> names(std::begin(kNames), std::end(kNames));
  return names;
}

Color SkinTone(int index) {
  static const Color tones[] = {Color::Bytes(241, 204, 177), Color::Bytes(224, 172, 138), Color::Bytes(198, 142, 104),
                                Color::Bytes(160, 108, 74),  Color::Bytes(120, 78, 52),   Color::Bytes(88, 58, 40)};
  // The remainder keeps the sign of the index, hence the second step: -1 gives -1, then 5, the
  // last tone.
  return tones[((index % 6) + 6) % 6];
}

Color HairColor(int index) {
  static const Color hair[] = {Color::Bytes(35, 24, 16), Color::Bytes(92, 58, 30), Color::Bytes(196, 160, 96),
                               Color::Bytes(20, 20, 22)};
  return hair[((index % 4) + 4) % 4];
}

Humanoid Build(GameObject& root, const Look& look) {
  Humanoid h;
  // Parents must come before their children in kSkeleton, because h.bones[s.parent] is still null
  // until the parent's row has been handled.
  for (const BoneSpec& s : kSkeleton) {
    Transform* parent = s.parent == kBoneCount ? &root.transform() : h.bones[s.parent];
    GameObject& go = GameObject::Create(kNames[s.bone], parent);
    go.transform().SetLocalPosition(s.local);
    h.bones[s.bone] = &go.transform();
  }
  const Meshes& m = meshes();
  std::shared_ptr<Material> shirt = look.shirt ? look.shirt : plain(look.shirtColor);
  auto skin = plain(look.skin), shorts = plain(look.shorts), socks = plain(look.socks), boots = plain(look.boots);
  auto hands = look.gloves ? plain(look.gloveColor) : skin;
  const MeshPtr& handMesh = look.gloves ? m.glove : m.hand;

  // The hips carry the rig's one blob shadow, so it goes with the pelvis.
  MeshRenderer& hips = part(*h.bones[Pelvis], "hips.mesh", m.hips, shorts, {0, -0.04f, 0});
  hips.blobShadowRadius = look.shadowRadius;
  h.shirtParts.push_back(&part(*h.bones[Spine], "belly.mesh", m.belly, shirt, {0, 0.22f, 0}));
  h.shirtParts.push_back(&part(*h.bones[Chest], "chest.mesh", m.chest, shirt, {0, 0.30f, 0}));
  part(*h.bones[Head], "neck.mesh", m.neck, skin, {0, 0.04f, 0});
  part(*h.bones[Head], "head.mesh", m.head, skin, {0, 0.32f, 0.02f}, {1, 1.08f, 1});
  // Set further back than the head, so the face stays in front: the head reaches z = 0.28, the
  // hair 0.264.
  part(*h.bones[Head], "hair.mesh", m.hair, plain(look.hair), {0, 0.40f, -0.03f},
       {1, 0.8f, 1.05f});
  // Both sides use the same offsets, since the bones already hold the left and right positions.
  for (int side = 0; side < 2; ++side) {
    const Bone upperArm = side ? UpperArmR : UpperArmL, lowerArm = side ? LowerArmR : LowerArmL;
    const Bone hand = side ? HandR : HandL, upperLeg = side ? UpperLegR : UpperLegL;
    const Bone lowerLeg = side ? LowerLegR : LowerLegL, foot = side ? FootR : FootL;
    h.shirtParts.push_back(&part(*h.bones[upperArm], "upperArm.mesh", m.upperArm, shirt, {0, -0.26f, 0}));
    part(*h.bones[lowerArm], "lowerArm.mesh", m.lowerArm, skin, {0, -0.25f, 0});
    part(*h.bones[hand], "hand.mesh", handMesh, hands, {0, -0.10f, 0.01f});
    part(*h.bones[upperLeg], "shorts.mesh", m.shortsLeg, shorts, {0, -0.12f, 0});
    part(*h.bones[upperLeg], "thigh.mesh", m.thigh, skin, {0, -0.42f, 0});
    part(*h.bones[lowerLeg], "shin.mesh", m.shin, socks, {0, -0.38f, 0});
    // The boot's centre ends up at 0.12 - 0.04 = 0.08, half its height of 0.16, which puts the
    // sole on the ground.
    part(*h.bones[foot], "boot.mesh", m.boot, boots, {0, -0.04f, 0.09f});
  }
  return h;
}

}  // namespace pl::rig
