/*
 * Runs a pool of reusable tween slots. Creating a tween takes an index from the free list, and its
 * handle pairs that index with a generation, so a handle to an ended tween stops matching even
 * after the slot is reused. Each step walks the slots, counts down the delay, reads the start
 * value at the first update, advances the elapsed time, writes the eased value and then finishes
 * the slot if it has reached its end. While a getter or setter runs, the slot's index is kept as
 * the running one; ending that slot then only marks it dead, and the caller releases it
 * afterwards.
 */
#include "engine/tween/tween_system.h"

#include <cmath>
#include <exception>
#include <limits>

namespace pl {

namespace {
constexpr std::size_t kInitialSlots = 128;

float wrap(float deg) { return Math::WrapAngle(deg); }
}  // namespace

TweenSystem& TweenSystem::Get() {
  static TweenSystem system;
  return system;
}

TweenSystem::TweenSystem() {
  slots_.resize(kInitialSlots);
  freeList_.reserve(kInitialSlots);
  // Pushed from high to low, so that taking from the back hands out slot 0 first.
  for (std::uint32_t i = kInitialSlots; i-- > 0;) freeList_.push_back(i);
  Engine::Get().AddSystem(this, SystemOrder::Tween);
}

TweenSystem::~TweenSystem() { Engine::Get().RemoveSystem(this); }

Tween TweenSystem::Create(Kind kind, const void* key, float duration) {
  std::uint32_t index;
  if (!freeList_.empty()) {
    index = freeList_.back();
    freeList_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  const std::uint32_t gen = s.generation;
  // Wipes whatever the last user of the slot left behind. The generation is carried over because
  // it is what tells old handles from the new one.
  s = Slot{};
  s.generation = gen;
  s.used = true;
  s.kind = kind;
  s.key = key;
  // NaN, infinite and negative durations become 0, and such a tween jumps to its end at its first
  // update.
  s.duration = std::isfinite(duration) && duration > 0 ? duration : 0.f;
  // A tween made by a callback during a step may get an index the loop has not reached yet; this
  // keeps it from advancing until the next step.
  s.skipStep = stepping_;
  return Tween(index, gen);
}

TweenSystem::Slot* TweenSystem::Find(const Tween& t) {
  if (t.generation() == 0 || t.slot() >= slots_.size()) return nullptr;
  Slot& s = slots_[t.slot()];
  return (s.used && s.generation == t.generation()) ? &s : nullptr;
}

int TweenSystem::ActiveCount(const void* key) const {
  int n = 0;
  for (const Slot& s : slots_)
    if (s.used && targetAlive(s) && (!key || s.key == key || s.key2 == key)) ++n;
  return n;
}

bool TweenSystem::targetAlive(const Slot& s) const {
  // Only a float tween may lack a transform. `linked` stays true after the linked object dies,
  // which separates a lost link from one never set.
  if (s.kind != Kind::Float && !s.transform) return false;
  if (s.linked && !s.link) return false;
  return true;
}

// Ends a slot now: its handles go dead at once. Its callbacks are released only once
// the slot's own getter or setter (which may have asked for the kill) has returned.
void TweenSystem::free(std::uint32_t index) {
  Slot& s = slots_[index];
  if (!s.used) return;
  s.used = false;
  // The new generation kills all handles to this slot. Zero is skipped on wrap-around because Find
  // takes it to mean no tween.
  if (++s.generation == 0) s.generation = 1;
  if (index != running_) release(index);
}

void TweenSystem::release(std::uint32_t index) {
  Slot& s = slots_[index];
  s.get = nullptr;
  s.set = nullptr;
  s.onComplete = nullptr;
  s.transform.reset();
  s.link.reset();
  // Each freed slot must get here exactly once, since a second push would hand the same index to
  // two tweens.
  freeList_.push_back(index);
}

// Eased progress over all loops: the start value plus `change` times this.
float TweenSystem::factor(const Slot& s) const {
  int k = 0;
  float u = 1;
  if (s.duration > 0) {
    const double total = s.loops > 0 ? double(s.loops) * s.duration : std::numeric_limits<double>::infinity();
    const double t = std::clamp(s.elapsed, 0.0, total);
    // The very end counts as the last loop at u = 1, not as a further loop at u = 0, which would
    // snap Restart back to the start. With 3 loops of 2 s, 5 s gives k = 2 and u = 0.5, and 6 s
    // gives k = 2 and u = 1.
    if (s.loops > 0 && t >= total) {
      k = s.loops - 1;
    } else {
      const double loopsPlayed = t / s.duration;
      k = static_cast<int>(std::floor(loopsPlayed));
      u = static_cast<float>(loopsPlayed - k);
    }
  } else {
    k = s.loops > 0 ? s.loops - 1 : 0;
  }
  switch (s.loopType) {
    case LoopType::Restart: return EaseValue(s.ease, u);
    // Odd loops run the curve in reverse, so two Yoyo loops end at k = 1, u = 1, which is back at
    // the start value.
    case LoopType::Yoyo: return (k % 2 == 0) ? EaseValue(s.ease, u) : EaseValue(s.ease, 1 - u);
    case LoopType::Incremental: return static_cast<float>(k) + EaseValue(s.ease, u);
  }
  return EaseValue(s.ease, u);
}

int TweenSystem::CompletedLoops(const Slot& s) const {
  if (!s.started) return 0;
  if (s.duration <= 0) return s.finished || s.elapsed > 0 ? std::max(1, s.loops) : 0;
  // The small addition counts a loop whose summed time lands a hair below the whole number.
  const int k = static_cast<int>(std::floor(s.elapsed / s.duration + 1e-9));
  return s.loops > 0 ? std::min(k, s.loops) : k;
}

float TweenSystem::TurnedDegrees(const Slot& s) const {
  if (!s.started) return 0;
  if (s.kind == Kind::LocalRotation) return s.angle * factor(s);
  if (s.kind == Kind::LocalRotationBy) return Math::Magnitude(s.change) * factor(s);
  return 0;
}

void TweenSystem::readStart(Slot& s) {
  s.started = true;
  switch (s.kind) {
    case Kind::Float:
      s.start = {s.get ? s.get() : 0.f, 0, 0};
      // From 2 with `end` 5, a relative tween changes by 5 and stops at 7; an absolute one changes
      // by 3 and stops at 5.
      s.change = s.relative ? s.end : s.end - s.start;
      break;
    case Kind::LocalPosition:
      s.start = s.transform->localPosition();
      s.change = s.relative ? s.end : s.end - s.start;
      break;
    case Kind::LocalScale:
      s.start = s.transform->localScale();
      s.change = s.relative ? s.end : s.end - s.start;
      break;
    case Kind::LocalRotationBy:
      s.start = s.transform->localEulerAngles();
      // Always an offset, whatever `relative` says. Adding Euler angles keeps turns beyond 180
      // degrees, so 720 stays two full turns.
      s.change = s.end;
      break;
    case Kind::LocalRotation: {
      s.startRotation = s.transform->localRotation();
      const Quaternion target = s.relative ? s.startRotation * Math::Euler(s.end) : Math::Euler(s.end);
      // The turn that takes the start to the target, the short way round (w >= 0).
      Quaternion d = glm::normalize(target * glm::inverse(s.startRotation));
      if (d.w < 0) d = -d;
      // w is the cosine of half the angle: 0.7071 gives 90 degrees. Rounding can lift it just
      // above 1, where acos would return NaN.
      const float w = std::min(1.f, d.w);
      s.angle = 2.f * std::acos(w) * Math::Rad2Deg;
      const Vector3 v(d.x, d.y, d.z);
      const float len = Math::Magnitude(v);
      s.axis = len > 1e-7f ? v / len : Math::Up;
      if (len <= 1e-7f) s.angle = 0;
      // Half a turn either way is equally short: turn the way the Euler angles point.
      if (std::abs(s.angle - 180.f) < 1e-3f) {
        const Vector3 from = Math::EulerAngles(s.startRotation);
        const Vector3 hint = s.relative ? s.end
                                        : Vector3(wrap(s.end.x - from.x), wrap(s.end.y - from.y), wrap(s.end.z - from.z));
        if (glm::dot(s.axis, hint) < 0) s.axis = -s.axis;
      }
      break;
    }
  }
}

void TweenSystem::apply(Slot& s) {
  const float f = factor(s);
  switch (s.kind) {
    case Kind::Float:
      if (s.set) s.set(s.start.x + s.change.x * f);
      break;
    case Kind::LocalPosition: {
      const Vector3 v = s.start + s.change * f;
      // Starts from the current position and replaces only the masked axes, so separate X and Y
      // tweens can run on one transform together.
      Vector3 p = s.transform->localPosition();
      if (s.axes & 1) p.x = v.x;
      if (s.axes & 2) p.y = v.y;
      if (s.axes & 4) p.z = v.z;
      s.transform->SetLocalPosition(p);
      break;
    }
    case Kind::LocalScale:
      s.transform->SetLocalScale(s.start + s.change * f);
      break;
    case Kind::LocalRotation:
      // The turn is multiplied on the left because readStart computed it as target times inverse
      // start; at f = 1 the product is the target.
      s.transform->SetLocalRotation(glm::angleAxis(s.angle * f * Math::Deg2Rad, s.axis) * s.startRotation);
      break;
    case Kind::LocalRotationBy:
      s.transform->SetLocalRotation(Math::Euler(s.start + s.change * f));
      break;
  }
}

// The tween reached its end (forwards) or its start (backwards).
void TweenSystem::finish(std::uint32_t index) {
  Slot& s = slots_[index];
  std::function<void()> done;
  if (s.autoKill) {
    // Moved out before the slot is freed, because freeing clears the callback and a tween created
    // inside it may take this same slot.
    done = std::move(s.onComplete);
    free(index);
  } else {
    s.paused = true;
    s.finished = true;
    done = s.onComplete;  // kept: a designer tween completes again on its next play
  }
  if (done) {
    try {
      done();
    } catch (const std::exception& e) {
      ReportError(e.what(), "Tween", "OnComplete");
    }
  }
}

void TweenSystem::Kill(std::uint32_t index, bool complete) {
  if (index >= slots_.size() || !slots_[index].used) return;
  Slot& s = slots_[index];
  // Without a live target or a finite end, or from within the slot's own getter or setter, there
  // is no jump and no OnComplete: the slot is just freed.
  if (complete && index != running_ && targetAlive(s) && s.loops > 0) {
    bool failed = false;
    const std::uint32_t outer = running_;  // a slot whose setter asked for this kill
    running_ = index;
    try {
      if (!s.started) readStart(s);
      s.elapsed = s.backwards ? 0.0 : double(s.loops) * s.duration;
      apply(s);
    } catch (const std::exception& e) {
      ReportError(e.what(), "Tween", "Kill");
      failed = true;
    }
    running_ = outer;
    if (!s.used) return release(index);
    if (failed) return free(index);
    // Makes finish free the slot even for a tween that would otherwise stay parked at its end.
    s.autoKill = true;
    finish(index);
    return;
  }
  free(index);
}

void TweenSystem::AnimateStep(float dt, float unscaledDt) {
  stepping_ = true;
  const std::size_t count = slots_.size();
  for (std::uint32_t i = 0; i < count; ++i) {
    Slot& s = slots_[i];
    if (!s.used || s.skipStep) continue;
    if (!targetAlive(s)) {  // paused ones too: a paused tween is never resumed by a dead target
      free(i);
      continue;
    }
    if (s.paused) continue;
    float step = s.realTime ? unscaledDt : dt;
    if (!(step > 0)) continue;  // game time frozen: not even the first update
    if (!s.backwards && s.delayLeft > 0) {
      s.delayLeft -= step;
      if (s.delayLeft > 0) continue;
      // The part of the step beyond the delay is played at once: 0.1 s of delay left and a 0.3 s
      // step give 0.2 s of play.
      step = -s.delayLeft;
      s.delayLeft = 0;
    }
    bool done = false;
    bool failed = false;
    running_ = i;
    try {
      if (!s.started) readStart(s);
      if (s.backwards) {
        s.elapsed = std::max(0.0, s.elapsed - step);
        done = s.elapsed <= 0;
      } else {
        s.elapsed += step;
        const double total = s.loops > 0 ? double(s.loops) * s.duration : std::numeric_limits<double>::infinity();
        done = s.elapsed >= total;
        if (done) s.elapsed = total;
      }
      apply(s);
    } catch (const std::exception& e) {
      ReportError(e.what(), "Tween", "Update");
      failed = true;
    }
    // Cleared before finish or free is called, so that they release the slot at once.
    running_ = kNone;
    if (!s.used) {  // killed by its own getter or setter
      release(i);
      continue;
    }
    if (failed) {
      free(i);
      continue;
    }
    if (done) finish(i);
  }
  for (Slot& s : slots_) s.skipStep = false;
  stepping_ = false;
}

void TweenSystem::SceneUnloaded() {
  // A tween tied to nothing may reach into the scene that just went away.
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (s.used && (!targetAlive(s) || (s.kind == Kind::Float && !s.linked))) free(i);
  }
}

void TweenSystem::Reset() {
  // No OnComplete runs. The slots keep their generations, so handles from before the reset cannot
  // match later tweens.
  for (std::uint32_t i = 0; i < slots_.size(); ++i) free(i);
}

}  // namespace pl
