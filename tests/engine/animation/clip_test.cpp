// Baking and sampling of clips; validation of clip and controller descriptions.
#include "fixture.h"

#include <array>
#include <stdexcept>

using namespace pl;
using namespace pl::testing;

namespace {

// Unsigned rotation away from the identity, in degrees, so the checks below see how far a bone is
// bent but not about which axis or in which direction.
float angleOf(const Quaternion& q) { return Math::Angle(q, Math::Identity()); }

TEST(ClipTest, PassesThroughItsKeysAndHoldsItsEnds) {
  // A one-shot clip gets keys at 0, 0.5 and 1 s, with the spine (bone 1) unbent at both ends and
  // bent 40 degrees at the middle key, where the root offset is 0.5 up.
  auto clip = MakeClip("bend", 1.f, false, 40.f);
  std::array<Quaternion, 3> pose;
  Vector3 offset;
  // Half the length falls exactly on the middle key, so the expected values don't depend on how
  // the clip interpolates.
  clip->Sample(0.5f, pose, offset);
  EXPECT_NEAR(angleOf(pose[1]), 40.f, 0.05f);
  EXPECT_NEAR(offset.y, 0.5f, 1e-4f);
  clip->Sample(5.f, pose, offset);  // past the end: the last key
  EXPECT_NEAR(angleOf(pose[1]), 0.f, 0.05f);
  clip->Sample(-1.f, pose, offset);
  EXPECT_NEAR(angleOf(pose[1]), 0.f, 0.05f);
}

TEST(ClipTest, LoopingClipWrapsSmoothlyToItsFirstKey) {
  auto clip = MakeClip("loop", 1.f, true, 40.f);
  std::array<Quaternion, 3> a, b;
  Vector3 o;
  clip->Sample(0.f, a, o);
  // MakeClip leaves out the key at the full length for a loop, so time 1 has to wrap to the key at
  // 0 rather than hold the bend of the last key.
  clip->Sample(1.f, b, o);  // the end of a loop is its start
  EXPECT_NEAR(Math::Angle(a[1], b[1]), 0.f, 0.05f);
  // Monotonic between the keys: no overshoot beyond the bend.
  float prev = 0;
  // The samples run from 1/30 s to 15/30 = 0.5 s, the rising half of the bend. Swinging past 40
  // degrees and settling back by 0.5 s would show as a falling angle; 0.01 allows for rounding.
  for (int i = 1; i <= 15; ++i) {
    clip->Sample(i / 30.f, a, o);
    const float ang = angleOf(a[1]);
    EXPECT_GE(ang + 0.01f, prev);
    prev = ang;
  }
}

TEST(ClipTest, RootDisplacementIntegratesPiecewiseLinearVelocity) {
  ClipDesc d;
  d.name = "dive";
  d.length = 1.f;
  d.bones = kBones;
  // One key without rotations is enough for a valid clip; the displacement comes from rootMotion
  // alone.
  d.keys = {{0.f, {}, {}}};
  // 0 -> 10 units/s over 0.2 s, held to 0.6 s, back to 0 at 0.8 s.
  d.rootMotion = {{0.f, {0, 0, 0}}, {0.2f, {-10, 0, 0}}, {0.6f, {-10, 0, 0}}, {0.8f, {0, 0, 0}}};
  auto clip = AnimationClip::Create(d);
  // The ramp covers a triangle: 0.2 s * 10 / 2 = 1 unit.
  EXPECT_NEAR(clip->RootDisplacement(0.2f).x, -1.f, 1e-3f);
  // The held stretch adds 0.4 s * 10 = 4 units, making 5.
  EXPECT_NEAR(clip->RootDisplacement(0.6f).x, -5.f, 1e-3f);
  // Slowing down adds another 0.2 * 10 / 2 = 1, and the zero velocity of the last key holds from
  // 0.8 s to the end.
  EXPECT_NEAR(clip->RootDisplacement(1.f).x, -6.f, 1e-3f);
  // The whole displacement over the length: -6 units in 1 s.
  EXPECT_NEAR(clip->averageVelocity().x, -6.f, 1e-3f);
}

TEST(ClipTest, InvalidDescriptionsAreRefused) {
  // Length stays at its default, which the cases count on: the key at 0.5 s must fit and one at 2
  // s must not.
  auto base = [] {
    ClipDesc d;
    d.name = "c";
    d.bones = kBones;
    d.keys = {{0.f, {}, {}}, {0.5f, {}, {}}};
    return d;
  };
  // Each case breaks one thing in a fresh description, so a throw can be put down to that change.
  // Equal key times count as out of order, and four rotations are one more than the rig's three
  // bones.
  std::vector<std::pair<const char*, ClipDesc>> cases;
  { auto d = base(); d.length = 0; cases.emplace_back("zero length", d); }
  { auto d = base(); d.bones.clear(); cases.emplace_back("no bones", d); }
  { auto d = base(); d.keys.clear(); cases.emplace_back("no keys", d); }
  { auto d = base(); d.keys[1].time = 0; cases.emplace_back("keys out of order", d); }
  { auto d = base(); d.keys[1].time = 2; cases.emplace_back("key past the end", d); }
  { auto d = base(); d.keys[0].rotations.assign(4, Vector3(0)); cases.emplace_back("too many rotations", d); }
  { auto d = base(); d.keys[0].rotations = {{NAN, 0, 0}}; cases.emplace_back("not finite", d); }
  { auto d = base(); d.loop = true; d.keys[1].time = 1.f; cases.emplace_back("loop repeats first key", d); }
  for (auto& [what, d] : cases) EXPECT_THROW(AnimationClip::Create(d), std::invalid_argument) << what;
  // The untouched base must pass, or the refusals above would prove nothing.
  EXPECT_NO_THROW(AnimationClip::Create(base()));
}

TEST(ControllerTest, InvalidDescriptionsAreRefused) {
  auto idle = MakeClip("idle", 1.f, true);
  auto base = [&] {
    ControllerDesc d;
    d.name = "ctl";
    d.parameters = {{"kick", ParameterType::Trigger}, {"movement", ParameterType::Float}};
    d.states = {{"idle", idle}, {"kick", idle}};
    // An empty source name makes this a transition from any state, which is why giving it an exit
    // time is refused below.
    d.transitions = {{"", "kick", {{"kick"}}}};
    return d;
  };
  // Valid by itself, this clip can only be refused for animating a different set of bones than the
  // idle clip beside it.
  ClipDesc other;
  other.name = "other";
  other.bones = {"head"};
  other.keys = {{0.f, {}, {}}};
  auto otherClip = AnimationClip::Create(other);
  std::vector<std::pair<const char*, ControllerDesc>> cases;
  { auto d = base(); d.states.clear(); cases.emplace_back("no states", d); }
  { auto d = base(); d.states[1].name = "idle"; cases.emplace_back("duplicate state", d); }
  { auto d = base(); d.transitions[0].to = "dance"; cases.emplace_back("unknown target", d); }
  { auto d = base(); d.transitions[0].conditions[0].parameter = "jump"; cases.emplace_back("unknown parameter", d); }
  { auto d = base(); d.transitions[0].conditions[0].mode = ConditionMode::Greater; cases.emplace_back("trigger compared", d); }
  { auto d = base(); d.transitions[0].conditions = {{"movement", ConditionMode::If}}; cases.emplace_back("float as flag", d); }
  { auto d = base(); d.transitions[0].conditions.clear(); cases.emplace_back("no condition, no exit", d); }
  { auto d = base(); d.transitions[0].hasExitTime = true; cases.emplace_back("any-state exit time", d); }
  { auto d = base(); d.states[1].clip = otherClip; cases.emplace_back("other bones", d); }
  { auto d = base(); d.defaultState = "sleep"; cases.emplace_back("unknown default", d); }
  { auto d = base(); d.states[1].clip = nullptr; cases.emplace_back("no clip", d); }
  {
    auto d = base();
    // A blend state has no clip of its own; the thresholds 0 and 1 ascend, leaving the trigger
    // used as blend parameter as the one error.
    d.states[1].clip = nullptr;
    d.states[1].blendParameter = "kick";
    d.states[1].blend = {{idle, 0}, {idle, 1}};
    cases.emplace_back("blend on a trigger", d);
  }
  {
    auto d = base();
    d.states[1].clip = nullptr;
    d.states[1].blendParameter = "movement";
    // Equal thresholds are refused too, not just descending ones.
    d.states[1].blend = {{idle, 1}, {idle, 1}};
    cases.emplace_back("blend thresholds not ascending", d);
  }
  for (auto& [what, d] : cases) EXPECT_THROW(AnimatorController::Create(d), std::invalid_argument) << what;
  EXPECT_NO_THROW(AnimatorController::Create(base()));
}

}  // namespace
