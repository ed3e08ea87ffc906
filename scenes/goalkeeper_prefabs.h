// The goalkeeper's prefab (full matches, short matches and training use the same one),
// the trigger volumes placed around the attacked goal and the standing-obstacle wall
// mannequin. Used by the gameplay scene's builder.
#pragma once

#include "base/pitch_geometry.h"
#include "content/rig/rig.h"
#include "platform/engine.h"

#include <string>

namespace game {
class goalkeeper;
}  // namespace game

namespace pl::scenes {

// Where and how a goalkeeper is made.
struct GoalkeeperPrefabDesc {
  // Object name ("goalkeeper"; the short-match one e.g. "shortLvlsGoalkeeper").
  std::string name = "goalkeeper";
  // Centre of the attacked goal on its line (the pitch surface height) and the mouth's
  // width, in world units. The goal-line ends sit at centre ± width/2 along x.
  Vector3 goalCentre{0, game::pitch::kSurfaceY, game::pitch::kGoalLineZ};
  float goalWidth = game::pitch::kGoalMouthWidth;
  // Distance of the keeper's feet in front of the line, world units (> 0, at most 2 so
  // that the walk back ends where he stands).
  float standOff = 1.5f;
  // Kit: the shirt material (shared, so that kits can be changed later); gloves are on.
  rig::Look look = DefaultLook();
  // Whether the object is active when made. The short-match keeper and the keeper under
  // the full-match container are made inactive; `goalkeeper::instance` is set when the
  // object is first activated.
  bool active = true;
  // Optional parent (the keeper detaches itself at its first frame; the goal-line ends
  // and the marker stay under it).
  Transform* parent = nullptr;

  // The default goalkeeper look: green shirt, dark shorts, yellow gloves.
  static rig::Look DefaultLook();
};

// A goalkeeper: root tagged "goalkeeper" (layer "Goalkeeper") with a dynamic rigid body
// (mass 80, rotation frozen), a small solid capsule, an Animator playing the goalkeeper
// controller and the `goalkeeper` component, facing −z. Below it: the rig, two hand
// volumes and a body volume (box triggers tagged "goalkeeperhand" / "goalkeeperbody" that
// follow the hands and the chest), "rightHandTransform" (on the right hand) and
// "ballPoint" (in front of the chest). Beside it, under `parent`: "<name> line A" (the
// +x end of the goal line, towards which the left-hand saves go), "<name> line B" (the
// −x end) and "<name> marker" (a flat disc, inactive until a prediction). Every field of
// the component is wired. The returned component lives as long as its object.
game::goalkeeper& BuildGoalkeeper(const GoalkeeperPrefabDesc& desc);

// Where the goal-area volumes go.
struct GoalAreaDesc {
  // Centre of the attacked goal on its line, and the mouth's width (world units).
  Vector3 goalCentre{0, game::pitch::kSurfaceY, game::pitch::kGoalLineZ};
  float goalWidth = game::pitch::kGoalMouthWidth;
  // Optional parent of every volume made here.
  Transform* parent = nullptr;
};

// The volumes made by BuildGoalAreaTriggers (each owned by the scene).
struct GoalAreaObjects {
  // "goalkeeperSpeedUp": parent object holding the speed-up volume across the pitch 34
  // units out from the line (deactivated by the first speed-up).
  GameObject* speedUpParent = nullptr;
  GameObject* speedUp = nullptr;
  // "goalOuterBoundary": an ankle-high fence along the penalty area's edge (33 units out)
  // and sides; only rolling balls and the keeper cross it.
  GameObject* outerBoundary = nullptr;
  // "leftDive" on the +x side and "rightDive" on the −x side of the mouth, in front of
  // the line: the ball entering one forces that dive.
  GameObject* leftDive = nullptr;
  GameObject* rightDive = nullptr;
  // "midGoalBoundary": marks the middle of the mouth; no behaviour.
  GameObject* midBoundary = nullptr;
};

// Builds the goal-area trigger volumes (static box triggers, no mesh) with their
// components: goalkeeperSpeedUpTrigger, goalouterboundary, leftdive, rightdive and
// midGoalBoundaryTrigger.
GoalAreaObjects BuildGoalAreaTriggers(const GoalAreaDesc& desc);

// A defensive-wall mannequin: a grey figure on a solid box collider carrying
// StandingObstacles (the ball striking it ends the attempt). Feet at `position`, facing
// `yaw` degrees about up (180 faces the attacker coming up the pitch). Made active unless
// told otherwise.
GameObject& BuildStandingObstacle(const std::string& name, const Vector3& position, float yaw = 180.f,
                                  Transform* parent = nullptr, bool active = true);

}  // namespace pl::scenes
