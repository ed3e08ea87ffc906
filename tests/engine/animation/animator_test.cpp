// The Animator in the frame loop: triggers, float transitions, exit times, speed and
// enable freezes, state length, blending and root motion.
#include "fixture.h"

#include "engine/animation/animation_system.h"
#include "platform/physics.h"

using namespace pl;
using namespace pl::testing;

namespace {

// Forward speed in the run clip's root motion. The distance checks below derive their expected
// values from it, so clip and tests change together.
constexpr float kRunSpeed = 11.f;

std::shared_ptr<const AnimatorController> Controller() {
  // Built on first use and shared by the tests as a const object, so parameter values and playback
  // must live in each Animator.
  static auto c = [] {
    ControllerDesc d;
    d.name = "test";
    d.parameters = {{"kick", ParameterType::Trigger},
                    {"run", ParameterType::Trigger},
                    {"movement", ParameterType::Float},
                    {"blend", ParameterType::Float},
                    {"crouch", ParameterType::Bool}};
    StateDesc kick{"kick", MakeClip("kick", 0.9f, false, 60.f)};
    // Makes the state last 0.9 / 1.5 = 0.6 s, which lets the length test tell the state's speed
    // from the animator's.
    kick.speed = 1.5f;
    StateDesc mixed{"mixed"};
    mixed.blendParameter = "blend";
    // The two clips differ only in forward motion, 2 and 6, placed at blend values 0 and 1, so the
    // distance covered reveals the mixing weight.
    mixed.blend = {{MakeClip("slow", 1.f, true, 0.f, {0, 0, 2}), 0.f}, {MakeClip("fast", 1.f, true, 0.f, {0, 0, 6}), 1.f}};
    d.states = {{"idle", MakeClip("idle", 1.2f, true, 10.f)},
                kick,
                {"run", MakeClip("run", 0.7f, true, 20.f, {0, 0, kRunSpeed})},
                {"jog", MakeClip("jog", 0.8f, true, 15.f, {0, 0, 5})},
                mixed,
                {"crouch", MakeClip("crouch", 1.f, true, 45.f)}};
    d.defaultState = "idle";
    // An empty source name means that the transition can start from any state. The last three
    // values are whether an exit time is used, that time as a fraction of the state, and the fade
    // in seconds. Locomotion changes have a fade of 0, so tests see the new state after a single
    // frame.
    d.transitions = {
        {"", "kick", {{"kick"}}, false, 1.f, 0.1f},
        {"", "run", {{"run"}}, false, 1.f, 0.1f},
        {"kick", "idle", {}, true, 1.f, 0.1f},
        {"idle", "jog", {{"movement", ConditionMode::Equals, 1}}, false, 1.f, 0.f},
        {"jog", "idle", {{"movement", ConditionMode::Equals, 0}}, false, 1.f, 0.f},
        {"idle", "mixed", {{"movement", ConditionMode::Equals, 5}}, false, 1.f, 0.f},
        {"idle", "crouch", {{"crouch", ConditionMode::If}}, false, 1.f, 0.f},
        {"crouch", "idle", {{"crouch", ConditionMode::IfNot}}, false, 1.f, 0.f},
    };
    return AnimatorController::Create(d);
  }();
  return c;
}

class AnimatorTest : public AnimationTest {
 protected:
  // Hands the rig back through the reference so that tests can inspect its transform and bones,
  // while the return value is the animator under test.
  Animator& Make(GameObject*& rig) {
    rig = &MakeRig();
    return rig->AddComponent<Animator>(Controller());
  }
};

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumed) {
  GameObject* rig;
  Animator& a = Make(rig);
  Frames(2);
  ASSERT_EQ(a.currentStateName(), "idle");
  a.SetTrigger("kick");
  EXPECT_TRUE(a.GetTrigger("kick"));
  Frames(1);
  // The trigger is spent when the transition starts, not when the fade ends, which is why kick is
  // still only the next state here.
  EXPECT_FALSE(a.GetTrigger("kick"));
  EXPECT_EQ(a.nextStateName(), "kick");
  // Ten frames are about 0.17 s, longer than the 0.1 s fade.
  Frames(10);  // the cross-fade is over
  EXPECT_EQ(a.currentStateName(), "kick");
  // The kick plays once (0.9 s at state speed 1.5 = 0.6 s) and goes back to idle by its
  // exit time; the consumed trigger does not start it again.
  Frames(60);
  EXPECT_EQ(a.currentStateName(), "idle");
  Frames(60);
  EXPECT_EQ(a.currentStateName(), "idle");
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionConsumesItOrItIsReset) {
  GameObject* rig;
  Animator& a = Make(rig);
  // Speed 0 stops transitions as well as time, so the trigger has to survive 30 frames untouched.
  a.SetSpeed(0);
  a.SetTrigger("kick");
  Frames(30);
  EXPECT_TRUE(a.GetTrigger("kick"));
  EXPECT_EQ(a.currentStateName(), "idle");
  a.SetSpeed(1);
  Frames(1);
  EXPECT_FALSE(a.GetTrigger("kick"));
  EXPECT_EQ(a.nextStateName(), "kick");

  a.SetTrigger("run");
  // Set and cleared with no frame in between, so the animator never gets to act on it.
  a.ResetTrigger("run");
  Frames(30);
  EXPECT_NE(a.currentStateName(), "run");
}

TEST_F(AnimatorTest, FloatAndBoolParametersMoveBetweenLocomotionStates) {
  GameObject* rig;
  Animator& a = Make(rig);
  a.SetFloat("movement", 1);
  // One frame suffices because this transition has no fade: the new state is current at once.
  Frames(1);
  EXPECT_EQ(a.currentStateName(), "jog");
  a.SetFloat("movement", 0);
  Frames(1);
  EXPECT_EQ(a.currentStateName(), "idle");
  a.SetBool("crouch", true);
  Frames(1);
  EXPECT_EQ(a.currentStateName(), "crouch");
  a.SetBool("crouch", false);
  Frames(1);
  EXPECT_EQ(a.currentStateName(), "idle");
}

TEST_F(AnimatorTest, UnknownParametersChangeNothing) {
  GameObject* rig;
  Animator& a = Make(rig);
  // Setting a parameter that the controller lacks must not create it: the lookups below still
  // report it absent, or read 0.
  a.SetTrigger("somersault");
  a.SetFloat("nope", 3);
  EXPECT_FALSE(a.HasParameter("somersault"));
  EXPECT_EQ(a.GetFloat("nope"), 0.f);
  Frames(5);
  EXPECT_EQ(a.currentStateName(), "idle");
}

TEST_F(AnimatorTest, SpeedZeroAndDisabledEachFreezePoseAndRootMotion) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*freeze)(Animator&);
  };
  const Case cases[] = {{"speed 0", [](Animator& a) { a.SetSpeed(0); }},
                        {"disabled", [](Animator& a) { a.SetEnabled(false); }}};
  for (const Case& c : cases) {
    Engine::Get().Reset();
    GameObject* rig;
    Animator& a = Make(rig);
    a.SetTrigger("run");
    // A third of a second gets past the fade and well into the run, so position, pose and time are
    // all in motion when the freeze hits.
    Frames(20);
    c.freeze(a);
    const Vector3 pos = rig->transform().position();
    const Quaternion spine = Bone(*rig, "spine").localRotation();
    const float t = a.currentNormalizedTime();
    Frames(30);
    // Compared exactly, because a frozen animator must not drift even by rounding.
    EXPECT_EQ(rig->transform().position(), pos) << c.what;
    EXPECT_EQ(Bone(*rig, "spine").localRotation(), spine) << c.what;
    EXPECT_EQ(a.currentNormalizedTime(), t) << c.what;
  }
}

TEST_F(AnimatorTest, RunRootMotionCoversSpeedTimesTime) {
  GameObject* rig;
  Animator& a = Make(rig);
  // The clip moves along its own +z. Turning the rig shows that root motion follows the object's
  // rotation and is not added along the world axis.
  rig->transform().SetRotation(Math::Euler(0, 90, 0));  // facing +x
  a.Play("run");
  const Vector3 start = rig->transform().position();
  Frames(180);  // 3 s
  const Vector3 moved = rig->transform().position() - start;
  // 11 units a second for 3 s is 33, with 2% or 0.66 allowed for the start and frame rounding.
  EXPECT_NEAR(moved.x, kRunSpeed * 3.f, kRunSpeed * 3.f * 0.02f);
  EXPECT_NEAR(moved.z, 0.f, 0.01f);
  EXPECT_NEAR(moved.y, 0.f, 1e-4f);
}

TEST_F(AnimatorTest, RootMotionScalesWithAnimatorSpeedAndCanBeOff) {
  GameObject* rig;
  Animator& a = Make(rig);
  a.Play("run");
  a.SetSpeed(2);
  Frames(60);
  // One second at double speed covers 22 units.
  EXPECT_NEAR(rig->transform().position().z, kRunSpeed * 2.f, kRunSpeed * 2.f * 0.02f);
  a.applyRootMotion = false;
  const Vector3 p = rig->transform().position();
  Frames(30);
  EXPECT_EQ(rig->transform().position(), p);
}

TEST_F(AnimatorTest, StateLengthIsClipLengthOverTheStatesOwnSpeed) {
  GameObject* rig;
  Animator& a = Make(rig);
  // If this speed were counted, the length would read 0.4 instead of 1.2.
  a.SetSpeed(3);  // the animator's speed does not count
  Frames(1);
  EXPECT_FLOAT_EQ(a.GetCurrentStateLength(), 1.2f);
  a.SetTrigger("kick");
  Frames(1);
  // During the cross-fade the current state is still the one being left.
  ASSERT_TRUE(a.IsInTransition());
  EXPECT_EQ(a.currentStateName(), "idle");
  EXPECT_FLOAT_EQ(a.GetCurrentStateLength(), 1.2f);
  // With the frame above this makes 7 frames, just past the 0.1 s fade, so kick has become the
  // current state.
  Frames(6);
  ASSERT_EQ(a.currentStateName(), "kick");
  EXPECT_FLOAT_EQ(a.GetCurrentStateLength(), 0.9f / 1.5f);
}

TEST_F(AnimatorTest, CrossFadeBlendsThePoseOverItsDuration) {
  GameObject* rig;
  Animator& a = Make(rig);
  a.Play("idle");
  Frames(1);
  a.SetTrigger("run");
  Frames(1);  // fade starts: the pose is still idle's
  ASSERT_TRUE(a.IsInTransition());
  // Starts at 1 for the frame that began the fade. The limit of 100 ends the loop if the fade
  // never does.
  int fadeFrames = 1;
  while (a.IsInTransition() && fadeFrames < 100) {
    Frames(1);
    ++fadeFrames;
  }
  // 0.1 s at 60 frames a second.
  EXPECT_NEAR(fadeFrames, 7, 1);
  EXPECT_EQ(a.currentStateName(), "run");
}

TEST_F(AnimatorTest, FloatBlendMixesTwoClipsRootMotion) {
  // Expected speed is 2 + 4 x blend, so 0.5 gives 4. A blend of 2 lies beyond the last clip and
  // must stay at 6 instead of extrapolating to 10.
  const std::pair<float, float> cases[] = {{0.f, 2.f}, {0.5f, 4.f}, {1.f, 6.f}, {2.f, 6.f}};
  for (auto [blend, speed] : cases) {
    Engine::Get().Reset();
    GameObject* rig;
    Animator& a = Make(rig);
    a.SetFloat("blend", blend);
    a.SetFloat("movement", 5);
    Frames(1);
    ASSERT_EQ(a.currentStateName(), "mixed");
    // Measured after the frame that enters the state, so the 60 frames that follow are one full
    // second of blended motion and the distance equals the speed.
    const float z0 = rig->transform().position().z;
    Frames(60);
    EXPECT_NEAR(rig->transform().position().z - z0, speed, speed * 0.02f) << "blend " << blend;
  }
}

TEST_F(AnimatorTest, PoseIsWrittenToBonesAndPelvisOffsetToTheFirstBone) {
  GameObject* rig;
  Animator& a = Make(rig);
  a.Play("crouch", 0.5f);  // halfway: spine bent 45 degrees, pelvis 0.5 up
  // Holds the clip at its halfway point, so the frame below does not move the pose past the values
  // checked.
  a.SetSpeed(0);
  Frames(1);
  EXPECT_NEAR(Math::Angle(Bone(*rig, "spine").localRotation(), Math::Identity()), 45.f, 0.1f);
  // The clip's pelvis offset is added to the bone's rest height of 1.8 rather than replacing it.
  EXPECT_NEAR(Bone(*rig, "hips").localPosition().y, 1.8f + 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, DestroyedBonesAndObjectsAreSkipped) {
  GameObject* rig;
  Animator& a = Make(rig);
  a.Play("run");
  Frames(2);
  // Removes one bone under a running animator, which therefore has to cope with a bone that
  // vanished after it was set up.
  GameObject::Destroy(Bone(*rig, "spine").gameObject());
  Frames(5);  // no crash: the missing bone is skipped
  EXPECT_EQ(a.currentStateName(), "run");
  GameObject::Destroy(*rig);
  Frames(2);
  // Destroying the rig must also take its animator out of the system's list, or later frames would
  // still visit it.
  EXPECT_EQ(anim::AnimationSystem::Get().count(), 0);
}

TEST_F(AnimatorTest, InactiveObjectIsNotEvaluated) {
  GameObject* rig;
  Animator& a = Make(rig);
  a.Play("run");
  rig->SetActive(false);
  const Vector3 p = rig->transform().position();
  Frames(30);
  EXPECT_EQ(rig->transform().position(), p);
  rig->SetActive(true);
  Frames(30);
  // Play is not called again, so the run state has to survive deactivation. Half a second covers
  // about 5.5 units, and the bound of 4 leaves some slack.
  EXPECT_GT(rig->transform().position().z, p.z + 4.f);
}

}  // namespace

namespace {

TEST_F(AnimatorTest, RootMotionMovesARigidBodyKinematicOrNot) {
  for (bool kinematic : {true, false}) {
    Engine::Get().Reset();
    GameObject* rig;
    Animator& a = Make(rig);
    auto& body = rig->AddComponent<Rigidbody>();
    body.SetIsKinematic(kinematic);
    // Without this the non-kinematic body would fall, and the test is about root motion alone.
    body.SetUseGravity(false);
    auto& capsule = rig->AddComponent<CapsuleCollider>();
    capsule.SetCenter({0, 1.8f, 0});
    a.Play("run");
    Frames(180);
    // The body moved, and its transform with it, by speed × time.
    EXPECT_NEAR(body.position().z, kRunSpeed * 3.f, kRunSpeed * 3.f * 0.02f) << "kinematic " << kinematic;
    EXPECT_NEAR(rig->transform().position().z, kRunSpeed * 3.f, kRunSpeed * 3.f * 0.03f) << "kinematic " << kinematic;
  }
}

}  // namespace

namespace {

TEST_F(AnimatorTest, StaggeredEntryStartsEachAnimatorAtItsOwnPhase) {
  ControllerDesc d;
  d.name = "crowd";
  d.states = {{"idle", MakeClip("idle", 1.f, true)}};
  d.staggerEntry = true;
  auto crowd = AnimatorController::Create(d);
  GameObject &a = MakeRig("a"), &b = MakeRig("b");
  Animator& x = a.AddComponent<Animator>(crowd);
  Animator& y = b.AddComponent<Animator>(crowd);
  // No frame has run yet, so the offset must be applied when the component is added.
  EXPECT_GT(std::fabs(x.currentNormalizedTime() - y.currentNormalizedTime()), 0.1f);
  EXPECT_GE(x.currentNormalizedTime(), 0.f);
  EXPECT_LT(x.currentNormalizedTime(), 1.f);
  GameObject& c = MakeRig("c");
  // The shared controller does not ask for staggering, so its animators begin at exactly 0.
  EXPECT_EQ(c.AddComponent<Animator>(Controller()).currentNormalizedTime(), 0.f);
}

}  // namespace

namespace {

// A trigger repeated while its state plays: restart it, keep the trigger for later, or
// take the trigger and let the state play on.
TEST_F(AnimatorTest, RepeatedTriggerWhileItsStatePlays) {
  struct Case {
    const char* what;
    bool toSelf, consume;
    bool restarted, pendingAfter;
  };
  // The columns after the name are the two settings, then the expected restart and whether the
  // trigger is still set. Neither setting gives the middle row, where the trigger waits for the
  // dive to end.
  const Case cases[] = {{"restart", true, false, true, false},
                        {"kept for later", false, false, false, true},
                        {"taken, plays on", false, true, false, false}};
  for (const Case& c : cases) {
    Engine::Get().Reset();
    ControllerDesc d;
    d.name = "save";
    d.parameters = {{"dive"}};
    d.states = {{"idle", MakeClip("idle", 1.f, true)}, {"dive", MakeClip("dive", 1.f, false)}};
    TransitionDesc t{"", "dive", {{"dive"}}, false, 1.f, 0.f};
    t.canTransitionToSelf = c.toSelf;
    t.consumeWhenPlaying = c.consume;
    // Leaves the dive at its end, after 1 s. The test stops at about half of that, so this
    // transition cannot disturb the result.
    d.transitions = {t, {"dive", "idle", {}, true, 1.f, 0.f}};
    GameObject* rig;
    Make(rig);
    Animator& a = *rig->GetComponent<Animator>();
    // Replaces the shared controller that Make installed with the one built for this case.
    a.SetController(AnimatorController::Create(d));
    a.SetTrigger("dive");
    Frames(30);
    ASSERT_EQ(a.currentStateName(), "dive") << c.what;
    const float before = a.currentNormalizedTime();
    a.SetTrigger("dive");
    Frames(1);
    // A restart shows as time falling back from about 0.5 to near 0, while a dive that plays on
    // only increases it.
    EXPECT_EQ(a.currentNormalizedTime() < before, c.restarted) << c.what;
    EXPECT_EQ(a.GetTrigger("dive"), c.pendingAfter) << c.what;
  }
}

}  // namespace
