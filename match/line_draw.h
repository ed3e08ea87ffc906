// The path input: the user touches the ball's touch target ("footballtrigger") and drags
// across the pitch; the path under the finger is recorded as world points 0.5 above the
// surface the finger ray meets and drawn as a line. On release play goes back to the
// match (ball camera, ball and players released, probe at the path's end); a drag over
// the range line ("rangeLine") cancels the path.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <memory>
#include <vector>

namespace game {

class GameManager;

// On the hub's lineRender object, beside its LineRenderer.
class lineDraw : public pl::Component {
 public:
  // The scene's path input; unset once its scene is gone.
  static inline pl::Ref<lineDraw> Instance;

  // The hub, taken at the first frame.
  pl::Ref<GameManager> gameManager;
  // The line renderer on this object (taken at the first frame).
  pl::Ref<pl::LineRenderer> line;
  // Material of the path line (scene-set).
  std::shared_ptr<pl::Material> lineMaterial;
  // The path in world coordinates, in drawing order.
  std::vector<pl::Vector3> points;
  // Pointer screen position (pixels, z 0) when the last point was recorded.
  pl::Vector3 startPos{0, 0, 0};
  // A path is armed (the user touched the ball's target).
  bool ball = false;
  // Layers the finger rays can meet (scene-set): the pitch, the touch target and the
  // range line; players and goal volumes are left out so a path stays on the grass.
  pl::LayerMask drawLayers = pl::LayerMask::Everything();

  // Ends the path 0.5 s after a release (scheduled): empties it, hides this object and
  // re-arms the hub for the next reception.
  void clearPoints();
  // True when a release of the pointer in this frame kicks the ball: a path of at least
  // two points is armed and has not been released already (a second release while the
  // ball flies kicks nothing). The ball reads it in the frame of the release.
  bool releaseKicks() const;

  // Fewest points of a path that kicks; a tap on the ball records at most one.
  static constexpr std::size_t kMinKickPoints = 2;

  // Height of the path points above the surface hit, world units.
  static constexpr float kPointLift = 0.5f;
  // Longest ray from the camera that can record a point, world units.
  static constexpr float kDrawRange = 500.f;
  static constexpr std::size_t kPathCapacity = 1024;  // points reserved for a path

  // Room for a long path from the scene's load: drawing adds a point in most frames.
  lineDraw() { points.reserve(kPathCapacity); }
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void release();
  // A release that cannot kick (no path drawn): the touch target and the camera swipe
  // come back and the ball stays where it is.
  void cancelTap();

  // The path was released (until clearPoints); presses do nothing meanwhile.
  bool released_ = false;
  int releasedFrame_ = -1;
};

}  // namespace game
