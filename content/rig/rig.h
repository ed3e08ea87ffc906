// The humanoid rig: a low-poly footballer built from boxes, capsules and spheres on a
// sixteen-bone hierarchy of child objects, and the controller assets that animate it
// (outfield players and the goalkeeper) with keyframed clips carrying root motion.
//
// Scale: two world units per metre; the rig stands 3.6 units tall with its object's
// origin between its feet on the ground, facing +z. Every clip's root motion is in that
// object's local space.
#pragma once

#include "platform/animation.h"
#include "platform/render.h"

#include <memory>
#include <string>
#include <vector>

namespace pl::rig {

// Bones in controller order. The pelvis comes first: clips raise and lower it.
enum Bone : int {
  Pelvis, Spine, Chest, Head,
  UpperArmL, LowerArmL, HandL,
  UpperArmR, LowerArmR, HandR,
  UpperLegL, LowerLegL, FootL,
  UpperLegR, LowerLegR, FootR,
  kBoneCount
};

// Height of the rig in world units.
inline constexpr float kHeight = 3.6f;

// Object name of a bone ("Pelvis", "UpperArm.L", ...).
const char* BoneName(Bone bone);
// Every bone name in Bone order.
const std::vector<std::string>& BoneNames();

// How a rig is dressed.
struct Look {
  // Material of the shirt (chest, belly and upper arms), usually textured with a kit and
  // shared by a whole team; nullptr gives a plain shirt of `shirtColor`.
  std::shared_ptr<Material> shirt;
  Color shirtColor{0.80f, 0.10f, 0.10f};
  Color shorts{0.95f, 0.95f, 0.95f};
  Color socks{0.80f, 0.10f, 0.10f};
  Color boots{0.10f, 0.10f, 0.12f};
  Color skin{0.87f, 0.68f, 0.55f};
  Color hair{0.20f, 0.13f, 0.08f};
  // Goalkeeper's gloves over the hands.
  bool gloves = false;
  Color gloveColor{0.95f, 0.90f, 0.20f};
  // Radius of the soft shadow under the rig (0 for none).
  float shadowRadius = 1.1f;
};

// One of six skin tones (index wraps).
Color SkinTone(int index);
// One of four hair colours (index wraps).
Color HairColor(int index);

// What Build made, for wiring trigger volumes and anchors to the moving body.
struct Humanoid {
  Transform* bones[kBoneCount] = {};
  // The renderers wearing the shirt material (to change kits afterwards).
  std::vector<MeshRenderer*> shirtParts;
};

// Builds the bones and body parts as children of `root` (whose transform is the rig's
// feet). Materials other than the shirt are shared between rigs of the same colours.
Humanoid Build(GameObject& root, const Look& look = {});

// ---------------------------------------------------------------------------------------
// Controllers (built once, shared)

// Outfield players, team-mates and opponents alike. Locomotion by the float
// `kMovement` (0 idle, 1 jog forward, 2 jog backward, 3 jog left, 4 jog right); the
// triggers below from any state. Run forward, the jogs, the kick and the header carry
// the body.
std::shared_ptr<const AnimatorController> OutfieldController();

namespace outfield {
inline constexpr const char* kMovement = "movement";
inline constexpr const char* kRunForward = "runForward";  // team-mates' run
inline constexpr const char* kRun = "run";                // opponents' run (same state)
inline constexpr const char* kKick = "kick";
inline constexpr const char* kHeader = "head";
inline constexpr const char* kClap = "clap";
inline constexpr const char* kAnger = "anger";
inline constexpr const char* kIdle = "idle";
// Root-motion speeds in units per second.
inline constexpr float kRunSpeed = 11.f;
inline constexpr float kJogSpeed = 5.f;
inline constexpr float kBackSpeed = 3.5f;
inline constexpr float kSideSpeed = 4.f;
}  // namespace outfield

// The goalkeeper: one trigger per state, each named as the state. Side steps carry him
// sideways, dives sideways and off the ground, the run forward forward; "left" is the
// goalkeeper's own left (local −x). A save already playing is not restarted by its own
// trigger again (a forced dive after the same chosen dive): it plays on and the trigger
// is used up.
std::shared_ptr<const AnimatorController> GoalkeeperController();

namespace keeper {
inline constexpr const char* kIdle = "idle";
inline constexpr const char* kLeftSideSteps = "left side steps";
inline constexpr const char* kRightSideSteps = "right side steps";
inline constexpr const char* kLeftDiving = "left diving";
inline constexpr const char* kRightDiving = "right diving";
inline constexpr const char* kRunForward = "run forward";
inline constexpr const char* kScoop = "scoop";
inline constexpr const char* kLeftBodyBlock = "left body block";
inline constexpr const char* kRightBodyBlock = "right body block";
inline constexpr const char* kLeftCatch = "left_catch";
inline constexpr const char* kRightCatch = "right_catch";
inline constexpr const char* kDefeat = "defeat";
inline constexpr const char* kClapping = "clapping";
inline constexpr const char* kLeftUpCatch = "left up catch";
inline constexpr const char* kRightUpCatch = "right up catch";
// The fifteen trigger names, in the order above.
const std::vector<std::string>& TriggerNames();
inline constexpr float kRunSpeed = 9.f;
}  // namespace keeper

}  // namespace pl::rig
