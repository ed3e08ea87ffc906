// Skeletal animation: keyframed clips on a bone hierarchy, controller assets (states,
// parameters, transitions) and the Animator component that plays them on an object.
//
// An Animator evaluates once a frame at step 7 on game time: it advances its state,
// takes the first transition whose conditions hold, writes the pose to the bone
// transforms below its object and moves the object by the clip's root motion (through
// its Rigidbody when it has one). A trigger stays set until a transition consumes it or
// it is reset. `speed` 0 and a disabled Animator freeze both the pose and the motion.
// The length of a state is its clip's length divided by the state's own speed.
#pragma once

#include "platform/engine.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pl {

// ---------------------------------------------------------------------------------------
// Clips

// One key pose of a clip.
struct ClipKey {
  // Seconds from the clip's start, in [0, length].
  float time = 0;
  // Local rotation of every bone of the clip, as Euler degrees (Math::Euler order), in
  // the order of ClipDesc::bones. Missing trailing entries are the rest pose (zero).
  std::vector<Vector3> rotations;
  // Offset of the first bone (the pelvis) from its rest position, in its parent's space:
  // the body rising in a jump or dropping in a crouch.
  Vector3 bodyOffset{0, 0, 0};
};

// Root-motion velocity at a time, in the object's local space (units per second);
// linear between keys, constant before the first and after the last.
struct RootMotionKey {
  float time = 0;
  Vector3 velocity{0, 0, 0};
};

// Creation data of a clip. Validated by AnimationClip::Create.
struct ClipDesc {
  // Name for diagnostics ("run forward").
  std::string name;
  // Seconds, > 0.
  float length = 1.f;
  // Loops by default when used in a state.
  bool loop = false;
  // Samples per second of the baked curves (>= 1).
  float sampleRate = 30.f;
  // Names of the bones the clip drives (the bone objects' names).
  std::vector<std::string> bones;
  // Key poses, sorted by time, at least one. Poses between keys follow a smooth
  // (Catmull-Rom) curve; a looping clip wraps from its last key to its first.
  std::vector<ClipKey> keys;
  // Root motion; empty for none.
  std::vector<RootMotionKey> rootMotion;
};

// A baked, immutable clip shared by every controller that uses it.
class AnimationClip {
 public:
  // Bakes a clip. Throws std::invalid_argument naming the clip and the fault when the
  // description is invalid (no bones, no keys, length <= 0, keys out of order or range).
  static std::shared_ptr<const AnimationClip> Create(const ClipDesc& desc);

  // Name given at creation.
  const std::string& name() const { return name_; }
  // Seconds.
  float length() const { return length_; }
  // Loops by default.
  bool loop() const { return loop_; }
  // Bone names, in track order.
  const std::vector<std::string>& bones() const { return bones_; }
  int boneCount() const { return static_cast<int>(bones_.size()); }

  // Pose at `time` seconds (clamped to [0, length]): local rotations per bone into `out`
  // (at least boneCount() entries) and the pelvis offset.
  void Sample(float time, std::span<Quaternion> out, Vector3& bodyOffset) const;
  // Root displacement in local space from the clip's start to `time` (clamped).
  Vector3 RootDisplacement(float time) const;
  // Mean root velocity over one play of the clip (units per second, local space).
  Vector3 averageVelocity() const { return RootDisplacement(length_) / length_; }

  // Internal: use Create.
  AnimationClip() = default;

 private:
  std::string name_;
  float length_ = 1.f;
  bool loop_ = false;
  std::vector<std::string> bones_;
  int frames_ = 0;
  float frameStep_ = 0;
  std::vector<Quaternion> rotations_;  // frames_ × bones
  std::vector<Vector3> offsets_;       // frames_
  std::vector<Vector3> root_;          // frames_: displacement since 0
};

// ---------------------------------------------------------------------------------------
// Controllers

// Kind of an animator parameter.
enum class ParameterType { Trigger, Float, Bool };

// A parameter of a controller with its initial value.
struct ParameterDesc {
  std::string name;
  ParameterType type = ParameterType::Trigger;
  float defaultFloat = 0;
  bool defaultBool = false;
};

// Test of one parameter in a transition.
enum class ConditionMode {
  If,        // trigger set / bool true
  IfNot,     // bool false
  Greater,   // float > threshold
  Less,      // float < threshold
  Equals,    // |float − threshold| < 0.001
  NotEqual,  // |float − threshold| >= 0.001
};

struct ConditionDesc {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

// One clip of a blended state, placed at a value of the blend parameter.
struct BlendMotion {
  std::shared_ptr<const AnimationClip> clip;
  float threshold = 0;
};

// Loop behaviour of a state.
enum class StateLoop { FromClip, Loop, Once };

// A state: one clip, or clips blended by a float parameter (1D, between the two nearest
// thresholds).
struct StateDesc {
  std::string name;
  // The clip (unset when `blend` is used).
  std::shared_ptr<const AnimationClip> clip;
  // Blend: a Float parameter and at least two motions with ascending thresholds.
  std::string blendParameter;
  std::vector<BlendMotion> blend;
  // Playback speed of the state (multiplies the animator's; negative plays backwards).
  float speed = 1.f;
  StateLoop loop = StateLoop::FromClip;
  // Whether the clips' root motion moves the object.
  bool rootMotion = true;
};

// A transition. `from` empty means from any state. It fires when every condition holds
// and, with `hasExitTime`, the source state has played `exitTime` (normalised: 1 = one
// full play). The triggers it tests are consumed when it fires.
struct TransitionDesc {
  std::string from;
  std::string to;
  std::vector<ConditionDesc> conditions;
  bool hasExitTime = false;
  float exitTime = 1.f;
  // Cross-fade in seconds of state time (0 switches at once).
  float duration = 0.15f;
  // Normalised time at which the destination starts.
  float offset = 0.f;
  // Whether an any-state transition may restart the state it leads to.
  bool canTransitionToSelf = true;
  // With canTransitionToSelf false: when the conditions hold while the destination is
  // already playing, consume the triggers and let it play on (true), or leave the
  // triggers set for later (false, the default).
  bool consumeWhenPlaying = false;
};

// Creation data of a controller. Validated by AnimatorController::Create.
struct ControllerDesc {
  std::string name;
  std::vector<ParameterDesc> parameters;
  std::vector<StateDesc> states;
  // Entry state; empty means the first state.
  std::string defaultState;
  // Checked in order: any-state transitions first, then those of the current state.
  std::vector<TransitionDesc> transitions;
  // Each Animator starts its entry state at a different point of it (spread by the order
  // in which the Animators were given the controller), so that a crowd does not move in
  // step. Repeatable: the same creation order gives the same phases.
  bool staggerEntry = false;
};

// An immutable state machine shared by every Animator that plays it.
class AnimatorController {
 public:
  // Resolves names and checks the description. Throws std::invalid_argument naming the
  // controller and the fault (unknown state or parameter, clip bone lists that differ,
  // a condition that does not fit its parameter's kind, ...).
  static std::shared_ptr<const AnimatorController> Create(const ControllerDesc& desc);

  // Name given at creation.
  const std::string& name() const { return desc_.name; }
  // Bone names driven by the clips (the same for every clip).
  const std::vector<std::string>& bones() const { return bones_; }
  // The description as resolved (states, parameters and transitions by index below).
  const ControllerDesc& desc() const { return desc_; }
  // Index of a state or parameter by name, or -1.
  int StateIndex(std::string_view name) const;
  int ParameterIndex(std::string_view name) const;
  int defaultStateIndex() const { return defaultState_; }
  // Length in seconds of one play of a state's motion at blend value `blendValue`,
  // ignoring every speed.
  float MotionLength(int state, float blendValue) const;

  // Internal: resolved transitions.
  struct Condition {
    int parameter;
    ConditionMode mode;
    float threshold;
  };
  struct Transition {
    int from;  // -1: any state
    int to;
    std::vector<Condition> conditions;
    bool hasExitTime;
    float exitTime;
    float duration;
    float offset;
    bool canTransitionToSelf;
    bool consumeWhenPlaying;
  };
  const std::vector<Transition>& transitions() const { return transitions_; }
  // Blend parameter index of a state, or -1.
  int BlendParameter(int state) const { return blendParam_[state]; }
  AnimatorController() = default;

 private:
  ControllerDesc desc_;
  std::vector<std::string> bones_;
  std::vector<Transition> transitions_;
  std::vector<int> blendParam_;
  int defaultState_ = 0;
};

// ---------------------------------------------------------------------------------------
// Animator

// Plays a controller on the bone objects below its object (found by name when bound).
class Animator : public Component {
 public:
  Animator();
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  ~Animator() override;

  // The controller played; setting one restarts at its entry state with fresh
  // parameters. nullptr stops animating.
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  void SetController(std::shared_ptr<const AnimatorController> controller);

  // Parameters by name. An unknown name changes nothing and warns once per name.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetFloat(std::string_view name, float value);
  void SetBool(std::string_view name, bool value);
  float GetFloat(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  // True while the trigger is set and not yet consumed.
  bool GetTrigger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Playback speed multiplier (default 1); 0 freezes pose and root motion.
  float speed() const { return speed_; }
  void SetSpeed(float s);
  // Whether root motion moves the object (default true).
  bool applyRootMotion = true;

  // The current state of the first (only) layer: during a cross-fade, the state being
  // left. Name, length in seconds (clip length / |state speed|, infinite for speed 0) and
  // normalised time (plays completed, unwrapped).
  const std::string& currentStateName() const;
  float GetCurrentStateLength() const;
  float currentNormalizedTime() const;
  // True while cross-fading between two states.
  bool IsInTransition() const;
  // True when the current state (as above) has this name.
  bool IsInState(std::string_view stateName) const;
  // The state being faded into, or "" when not in a transition.
  const std::string& nextStateName() const;

  // Jumps to a state at once (no cross-fade, triggers untouched); the pose is written at
  // the next evaluation even when frozen. Unknown names are ignored with a warning.
  void Play(std::string_view stateName, float normalizedTime = 0);

  // Advances by `dt` game seconds and applies pose and root motion. The animation system
  // calls this at frame step 7 for every enabled Animator on an active object.
  void Evaluate(float dt);
  // Root displacement applied by the last evaluation (world units).
  Vector3 lastRootMotion() const { return lastRootMotion_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Runtime;
  void bind();
  int param(std::string_view name, const char* op) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::unique_ptr<Runtime> rt_;
  float speed_ = 1.f;
  Vector3 lastRootMotion_{0, 0, 0};
};

}  // namespace pl
