// Controller assets: name resolution and validation of states, parameters and
// transitions, done once when the asset is made.
#include "platform/animation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pl {
namespace {

// Turns a controller description into an immutable asset that playback can use by index. `Create`
// copies the description, checks it and throws `std::invalid_argument` at the first error, so no
// half-valid controller is returned. Names of states and parameters in transitions become indices,
// and any-state transitions move to the front because playback takes the first match. The lookups
// and `MotionLength` then serve running animators, relying on the checks made here instead of
// repeating them.
[[noreturn]] void fail(const ControllerDesc& d, const std::string& what) {
  throw std::invalid_argument("controller \"" + d.name + "\": " + what);
}

// Float conditions compare numbers and the other types test a flag, so a mismatch would read the
// wrong array at run time. A trigger can only be tested for being set.
bool fits(ParameterType type, ConditionMode mode) {
  switch (type) {
    case ParameterType::Trigger: return mode == ConditionMode::If;
    case ParameterType::Bool: return mode == ConditionMode::If || mode == ConditionMode::IfNot;
    case ParameterType::Float:
      return mode == ConditionMode::Greater || mode == ConditionMode::Less || mode == ConditionMode::Equals ||
             mode == ConditionMode::NotEqual;
  }
  return false;
}

}  // namespace

// A linear search with an exact match; -1 means unknown, and callers must test for it before
// indexing.
int AnimatorController::StateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < desc_.states.size(); ++i)
    if (desc_.states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
  for (std::size_t i = 0; i < desc_.parameters.size(); ++i)
    if (desc_.parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Interpolates the lengths of the two neighbouring motions. With lengths 1.0 and 0.6 at thresholds
// 2 and 6, a value of 3 gives 1.0 - 0.4 * 0.25 = 0.9. Values outside the range take the end
// motion's length. `state` must be a valid index.
float AnimatorController::MotionLength(int state, float blendValue) const {
  const StateDesc& s = desc_.states[state];
  if (s.clip) return s.clip->length();
  const auto& m = s.blend;
  if (blendValue <= m.front().threshold) return m.front().clip->length();
  if (blendValue >= m.back().threshold) return m.back().clip->length();
  for (std::size_t i = 0; i + 1 < m.size(); ++i)
    if (blendValue <= m[i + 1].threshold) {
      const float span = m[i + 1].threshold - m[i].threshold;
      const float u = span > 0 ? (blendValue - m[i].threshold) / span : 0.f;
      return m[i].clip->length() + (m[i + 1].clip->length() - m[i].clip->length()) * u;
    }
  return m.back().clip->length();
}

std::shared_ptr<const AnimatorController> AnimatorController::Create(const ControllerDesc& d) {
  auto c = std::make_shared<AnimatorController>();
  // Copied before the checks because `StateIndex` and `ParameterIndex`, used below, search this
  // copy.
  c->desc_ = d;
  if (d.states.empty()) fail(d, "no states");
  for (std::size_t i = 0; i < d.parameters.size(); ++i) {
    if (d.parameters[i].name.empty()) fail(d, "a parameter without a name");
    for (std::size_t j = 0; j < i; ++j)
      if (d.parameters[j].name == d.parameters[i].name) fail(d, "parameter \"" + d.parameters[i].name + "\" twice");
  }
  auto checkBones = [&](const AnimationClip& clip, const std::string& state) {
    // The first clip sets the bone list; the others must have the same bones in the same order,
    // since poses are mixed by bone index.
    if (c->bones_.empty()) c->bones_ = clip.bones();
    else if (clip.bones() != c->bones_)
      fail(d, "state \"" + state + "\": clip \"" + clip.name() + "\" drives other bones");
  };
  for (std::size_t i = 0; i < d.states.size(); ++i) {
    const StateDesc& s = d.states[i];
    if (s.name.empty()) fail(d, "a state without a name");
    for (std::size_t j = 0; j < i; ++j)
      if (d.states[j].name == s.name) fail(d, "state \"" + s.name + "\" twice");
    if (!std::isfinite(s.speed)) fail(d, "state \"" + s.name + "\": speed is not finite");
    int blendParam = -1;
    if (s.clip) {
      if (!s.blend.empty()) fail(d, "state \"" + s.name + "\": both a clip and a blend");
      checkBones(*s.clip, s.name);
    } else {
      // A single motion would leave nothing to blend; a lone clip belongs in `clip`.
      if (s.blend.size() < 2) fail(d, "state \"" + s.name + "\": no clip");
      blendParam = c->ParameterIndex(s.blendParameter);
      if (blendParam < 0 || d.parameters[blendParam].type != ParameterType::Float)
        fail(d, "state \"" + s.name + "\": blend parameter \"" + s.blendParameter + "\" is not a float");
      for (std::size_t k = 0; k < s.blend.size(); ++k) {
        if (!s.blend[k].clip) fail(d, "state \"" + s.name + "\": blend motion without a clip");
        // Strictly ascending, so that the span between neighbours, by which playback divides, is
        // never 0. Written negated so that a NaN threshold fails too.
        if (k > 0 && !(s.blend[k].threshold > s.blend[k - 1].threshold))
          fail(d, "state \"" + s.name + "\": blend thresholds must ascend");
        checkBones(*s.blend[k].clip, s.name);
      }
    }
    // Pushed for every state, with -1 for plain clips, so that the list lines up with the state
    // indices.
    c->blendParam_.push_back(blendParam);
  }
  if (!d.defaultState.empty()) {
    c->defaultState_ = c->StateIndex(d.defaultState);
    if (c->defaultState_ < 0) fail(d, "default state \"" + d.defaultState + "\" unknown");
  }
  for (const TransitionDesc& t : d.transitions) {
    Transition r{};
    // An empty source name means any state and is stored as -1, hence the separate test to tell it
    // from an unknown name.
    r.from = t.from.empty() ? -1 : c->StateIndex(t.from);
    if (!t.from.empty() && r.from < 0) fail(d, "transition from unknown state \"" + t.from + "\"");
    r.to = c->StateIndex(t.to);
    if (r.to < 0) fail(d, "transition to unknown state \"" + t.to + "\"");
    if (r.from < 0 && t.hasExitTime) fail(d, "an any-state transition to \"" + t.to + "\" with an exit time");
    // Without either, it would fire as soon as its source state was playing.
    if (t.conditions.empty() && !t.hasExitTime)
      fail(d, "transition to \"" + t.to + "\" has neither conditions nor an exit time");
    // The negated comparison also rejects NaN; a duration of 0 is allowed and means a cut without
    // a fade.
    if (!(t.duration >= 0) || !std::isfinite(t.duration)) fail(d, "transition to \"" + t.to + "\": bad duration");
    for (const ConditionDesc& cd : t.conditions) {
      const int p = c->ParameterIndex(cd.parameter);
      if (p < 0) fail(d, "transition to \"" + t.to + "\": unknown parameter \"" + cd.parameter + "\"");
      if (!fits(d.parameters[p].type, cd.mode))
        fail(d, "transition to \"" + t.to + "\": condition does not fit parameter \"" + cd.parameter + "\"");
      r.conditions.push_back({p, cd.mode, cd.threshold});
    }
    r.hasExitTime = t.hasExitTime;
    r.exitTime = t.exitTime;
    r.duration = t.duration;
    r.offset = t.offset;
    r.canTransitionToSelf = t.canTransitionToSelf;
    r.consumeWhenPlaying = t.consumeWhenPlaying;
    // List order is priority: among transitions that could fire in the same frame, the earlier one
    // wins.
    c->transitions_.push_back(std::move(r));
  }
  // Any-state transitions are checked before the others, in their given order.
  std::stable_partition(c->transitions_.begin(), c->transitions_.end(),
                        [](const Transition& t) { return t.from < 0; });
  return c;
}

}  // namespace pl
