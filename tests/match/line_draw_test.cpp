// The path input: touch, drawing points above the surface under the finger, the range
// line's cancel, the release steps, a second release and clearPoints.
#include "tests/support/hub_fixture.h"

#include "match/modes/training_levels_manager.h"
#include "match/modes/training_manager.h"
#include "base/tags.h"

namespace game::testing {
using namespace pl;
namespace {

// Draws kick paths with a fed pointer and checks how the path, the hub's flags, the cameras and
// the ball's body respond. SetUp puts the hub where a press may arm the path: hitBool false, touch
// target shown, player camera active. Down and Move project a world point to the screen, feed it
// to InputFeed and run one frame; Up releases where the pointer last stood. A kick needs the three
// in that order, because a release without a recorded path launches nothing. RangeLine adds a
// trigger box that cancels a path drawn into it.
class PathTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    gm->trainingLvlBool = false;
    MakePath();
    // The state after a team-mate stopped play: touch target shown, swipe on, ball held.
    touch->SetActive(true);
    gm->camScrollBtn->SetActive(true);
    gm->linesVector->SetActive(true);
    gm->virtualCam = playerCam;
    playerCam->gameObject().SetActive(true);
    ballCam->gameObject().SetActive(false);
    gm->hitBool = false;
    Frames(2);  // the brain places the main camera behind the ball
  }
  Vector3 ballAt() const { return gm->football->transform().position(); }
  void Down(const Vector3& world) {
    const Vector3 s = Screen(world);
    InputFeed::SetPointer(true, s.x, s.y);
    Frames(1);
  }
  void Move(const Vector3& world) {
    const Vector3 s = Screen(world);
    InputFeed::MovePointer(s.x, s.y);
    Frames(1);
  }
  void Up() {
    // The release reuses the current pointer position, so letting go adds no movement of its own.
    const Vector3 p = Input::mousePosition();
    InputFeed::SetPointer(false, p.x, p.y);
    Frames(1);
  }
  // lo and hi are opposite corners, with lo the smaller on each axis, or the size turns negative.
  // Corners {20, kPitch, 40} and {60, kPitch + 0.6, 120} give a centre at x 40, z 80 and a size of
  // 40 by 0.6 by 80.
  GameObject& RangeLine(Vector3 lo, Vector3 hi) {
    GameObject& g = GameObject::Create("rangeLine");
    g.SetTag(game::tags::kRangeLine);
    g.SetLayer(pitchLayer);
    g.transform().SetPosition((lo + hi) * 0.5f);
    auto& b = g.AddComponent<BoxCollider>();
    b.SetSize(hi - lo);
    b.SetIsTrigger(true);
    return g;
  }
};

TEST_F(PathTest, ATouchWhileTheBallIsNotTheUsersDoesNothing) {
  // This is the only change from the state SetUp leaves, so the refused press rests on hitBool
  // alone.
  gm->hitBool = true;
  Down(ballAt());
  Move(ballAt() + Vector3(0, 0, 6));
  EXPECT_FALSE(path->ball);
  EXPECT_TRUE(path->points.empty());
  EXPECT_TRUE(touch->activeSelf());
  EXPECT_TRUE(gm->camScrollBtn->activeSelf());
}

TEST_F(PathTest, TouchArmsThePathAndPointsLieHalfAUnitAboveTheSurfaceHit) {
  // A raised block on the pitch layer: points over it sit 0.5 above its top.
  GameObject& step = GameObject::Create("step");
  step.SetLayer(pitchLayer);
  // A block one unit high centred at kPitch + 0.5 has its top at kPitch + 1. It covers x 3 to 9
  // and z 57 to 63, so the move to (3, 55) still lands on the flat pitch and only the one to (6,
  // 60) lands on the block.
  step.transform().SetPosition({6, kPitch + 0.5f, 60});
  step.AddComponent<BoxCollider>().SetSize({6, 1, 6});
  Frames(1);

  Down(ballAt());
  EXPECT_TRUE(path->ball);
  EXPECT_FALSE(touch->activeSelf());
  EXPECT_FALSE(gm->camScrollBtn->activeSelf());
  EXPECT_TRUE(playerCam->orbit.inputAxisName.empty());
  ASSERT_EQ(path->points.size(), 1u);  // recorded in the touch frame, on the touch target

  Move({0, kPitch, 50});
  Move({3, kPitch, 55});
  Move({6, kPitch + 1.f, 60});  // the step's top
  // One point from the press and one from each of the three moves. The count must stop the test
  // when it is wrong, because the checks below index up to points[3].
  ASSERT_EQ(path->points.size(), 4u);
  EXPECT_NEAR(path->points[1].y, kPitch + 0.5f, 1e-3f);
  EXPECT_NEAR(path->points[2].y, kPitch + 0.5f, 1e-3f);
  EXPECT_NEAR(path->points[3].y, kPitch + 1.5f, 1e-3f);
  EXPECT_NEAR(path->points[2].x, 3.f, 0.05f);
  EXPECT_NEAR(path->points[2].z, 55.f, 0.05f);
  // The line shows exactly the points.
  Frames(1);
  const LineRenderer& line = *path->line;
  ASSERT_EQ(line.positionCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(line.GetPosition(i), path->points[static_cast<std::size_t>(i)]);
}

TEST_F(PathTest, AFingerAtRestAddsNothing) {
  Down(ballAt());
  Move({1, kPitch, 52});
  // Counted after the move, so n holds the touch point and one drawn point; thirty more frames
  // with the pointer still pressed must not repeat the last one.
  const std::size_t n = path->points.size();
  Frames(30);
  EXPECT_EQ(path->points.size(), n);
}

TEST_F(PathTest, PointerRaysThatMeetNothingAddNoPoint) {
  Down(ballAt());
  const std::size_t n = path->points.size();
  const Vector3 sky = Sky();
  // Sky() already gives screen coordinates, so they go straight to InputFeed; Move would project
  // them a second time.
  InputFeed::MovePointer(sky.x, sky.y);
  Frames(1);
  EXPECT_EQ(path->points.size(), n);
}

TEST_F(PathTest, TheRangeLineCancelsThePathAndLeavesItEmpty) {
  RangeLine({20, kPitch, 40}, {60, kPitch + 0.6f, 120});
  Frames(1);
  Down(ballAt());
  // x 5 lies outside the box, which starts at x 20, so this move still draws. The next one, at x
  // 30 and z 60, falls inside it and cancels.
  Move({5, kPitch, 55});
  Move({30, kPitch + 0.6f, 60});
  EXPECT_TRUE(log.Has("range line hit "));
  EXPECT_TRUE(path->points.empty());
  EXPECT_FALSE(path->ball);
  EXPECT_TRUE(gm->camScrollBtn->activeSelf());
  EXPECT_TRUE(touch->activeSelf());
  // Nothing is launched on the release.
  Up();
  EXPECT_EQ(events.freeze.size(), 0u);
  EXPECT_TRUE(body->isKinematic());
  // Touching the ball again starts a fresh path.
  Down(ballAt());
  EXPECT_TRUE(path->ball);
  // Exactly one point: the new touch, with nothing carried over from the cancelled path.
  EXPECT_EQ(path->points.size(), 1u);
}

TEST_F(PathTest, ReleaseHandsPlayBackAndClearPointsFollowsHalfASecondLater) {
  GameObject& holder = GameObject::Create("mate");
  gm->CrntPlayerWithBall = &holder;
  gm->ballPickedByPlayerBool = true;
  // The flags start at the opposite of their expected end values, so each later check proves a
  // change. ballPickedByPlayerBool must fall at the release itself; these three are checked once
  // the path is cleared.
  gm->deadBool = gm->playerHaveBallBool = gm->footballTriged = true;
  Down(ballAt());
  Move({2, kPitch, 60});
  Move({4, kPitch, 70});
  const Vector3 last = path->points.back();
  Up();
  EXPECT_EQ(gm->virtualCam.get(), ballCam);
  EXPECT_TRUE(ballCam->gameObject().activeSelf());
  EXPECT_TRUE(playerCam->gameObject().activeSelf());
  EXPECT_FALSE(body->isKinematic());
  EXPECT_FALSE(gm->linesVector->activeSelf());
  EXPECT_TRUE(gm->sphereCastObject->activeSelf());
  EXPECT_EQ(gm->sphereCastObject->transform().position(), last);
  EXPECT_EQ(events.freeze, std::vector<bool>{false});
  EXPECT_FALSE(gm->ballPickedByPlayerBool);
  EXPECT_TRUE(sound->kickSound->isPlaying());
  // virtualCam changes within the release frame, while the brain's live camera is read one frame
  // later.
  Frames(1);
  EXPECT_EQ(brain->liveCamera(), ballCam);

  // Brackets the half second: at about 0.45 s after the release the path object is still active,
  // and 0.1 s later it is gone.
  Seconds(0.45f);
  EXPECT_TRUE(path->gameObject().activeSelf());
  Seconds(0.1f);
  EXPECT_FALSE(path->gameObject().activeSelf());
  EXPECT_TRUE(path->points.empty());
  EXPECT_FALSE(path->ball);
  EXPECT_TRUE(gm->hitBool);
  EXPECT_FALSE(gm->footballTriged);
  EXPECT_FALSE(gm->deadBool);
  EXPECT_FALSE(gm->playerHaveBallBool);
  EXPECT_TRUE(gm->footballhitgroundBool);
  EXPECT_EQ(events.colliderZ, std::vector<float>{0.f});
  EXPECT_EQ(events.follow, std::vector<bool>{true});
}

TEST_F(PathTest, PressesWhileTheBallFliesArmNoSecondKick) {
  Down(ballAt());
  Move({2, kPitch, 60});
  Up();
  // A copy, not a reference, so the second press can be compared with the path as it stood at the
  // first release.
  const std::vector<Vector3> drawn = path->points;
  Frames(6);
  Down({3, kPitch, 62});  // within the half second before the path is cleared
  Move({5, kPitch, 66});
  EXPECT_EQ(path->points, drawn);
  Up();
  EXPECT_EQ(events.freeze, std::vector<bool>{false});
  Seconds(0.6f);
  EXPECT_EQ(log.Count("distance: "), 1);
  EXPECT_FALSE(path->gameObject().activeSelf());
  EXPECT_EQ(events.follow.size(), 1u);
}

// A release that has no path to kick along, and a press on a ball that is not the
// user's, change nothing on screen and log no kick.
TEST_F(PathTest, ReleasesWithoutAPathKickNothing) {
  enum class Kind { NothingRecorded, TapOnTheBall, BallNotArmed };
  for (Kind kind : {Kind::NothingRecorded, Kind::TapOnTheBall, Kind::BallNotArmed}) {
    SCOPED_TRACE(static_cast<int>(kind));
    log.lines.clear();
    events.freeze.clear();
    if (kind == Kind::NothingRecorded) {
      // Armed by hand, because a pointer in the sky never touches the ball and could not arm the
      // path itself.
      path->ball = true;  // armed, but the pointer never met a surface
      const Vector3 sky = Sky();
      InputFeed::SetPointer(true, sky.x, sky.y);
      Frames(1);
    } else {
      gm->hitBool = kind == Kind::BallNotArmed;
      Down(ballAt());
    }
    // A tap on the ball records its touch point and the other two kinds record none, so one point
    // is the upper bound for all three.
    EXPECT_LE(path->points.size(), 1u);
    Up();
    Seconds(0.3f);
    EXPECT_FALSE(path->ball);
    EXPECT_TRUE(path->points.empty());
    EXPECT_TRUE(events.freeze.empty());
    EXPECT_FALSE(log.Has("distance: "));
    EXPECT_TRUE(touch->activeSelf());
    EXPECT_TRUE(gm->camScrollBtn->activeSelf());
    EXPECT_TRUE(path->gameObject().activeSelf());
    EXPECT_FALSE(gm->sphereCastObject->activeSelf());
    gm->hitBool = false;
  }
}

TEST_F(PathTest, InTrainingTheReleaseHidesTheHandHint) {
  auto& driver = GameObject::Create("trainingLevelsManager").AddComponent<TrainingLevelsManager>();
  auto& layout = GameObject::Create("layout").AddComponent<TrainingManager>();
  GameObject& hand = GameObject::Create("hand");
  layout.trainingNpcList.push_back(&Hidden("trainer"));
  layout.footballTransformList.push_back(&GameObject::Create("spot"));
  layout.handImg.push_back(&hand);
  driver.trainingManagersList.push_back(&layout);
  gm->trainingLevelsManager = &driver;
  // The order matters: the first round leaves the hand showing and the second hides it. Nothing in
  // the loop shows it again, so with true first the other round would fail.
  for (bool training : {false, true}) {
    SCOPED_TRACE(training);
    gm->trainingLvlBool = training;
    // From here to the ball's position, undoes what the previous round's kick left behind: path
    // object off, hitBool set, touch target hidden, body no longer kinematic and the ball moved
    // away.
    path->gameObject().SetActive(true);
    path->ball = false;
    gm->hitBool = false;
    touch->SetActive(true);
    body->SetIsKinematic(true);
    gm->football->transform().SetPosition(touch->transform().position());
    Frames(1);
    Down(ballAt());
    Move({2, kPitch, 60});
    Up();
    EXPECT_EQ(hand.activeSelf(), !training);
    // Outlasts the half second before clearPoints, so this round's clearing cannot fall into the
    // next one.
    Seconds(0.6f);
  }
}

}  // namespace
}  // namespace game::testing
