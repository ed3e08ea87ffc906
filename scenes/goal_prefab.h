// The attacked goal: its frame and net meshes and the colliders that make it hold the
// ball. Used by the gameplay scene's builder.
#pragma once

#include "base/pitch_geometry.h"
#include "content/core/meshes.h"
#include "platform/engine.h"
#include "platform/render.h"

#include <memory>

namespace pl::scenes {

struct GoalPrefabDesc {
  // The frame and net meshes in the goal's own space (content::GoalFrame, GoalNet) and
  // the net's texture.
  std::shared_ptr<const MeshData> frame, net;
  std::shared_ptr<const ImageData> netTexture;
  // Centre of the goal on its line at the pitch surface; the net lies on the +z side.
  Vector3 centre{0, game::pitch::kSurfaceY, game::pitch::kGoalLineZ};
  // Layer of the net volume and the back net, the layers the shot ray looks for.
  int goalLayer = 0;
};

// The goal object "Goal" at `centre`, holding below it:
// - solid posts and crossbar, which the ball rings off;
// - solid side nets, roof and sloping back net (tag "goalnet"), which take the pace off
//   the ball and do not throw it back: a ball inside drops and settles there, and one
//   striking the outside of the netting stays outside;
// - the "net" volume: the mouth behind the line and the space under the back net, so a
//   ball on top of the net is never inside it.
GameObject& BuildGoal(const GoalPrefabDesc& desc);

}  // namespace pl::scenes
