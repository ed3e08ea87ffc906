// Tweens: a value animated from where it is towards an end value over a duration, with
// an ease, a delay, loops and a completion callback. Tweens advance at frame step 7 on
// game time (nothing moves at time scale 0) unless one asks for real time. A tween reads
// its start value on its first update, after its delay, and writes only what it
// animates (a one-axis move leaves the other axes as they are).
//
//   Tweens::LocalMoveX(mesh, 5, 0.8f).SetLoops(2, LoopType::Yoyo);
//   Tweens::LocalRotate(mesh, {0, 180, 0}, 0.2f).SetLoops(-1, LoopType::Incremental);
//   Tweens::To(&image, [&] { return image.fill; }, [&](float v) { image.fill = v; }, 1, 2);
//   Tweens::Pause(&mesh);  // every tween of that target
//
// Every tween has a target key (any address) used by Pause, Play and Kill. A tween on a
// Transform uses the Transform as its key and also answers to its GameObject; it dies
// with the Transform. A generic tween dies with the object given to SetLink, and
// otherwise when its scene is unloaded.
#pragma once

#include "platform/engine.h"
#include "platform/math.h"

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace pl {

// Shape of the progress curve; u runs from 0 to 1.
enum class Ease {
  Linear,     // u
  InQuad,     // u²
  OutQuad,    // 1 − (1 − u)², the default
  InOutQuad,  // quadratic in, then out
  OutCubic,   // 1 − (1 − u)³
  InOutSine,  // (1 − cos(πu)) / 2
};

// Eased progress of `u` (clamped to [0, 1]).
float EaseValue(Ease ease, float u);

// What a tween does when one play ends and another loop follows.
enum class LoopType {
  Restart,      // jump back to the start value and play again
  Yoyo,         // play back along mirrored time, then forwards again
  Incremental,  // continue from the end: each loop adds the whole change again
};

// How a rotation tween reaches its end.
enum class RotateMode {
  Shortest,  // towards the end rotation by the shortest turn (at most 180°)
  By,        // turn by the given Euler angles, which may exceed 360°
};

// Handle of one tween. Copyable value; once the tween has finished or was killed the
// handle is inert (setters do nothing, queries answer "not active").
class Tween {
 public:
  Tween() = default;

  // Progress curve; OutQuad unless set.
  Tween& SetEase(Ease ease);
  // Number of plays (1 default, -1 endless) and what happens between them.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Seconds to wait before the first update (same clock as the tween).
  Tween& SetDelay(float seconds);
  // True: advance on real (unscaled) time, also at time scale 0. False (default): game time.
  Tween& SetUpdate(bool realTime);
  // Called once when the last loop ends (not when killed). Runs inside the error guard.
  Tween& OnComplete(std::function<void()> fn);
  // The tween dies when `owner` is destroyed (before its setter would reach it).
  Tween& SetLink(const Object& owner);

  // Stops advancing until Play; the animated value stays where it is.
  void Pause();
  // Resumes a paused tween.
  void Play();
  // Ends the tween now; with `complete` it first jumps to its final value and calls
  // OnComplete (an endless tween has no final value and just stops).
  void Kill(bool complete = false);

  // True while the tween exists (not finished, killed or dead with its target).
  bool active() const;
  // Active and not paused.
  bool isPlaying() const;
  // Seconds played so far, delay excluded, over all loops.
  float elapsed() const;
  // Loops played to their end so far.
  int completedLoops() const;
  // Rotation tweens: degrees turned since the start along the turn, accumulating over
  // incremental loops (900 after five incremental 180° loops). 0 for other tweens.
  float turnedDegrees() const;

  // Internal: slot index and generation in the tween pool.
  Tween(std::uint32_t slot, std::uint32_t generation) : slot_(slot), gen_(generation) {}
  std::uint32_t slot() const { return slot_; }
  std::uint32_t generation() const { return gen_; }

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t gen_ = 0;  // 0: no tween
};

// Creating tweens and controlling them by target.
struct Tweens {
  // Tweens a float read through `get` (at the first update) and written through `set`.
  // `target` is the key for Pause, Play and Kill. Duration in seconds (0 jumps to `end`
  // at the first update).
  static Tween To(const void* target, std::function<float()> get, std::function<void(float)> set,
                  float end, float duration);
  // As above with an engine object (a component, an object, a transform) as the target:
  // the tween is also linked to it and dies with it.
  template <class T>
    requires std::is_base_of_v<Object, T>
  static Tween To(const T* target, std::function<float()> get, std::function<void(float)> set, float end,
                  float duration) {
    Tween t = To(static_cast<const void*>(target), std::move(get), std::move(set), end, duration);
    if (target) t.SetLink(*target);
    return t;
  }
  // Moves the local position to `end`.
  static Tween LocalMove(Transform& t, const Vector3& end, float duration);
  // Moves one axis of the local position; the other axes are left as they are.
  static Tween LocalMoveX(Transform& t, float end, float duration);
  static Tween LocalMoveY(Transform& t, float end, float duration);
  static Tween LocalMoveZ(Transform& t, float end, float duration);
  // Scales the local scale to `end`.
  static Tween LocalScale(Transform& t, const Vector3& end, float duration);
  // Turns the local rotation: towards the rotation of Euler angles `euler` (Shortest)
  // or by those angles (By). An incremental Shortest tween keeps turning the same way.
  static Tween LocalRotate(Transform& t, const Vector3& euler, float duration,
                           RotateMode mode = RotateMode::Shortest);

  // Pauses every tween of `target` (no other); returns how many.
  static int Pause(const void* target);
  // Resumes every paused tween of `target`; returns how many.
  static int Play(const void* target);
  // Kills every tween of `target` (see Tween::Kill); returns how many.
  static int Kill(const void* target, bool complete = false);
  // Number of live tweens of `target`, or of all targets for nullptr.
  static int ActiveCount(const void* target = nullptr);
};

// A tween set up by the designers on an object: what it animates, the end value, the
// duration and the ease. Nothing moves until PlayForward; PlayBackward plays it back
// towards the value it started from. The start value is read when it first plays.
class TweenAnimation : public Component {
 public:
  enum class Kind {
    LocalMove,    // local position to `endValue`
    LocalRotate,  // local rotation to Euler angles `endValue` (shortest way)
    LocalScale,   // local scale to `endValue`
    Value,        // `endValue.x` through `getValue` / `setValue`
  };

  Kind kind = Kind::LocalMove;
  // End of the animation (Value: x only).
  Vector3 endValue{0, 0, 0};
  // True: `endValue` is an offset from the start value.
  bool relative = false;
  // Seconds from start to end.
  float duration = 1.f;
  // Seconds to wait before playing forwards.
  float delay = 0.f;
  Ease ease = Ease::OutQuad;
  // True: runs on real time (menus under a frozen game).
  bool realTime = false;
  // Kind::Value only: read and write the animated value.
  std::function<float()> getValue;
  std::function<void(float)> setValue;

  // Plays from where it is towards the end value.
  void PlayForward();
  // Plays from where it is back towards the start value.
  void PlayBackward();
  // True while moving in either direction.
  bool isPlaying() const;
  // 0 at the start value, 1 at the end value.
  float position() const;

  void OnDestroy() override;

 private:
  void play(bool forward);
  Tween tween_;
};

}  // namespace pl
