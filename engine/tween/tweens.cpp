// Tween handles, the factories of Tweens and the ease curves.
#include "engine/tween/tween_system.h"

#include <cmath>
#include <numbers>

namespace pl {

using Kind = TweenSystem::Kind;

float EaseValue(Ease ease, float u) {
  // Clamping pins the ends: for each curve 0 gives 0 and 1 gives 1, up to float rounding.
  u = Math::Clamp01(u);
  switch (ease) {
    case Ease::Linear: return u;
    case Ease::InQuad: return u * u;
    case Ease::OutQuad: return 1 - (1 - u) * (1 - u);
    // Both halves give 0.5 at u = 0.5, so the curve has no jump; at u = 0.75 the second gives 1 -
    // 2 * 0.0625 = 0.875.
    case Ease::InOutQuad: return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    case Ease::OutCubic: return 1 - (1 - u) * (1 - u) * (1 - u);
    case Ease::InOutSine: return (1 - std::cos(std::numbers::pi_v<float> * u)) / 2;
  }
  return u;
}

// ---------------------------------------------------------------------------------------
// Handle

namespace {
TweenSystem::Slot* slotOf(const Tween& t) { return TweenSystem::Get().Find(t); }
}  // namespace

Tween& Tween::SetEase(Ease ease) {
  // As in the other setters, a dead handle is ignored and still returned, so a chain of calls
  // needs no checks.
  if (auto* s = slotOf(*this)) s->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* s = slotOf(*this)) {
    // Keeps the count at -1 or at least 1, which the step and factor rely on: 0 becomes one loop
    // and -5 becomes endless.
    s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Once the start value has been read the delay is over, so later calls change nothing. NaN,
  // infinite and negative delays count as none.
  if (auto* s = slotOf(*this); s && !s->started) s->delayLeft = std::isfinite(seconds) && seconds > 0 ? seconds : 0.f;
  return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
  if (auto* s = slotOf(*this)) s->realTime = realTime;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto* s = slotOf(*this)) s->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::SetLink(const Object& owner) {
  if (auto* s = slotOf(*this)) {
    s->link = Ref<Object>(const_cast<Object&>(owner));
    // Set along with the link, so that an empty link later reads as a dead owner and ends the
    // tween.
    s->linked = true;
  }
  return *this;
}

void Tween::Pause() {
  if (auto* s = slotOf(*this)) s->paused = true;
}

void Tween::Play() {
  // A finished tween rests at its end, and resuming it would complete it again at the next step.
  // TweenAnimation::play clears the flag when there is something left to play.
  if (auto* s = slotOf(*this); s && !s->finished) s->paused = false;
}

void Tween::Kill(bool complete) {
  // The handle is checked first because the system's Kill takes a bare index, which may by now
  // belong to another tween.
  if (slotOf(*this)) TweenSystem::Get().Kill(slot_, complete);
}

bool Tween::active() const {
  // The same test as targetAlive, so a tween whose target died reads as inactive even before the
  // next step frees its slot.
  auto* s = slotOf(*this);
  return s && (s->kind == Kind::Float || s->transform) && (!s->linked || s->link);
}

bool Tween::isPlaying() const { return active() && !slotOf(*this)->paused; }

float Tween::elapsed() const {
  auto* s = slotOf(*this);
  return s ? static_cast<float>(s->elapsed) : 0.f;
}

int Tween::completedLoops() const {
  auto* s = slotOf(*this);
  return s ? TweenSystem::Get().CompletedLoops(*s) : 0;
}

float Tween::turnedDegrees() const {
  auto* s = slotOf(*this);
  return s ? TweenSystem::Get().TurnedDegrees(*s) : 0.f;
}

// ---------------------------------------------------------------------------------------
// Factories

namespace {

Tween transformTween(Kind kind, Transform& t, const Vector3& end, float duration, std::uint8_t axes = 7) {
  TweenSystem& sys = TweenSystem::Get();
  Tween h = sys.Create(kind, &t, duration);
  TweenSystem::Slot* s = sys.Find(h);
  // With this second key, Pause, Play and Kill find the tween by its GameObject as well as by its
  // Transform.
  s->key2 = &t.gameObject();
  s->transform = Ref<Transform>(t);
  s->end = end;
  s->axes = axes;
  return h;
}

}  // namespace

// `target` is only a key for lookups and does not end the tween when it dies; SetLink does that.
// The getter is first called at the first update, after any delay.
Tween Tweens::To(const void* target, std::function<float()> get, std::function<void(float)> set, float end,
                 float duration) {
  TweenSystem& sys = TweenSystem::Get();
  Tween h = sys.Create(Kind::Float, target, duration);
  TweenSystem::Slot* s = sys.Find(h);
  s->get = std::move(get);
  s->set = std::move(set);
  s->end = {end, 0, 0};
  return h;
}

Tween Tweens::LocalMove(Transform& t, const Vector3& end, float duration) {
  return transformTween(Kind::LocalPosition, t, end, duration);
}

Tween Tweens::LocalMoveX(Transform& t, float end, float duration) {
  // Mask 1 means x only, so the zeros given for y and z are never written.
  return transformTween(Kind::LocalPosition, t, {end, 0, 0}, duration, 1);
}

Tween Tweens::LocalMoveY(Transform& t, float end, float duration) {
  return transformTween(Kind::LocalPosition, t, {0, end, 0}, duration, 2);
}

Tween Tweens::LocalMoveZ(Transform& t, float end, float duration) {
  return transformTween(Kind::LocalPosition, t, {0, 0, end}, duration, 4);
}

Tween Tweens::LocalScale(Transform& t, const Vector3& end, float duration) {
  return transformTween(Kind::LocalScale, t, end, duration);
}

Tween Tweens::LocalRotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
  return transformTween(mode == RotateMode::By ? Kind::LocalRotationBy : Kind::LocalRotation, t, euler, duration);
}

int Tweens::Pause(const void* target) {
  TweenSystem& sys = TweenSystem::Get();
  // Returns the number of matching slots, including those already paused, whereas Play counts only
  // the ones it resumed.
  return sys.ForTarget(target, [&](std::uint32_t i) { sys.At(i).paused = true; });
}

int Tweens::Play(const void* target) {
  TweenSystem& sys = TweenSystem::Get();
  int n = 0;
  sys.ForTarget(target, [&](std::uint32_t i) {
    TweenSystem::Slot& s = sys.At(i);
    if (s.paused && !s.finished) {
      s.paused = false;
      ++n;
    }
  });
  return n;
}

int Tweens::Kill(const void* target, bool complete) {
  TweenSystem& sys = TweenSystem::Get();
  // Killing during the walk is possible because slots are freed in place and never erased from the
  // pool.
  return sys.ForTarget(target, [&](std::uint32_t i) { sys.Kill(i, complete); });
}

int Tweens::ActiveCount(const void* target) { return TweenSystem::Get().ActiveCount(target); }

}  // namespace pl
