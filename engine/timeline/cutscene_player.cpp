// The cut-scene player: play time, activation windows, camera shots along keyframes and
// cues fired as the play time passes them.
#include "platform/timeline.h"

#include "platform/animation.h"
#include "platform/cameras.h"

#include <algorithm>
#include <cmath>

namespace pl {
namespace {

// The curve passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only shape its direction there.
Vector3 catmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
  const float u2 = u * u, u3 = u2 * u;
  return 0.5f * ((2.f * p1) + (-p0 + p2) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                 (-p0 + 3.f * p1 - 3.f * p2 + p3) * u3);
}

// The end is exclusive, so of two windows 0 to 2 and 2 to 5 only the second is on at 2.
bool inWindow(float t, float start, float end) { return t >= start && t < end; }

// Replaces NaN and infinities with 0, which keeps time comparisons and the cue order valid.
float sane(float v) { return std::isfinite(v) ? v : 0.f; }

}  // namespace

float CutscenePlayer::tracksEnd() const {
  float end = 0;
  for (const auto& a : activations_) end = std::max(end, a.end);
  for (const auto& s : shots_) end = std::max(end, s.end);
  for (const auto& c : cues_) end = std::max(end, c.time);
  return end;
}

// A stored 0 means no explicit length, so the end of the latest track is used and tracks added
// later can extend it.
float CutscenePlayer::duration() const { return duration_ > 0 ? duration_ : tracksEnd(); }

void CutscenePlayer::SetDuration(float seconds) { duration_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0.f; }

void CutscenePlayer::AddActivation(GameObject& target, float start, float end, PostPlayback after) {
  activations_.push_back({Ref<GameObject>(target), sane(start), sane(end), after, target.activeSelf()});
}

void CutscenePlayer::AddCameraShot(VirtualCamera& camera, float start, float end, std::vector<ShotKey> keys) {
  // place() searches the keys in ascending order; their times count from the start of the shot.
  std::sort(keys.begin(), keys.end(), [](const ShotKey& a, const ShotKey& b) { return a.time < b.time; });
  shots_.push_back({Ref<VirtualCamera>(camera), sane(start), sane(end), std::move(keys)});
  // Off until its window comes.
  if (!playing_ || !inWindow(time_, shots_.back().start, shots_.back().end)) camera.gameObject().SetActive(false);
}

void CutscenePlayer::AddAnimationTrigger(Animator& animator, float time, std::string trigger) {
  addCue({sane(time), Ref<Animator>(animator), std::move(trigger), nullptr, "trigger"});
}

void CutscenePlayer::AddSignal(float time, std::function<void()> fn, std::string label) {
  addCue({sane(time), Ref<Animator>(), std::string(), std::move(fn), std::move(label)});
}

void CutscenePlayer::addCue(Cue cue) {
  // Kept in time order; equal times keep the order they were added in.
  auto at = std::upper_bound(cues_.begin(), cues_.end(), cue.time,
                             [](float t, const Cue& c) { return t < c.time; });
  cues_.insert(at, std::move(cue));
}

void CutscenePlayer::OnEnable() {
  if (playOnEnable) Play();
}

void CutscenePlayer::OnDisable() { Stop(); }

void CutscenePlayer::Play() {
  // States are recorded only when starting from rest. Restarting during playback would otherwise
  // capture what the cut-scene itself had set, and Revert would restore that.
  if (!playing_)
    for (auto& a : activations_)
      if (GameObject* g = a.target.get()) a.before = g->activeSelf();
  playing_ = true;
  time_ = 0;
  // Starting below zero lets cues at time 0 pass the "later than `from`" test.
  evaluate(-1.f, 0.f);
}

void CutscenePlayer::Stop() {
  if (!playing_) return;
  // Cleared before objects are switched, so a nested call to Stop returns at once.
  playing_ = false;
  for (auto& a : activations_) {
    GameObject* g = a.target.get();
    if (!g) continue;
    switch (a.after) {
      case PostPlayback::Revert: g->SetActive(a.before); break;
      case PostPlayback::LeaveAsIs: break;
      case PostPlayback::Active: g->SetActive(true); break;
      case PostPlayback::Inactive: g->SetActive(false); break;
    }
  }
  for (auto& s : shots_)
    if (VirtualCamera* c = s.camera.get()) c->gameObject().SetActive(false);
}

void CutscenePlayer::Update() {
  if (!playing_) return;
  const float dt = Time::deltaTime;
  // Written as a negation so that NaN is rejected along with zero and negative steps.
  if (!(dt > 0)) return;
  const float end = duration();
  const float from = time_;
  time_ += dt;
  if (time_ < end) {
    evaluate(from, time_);
    return;
  }
  switch (wrap) {
    case CutsceneWrap::None:
      // Clamping to the end still fires the cues placed exactly there before Stop applies the
      // post-playback states.
      time_ = end;
      evaluate(from, end);
      Stop();
      break;
    case CutsceneWrap::Hold:
      time_ = end;
      // Evaluated once on arrival; afterwards `from` equals the end, and the final state stays
      // until Stop.
      if (from < end) evaluate(from, end);
      break;
    case CutsceneWrap::Loop:
      evaluate(from, end);
      // A cue fired in the rest of this pass may have stopped the player.
      if (!playing_) return;
      // Carries the overshoot into the next pass: with a length of 4, time 4.2 becomes 0.2, and
      // cues from 0 to 0.2 fire in the same update.
      time_ = end > 0 ? std::fmod(time_ - end, end) : 0.f;
      evaluate(-1.f, time_);
      break;
  }
}

void CutscenePlayer::evaluate(float from, float to) {
  for (auto& a : activations_)
    if (GameObject* g = a.target.get()) {
      // Window ends are exclusive, so the second condition keeps a window that reaches the end of
      // the play switched on there: with length 10, a window from 6 to 10 is still on at 10.
      const bool on = inWindow(to, a.start, a.end) || (to >= duration() && a.end >= duration() && to >= a.start);
      if (g->activeSelf() != on) g->SetActive(on);
    }
  for (auto& s : shots_)
    if (VirtualCamera* c = s.camera.get()) {
      const bool on = inWindow(to, s.start, s.end) || (to >= duration() && s.end >= duration() && to >= s.start);
      if (c->gameObject().activeSelf() != on) c->gameObject().SetActive(on);
      if (on) place(s, to - s.start);
    }
  // Cues in the order of their times, then of their adding; a cue may stop the player.
  for (std::size_t i = 0; i < cues_.size() && playing_; ++i) {
    Cue& c = cues_[i];
    // Excluding `from` prevents double firing: a cue at 1.5 fires in the step from 1 to 1.5, not
    // in the next one.
    if (!(c.time > from && c.time <= to)) continue;
    if (c.fn) {
      Guarded("CutscenePlayer", c.label.c_str(), c.fn);
    } else if (Animator* a = c.animator.get()) {
      a->SetTrigger(c.trigger);
    }
  }
}

void CutscenePlayer::place(Shot& s, float t) {
  VirtualCamera* cam = s.camera.get();
  if (!cam || s.keys.empty()) return;
  const auto& k = s.keys;
  // Finds the last key at or before `t`. Before the first key and after the last, that key's pose
  // is held.
  std::size_t i = 0;
  while (i + 1 < k.size() && k[i + 1].time <= t) ++i;
  Vector3 pos = k[i].position;
  Quaternion rot = k[i].rotation;
  float fov = k[i].fieldOfView;
  if (i + 1 < k.size() && t > k[i].time) {
    const float span = k[i + 1].time - k[i].time;
    const float u = span > 0 ? std::clamp((t - k[i].time) / span, 0.f, 1.f) : 1.f;
    // At either end of the path the missing neighbour is replaced by the segment's own key, so two
    // keys are enough.
    const Vector3& p0 = k[i > 0 ? i - 1 : i].position;
    const Vector3& p3 = k[i + 2 < k.size() ? i + 2 : i + 1].position;
    pos = catmullRom(p0, k[i].position, k[i + 1].position, p3, u);
    rot = Math::Slerp(k[i].rotation, k[i + 1].rotation, u);
    // Linear, unlike the position: from 60 to 40 at u = 0.25 gives 55.
    fov = k[i].fieldOfView + (k[i + 1].fieldOfView - k[i].fieldOfView) * u;
  }
  cam->ClearFollow();
  cam->transform().SetPositionAndRotation(pos, rot);
  cam->fieldOfView = fov;
}

}  // namespace pl
