// The draggable panel driven through real pointer frames, and the check probes.
#include "base/pitch_geometry.h"
#include "match/game_manager.h"
#include "platform/animation.h"
#include "tools/draging_and_resize_class.h"
#include "tools/probes.h"
#include "tools_fixture.h"

namespace game::testing {
using namespace pl;
namespace {

// ---------------------------------------------------------------------------------------
// Draggable panel

class DragTest : public ToolsTest {
 protected:
  // panel (360×220, centred) / frame / bar (top strip) / grip <- the drag component.
  void SetUp() override {
    ToolsTest::SetUp();
    panel = &Ui::Place(Ui::CreateImage("panel", canvas->transform()), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                       {360, 220});
    RectTransform& frame = Ui::CreateElement("frame", panel->transform());
    frame.Stretch();
    RectTransform& bar = Ui::CreateElement("bar", frame.transform());
    // The bar hangs from the panel's top edge. With the panel spanning y 250 to 470 around (640,
    // 360), the 40-high bar covers y 430 to 470, so the grip that fills it is centred at (640,
    // 450).
    Ui::Place(bar, {0, 1}, {1, 1}, {0, -20}, {0, 40});
    Image& grip = Ui::CreateImage("grip", bar.transform());
    grip.GetComponent<RectTransform>()->Stretch();
    drag = &grip.gameObject().AddComponent<DragingAndResizeClass>();
    Frames(1);
  }
  // Each call is one frame with the given button state, so press, drag and release must be
  // separate calls.
  static void Pointer(bool down, Vector2 p) {
    InputFeed::SetPointer(down, p.x, p.y);
    Frames(1);
  }
  // Read live from the layout, so it follows the panel; keep a copy when a fixed point is needed
  // after a drag.
  Vector2 GripCentre() const { return drag->GetComponent<RectTransform>()->screenRect().center(); }

  RectTransform* panel = nullptr;
  DragingAndResizeClass* drag = nullptr;
};

// The parents counted from the grip are bar, frame, panel. Another level between them would make
// the lookup end on a different object.
TEST_F(DragTest, FindsThePanelThreeLevelsUp) {
  EXPECT_EQ(drag->m_RectTransform.get(), panel);
  EXPECT_EQ(panel->position(), Vector2(640, 360));
}

TEST_F(DragTest, AnOffCentreGrabStaysUnderThePointerUntilRelease) {
  // The grab is at (520, 456), which gives an offset of (-120, 96) from the panel's centre.
  // Grabbing off centre shows that the panel keeps this distance instead of jumping to centre on
  // the pointer.
  const Vector2 grab = GripCentre() + Vector2(-120, 6);
  const Vector2 sizeBefore = panel->sizeDelta;
  Pointer(true, grab);
  EXPECT_TRUE(drag->dragging);
  EXPECT_EQ(drag->offset, grab - Vector2(640, 360));
  EXPECT_EQ(panel->position(), Vector2(640, 360));  // a press alone moves nothing

  // The steps are measured from the grab point, not from each other. The first puts the pointer at
  // (550, 446), so the panel goes to (550 + 120, 446 - 96) = (670, 350).
  const Vector2 path[] = {grab + Vector2(30, -10), grab + Vector2(250, 90), grab + Vector2(-400, -200)};
  for (const Vector2& p : path) {
    Pointer(true, p);
    EXPECT_EQ(panel->position(), p - drag->offset);
    // The grabbed point of the grip is still under the pointer.
    EXPECT_EQ(Ui::HitTest(p), &drag->gameObject());
  }
  EXPECT_EQ(panel->sizeDelta, sizeBefore);

  // Released away from the grip: the drag ends there and the panel stays put.
  const Vector2 release = path[2] + Vector2(500, 0);
  Pointer(false, release);
  EXPECT_FALSE(drag->dragging);
  // Taken after the release frame, so the check below is about pointer movement with the button
  // up.
  const Vector2 placed = panel->position();
  Pointer(false, {100, 100});
  EXPECT_EQ(panel->position(), placed);
}

TEST_F(DragTest, APressElsewhereOrOnADisabledGripDragsNothing) {
  Pointer(true, GripCentre() + Vector2(0, -100));  // on the panel, below the bar
  EXPECT_FALSE(drag->dragging);
  // Lets go first, so that the next press is a new one and not a button still held.
  Pointer(false, GripCentre());

  drag->SetEnabled(false);
  Pointer(true, GripCentre());
  // The press alone would move nothing even on an enabled grip; this second held frame would carry
  // the panel to (690, 410).
  Pointer(true, GripCentre() + Vector2(50, 50));
  EXPECT_FALSE(drag->dragging);
  EXPECT_EQ(panel->position(), Vector2(640, 360));
  Pointer(false, GripCentre());
}

TEST_F(DragTest, ADisableMidDragEndsTheDrag) {
  Pointer(true, GripCentre());
  Pointer(true, GripCentre() + Vector2(40, 0));
  EXPECT_EQ(panel->position(), Vector2(680, 360));
  drag->SetEnabled(false);
  Pointer(false, {900, 600});  // the release goes unheard
  drag->SetEnabled(true);
  // Had the drag survived the disable, the offset of (0, 90) would pull the panel to (200, 10)
  // here.
  InputFeed::MovePointer(200, 100);
  Frames(2);
  EXPECT_FALSE(drag->dragging);
  EXPECT_EQ(panel->position(), Vector2(680, 360));
}

// The loose image sits directly under the canvas, so the component finds no panel. The press does
// land on it, and the whole gesture must leave it in place and print no error.
TEST_F(DragTest, AGripWithoutAPanelThreeLevelsUpMovesNothing) {
  Image& loose = Ui::CreateImage("loose", canvas->transform());
  Ui::Place(loose, {0, 0}, {0, 0}, {100, 100}, {80, 80});
  auto& d = loose.gameObject().AddComponent<DragingAndResizeClass>();
  Frames(1);
  EXPECT_FALSE(d.m_RectTransform);
  ::testing::internal::CaptureStderr();
  Pointer(true, {100, 100});
  Pointer(true, {300, 200});
  Pointer(false, {300, 200});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(loose.GetComponent<RectTransform>()->position(), Vector2(100, 100));
}

// ---------------------------------------------------------------------------------------
// Probes

class ProbeTest : public ToolsTest {
 protected:
  GameObject& At(const char* name, Vector3 p) {
    GameObject& g = GameObject::Create(name);
    g.transform().SetPosition(p);
    return g;
  }
};

// The far point differs from the goal by 100 in z alone. The mid point is 30 away in x and 40 in
// z, a 3-4-5 triangle giving 50. The close point differs in height alone, by 1.5 within float
// rounding, hence the looser check and the prefix match on its log line.
TEST_F(ProbeTest, CheckDistanceLogsTheThreeDistancesToTheHubsGoal) {
  GameObject& hub = GameObject::Create("GameManager");
  hub.SetActive(false);  // only its Goal is needed
  GameManager& gm = hub.AddComponent<GameManager>();
  // The instance is class-wide and outlives this test's objects, so it is set by hand here and
  // cleared at the end.
  GameManager::instance = &gm;
  gm.Goal = &At("Goal", {0, pitch::kSurfaceY, 105});
  auto& probe = GameObject::Create("probe").AddComponent<checkdistance>();
  probe.far = &At("far", {0, pitch::kSurfaceY, 5});
  probe.mid = &At("mid", {30, pitch::kSurfaceY, 65});
  probe.close = &At("close", {0, -104.8f, 105});
  Frames(1);
  EXPECT_FLOAT_EQ(probe.farDistance, 100.f);
  EXPECT_FLOAT_EQ(probe.midDistance, 50.f);
  EXPECT_NEAR(probe.closeDistance, 1.5f, 1e-4f);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "far distance :  100");
  EXPECT_EQ(log[1], "mid distance :  50");
  EXPECT_EQ(log[2].rfind("close distance :  1.5", 0), 0u) << log[2];
  Frames(5);
  EXPECT_EQ(log.size(), 3u);  // first frame only
  GameManager::instance = nullptr;
}

TEST_F(ProbeTest, CheckTwoCallsCheckOneAfterOneSecondOfGameTime) {
  auto& one = GameObject::Create("one").AddComponent<checkone>();
  EXPECT_EQ(checkone::instance.get(), &one);
  GameObject::Create("two").AddComponent<checktwo>();
  Frames(4, 0.25f);  // Start at 0.25: due at 1.25
  EXPECT_EQ(LogCount("check 1"), 0);
  Frames(1, 0.25f);
  EXPECT_EQ(LogCount("check 1"), 1);
  // Two more seconds of game time show that the call is made once and does not repeat.
  Frames(8, 0.25f);
  EXPECT_EQ(LogCount("check 1"), 1);
}

TEST_F(ProbeTest, CheckTwoWithoutCheckOneHasNothingToCall) {
  GameObject& one = GameObject::Create("one");
  one.AddComponent<checkone>();
  GameObject::Destroy(one);
  Frames(1);
  ASSERT_FALSE(checkone::instance);
  ::testing::internal::CaptureStderr();
  GameObject::Create("two").AddComponent<checktwo>();
  // 2.5 s of game time, well past the one second after which a call would have come.
  Frames(10, 0.25f);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(LogCount("check 1"), 0);

  // A checkone gone between the schedule and the call takes the call with it.
  GameObject& late = GameObject::Create("late");
  late.AddComponent<checkone>();
  GameObject::Create("two again").AddComponent<checktwo>();
  // One frame lets the schedule begin; the target is then destroyed with most of the second still
  // to run.
  Frames(1, 0.25f);
  GameObject::Destroy(late);
  Frames(10, 0.25f);
  EXPECT_EQ(LogCount("check 1"), 0);
}

// No frame runs here, so the log holds just what these direct calls write: the one line that the
// two tests above count.
TEST_F(ProbeTest, CheckOneCoin) {
  auto& one = GameObject::Create("one").AddComponent<checkone>();
  one.c(3);
  EXPECT_EQ(one.coin, 3);
  one.setcoinval();
  EXPECT_EQ(one.c(), 5);
  one.checkonfunc();
  EXPECT_EQ(log, (std::vector<std::string>{"check 1"}));
}

// Despite its name, the probe's dot field holds an angle in degrees, refreshed each frame while
// its points exist.
TEST_F(ProbeTest, TestProbeMeasuresTheSignedAngleAboutUp) {
  auto& probe = GameObject::Create("probe").AddComponent<test>();
  GameObject& p1 = At("p1", {2, pitch::kSurfaceY, 10});
  GameObject& p2 = At("p2", {2, pitch::kSurfaceY, 20});
  GameObject& p3 = At("p3", {0, 0, 0});
  probe.p1 = &p1.transform();
  probe.p2 = &p2.transform();
  probe.p3 = &p3.transform();
  struct Case {
    Vector3 p3;  // relative to p1
    float degrees;
  };
  // Forward is +z here. For {0, 3, 8} the angle is atan(3/8), about 20.556 degrees; neither it nor
  // the point straight behind leans to a side, and both come out positive.
  const Case cases[] = {
      {{5, 0, 0}, 90.f},    // to the right of p1 → p2 (forward): clockwise from above
      {{-5, 0, 0}, -90.f},  // to the left
      {{0, 3, 8}, 20.556040f},  // the full angle between the two: height counts
      {{0, 0, -4}, 180.f},  // straight behind
      {{4, 0, 4}, 45.f},
  };
  // The order matters at the end: the last case leaves 45 degrees, the value expected to remain
  // once a point is destroyed.
  for (const Case& c : cases) {
    p3.transform().SetPosition(p1.transform().position() + c.p3);
    Frames(1);
    EXPECT_NEAR(probe.dot, c.degrees, 1e-3f);
  }
  // A point gone leaves the last angle.
  GameObject::Destroy(p3);
  Frames(2);
  EXPECT_NEAR(probe.dot, 45.f, 1e-3f);
}

// The rig has the least an animator needs: one looping state, one bone matched by a child named
// "hips", and the float parameter, whose name must match the probe's exactly. The animator is
// added before the probe, which already refers to it before a frame has run.
TEST_F(ProbeTest, AnimationCheckDrivesIdleMultipleStates) {
  ClipDesc clip;
  clip.name = "idle";
  clip.length = 1.f;
  clip.loop = true;
  clip.bones = {"hips"};
  clip.keys = {{0.f, {{0, 0, 0}}, {0, 0, 0}}};
  ControllerDesc desc;
  desc.name = "probe";
  desc.parameters = {{"idle multiple states", ParameterType::Float}};
  desc.states = {{.name = "idle", .clip = AnimationClip::Create(clip)}};
  GameObject& rig = GameObject::Create("rig");
  GameObject::Create("hips", &rig.transform());
  Animator& animator = rig.AddComponent<Animator>(AnimatorController::Create(desc));
  auto& probe = rig.AddComponent<anmimatincheck>();
  EXPECT_EQ(probe.anim.get(), &animator);
  // Right goes first so that the 0 written by left is a visible change from 1.
  probe.rightStafeFunc();
  EXPECT_FLOAT_EQ(animator.GetFloat("idle multiple states"), 1.f);
  probe.leftStafeFunc();
  EXPECT_FLOAT_EQ(animator.GetFloat("idle multiple states"), 0.f);
  // Nothing is checked for this component beyond getting through two frames.
  GameObject::Create("placeholder").AddComponent<learning>();
  Frames(2);
}

}  // namespace
}  // namespace game::testing
