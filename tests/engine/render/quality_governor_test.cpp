// The drawing quality's governor: the fixed levels hold their step, auto walks the ladder
// down while frames run long and back up only with room to spare, and a load sitting
// between two steps settles instead of pumping.
#include "engine/render/quality_governor.h"

#include <gtest/gtest.h>

namespace pl::render {
namespace {

using G = QualityGovernor;

void Feed(G& g, int frames, double ms) {
  for (int i = 0; i < frames; ++i) g.ReportFrame(ms);
}

TEST(QualityGovernorTest, LevelsStartWhereTheyShouldAndFixedOnesHold) {
  struct Case {
    QualityLevel level;
    bool software;
    int start;
  };
  const Case cases[] = {{QualityLevel::High, false, G::kHighStep}, {QualityLevel::High, true, G::kHighStep},
                        {QualityLevel::Low, false, G::kLowStep},   {QualityLevel::Auto, false, G::kHighStep},
                        {QualityLevel::Auto, true, G::kLowStep}};
  for (const Case& c : cases) {
    G g;
    g.SetSoftware(c.software);
    g.SetLevel(c.level);
    EXPECT_EQ(g.stepIndex(), c.start) << static_cast<int>(c.level) << c.software;
    if (c.level == QualityLevel::Auto) continue;
    Feed(g, 600, 80.0);  // fixed levels ignore slow frames
    EXPECT_EQ(g.stepIndex(), c.start);
  }
  EXPECT_EQ(G::kLadder[G::kHighStep].samples, 4);
  EXPECT_EQ(G::kLadder[G::kLowStep].samples, 0);
  EXPECT_FLOAT_EQ(G::kLadder[G::kLowStep].scale, 1.f);
  EXPECT_FLOAT_EQ(G::kLadder[G::kSteps - 1].scale, 0.6f);
}

// A frame whose cost is all in its pixels: `full` ms at one sample and full size.
double PixelCost(const G& g, double full) {
  const QualityStep q = g.step();
  return full * q.scale * q.scale * (q.samples > 1 ? 2.0 : 1.0);
}

TEST(QualityGovernorTest, AutoStepsDownWhileSlowAndUpWhenThereIsRoom) {
  G g;
  g.SetLevel(QualityLevel::Auto);
  Feed(g, G::kWindow - 1, PixelCost(g, 40.0));
  EXPECT_EQ(g.stepIndex(), 0) << "a window's median first";
  Feed(g, 1, PixelCost(g, 40.0));
  EXPECT_EQ(g.stepIndex(), 1);
  for (int i = 0; i < 40 * G::kWindow; ++i) g.ReportFrame(PixelCost(g, 40.0));
  EXPECT_EQ(g.stepIndex(), G::kSteps - 1) << "never below the last step";
  // A few long frames among quick ones move nothing: the median decides.
  for (int i = 0; i < 300; ++i) g.ReportFrame(i % 4 == 0 ? 40.0 : 5.0);
  EXPECT_LT(g.stepIndex(), G::kSteps - 1);
  // Plenty of room: back up to the top, one step at a time.
  Feed(g, 4000, 2.0);
  EXPECT_EQ(g.stepIndex(), 0);
}

TEST(QualityGovernorTest, AStepDownThatDoesNotHelpIsUndoneAndNotRetriedForAWhile) {
  // Frames cost 20 ms whatever the step: the renderer's cost is not in its pixels.
  G g;
  g.SetSoftware(true);
  g.SetLevel(QualityLevel::Auto);
  int moves = 0, last = g.stepIndex();
  for (int i = 0; i < G::Limits{}.floorFrames - 100; ++i) {
    g.ReportFrame(20.0);
    if (g.stepIndex() != last) ++moves;
    last = g.stepIndex();
  }
  EXPECT_EQ(last, G::kLowStep) << "back where it was";
  EXPECT_EQ(moves, 2) << "one step down, one back";
}

TEST(QualityGovernorTest, ALoadBetweenTwoStepsSettlesWithoutPumping) {
  // Frames cost 10 ms per unit of pixels: 0.8 takes 6.4 ms, 0.9 takes 8.1 ms, 1.0 takes
  // 10 ms; stepping up from 0.9 is predicted at 10 ms (under 11.5), but say the real cost
  // at 1.0 is 15 ms: the governor goes up once, comes back, and waits ever longer.
  G g;
  g.SetSoftware(true);
  g.SetLevel(QualityLevel::Auto);
  int moves = 0, last = g.stepIndex();
  for (int frame = 0; frame < 60 * 120; ++frame) {
    const double ms = g.stepIndex() <= G::kLowStep ? 15.0 : 8.1;
    g.ReportFrame(ms);
    if (g.stepIndex() != last) ++moves;
    last = g.stepIndex();
  }
  EXPECT_EQ(last, 2);
  EXPECT_LE(moves, 12) << "two minutes of play";
}

}  // namespace
}  // namespace pl::render
