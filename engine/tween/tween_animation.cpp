// The designer-made tween: one tween slot that stays alive at either end and plays
// forwards or backwards from wherever it is.
#include "engine/tween/tween_system.h"

#include <algorithm>

namespace pl {

void TweenAnimation::PlayForward() { play(true); }
void TweenAnimation::PlayBackward() { play(false); }

void TweenAnimation::play(bool forward) {
  TweenSystem& sys = TweenSystem::Get();
  TweenSystem::Slot* s = sys.Find(tween_);
  if (!s) {
    if (!forward) return;  // never played: already at its start
    // A zero duration would leave no time between the two ends to play back along.
    const float d = std::max(duration, 1e-4f);
    switch (kind) {
      case Kind::LocalMove: tween_ = Tweens::LocalMove(transform(), endValue, d); break;
      case Kind::LocalRotate: tween_ = Tweens::LocalRotate(transform(), endValue, d); break;
      case Kind::LocalScale: tween_ = Tweens::LocalScale(transform(), endValue, d); break;
      case Kind::Value: tween_ = Tweens::To(&transform(), getValue, setValue, endValue.x, d); break;
    }
    tween_.SetEase(ease).SetDelay(delay).SetUpdate(realTime).SetLink(*this);
    s = sys.Find(tween_);
    s->relative = relative;
    s->autoKill = false;
  }
  s->ease = ease;
  s->realTime = realTime;
  s->backwards = !forward;
  const bool atEnd = forward ? (s->started && s->elapsed >= s->duration) : (!s->started || s->elapsed <= 0);
  s->finished = atEnd;
  s->paused = atEnd;
}

bool TweenAnimation::isPlaying() const { return tween_.isPlaying(); }

float TweenAnimation::position() const {
  const TweenSystem::Slot* s = TweenSystem::Get().Find(tween_);
  if (!s || s->duration <= 0) return 0.f;
  return Math::Clamp01(static_cast<float>(s->elapsed / s->duration));
}

void TweenAnimation::OnDestroy() { tween_.Kill(); }

}  // namespace pl
