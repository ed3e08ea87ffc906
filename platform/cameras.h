// Virtual cameras and the camera brain.
//
// A VirtualCamera is a component describing a view: where to stand (its follow target
// plus an offset, turned by its orbital axis) and where to look (its look-at target).
// The CameraBrain on the main camera's object places that camera, once a frame after
// LateUpdate, at the live virtual camera: the active one of highest priority, and among
// equal priorities the one enabled most recently. When the live camera changes the brain
// blends from the old view to the new with ease-in-out 3u² − 2u³ over its blend time on
// game time; with no previous live camera it cuts. A camera whose follow target is
// cleared holds its position.
#pragma once

#include "platform/engine.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace pl {

// A view: world position, rotation and vertical field of view in degrees.
struct CameraPose {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  float fieldOfView = 60.f;
};

// Space in which a virtual camera's follow offset is given.
enum class FollowSpace {
  World,          // the offset is in world axes
  TargetHeading,  // the offset turns with the follow target's heading (its yaw)
};

// A value turned by a named input axis, used to orbit a virtual camera around its
// target (degrees about the world up axis).
struct OrbitalAxis {
  // Input axis read every frame while set ("Mouse X"); empty: no input drives the axis
  // and `inputValue` keeps what was written.
  std::string inputAxisName;
  // The input of this frame (read from the axis while a name is set).
  float inputValue = 0.f;
  // Degrees turned per unit of input in one frame.
  float speed = 3.f;
  // The orbit angle in degrees, kept in [minValue, maxValue].
  float value = 0.f;
  float minValue = -180.f;
  float maxValue = 180.f;
  // Wrap around at the limits (true) or stop at them.
  bool wrap = true;
};

// The screen shape (width / height) views are framed for.
inline constexpr float kDesignAspect = 16.f / 9.f;

// The vertical field of view that keeps `widthKept` of a view's width (1: all of it) on a
// screen of shape `aspect` narrower than the design, for a view framed with
// `designVertical` degrees on a 16:9 screen; never narrower than the design, never wider
// than 75 degrees. On the design screen or a wider one: `designVertical`.
float FieldOfViewFor(float designVertical, float aspect, float widthKept = 1.f);

// A point a camera keeps in its picture: its target's position plus `offset` (world units
// along the target's own axes).
struct FramedPoint {
  Ref<Transform> target;
  Vector3 offset{0, 0, 0};
};

// What a camera keeps in view on a screen narrower than the design (a phone held
// upright). There the camera's view widens (FieldOfViewFor), turns about the up axis to
// centre the points between the screen's sides and steps back along its line of sight,
// by at most `maxPullBack`, until they all fit inside the side margins. When not all of them fit,
// the first `required` points still do. On the design screen or a wider one, and with no
// points, the view is exactly the one its follow and look-at targets give.
struct NarrowFraming {
  static constexpr std::size_t kMaxPoints = 12;
  // Clears the points (the view is then the same at every screen shape).
  void Clear() { count = 0; required = 0; }
  // Adds a point; false when the room for points is full.
  bool Add(Ref<Transform> target, Vector3 offset = {0, 0, 0});

  std::array<FramedPoint, kMaxPoints> points{};
  std::size_t count = 0;
  std::size_t required = 0;
  // Share of the picture's half-width kept clear at each side.
  float margin = 0.1f;
  // World units the camera may step back.
  float maxPullBack = 20.f;
};

// Fits `points` (world positions) into a view seen on a screen of shape `aspect` as
// NarrowFraming says, the first `required` of them in any case. The view widens to keep
// `widthKept` of its design width (FieldOfViewFor); a share under 1 keeps what it shows
// bigger and leaves the turn and step back to bring the points in. Returns false (the
// pose unchanged) on a screen as wide as the design or wider, or with no points.
bool FrameForNarrowScreen(CameraPose& pose, float aspect, std::span<const Vector3> points, std::size_t required,
                          float margin, float maxPullBack, float widthKept = 1.f);

// A candidate view for the brain. Registers with the brain's list while enabled on an
// active object.
class VirtualCamera : public Component {
 public:
  ~VirtualCamera() override;
  // Higher priority wins (default 10).
  int priority = 10;
  // Stands at follow's position plus the offset; cleared: the camera holds its position
  // (the last one written to its transform).
  Ref<Transform> follow;
  // Looks at lookAt's position plus lookAtOffset; unset: keeps its transform's rotation,
  // turned by the orbit.
  Ref<Transform> lookAt;
  // Offset from the follow target in world units, in `followSpace`.
  Vector3 followOffset{0, 4, -10};
  FollowSpace followSpace = FollowSpace::World;
  Vector3 lookAtOffset{0, 0, 0};
  // Seconds for the position (and aim) to close about two thirds of the gap to where it
  // should be; 0 follows exactly.
  float positionDamping = 0.f;
  float aimDamping = 0.f;
  // Vertical field of view in degrees.
  float fieldOfView = 60.f;
  // The orbit around the follow target.
  OrbitalAxis orbit;
  // What stays in view on a narrow screen.
  NarrowFraming narrow;

  // The view computed in the last frame this camera was updated.
  const CameraPose& state() const { return state_; }
  // True while this camera is the brain's live camera (or being blended to).
  bool isLive() const;
  // Clears the follow target (the camera then holds its position).
  void ClearFollow() { follow.reset(); }

  // Brain's use: reads the orbit input for this frame (dt > 0 only).
  void UpdateAxis(float dt);
  // Brain's use: computes this frame's view for a screen of shape `aspect` and writes it
  // to the transform; `snap` ignores damping (the first frame live).
  void UpdateState(float dt, bool snap, float aspect = kDesignAspect);

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Applies the narrow-screen framing to `view`; false when it leaves it as it is.
  bool frame(CameraPose& view, float aspect) const;

  CameraPose state_;
  float appliedOrbit_ = 0.f;
  // The view before the narrow-screen framing, where damping continues from while the
  // framing moves the transform.
  Vector3 unframedPosition_{0, 0, 0};
  Quaternion unframedRotation_{1, 0, 0, 0};
  bool framed_ = false;
};

// Places the main camera at the live virtual camera. One per scene, on the object that
// carries the main Camera (whose transform and field of view it writes).
class CameraBrain : public Component {
 public:
  ~CameraBrain() override;
  // Seconds of a blend between two live cameras (default 0.5; 0 cuts).
  float defaultBlendTime = 0.5f;

  // The live camera, or nullptr when no virtual camera is active.
  VirtualCamera* liveCamera() const { return live_.get(); }
  // True while blending from a previous view to the live camera.
  bool isBlending() const { return blending_; }
  // Blend progress u in [0, 1] (elapsed / blend time) and its eased weight 3u² − 2u³;
  // 1 when not blending.
  float blendProgress() const;
  float blendWeight() const;
  // The view placed this frame.
  const CameraPose& output() const { return output_; }

  // The brain of the loaded scene (the most recently enabled), or nullptr.
  static CameraBrain* main();

  // Runs once a frame at step 8 (the camera system calls it): picks the live camera,
  // updates the cameras in use, blends and places the camera.
  void Step(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void place(const CameraPose& p);

  Ref<VirtualCamera> live_;
  Ref<VirtualCamera> from_;  // the previous live camera while blending (if still active)
  CameraPose fromPose_;      // its last view (used once it is gone)
  bool blending_ = false;
  bool hadLive_ = false;     // a camera was live in the previous frame
  float elapsed_ = 0.f;
  float duration_ = 0.f;
  CameraPose output_;
};

// Where the camera brain says the main camera is this frame: the view of the live
// camera blend. False when no brain has placed a view yet.
bool LiveCameraView(CameraPose& out);

}  // namespace pl
