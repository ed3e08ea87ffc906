// The Animator: parameters, state time, transitions, cross-fades, pose writing and root
// motion. Everything per frame works in buffers sized when the rig is bound.
#include "platform/animation.h"

#include "engine/animation/animation_system.h"
#include "engine/animation/pose_math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <set>

namespace pl {
namespace {

const std::string kEmpty;

// The set is shared by all animators, so a wrong name asked for in each frame, or by many objects
// with the same controller name, logs a single line.
void warnOnce(const std::string& controller, std::string_view what, std::string_view name) {
  static std::set<std::string> seen;
  std::string key = controller + "/" + std::string(what) + "/" + std::string(name);
  if (!seen.insert(key).second) return;
  Debug::LogWarning("animator \"" + controller + "\": no " + std::string(what) + " \"" + std::string(name) + "\"");
}

// Depth first, starting with t itself; when several transforms share a name, the first one met
// wins.
Transform* findBone(Transform& t, const std::string& name) {
  if (t.gameObject().name == name) return &t;
  for (int i = 0; i < t.childCount(); ++i)
    if (Transform* f = findBone(t.GetChild(i), name)) return f;
  return nullptr;
}

// Built on floor, so the result stays in the cycle for reverse play too: frac(-0.25) is 0.75.
float frac(float x) { return x - std::floor(x); }

}  // namespace

// The playing state of one animator. cur is the play that is coming in or alone, prev the one
// fading out, and prev has meaning only while fading is true.
struct Animator::Runtime {
  struct Play {
    int state = -1;
    float norm = 0;  // plays completed, unwrapped
  };
  // Both arrays have one slot per parameter of whatever type, so a single parameter index is valid
  // in either.
  std::vector<float> floats;         // per parameter (floats)
  std::vector<unsigned char> flags;  // per parameter (bools and triggers)
  Play cur, prev;
  bool fading = false;
  float fadeElapsed = 0, fadeDuration = 0;
  bool bound = false;
  // Asks for one pose write even when no time passes, as after a Play on a paused animator.
  bool poseDirty = true;
  // In the order of the controller's bone names; a name not found leaves an empty entry. Entry 0
  // is treated as the pelvis.
  std::vector<Ref<Transform>> bones;
  // The pelvis position found at binding. Clip offsets are added to this and not to the current
  // position, so they do not pile up from frame to frame.
  Vector3 restPelvis{0, 0, 0};
  std::vector<Quaternion> poseA, poseB, scratch;

  const AnimatorController* c = nullptr;

  // Starts the controller from its defaults and drops the binding, so the next Evaluate looks up
  // the bones again. Only bools take a default flag; triggers start cleared.
  void reset(const AnimatorController& ctrl) {
    c = &ctrl;
    const auto& ps = ctrl.desc().parameters;
    floats.assign(ps.size(), 0.f);
    flags.assign(ps.size(), 0);
    for (std::size_t i = 0; i < ps.size(); ++i) {
      floats[i] = ps[i].defaultFloat;
      flags[i] = ps[i].type == ParameterType::Bool && ps[i].defaultBool ? 1 : 0;
    }
    cur = {ctrl.defaultStateIndex(), 0.f};
    if (ctrl.desc().staggerEntry) {
      // Golden-ratio steps spread any number of players evenly over the cycle.
      static std::uint32_t entries = 0;
      // The counter is shared by all animators: the first entries start at about 0.618, 0.236 and
      // 0.854 of the cycle.
      cur.norm = frac(static_cast<float>(++entries) * 0.618034f);
    }
    // Room for the rig's buffers now, so the first binding (at the first animated frame,
    // which may be long after the load) allocates nothing.
    const std::size_t n = ctrl.bones().size();
    bones.reserve(n);
    poseA.reserve(n);
    poseB.reserve(n);
    scratch.reserve(n);
    prev = {};
    fading = false;
    bound = false;
    poseDirty = true;
  }

  const StateDesc& state(int s) const { return c->desc().states[s]; }
  float blendValue(int s) const {
    const int p = c->BlendParameter(s);
    return p >= 0 ? floats[p] : 0.f;
  }
  bool loops(int s) const {
    const StateDesc& d = state(s);
    if (d.loop != StateLoop::FromClip) return d.loop == StateLoop::Loop;
    // In a blended state the first motion decides about looping for the whole blend.
    return d.clip ? d.clip->loop() : d.blend.front().clip->loop();
  }
  // The two motions of a blended state around the blend value, and the weight of the second.
  void blendPair(int s, int& a, int& b, float& w) const {
    const auto& m = state(s).blend;
    const float v = blendValue(s);
    a = b = 0;
    w = 0;
    // At or beyond either end a single motion plays alone, reported as a == b with weight 0.
    if (v <= m.front().threshold) return;
    if (v >= m.back().threshold) {
      a = b = static_cast<int>(m.size()) - 1;
      return;
    }
    for (std::size_t i = 0; i + 1 < m.size(); ++i)
      if (v <= m[i + 1].threshold) {
        a = static_cast<int>(i);
        b = a + 1;
        // With thresholds 0, 2 and 6 and a value of 3 this gives a = 1, b = 2 and w = (3 - 2) / (6
        // - 2) = 0.25. The tests already passed leave v above m[i].threshold, so the divisor is
        // above zero.
        w = (v - m[i].threshold) / (m[i + 1].threshold - m[i].threshold);
        return;
      }
  }

  static Vector3 clipDelta(const AnimationClip& clip, bool loop, float n0, float n1) {
    const float len = clip.length();
    // Clamping both ends means that a one-shot clip that has finished adds no more movement.
    if (!loop)
      return clip.RootDisplacement(std::clamp(n1, 0.f, 1.f) * len) -
             clip.RootDisplacement(std::clamp(n0, 0.f, 1.f) * len);
    // Each cycle boundary crossed adds the displacement of one whole clip. For a clip moving 3
    // units evenly, going from 0.9 to 1.1 gives 0.3 - 2.7 + 3 = 0.6. In reverse play wraps is
    // negative and takes whole clips off.
    const float wraps = std::floor(n1) - std::floor(n0);
    return clip.RootDisplacement(frac(n1) * len) - clip.RootDisplacement(frac(n0) * len) +
           clip.RootDisplacement(len) * wraps;
  }

  // Advances a play by `eff` animator seconds; returns its root displacement (local).
  Vector3 advance(Play& p, float eff) {
    const StateDesc& d = state(p.state);
    // The length is taken at the present blend value, so a changed blend alters the pace but not
    // the phase. At speed 2 and length 0.5, a step of 0.1 adds 0.4 plays.
    const float len = c->MotionLength(p.state, blendValue(p.state));
    const float n0 = p.norm;
    p.norm += eff * d.speed / len;
    if (!d.rootMotion) return Vector3(0);
    const bool loop = loops(p.state);
    if (d.clip) return clipDelta(*d.clip, loop, n0, p.norm);
    int a, b;
    float w;
    blendPair(p.state, a, b, w);
    Vector3 r = clipDelta(*d.blend[a].clip, loop, n0, p.norm) * (1 - w);
    if (w > 0) r += clipDelta(*d.blend[b].clip, loop, n0, p.norm) * w;
    return r;
  }

  void sample(const Play& p, std::vector<Quaternion>& out, Vector3& offset) {
    const StateDesc& d = state(p.state);
    const bool loop = loops(p.state);
    // A state that does not loop holds its last pose once norm passes 1.
    const float u = loop ? frac(p.norm) : std::clamp(p.norm, 0.f, 1.f);
    if (d.clip) {
      d.clip->Sample(u * d.clip->length(), out, offset);
      return;
    }
    int a, b;
    float w;
    // Both motions are sampled at the same fraction u of their own lengths, which keeps clips of
    // different length in step.
    blendPair(p.state, a, b, w);
    const AnimationClip& ca = *d.blend[a].clip;
    ca.Sample(u * ca.length(), out, offset);
    if (a == b || w <= 0) return;
    const AnimationClip& cb = *d.blend[b].clip;
    Vector3 ob;
    // The second motion goes through scratch, so `out` must be another buffer, and scratch must
    // already have the rig's size.
    cb.Sample(u * cb.length(), scratch, ob);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = anim::Nlerp(out[i], scratch[i], w);
    offset += (ob - offset) * w;
  }

  bool conditionsHold(const AnimatorController::Transition& t) const {
    // All conditions must hold, and an empty list holds at once. Greater and Less are strict,
    // while Equals accepts a difference below 0.001: 5.0005 equals 5.
    for (const auto& k : t.conditions) {
      const float f = floats[k.parameter];
      switch (k.mode) {
        case ConditionMode::If: if (!flags[k.parameter]) return false; break;
        case ConditionMode::IfNot: if (flags[k.parameter]) return false; break;
        case ConditionMode::Greater: if (!(f > k.threshold)) return false; break;
        case ConditionMode::Less: if (!(f < k.threshold)) return false; break;
        case ConditionMode::Equals: if (!(std::fabs(f - k.threshold) < 0.001f)) return false; break;
        case ConditionMode::NotEqual: if (!(std::fabs(f - k.threshold) >= 0.001f)) return false; break;
      }
    }
    return true;
  }

  void start(int to, float duration, float offset) {
    // A fade is entered only with a duration above zero, which Evaluate relies on when it divides
    // by it. Starting during a fade drops the older outgoing play, and the one that was coming in
    // becomes prev.
    if (duration > 0) {
      prev = cur;
      fading = true;
      fadeElapsed = 0;
      fadeDuration = duration;
    } else {
      fading = false;
    }
    cur = {to, offset};
  }

  void consume(const AnimatorController::Transition& t) {
    // Bools and floats keep their values; only triggers are used up.
    for (const auto& k : t.conditions)
      if (c->desc().parameters[k.parameter].type == ParameterType::Trigger) flags[k.parameter] = 0;
  }

  // Takes the first transition that may fire now; consumes its triggers.
  void checkTransitions() {
    // List order is priority. A negative `from` matches whatever state is playing and may
    // interrupt a fade; transitions bound to a state wait until the fade is over.
    for (const auto& t : c->transitions()) {
      if (t.from >= 0) {
        if (fading || t.from != cur.state) continue;
        // norm is not wrapped, so with an exit time of 0.9 a looping state may leave at any point
        // once it has passed 0.9 of its first play.
        if (t.hasExitTime && cur.norm < t.exitTime) continue;
      } else if (!t.canTransitionToSelf && t.to == cur.state) {
        // The request is swallowed so that its trigger cannot restart the state later, and nothing
        // else fires in this step.
        if (!t.consumeWhenPlaying || !conditionsHold(t)) continue;
        consume(t);  // the state plays on
        return;
      }
      if (!conditionsHold(t)) continue;
      consume(t);
      start(t.to, t.duration, t.offset);
      return;
    }
  }
};

Animator::Animator() : rt_(std::make_unique<Runtime>()) {}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : Animator() {
  SetController(std::move(controller));
}

// The animation system holds plain pointers, so the animator has to leave its list before it goes.
Animator::~Animator() { anim::AnimationSystem::Get().Remove(this); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  // controller_ keeps the controller alive, as the runtime holds only a plain pointer to it.
  controller_ = std::move(controller);
  if (controller_) rt_->reset(*controller_);
  else rt_->c = nullptr;
}

void Animator::Awake() {}
void Animator::OnEnable() { anim::AnimationSystem::Get().Add(this); }
void Animator::OnDisable() { anim::AnimationSystem::Get().Remove(this); }

// Returns -1 with no controller or an unknown name, which callers treat as nothing to do; `op`
// only words the warning.
int Animator::param(std::string_view name, const char* op) const {
  if (!controller_) return -1;
  const int p = controller_->ParameterIndex(name);
  if (p < 0) warnOnce(controller_->name(), op, name);
  return p;
}

// The flag stays up until a transition consumes it or ResetTrigger clears it, so a trigger set too
// early waits for its transition.
void Animator::SetTrigger(std::string_view name) {
  if (int p = param(name, "trigger"); p >= 0) rt_->flags[p] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int p = param(name, "trigger"); p >= 0) rt_->flags[p] = 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  // A non-finite value is ignored and the old one kept, so it cannot get into blend weights.
  if (int p = param(name, "float"); p >= 0 && std::isfinite(value)) rt_->floats[p] = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int p = param(name, "bool"); p >= 0) rt_->flags[p] = value ? 1 : 0;
}
float Animator::GetFloat(std::string_view name) const {
  const int p = param(name, "float");
  return p >= 0 ? rt_->floats[p] : 0.f;
}
bool Animator::GetBool(std::string_view name) const {
  const int p = param(name, "bool");
  return p >= 0 && rt_->flags[p];
}
bool Animator::GetTrigger(std::string_view name) const {
  const int p = param(name, "trigger");
  return p >= 0 && rt_->flags[p];
}
bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->ParameterIndex(name) >= 0;
}

// A negative speed plays backwards; a non-finite one becomes 0, which pauses.
void Animator::SetSpeed(float s) { speed_ = std::isfinite(s) ? s : 0.f; }

const std::string& Animator::currentStateName() const {
  if (!controller_) return kEmpty;
  // During a fade the outgoing state still counts as the current one, and nextStateName gives the
  // incoming one. IsInState follows the same rule.
  const auto& p = rt_->fading ? rt_->prev : rt_->cur;
  return rt_->state(p.state).name;
}

float Animator::GetCurrentStateLength() const {
  if (!controller_) return 0.f;
  const int s = (rt_->fading ? rt_->prev : rt_->cur).state;
  const float sp = std::fabs(rt_->state(s).speed);
  // A state with speed 0 never ends. Otherwise a motion of 1.2 s at state speed 1.5 gives 0.8 s;
  // the animator's own speed is not counted.
  if (sp == 0) return std::numeric_limits<float>::infinity();
  return controller_->MotionLength(s, rt_->blendValue(s)) / sp;
}

float Animator::currentNormalizedTime() const {
  if (!controller_) return 0.f;
  return (rt_->fading ? rt_->prev : rt_->cur).norm;
}

bool Animator::IsInTransition() const { return controller_ && rt_->fading; }

bool Animator::IsInState(std::string_view stateName) const { return controller_ && currentStateName() == stateName; }

const std::string& Animator::nextStateName() const {
  if (!controller_ || !rt_->fading) return kEmpty;
  return rt_->state(rt_->cur.state).name;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  if (!controller_) return;
  const int s = controller_->StateIndex(stateName);
  if (s < 0) {
    warnOnce(controller_->name(), "state", stateName);
    return;
  }
  // A hard cut: any running fade is dropped, and triggers still set stay set.
  rt_->cur = {s, std::isfinite(normalizedTime) ? normalizedTime : 0.f};
  rt_->fading = false;
  rt_->poseDirty = true;
}

void Animator::bind() {
  Runtime& r = *rt_;
  const auto& names = controller_->bones();
  r.bones.assign(names.size(), Ref<Transform>());
  // Names are looked up once per binding, so a bone added or renamed afterwards is not noticed
  // until a controller is set again.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (Transform* t = findBone(transform(), names[i])) r.bones[i] = Ref<Transform>(t);
    else warnOnce(controller_->name(), "bone", names[i]);
  }
  if (!r.bones.empty() && r.bones[0]) r.restPelvis = r.bones[0]->localPosition();
  r.poseA.assign(names.size(), Math::Identity());
  r.poseB.assign(names.size(), Math::Identity());
  r.scratch.assign(names.size(), Math::Identity());
  r.bound = true;
  r.poseDirty = true;
}

void Animator::Evaluate(float dt) {
  // Cleared before the early returns, so a frame without movement reports none.
  lastRootMotion_ = Vector3(0);
  if (!controller_) return;
  Runtime& r = *rt_;
  if (!r.bound) bind();
  const float eff = dt * speed_;
  // A paused animator leaves its bones alone once its pose is written. Transitions are tested only
  // when time moves, so triggers set during a pause wait.
  if (eff == 0 && !r.poseDirty) return;

  Vector3 root(0);
  float w = 1;
  if (eff != 0) {
    const Vector3 dCur = r.advance(r.cur, eff);
    if (r.fading) {
      const Vector3 dPrev = r.advance(r.prev, eff);
      // The absolute value lets a fade finish in reverse play as well; 0.05 s into a fade of 0.2 s
      // the incoming weight is 0.25.
      r.fadeElapsed += std::fabs(eff);
      w = std::min(1.f, r.fadeElapsed / r.fadeDuration);
      root = dPrev + (dCur - dPrev) * w;
      if (w >= 1) r.fading = false;
    } else {
      root = dCur;
    }
    // Tested after the plays have advanced, so exit times see this frame's time, and before
    // sampling, so a cut shows in the same frame.
    r.checkTransitions();
  }
  // Worked out again because checkTransitions may just have begun a fade: its elapsed time is 0,
  // so this frame still shows the outgoing pose in full.
  if (r.fading) w = std::min(1.f, r.fadeElapsed / r.fadeDuration);

  Vector3 offset(0);
  r.sample(r.cur, r.poseB, offset);
  if (r.fading) {
    Vector3 offA(0);
    r.sample(r.prev, r.poseA, offA);
    for (std::size_t i = 0; i < r.poseB.size(); ++i) r.poseB[i] = anim::Nlerp(r.poseA[i], r.poseB[i], w);
    offset = offA + (offset - offA) * w;
  }
  for (std::size_t i = 0; i < r.bones.size(); ++i)
    if (Transform* t = r.bones[i].get()) t->SetLocalRotation(r.poseB[i]);
  if (!r.bones.empty())
    if (Transform* pelvis = r.bones[0].get()) pelvis->SetLocalPosition(r.restPelvis + offset);
  r.poseDirty = false;

  // With applyRootMotion off the displacement is dropped and lastRootMotion_ stays zero.
  if (applyRootMotion && (root.x != 0 || root.y != 0 || root.z != 0)) {
    // Scaled first and then turned into world space: a local step of 1 on an object scaled by 2
    // covers 2 world units.
    const Vector3 world = transform().rotation() * (root * transform().lossyScale());
    anim::ApplyRootMotion(gameObject(), world);
    lastRootMotion_ = world;
  }
}

}  // namespace pl
