// The pool of tweens and their advance at frame step 7. Slots are reused, so creating a
// tween allocates only for its callbacks and a running tween allocates nothing.
#pragma once

#include "engine/core/engine.h"
#include "platform/tween.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace pl {

class TweenSystem : public EngineSystem {
 public:
  // What a slot animates.
  enum class Kind : std::uint8_t { Float, LocalPosition, LocalScale, LocalRotation, LocalRotationBy };

  struct Slot {
    std::uint32_t generation = 1;
    bool used = false;
    Kind kind = Kind::Float;
    std::uint8_t axes = 7;  // position tweens: bit 0 x, 1 y, 2 z
    const void* key = nullptr;
    const void* key2 = nullptr;  // the GameObject of a transform tween
    Ref<Transform> transform;    // transform tweens: dies with it
    Ref<Object> link;            // SetLink: dies with it
    bool linked = false;
    std::function<float()> get;
    std::function<void(float)> set;
    std::function<void()> onComplete;

    Vector3 end{0, 0, 0};     // as given (Euler angles for rotations)
    bool relative = false;    // `end` is an offset from the start
    Vector3 start{0, 0, 0};   // read at the first update
    Vector3 change{0, 0, 0};
    Quaternion startRotation{1, 0, 0, 0};
    Vector3 axis{0, 1, 0};    // shortest rotation: axis and angle of the whole turn
    float angle = 0;

    float duration = 0;
    float delayLeft = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1 endless
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool paused = false;
    bool started = false;
    bool autoKill = true;   // false: stays at its end, paused (designer tweens)
    bool backwards = false; // playing from the end back to the start
    bool finished = false;  // reached its end and stays (autoKill false)
    bool skipStep = false;  // made during the current step: first update next frame
    double elapsed = 0;     // seconds played, delay excluded
  };

  // The system, registered with the engine on first use.
  static TweenSystem& Get();

  // A fresh slot of `kind` with its handle; the caller fills in the rest.
  Tween Create(Kind kind, const void* key, float duration);
  // The live slot of a handle, or nullptr.
  Slot* Find(const Tween& t);
  // Slot by index (from ForTarget).
  Slot& At(std::uint32_t index) { return slots_[index]; }
  // Frees a slot (no callback). With `complete` the tween first jumps to its end and
  // its OnComplete runs.
  void Kill(std::uint32_t index, bool complete);
  // Slots of `key`, for Pause, Play and Kill by target.
  template <class F>
  int ForTarget(const void* key, F&& fn) {
    int n = 0;
    const std::size_t count = slots_.size();  // not the tweens a callback makes meanwhile
    for (std::uint32_t i = 0; i < count; ++i) {
      Slot& s = slots_[i];
      if (s.used && key && (s.key == key || s.key2 == key)) {
        fn(i);
        ++n;
      }
    }
    return n;
  }
  int ActiveCount(const void* key) const;
  // Slots allocated (live and free), for checks that the pool stops growing.
  std::size_t capacity() const { return slots_.size(); }

  // Degrees turned of a rotation slot at its current time.
  float TurnedDegrees(const Slot& s) const;
  // Loops completed at the slot's current time.
  int CompletedLoops(const Slot& s) const;

  void AnimateStep(float dt, float unscaledDt) override;
  void SceneUnloaded() override;
  void Reset() override;

  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

 private:
  TweenSystem();
  ~TweenSystem() override;
  bool targetAlive(const Slot& s) const;
  void readStart(Slot& s);
  void apply(Slot& s);
  float factor(const Slot& s) const;
  void free(std::uint32_t index);
  void release(std::uint32_t index);
  void finish(std::uint32_t index);

  static constexpr std::uint32_t kNone = 0xffffffffu;
  // A deque: a callback may create tweens while a slot is in use, and the slots must
  // not move under it.
  std::deque<Slot> slots_;
  std::vector<std::uint32_t> freeList_;
  bool stepping_ = false;
  std::uint32_t running_ = kNone;  // slot whose getter or setter is being called
};

}  // namespace pl
