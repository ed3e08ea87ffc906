// Baking of keyframed clips: key poses are joined by Catmull-Rom curves on their Euler
// angles and sampled at a fixed rate into quaternions; root motion velocity keys are
// integrated exactly (they are piecewise linear) into a displacement curve.
#include "platform/animation.h"

#include "engine/animation/pose_math.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pl {
namespace {

[[noreturn]] void fail(const ClipDesc& d, const std::string& what) {
  throw std::invalid_argument("clip \"" + d.name + "\": " + what);
}

bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vector3 catmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
  const float u2 = u * u, u3 = u2 * u;
  return 0.5f * ((2.f * p1) + (-p0 + p2) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                 (-p0 + 3.f * p1 - 3.f * p2 + p3) * u3);
}

// Key poses seen as a sequence that repeats every `length` seconds (looping clips) or
// that holds its ends (others).
struct KeyTrack {
  const ClipDesc& d;
  int n() const { return static_cast<int>(d.keys.size()); }
  // Key `i` of the endless sequence: its time and its value for bone `b` (-1: offset).
  float time(int i) const {
    if (!d.loop) return d.keys[std::clamp(i, 0, n() - 1)].time;
    const int wraps = static_cast<int>(std::floor(static_cast<float>(i) / n()));
    return d.keys[i - wraps * n()].time + wraps * d.length;
  }
  Vector3 value(int i, int b) const {
    const int k = d.loop ? ((i % n()) + n()) % n() : std::clamp(i, 0, n() - 1);
    const ClipKey& key = d.keys[k];
    if (b < 0) return key.bodyOffset;
    return b < static_cast<int>(key.rotations.size()) ? key.rotations[b] : Vector3(0);
  }
  // Index of the key at or before `t`, and the fraction towards the next.
  void locate(float t, int& i, float& u) const {
    if (n() == 1) {
      i = 0;
      u = 0;
      return;
    }
    if (!d.loop) {
      if (t <= d.keys.front().time) { i = 0; u = 0; return; }
      if (t >= d.keys.back().time) { i = n() - 1; u = 0; return; }
    }
    // Start one period back so that times before the first key find the wrapped key.
    i = d.loop ? -1 : 0;
    while (time(i + 1) <= t) ++i;
    const float span = time(i + 1) - time(i);
    u = span > 1e-6f ? (t - time(i)) / span : 0.f;
  }
  Vector3 eval(int i, float u, int b) const {
    return catmullRom(value(i - 1, b), value(i, b), value(i + 1, b), value(i + 2, b), u);
  }
};

// Displacement from 0 to t of a piecewise-linear velocity curve (constant outside).
Vector3 integrate(const std::vector<RootMotionKey>& k, float t) {
  if (k.empty()) return Vector3(0);
  if (k.size() == 1) return k[0].velocity * t;
  Vector3 d(0);
  // Before the first key: constant at the first velocity.
  const float t0 = std::min(t, k[0].time);
  d += k[0].velocity * std::max(0.f, t0);
  for (std::size_t i = 0; i + 1 < k.size(); ++i) {
    const float a = k[i].time, b = k[i + 1].time;
    if (t <= a) break;
    const float e = std::min(t, b);
    const float span = b - a;
    if (span <= 0) continue;
    // Trapezoid from a to e of the line between the two keys.
    const Vector3 ve = k[i].velocity + (k[i + 1].velocity - k[i].velocity) * ((e - a) / span);
    d += (k[i].velocity + ve) * (0.5f * (e - a));
  }
  if (t > k.back().time) d += k.back().velocity * (t - k.back().time);
  return d;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::Create(const ClipDesc& d) {
  if (!(d.length > 0) || !std::isfinite(d.length)) fail(d, "length must be a positive number");
  if (!(d.sampleRate >= 1) || !std::isfinite(d.sampleRate)) fail(d, "sample rate must be at least 1");
  if (d.bones.empty()) fail(d, "no bones");
  if (d.keys.empty()) fail(d, "no keys");
  for (std::size_t i = 0; i < d.keys.size(); ++i) {
    const ClipKey& k = d.keys[i];
    if (!(k.time >= 0 && k.time <= d.length)) fail(d, "key " + std::to_string(i) + " outside the clip");
    if (i > 0 && k.time <= d.keys[i - 1].time) fail(d, "key " + std::to_string(i) + " out of order");
    if (k.rotations.size() > d.bones.size()) fail(d, "key " + std::to_string(i) + " has more rotations than bones");
    for (const Vector3& r : k.rotations)
      if (!finite(r)) fail(d, "key " + std::to_string(i) + " is not finite");
    if (!finite(k.bodyOffset)) fail(d, "key " + std::to_string(i) + " is not finite");
  }
  for (std::size_t i = 0; i < d.rootMotion.size(); ++i) {
    if (!finite(d.rootMotion[i].velocity) || !std::isfinite(d.rootMotion[i].time))
      fail(d, "root motion key " + std::to_string(i) + " is not finite");
    if (i > 0 && d.rootMotion[i].time < d.rootMotion[i - 1].time)
      fail(d, "root motion key " + std::to_string(i) + " out of order");
  }
  if (d.loop && d.keys.size() > 1 && d.keys.back().time >= d.keys.front().time + d.length)
    fail(d, "a looping clip's last key must come before its first key repeats");

  auto clip = std::make_shared<AnimationClip>();
  clip->name_ = d.name;
  clip->length_ = d.length;
  clip->loop_ = d.loop;
  clip->bones_ = d.bones;
  const int frames = std::max(2, static_cast<int>(std::ceil(d.length * d.sampleRate)) + 1);
  clip->frames_ = frames;
  clip->frameStep_ = d.length / static_cast<float>(frames - 1);
  const int bones = static_cast<int>(d.bones.size());
  clip->rotations_.resize(static_cast<std::size_t>(frames) * bones);
  clip->offsets_.resize(frames);
  clip->root_.resize(frames);

  KeyTrack track{d};
  for (int f = 0; f < frames; ++f) {
    const float t = f == frames - 1 ? d.length : f * clip->frameStep_;
    int i = 0;
    float u = 0;
    track.locate(t, i, u);
    for (int b = 0; b < bones; ++b)
      clip->rotations_[static_cast<std::size_t>(f) * bones + b] = Math::Euler(track.eval(i, u, b));
    clip->offsets_[f] = track.eval(i, u, -1);
    clip->root_[f] = integrate(d.rootMotion, t);
  }
  // Keep neighbouring samples in the same hemisphere so that interpolation between them
  // takes the short way.
  for (int f = 1; f < frames; ++f)
    for (int b = 0; b < bones; ++b) {
      Quaternion& q = clip->rotations_[static_cast<std::size_t>(f) * bones + b];
      if (glm::dot(q, clip->rotations_[static_cast<std::size_t>(f - 1) * bones + b]) < 0) q = -q;
    }
  return clip;
}

void AnimationClip::Sample(float time, std::span<Quaternion> out, Vector3& bodyOffset) const {
  const float f = std::clamp(time, 0.f, length_) / frameStep_;
  int i = std::min(static_cast<int>(f), frames_ - 2);
  const float u = std::clamp(f - static_cast<float>(i), 0.f, 1.f);
  const int bones = boneCount();
  const Quaternion* a = &rotations_[static_cast<std::size_t>(i) * bones];
  const Quaternion* b = a + bones;
  const int n = std::min<int>(bones, static_cast<int>(out.size()));
  for (int k = 0; k < n; ++k) out[k] = anim::Nlerp(a[k], b[k], u);
  bodyOffset = offsets_[i] + (offsets_[i + 1] - offsets_[i]) * u;
}

Vector3 AnimationClip::RootDisplacement(float time) const {
  const float f = std::clamp(time, 0.f, length_) / frameStep_;
  int i = std::min(static_cast<int>(f), frames_ - 2);
  const float u = std::clamp(f - static_cast<float>(i), 0.f, 1.f);
  return root_[i] + (root_[i + 1] - root_[i]) * u;
}

}  // namespace pl
