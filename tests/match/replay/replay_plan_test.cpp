// The replay's ring buffer and its plan: wrapping keeps the newest frames in order, and
// attempts of 3 s and 20 s recorded as the recorder does (60 frames a second of play into
// a 15 s ring) play the right span, the build-up at normal speed and the strike to the net
// at a third of it.
#include "match/replay/replay_buffer.h"
#include "match/replay/replay_plan.h"
#include "match/replay/replay_recorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

TEST(ReplayBufferTest, WrapsKeepingTheNewestFramesInOrder) {
  ReplayBuffer b;
  b.Allocate(2, 5);
  EXPECT_TRUE(b.empty());
  for (int i = 0; i < 8; ++i) {
    const int f = b.Push(static_cast<float>(i));
    b.poses(f)[0].position.x = static_cast<float>(i);
    b.poses(f)[1].position.x = static_cast<float>(100 + i);
    b.visible(f)[1] = static_cast<std::uint8_t>(i % 2);
  }
  ASSERT_EQ(b.count(), 5);
  EXPECT_FLOAT_EQ(b.oldestTime(), 3.f);
  EXPECT_FLOAT_EQ(b.newestTime(), 7.f);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(b.header(i).time, 3.f + i);
    EXPECT_FLOAT_EQ(b.poses(i)[0].position.x, 3.f + i);
    EXPECT_FLOAT_EQ(b.poses(i)[1].position.x, 103.f + i);
    EXPECT_EQ(b.visible(i)[1], (3 + i) % 2);
  }

  struct Case {
    float time;
    int a, b;
    float u;
  };
  const Case cases[] = {{4.5f, 1, 2, 0.5f}, {3.f, 0, 0, 0.f}, {1.f, 0, 0, 0.f}, {7.f, 4, 4, 0.f},
                        {9.f, 4, 4, 0.f},   {6.25f, 3, 4, 0.25f}};
  for (const Case& c : cases) {
    const FrameBlend f = b.Find(c.time);
    EXPECT_EQ(f.a, c.a) << c.time;
    EXPECT_EQ(f.b, c.b) << c.time;
    EXPECT_NEAR(f.u, c.u, 1e-5f) << c.time;
  }

  b.Clear();
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.Push(1.f), 0);
}

// Records `seconds` of play the way the recorder does and returns the marks of an attempt
// whose last path was released `strikeBefore` seconds before the outcome, which comes
// ReplayRecorder::kAfterOutcome before the end of the recording.
ReplayMarks Record(ReplayBuffer& b, float seconds, float strikeBefore) {
  const int frames = static_cast<int>(std::lround(ReplayRecorder::kSeconds / ReplayRecorder::kSamplePeriod));
  b.Allocate(3, frames);
  const int total = static_cast<int>(std::lround(seconds / ReplayRecorder::kSamplePeriod));
  for (int i = 0; i <= total; ++i) b.Push(static_cast<float>(i) * ReplayRecorder::kSamplePeriod);
  ReplayMarks m;
  m.oldest = b.oldestTime();
  m.newest = b.newestTime();
  m.outcome = m.newest - ReplayRecorder::kAfterOutcome;
  m.strike = m.outcome - strikeBefore;
  return m;
}

TEST(ReplayPlanTest, ShortAndLongAttemptsPlayTheRightSpan) {
  struct Case {
    const char* name;
    float recorded;       // seconds of play recorded (outcome + 1.5 s)
    float strikeBefore;   // strike to the net
    float start, net, end;
  };
  const Case cases[] = {
      // 3 s of play: everything from the ball put in play, then 1 s after the net.
      {"3 s attempt", 3.f + ReplayRecorder::kAfterOutcome, 1.2f, 0.f, 3.f, 4.f},
      // 20 s of play: the ring keeps the last 15 s; the replay shows the last 12 s before
      // the net and 1 s after it.
      {"20 s attempt", 20.f + ReplayRecorder::kAfterOutcome, 0.9f, 8.f, 20.f, 21.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReplayBuffer b;
    const ReplayMarks m = Record(b, c.recorded, c.strikeBefore);
    const std::optional<ReplayPlan> p = PlanReplay(m);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->start, c.start, 1e-3f);
    EXPECT_NEAR(p->net, c.net, 1e-3f);
    EXPECT_NEAR(p->end, c.end, 1e-3f);
    EXPECT_TRUE(p->hasStrike);
    EXPECT_NEAR(p->slowFrom, c.net - c.strikeBefore, 1e-3f);
    // The frames of the span are all in the ring.
    EXPECT_GE(p->start, b.oldestTime());
    EXPECT_LE(p->end, b.newestTime());

    // Build-up at normal speed, strike to net at a third, the moment after at normal.
    const float buildUp = p->slowFrom - p->start;
    EXPECT_NEAR(p->TimeAt(buildUp * 0.5f), p->start + buildUp * 0.5f, 1e-3f);
    EXPECT_NEAR(p->TimeAt(buildUp + 0.3f), p->slowFrom + 0.1f, 1e-3f);
    EXPECT_NEAR(p->TimeAt(buildUp + 3.f * c.strikeBefore), p->net, 1e-3f);
    EXPECT_NEAR(p->realLength(), buildUp + 3.f * c.strikeBefore + (p->end - p->net), 1e-3f);
    EXPECT_NEAR(p->TimeAt(p->realLength() + 5.f), p->end, 1e-3f);
    EXPECT_FLOAT_EQ(p->SpeedAt(p->slowFrom - 0.01f), 1.f);
    EXPECT_FLOAT_EQ(p->SpeedAt(p->slowFrom + 0.01f), ReplayPlan::kSlowSpeed);
    EXPECT_FLOAT_EQ(p->SpeedAt(p->net), 1.f);

    // Behind the shooter for the build-up, side-on from the strike, behind the goal for
    // the last part of the flight and the net.
    EXPECT_EQ(p->CameraAt(p->start), ReplayCamera::BehindShooter);
    EXPECT_EQ(p->CameraAt(p->slowFrom), ReplayCamera::SideOn);
    EXPECT_EQ(p->CameraAt(p->net - 0.01f), ReplayCamera::BehindGoal);
    EXPECT_EQ(p->CameraAt(p->end), ReplayCamera::BehindGoal);
  }
}

TEST(ReplayPlanTest, WithoutAStrikeTheLastMomentsAreSlowAndNothingRecordedPlansNothing) {
  ReplayMarks m;
  m.oldest = 0.f;
  m.newest = 6.f;
  m.outcome = 5.f;
  const std::optional<ReplayPlan> p = PlanReplay(m);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->hasStrike);
  EXPECT_NEAR(p->slowFrom, 5.f - ReplayPlan::kSlowWithoutStrike, 1e-5f);

  // A path released before the span began is no strike of this replay.
  m.oldest = 2.f;
  m.strike = 1.f;
  EXPECT_FALSE(PlanReplay(m)->hasStrike);

  EXPECT_FALSE(PlanReplay(ReplayMarks{}));  // nothing recorded
  m.newest = m.oldest;                      // a single frame
  EXPECT_FALSE(PlanReplay(m));
}

}  // namespace
}  // namespace game
