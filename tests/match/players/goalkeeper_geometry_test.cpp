// The goalkeeper's prediction and save choice as tables: segment crossings, the sideways
// distances, the save by distance and mode, the side and the height band.
#include "match/players/goalkeeper_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace game;
using namespace pl;

namespace {

// These tests pin down the four steps that turn a shot into a save: where the ball's path meets
// the goal line, how far that point is from the keeper and from both ends, and which save, side
// and height band follow. The steps are pure functions, so no scene is needed and each result
// feeds the next by value. The points are Vector2 in the ground plane, with y holding the world's
// z. The tables put their inputs on and beside each limit, because moving a limit or changing its
// comparison alters the save.
const Vector2 kA{7.32f, 105.f}, kB{-7.32f, 105.f};  // goal line ends (x, z)

// The line runs from a to b with parameter t, and the path from c to d with parameter u. A row
// with crosses false expects {0, 0} in at, the value that stands for no crossing.
struct CrossCase {
  const char* what;
  Vector2 a, b, c, d;
  bool crosses;
  Vector2 at;
};

// Both segments include their ends, so 0 and 1 count for t and u. In the corner row the path
// covers 20 of its 25 units of z at the line, so u = 0.8 and x = 0.8 * 6 = 4.8.
TEST(FindIntersectionTest, TableOfCrossings) {
  const CrossCase cases[] = {
      {"straight shot at the centre", kA, kB, {0, 80}, {0, 120}, true, {0, 105}},
      {"diagonal shot", kA, kB, {-10, 85}, {10, 125}, true, {0, 105}},
      {"towards a corner", kA, kB, {0, 85}, {6, 110}, true, {4.8f, 105}},
      {"path ends on the line (u = 1)", kA, kB, {3, 90}, {3, 105}, true, {3, 105}},
      {"path starts on the line (u = 0)", kA, kB, {3, 105}, {3, 120}, true, {3, 105}},
      {"crossing at end A (t = 0)", kA, kB, {7.32f, 90}, {7.32f, 110}, true, {7.32f, 105}},
      {"crossing at end B (t = 1)", kA, kB, {-7.32f, 90}, {-7.32f, 110}, true, {-7.32f, 105}},
      {"path stops short of the line (u > 1)", kA, kB, {0, 80}, {0, 100}, false, {0, 0}},
      {"path behind the line (u < 0)", kA, kB, {0, 110}, {0, 130}, false, {0, 0}},
      {"wide of end A (t < 0)", kA, kB, {9, 90}, {9, 110}, false, {0, 0}},
      {"wide of end B (t > 1)", kA, kB, {-9, 90}, {-9, 110}, false, {0, 0}},
      {"parallel to the line", kA, kB, {-5, 100}, {5, 100}, false, {0, 0}},
      {"collinear with the line", kA, kB, {-5, 105}, {5, 105}, false, {0, 0}},
      {"degenerate path (C = D)", kA, kB, {0, 105}, {0, 105}, false, {0, 0}},
      {"degenerate line (A = B)", kA, kA, {7.32f, 90}, {7.32f, 110}, false, {0, 0}},
  };
  for (const CrossCase& k : cases) {
    const Vector2 p = FindIntersection(k.a, k.b, k.c, k.d);
    EXPECT_NEAR(p.x, k.at.x, 1e-4f) << k.what;
    EXPECT_NEAR(p.y, k.at.y, 1e-4f) << k.what;
    EXPECT_EQ(!IsNoCrossing(p), k.crosses) << k.what;
  }
}

// The segments do cross here, at t = u = 0.5, but the point equals the no-crossing value. The goal
// line above avoids the clash because a crossing on it has y = 105.
TEST(FindIntersectionTest, CrossingAtTheOriginReadsAsNone) {
  const Vector2 p = FindIntersection({-5, 0}, {5, 0}, {0, -5}, {0, 5});
  EXPECT_TRUE(IsNoCrossing(p));
}

TEST(XDistancesTest, NoCrossingIsTreatedAsXZero) {
  // The keeper off-centre at x = 2 and no crossing: the choice acts as if the ball came
  // through x = 0.
  const SaveDistances d = XDistances(2.f, 0.f, kA.x, kB.x);
  EXPECT_FLOAT_EQ(d.distaneX, 2.f);
  EXPECT_FLOAT_EQ(d.leftDistaneX, 7.32f);
  EXPECT_FLOAT_EQ(d.rightDistanceX, 7.32f);
  EXPECT_EQ(ChooseSave(d.distaneX, false), SaveKind::BodyBlock);
  EXPECT_EQ(ChooseSide(d.leftDistaneX, d.rightDistanceX), SaveSide::None);  // symmetric ends
}

TEST(XDistancesTest, SidesFollowTheNearerEnd) {
  // The left distance is measured to end B and the right one to end A: 5 + 7.32 = 12.32 and 7.32 -
  // 5 = 2.32. The larger distance names the side, so a ball near A gives Left.
  const SaveDistances nearA = XDistances(0.f, 5.f, kA.x, kB.x);
  EXPECT_FLOAT_EQ(nearA.distaneX, 5.f);
  EXPECT_FLOAT_EQ(nearA.leftDistaneX, 12.32f);
  EXPECT_NEAR(nearA.rightDistanceX, 2.32f, 1e-5f);
  EXPECT_EQ(ChooseSide(nearA.leftDistaneX, nearA.rightDistanceX), SaveSide::Left);
  const SaveDistances nearB = XDistances(0.f, -5.f, kA.x, kB.x);
  EXPECT_EQ(ChooseSide(nearB.leftDistaneX, nearB.rightDistanceX), SaveSide::Right);
}

TEST(ChooseSaveTest, TableByDistanceAndMode) {
  // The closest floats outside the dive band show that both its limits are inclusive: 4.5 and 6.5
  // still dive. Training has no upper limit, so 20 is a dive there and a foot step in a match.
  const float above = std::nextafter(6.5f, 10.f);
  const float below = std::nextafter(4.5f, 0.f);
  struct Case {
    float dX;
    bool training;
    SaveKind save;
  } cases[] = {
      {0.f, false, SaveKind::BodyBlock},   {below, false, SaveKind::BodyBlock}, {below, true, SaveKind::BodyBlock},
      {4.5f, false, SaveKind::Dive},       {4.5f, true, SaveKind::Dive},        {6.5f, false, SaveKind::Dive},
      {6.5f, true, SaveKind::Dive},        {above, false, SaveKind::FootStep},  {above, true, SaveKind::Dive},
      {20.f, false, SaveKind::FootStep},   {20.f, true, SaveKind::Dive},
      {std::numeric_limits<float>::quiet_NaN(), false, SaveKind::None},
      {std::numeric_limits<float>::quiet_NaN(), true, SaveKind::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseSave(c.dX, c.training), c.save) << "dX " << c.dX << (c.training ? " training" : " match");
}

// Catch needs a height strictly between 2 and 5. Exactly 2 is neither below 2 nor inside that
// band, so it lands in UpCatch together with 5 and more.
TEST(ChooseBlockHeightTest, TableByHeight) {
  struct Case {
    float h;
    BlockHeight band;
  } cases[] = {
      {0.f, BlockHeight::Block},   {1.99f, BlockHeight::Block},  {2.f, BlockHeight::UpCatch},
      {2.01f, BlockHeight::Catch}, {4.99f, BlockHeight::Catch},  {5.f, BlockHeight::UpCatch},
      {8.f, BlockHeight::UpCatch},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseBlockHeight(c.h), c.band) << "h " << c.h;
}

TEST(ChooseSideTest, EqualDistancesPlayNothing) {
  EXPECT_EQ(ChooseSide(3.f, 3.f), SaveSide::None);
  EXPECT_EQ(ChooseSide(3.1f, 3.f), SaveSide::Left);
  EXPECT_EQ(ChooseSide(2.9f, 3.f), SaveSide::Right);
}

}  // namespace
