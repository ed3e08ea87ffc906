// Tweens driven by the frame loop: eases, loops, rotations, time, target control,
// lifetimes and the designer-made tween component.
#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pl {
namespace {

// Tests drive tweens through whole engine frames, so time scale, object destruction and scene
// loads take part as they do in play. The reset on both sides keeps endless tweens and a changed
// time scale out of the next test.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Get().Reset(); TweenSystem::Get(); }
  void TearDown() override { Engine::Get().Reset(); }
  // Runs frames of `dt` until `seconds` of real time have passed.
  static void Run(float seconds, float dt = 0.05f) {
    // Rounded, not truncated: a float quotient such as 0.25 / 0.05 may land just under 5, and
    // truncation would then lose a frame.
    const int n = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }
  // Measures the angle between two orientations, so different Euler triples for one pose compare
  // equal. It cannot see whole turns, which is why the spin tests also check turnedDegrees.
  static float AngleTo(const Transform& t, const Vector3& euler) {
    return Math::Angle(t.localRotation(), Math::Euler(euler));
  }
};

TEST(EaseTest, CurvesHitTheirKnownValues) {
  struct Case {
    Ease ease;
    float at25, at50;
  };
  // The values follow from the formulas. At 0.25, InQuad gives 0.25² = 0.0625, OutQuad 1 - 0.75² =
  // 0.4375, OutCubic 1 - 0.75³ = 0.578125 and InOutSine (1 - cos 45°) / 2 = 0.1464466.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.5f},      {Ease::InQuad, 0.0625f, 0.25f},  {Ease::OutQuad, 0.4375f, 0.75f},
      {Ease::InOutQuad, 0.125f, 0.5f},  {Ease::OutCubic, 0.578125f, 0.875f},
      {Ease::InOutSine, 0.1464466f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_FLOAT_EQ(EaseValue(c.ease, 0), 0);
    EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.at25, 1e-6);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.at50, 1e-6);
    EXPECT_FLOAT_EQ(EaseValue(c.ease, 1), 1);
    EXPECT_FLOAT_EQ(EaseValue(c.ease, 1.5f), 1);  // clamped
    EXPECT_FLOAT_EQ(EaseValue(c.ease, -1), 0);
  }
  // The second half of InOutQuad uses its other branch: 1 - 2 · 0.25² = 0.875.
  EXPECT_NEAR(EaseValue(Ease::InOutQuad, 0.75f), 0.875f, 1e-6);
}

// The ball's curve offset: out to the end on one axis, back along mirrored time, and at
// its start value after twice the duration. Only that axis is written.
TEST_F(TweenTest, OutQuadYoyoPlayedTwiceEndsAtItsStartAfterTwiceTheDuration) {
  auto& mesh = GameObject::Create("mesh").transform();
  mesh.SetLocalPosition({1, 7, 8});
  int completed = 0;
  // No ease is set, so this also pins the default, OutQuad. The start value 1 is read from the
  // transform, which leaves a span of 4 to the end value 5.
  Tween t = Tweens::LocalMoveX(mesh, 5, 0.5f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completed; });

  Run(0.25f);
  EXPECT_NEAR(mesh.localPosition().x, 1 + 4 * 0.75f, 1e-4);  // OutQuad(0.5) = 0.75
  mesh.SetLocalPosition({mesh.localPosition().x, 9, 8});      // someone else moves y
  Run(0.5f);
  EXPECT_NEAR(mesh.localPosition().x, 1 + 4 * 0.75f, 1e-4);  // mirrored: same place on the way back
  EXPECT_TRUE(t.active());
  Run(0.25f);
  EXPECT_EQ(mesh.localPosition(), Vector3(1, 9, 8));
  EXPECT_FALSE(t.active());
  EXPECT_EQ(completed, 1);
  // Half a second more shows that a finished tween does not report completion again.
  Run(0.5f);
  EXPECT_EQ(completed, 1);
}

// The ball's spin: towards (0, 180, 0) in 0.2 s, endless and incremental.
TEST_F(TweenTest, EndlessIncrementalHalfTurnAccumulates900DegreesInOneSecond) {
  // One loop of 0.2 s is 4 frames at the first step and 12 at the second; the accumulated turn
  // must not depend on the frame length.
  for (float dt : {0.05f, 1.f / 60.f}) {
    SCOPED_TRACE(dt);
    // The spin of the previous pass never ends by itself, so it has to be cleared before the next
    // one.
    Engine::Get().Reset();
    auto& mesh = GameObject::Create("mesh").transform();
    Tween spin = Tweens::LocalRotate(mesh, {0, 180, 0}, 0.2f).SetLoops(-1, LoopType::Incremental);
    Run(0.1f, dt);
    EXPECT_LT(AngleTo(mesh, {0, 135, 0}), 0.05f);  // OutQuad(0.5) of the half turn, turning +y
    Run(0.9f, dt);
    // Five loops of 180 degrees make 900. The orientation repeats every 360, so the angle check
    // below can confirm just the remaining 180.
    EXPECT_NEAR(spin.turnedDegrees(), 900, 0.05);
    EXPECT_EQ(spin.completedLoops(), 5);
    EXPECT_LT(AngleTo(mesh, {0, 180, 0}), 0.05f);
    EXPECT_TRUE(spin.isPlaying());
    Run(0.3f, dt);  // 6.5 loops: six whole ones and OutQuad(0.5) of the seventh
    EXPECT_NEAR(spin.turnedDegrees(), 6 * 180 + 180 * 0.75f, 0.1);
  }
}

TEST_F(TweenTest, RotationsTakeTheShortWayOrTurnByTheirAmount) {
  auto& a = GameObject::Create("a").transform();
  a.SetLocalEulerAngles({0, 350, 0});
  Tweens::LocalRotate(a, {0, 10, 0}, 1).SetEase(Ease::Linear);
  auto& b = GameObject::Create("b").transform();
  // RotateMode::By turns by the full amount given, here two whole turns, where the default mode
  // heads for an orientation.
  Tween by = Tweens::LocalRotate(b, {0, 720, 0}, 1, RotateMode::By).SetEase(Ease::Linear);
  Run(0.25f);
  EXPECT_LT(AngleTo(a, {0, 355, 0}), 0.01f);  // +20° the short way, not −340°
  EXPECT_LT(AngleTo(b, {0, 180, 0}), 0.01f);
  Run(0.25f);
  EXPECT_LT(AngleTo(a, {0, 0, 0}), 0.01f);
  Run(0.45f);
  // At 0.95 s of a linear one-second turn: 0.95 · 720 = 684. At the end the pose equals the
  // starting one, so the turned amount is checked while the tween still runs.
  EXPECT_NEAR(by.turnedDegrees(), 684, 0.01);
  Run(0.05f);
  EXPECT_LT(AngleTo(a, {0, 10, 0}), 0.01f);
  EXPECT_LT(AngleTo(b, {0, 0, 0}), 0.01f);
}

TEST_F(TweenTest, LoopTypesForAFloat) {
  struct Case {
    LoopType type;
    float at1_5, atEnd;
  };
  // Linear 0 -> 2 over 1 s, three plays.
  const Case cases[] = {{LoopType::Restart, 1, 2}, {LoopType::Yoyo, 1, 2}, {LoopType::Incremental, 3, 6}};
  // At 1.5 s the second play is half done: Restart is at 1 again, Yoyo at 1 on its way back, and
  // Incremental at 2 + 1 = 3. The third play runs forward for Yoyo, so it ends at 2 and not at 0,
  // while Incremental has added 2 three times.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Engine::Get().Reset();
    float v = 0;
    Tweens::To(&v, [&] { return v; }, [&](float x) { v = x; }, 2, 1).SetEase(Ease::Linear).SetLoops(3, c.type);
    Run(1.5f);
    EXPECT_NEAR(v, c.at1_5, 1e-4);
    Run(1.5f);
    EXPECT_FLOAT_EQ(v, c.atEnd);
    // The address of v serves as the target key, and a finished tween no longer counts under it.
    EXPECT_EQ(Tweens::ActiveCount(&v), 0);
  }
}

TEST_F(TweenTest, StartValueIsReadAtTheFirstUpdateAfterTheDelay) {
  auto& t = GameObject::Create("t").transform();
  Tween move = Tweens::LocalMoveY(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  t.SetLocalPosition({0, 2, 0});  // after creation, before the first update
  Run(0.25f);
  EXPECT_EQ(t.localPosition().y, 2);
  t.SetLocalPosition({0, 4, 0});  // still in the delay
  Run(0.75f);                     // 0.5 s past the delay
  // The start is 4, the value in place when the delay ran out, not 0 from creation or 2 from the
  // first move. Half of the remaining 6 gives 7.
  EXPECT_NEAR(t.localPosition().y, 4 + 6 * 0.5f, 1e-4);
  // Elapsed time leaves the delay out: 1 s has run, 0.5 s of it was waiting.
  EXPECT_NEAR(move.elapsed(), 0.5f, 1e-5);
}

TEST_F(TweenTest, GameTimeTweensStandStillAtTimeScaleZeroRealTimeOnesRun) {
  float game = 0, real = 0;
  Tweens::To(&game, [&] { return game; }, [&](float x) { game = x; }, 1, 1).SetEase(Ease::Linear);
  // SetUpdate(true) puts this tween on real time, so the time scale does not touch it.
  Tweens::To(&real, [&] { return real; }, [&](float x) { real = x; }, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
  Time::timeScale = 0;
  Run(0.5f);
  EXPECT_EQ(game, 0);
  EXPECT_NEAR(real, 0.5f, 1e-4);
  game = 0.2f;  // not read yet: the frozen tween had no first update
  Time::timeScale = 2;
  Run(0.2f);
  // The start is now 0.2, leaving a span of 0.8, and 0.2 s of frames at scale 2 move it by 0.4 of
  // that: 0.52.
  EXPECT_NEAR(game, 0.2f + 0.8f * 0.4f, 1e-4);  // 0.4 s of game time
  EXPECT_NEAR(real, 0.7f, 1e-4);
}

TEST_F(TweenTest, PausingATargetFreezesItsTweensAndNoOther) {
  auto& ball = GameObject::Create("ball");
  auto& other = GameObject::Create("other").transform();
  Tween spin = Tweens::LocalRotate(ball.transform(), {0, 180, 0}, 0.2f).SetLoops(-1, LoopType::Incremental);
  Tweens::LocalMoveX(ball.transform(), 3, 1).SetEase(Ease::Linear);
  Tweens::LocalMoveX(other, 3, 1).SetEase(Ease::Linear);
  Run(0.25f);

  // The return value is the number of tweens affected: the spin and the move, but not the tween on
  // the other object.
  EXPECT_EQ(Tweens::Pause(&ball.transform()), 2);
  const Quaternion heldRotation = ball.transform().localRotation();
  const float heldX = ball.transform().localPosition().x;
  Run(0.5f);
  EXPECT_EQ(ball.transform().localRotation(), heldRotation);
  EXPECT_EQ(ball.transform().localPosition().x, heldX);
  EXPECT_NEAR(other.localPosition().x, 2.25f, 1e-4);
  // Paused and finished are different states: a paused tween is not playing, yet its handle stays
  // active.
  EXPECT_FALSE(spin.isPlaying());
  EXPECT_TRUE(spin.active());

  // The object answers for its transform's tweens; play resumes where it stopped.
  EXPECT_EQ(Tweens::Play(&ball), 2);
  Run(0.25f);
  // The pause does not count: 0.25 s before it and 0.25 s after it make half of the one-second
  // move to 3.
  EXPECT_NEAR(ball.transform().localPosition().x, 1.5f, 1e-4);
  EXPECT_NEAR(spin.turnedDegrees(), 2 * 180 + 180 * 0.75f, 0.1);  // 2.5 loops of OutQuad
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
  float a = 0, b = 0;
  int doneA = 0, doneB = 0;
  Tweens::To(&a, [&] { return a; }, [&](float x) { a = x; }, 4, 1).OnComplete([&] { ++doneA; });
  Tweens::To(&b, [&] { return b; }, [&](float x) { b = x; }, 4, 1).OnComplete([&] { ++doneB; });
  Run(0.5f);
  const float bHeld = b;
  // The second argument asks for completion: the value jumps to its end and OnComplete runs.
  // Without it the value stays where it was and no callback fires.
  EXPECT_EQ(Tweens::Kill(&a, true), 1);
  EXPECT_EQ(Tweens::Kill(&b), 1);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(doneA, 1);
  EXPECT_EQ(doneB, 0);
  Run(1);
  EXPECT_EQ(b, bHeld);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TweensDieWithTheirTransformOrLinkAndUnlinkedOnesWithTheScene) {
  auto& doomed = GameObject::Create("doomed");
  Tween move = Tweens::LocalMove(doomed.transform(), {1, 1, 1}, 1);
  auto& owner = GameObject::Create("owner");
  auto& holder = GameObject::Create("holder");
  float plain = 0;
  int writes = 0;
  Tweens::To(&owner, [] { return 0.f; }, [&](float) { ++writes; }, 1, 1);  // an object target links itself
  Tweens::To(&plain, [] { return 0.f; }, [&](float) { ++writes; }, 1, 1).SetLink(holder);
  Run(0.1f);
  GameObject::Destroy(doomed);
  GameObject::Destroy(owner);
  GameObject::Destroy(holder);
  Run(0.05f);  // both live until the end of this frame
  // Counted after the frame in which the objects were destroyed, since their tweens may still
  // write during it. From here on any further write would mean that a tween outlived its owner.
  const int writesBefore = writes;
  Run(0.2f);
  EXPECT_FALSE(move.active());
  EXPECT_EQ(writes, writesBefore);
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  SceneManager::Register(7, {"empty", nullptr, [] {}});
  float loose = 0;
  auto& kept = GameObject::Create("kept");
  GameObject::DontDestroyOnLoad(kept);
  // A plain float has no object to belong to, so this tween goes with the scene. The next one
  // targets an object kept across loads and stays. Ten seconds is far longer than the run, so
  // neither can vanish by finishing.
  Tweens::To(&loose, [&] { return loose; }, [&](float x) { loose = x; }, 1, 10);
  Tween survivor = Tweens::To(&kept, [] { return 0.f; }, [](float) {}, 1, 10);
  SceneManager::LoadScene(7);
  Run(0.05f);
  EXPECT_EQ(Tweens::ActiveCount(&loose), 0);
  EXPECT_TRUE(survivor.active());
}

TEST_F(TweenTest, ThrowingSetterIsReportedOnceAndTheOthersGoOn) {
  float fine = 0;
  // A null target is accepted; the tween then simply has no key to be found by.
  Tweens::To(nullptr, [] { return 0.f; }, [](float) { throw std::runtime_error("boom"); }, 1, 1);
  Tweens::To(&fine, [&] { return fine; }, [&](float x) { fine = x; }, 1, 1);
  ::testing::internal::CaptureStderr();
  Run(0.5f);
  // Ten frames run, but the exact text allows for one report: the tween is dropped after its first
  // throw and leaves the other as the single active one.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "error: boom (Tween.Update)\n");
  EXPECT_GT(fine, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

// Callbacks that reach back into the tweens: a setter that kills its own tween, an
// OnComplete that starts the next tween on the same target.
TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
  float v = 0;
  int chained = 0;
  Tweens::To(&v, [&] { return v; }, [&](float x) {
    v = x;
    // Kills the tween from inside its own setter, in the middle of the step. With OutQuad in 0.05
    // s frames, v is 0.4375 at 0.25 s and 0.51 at 0.3 s, where it then stays.
    if (x > 0.5f) Tweens::Kill(&v);
  }, 1, 1);
  // The lambda refers to next by reference to chain itself, so next must outlive the tweens that
  // call it. The setters ignore their value, so chained is both target key and plain counter:
  // completions one and two each start another tween, the third does not.
  std::function<void()> next = [&] {
    if (++chained < 3) Tweens::To(&chained, [] { return 0.f; }, [](float) {}, 1, 0.1f).OnComplete(next);
  };
  Tweens::To(&chained, [] { return 0.f; }, [](float) {}, 1, 0.1f).OnComplete(next);
  Run(1);
  EXPECT_GT(v, 0.5f);
  EXPECT_LT(v, 1.f);
  EXPECT_EQ(chained, 3);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ZeroDurationJumpsAtTheFirstUpdate) {
  auto& t = GameObject::Create("t").transform();
  int done = 0;
  Tweens::LocalScale(t, {2, 2, 2}, 0).OnComplete([&] { ++done; });
  // Creating the tween writes nothing, even with zero duration; the jump and its completion both
  // wait for the first frame.
  EXPECT_EQ(t.localScale(), Vector3(1, 1, 1));
  Run(0.05f);
  EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, PoolStopsGrowingOnceWarm) {
  auto& t = GameObject::Create("t").transform();
  // Each round outlasts its 0.1 s tweens, so all 200 have finished before the next round begins.
  // The first three rounds bring the pool to its peak size, and later ones must reuse its slots.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 200; ++i) Tweens::LocalMoveX(t, float(i), 0.1f);
    Run(0.2f);
  }
  const std::size_t warm = TweenSystem::Get().capacity();
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 200; ++i) Tweens::LocalMoveX(t, float(i), 0.1f);
    Run(0.2f);
  }
  EXPECT_EQ(TweenSystem::Get().capacity(), warm);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// The side panel: forwards to the end, backwards from wherever it is to the start.
TEST_F(TweenTest, TweenAnimationPlaysForwardAndBackward) {
  auto& panel = GameObject::Create("sideImg");
  panel.transform().SetLocalPosition({-300, 10, 0});
  auto& anim = panel.AddComponent<TweenAnimation>();
  anim.endValue = {0, 10, 0};
  anim.duration = 1;
  anim.ease = Ease::Linear;
  // Nothing has been played yet, so there is no way back to go and the panel must not move.
  anim.PlayBackward();  // at its start already
  Run(0.5f);
  EXPECT_EQ(panel.transform().localPosition().x, -300);

  anim.PlayForward();
  Run(0.5f);
  EXPECT_NEAR(panel.transform().localPosition().x, -150, 1e-3);
  anim.PlayBackward();
  Run(0.25f);
  // Backward play starts from the current -150 and covers a quarter of the 300 span in 0.25 s,
  // reaching -225.
  EXPECT_NEAR(panel.transform().localPosition().x, -225, 1e-3);
  EXPECT_TRUE(anim.isPlaying());
  // Longer than the 0.25 s still needed, so this also shows that backward play stops exactly on
  // the start value.
  Run(0.5f);
  EXPECT_EQ(panel.transform().localPosition().x, -300);
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_EQ(anim.position(), 0);

  anim.PlayForward();
  Run(1.5f);
  EXPECT_EQ(panel.transform().localPosition().x, 0);
  EXPECT_EQ(anim.position(), 1);
  anim.PlayForward();  // at its end already
  Run(0.1f);
  EXPECT_FALSE(anim.isPlaying());

  GameObject::Destroy(panel);
  Run(0.05f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace pl
