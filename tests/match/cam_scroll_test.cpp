// The camera swipe through the real strip: the player camera turns only while the strip
// is held, stops where it is on release (wherever the pointer goes up), a press with no
// camera in the hub's slot changes nothing, and touching the ball while the strip is held
// stops the turn and hides the strip.
#include "match/camera_swipe.h"
#include "tests/support/hub_fixture.h"

namespace game::testing {
using namespace pl;
namespace {

class SwipeTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    GameObject& canvas = Ui::CreateCanvas("swipeUI");
    Image& strip = Ui::CreateImage("camScrollBtn", canvas.transform(), {}, Color(1, 1, 1, 0.2f));
    Ui::Place(strip, {0.5f, 0}, {0.5f, 0}, {0, 32}, {640, 56});
    swipe = &strip.gameObject().AddComponent<camScroll>();
    swipe->bindToControl(strip.gameObject().AddComponent<PointerEvents>());
    gm->camScrollBtn = &strip.gameObject();
    // Waiting for the user: the player camera is live and in the slot, nothing drives it.
    playerCam->orbit.inputAxisName.clear();
    playerCam->orbit.inputValue = 0.f;
    gm->virtualCam = playerCam;
    playerCam->gameObject().SetActive(true);
    ballCam->gameObject().SetActive(false);
    Frames(2);  // layout, first frames, the brain places the player camera
    ASSERT_EQ(brain->liveCamera(), playerCam);
  }

  // Pointer positions in pixels, origin bottom left.
  static constexpr Vector2 kStrip{640, 32};
  static constexpr Vector2 kAway{640, 400};

  // The pointer comes to `p` in one frame and goes down there in the next (a press that
  // jumps to a new spot reads the jump as that frame's sideways movement).
  static void Press(Vector2 p) {
    InputFeed::MovePointer(p.x, p.y);
    Frames(1);
    InputFeed::SetPointer(true, p.x, p.y);
    Frames(1);
  }
  // Moves the pointer sideways by `dx` pixels a frame for `frames` frames.
  static void Slide(float dx, int frames) {
    for (int i = 0; i < frames; ++i) {
      const Vector3 p = Input::mousePosition();
      InputFeed::MovePointer(p.x + dx, p.y);
      Frames(1);
    }
  }
  static void Release() {
    const Vector3 p = Input::mousePosition();
    InputFeed::SetPointer(false, p.x, p.y);
    Frames(1);
  }
  Vector3 camAt() const { return playerCam->transform().position(); }

  camScroll* swipe = nullptr;
};

TEST_F(SwipeTest, TheCameraTurnsOnlyWhileTheStripIsHeld) {
  const float speed = playerCam->orbit.speed;
  // Hovering and dragging elsewhere on the screen turn nothing.
  InputFeed::MovePointer(kAway.x, kAway.y);
  Slide(10, 5);
  Press(kAway);
  Slide(10, 5);
  Release();
  EXPECT_EQ(playerCam->orbit.value, 0.f);
  const Vector3 still = camAt();

  // Held: 10 pixels a frame read as 1 on "Mouse X", turned by the axis speed each frame.
  Press(kStrip);
  EXPECT_EQ(playerCam->orbit.inputAxisName, "Mouse X");
  EXPECT_EQ(playerCam->orbit.value, 0.f);  // a press without movement turns nothing
  Slide(10, 6);
  EXPECT_NEAR(playerCam->orbit.value, 6 * speed, 1e-4f);
  EXPECT_GT(Math::Distance(camAt(), still), 1.f);  // the live view moved round the target
  Slide(-10, 2);
  EXPECT_NEAR(playerCam->orbit.value, 4 * speed, 1e-4f);

  // Dragged off the strip and released there: the release still reaches the strip.
  InputFeed::MovePointer(kStrip.x, kAway.y);  // straight up the screen, still held
  Frames(1);
  const float turned = playerCam->orbit.value;
  Release();
  EXPECT_TRUE(playerCam->orbit.inputAxisName.empty());
  EXPECT_EQ(playerCam->orbit.inputValue, 0.f);
  const Vector3 stopped = camAt();
  Slide(25, 4);
  EXPECT_EQ(playerCam->orbit.value, turned);  // the camera keeps its orbit position
  EXPECT_LT(Math::Distance(camAt(), stopped), 1e-4f);
}

TEST_F(SwipeTest, APressWithNoCameraInTheSlotChangesNothing) {
  gm->virtualCam.reset();
  ::testing::internal::CaptureStderr();
  Press(kStrip);
  Slide(10, 3);
  Release();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors, "");
  EXPECT_FALSE(gm->virtualCam);
  EXPECT_TRUE(playerCam->orbit.inputAxisName.empty());
  EXPECT_EQ(playerCam->orbit.value, 0.f);
  EXPECT_TRUE(gm->camScrollBtn->activeSelf());
}

TEST_F(SwipeTest, TheStripDrivesTheCameraNowInTheSlot) {
  // The slot is read at each press: a camera chosen later is the one turned.
  Press(kStrip);
  Slide(10, 2);
  Release();
  const float firstTurn = playerCam->orbit.value;
  ballCam->gameObject().SetActive(true);  // the later camera becomes the live one
  gm->virtualCam = ballCam;
  Frames(1);
  Press(kStrip);
  Slide(10, 3);
  EXPECT_EQ(ballCam->orbit.inputAxisName, "Mouse X");
  EXPECT_NEAR(ballCam->orbit.value, 3 * ballCam->orbit.speed, 1e-4f);
  EXPECT_EQ(playerCam->orbit.value, firstTurn);
  Release();
  EXPECT_TRUE(ballCam->orbit.inputAxisName.empty());
}

TEST_F(SwipeTest, TouchingTheBallWhileHoldingTheStripStopsTheTurnAndHidesTheStrip) {
  MakePath();
  touch->SetActive(true);
  gm->lineRender->SetActive(true);
  gm->hitBool = false;
  Frames(1);
  Press(kStrip);
  Slide(10, 5);
  ASSERT_GT(playerCam->orbit.value, 0.f);
  const float turned = playerCam->orbit.value;

  // Still held, the pointer slides straight onto the ball: the path is armed in the same
  // frame, before the camera would read that frame's large sideways movement.
  const Vector3 ball = Screen(gm->football->transform().position());
  InputFeed::MovePointer(ball.x, ball.y);
  Frames(1);
  EXPECT_TRUE(path->ball);
  EXPECT_FALSE(gm->camScrollBtn->activeSelf());
  EXPECT_FALSE(touch->activeSelf());
  EXPECT_TRUE(playerCam->orbit.inputAxisName.empty());
  EXPECT_EQ(playerCam->orbit.inputValue, 0.f);
  EXPECT_EQ(playerCam->orbit.value, turned);

  // Drawing on from the ball turns the camera no further.
  Slide(15, 4);
  EXPECT_EQ(playerCam->orbit.value, turned);
  EXPECT_FALSE(path->points.empty());
}

}  // namespace
}  // namespace game::testing
