/*
 * Drives a simulated pointer over small layouts and counts which listeners fire. Most tests go
 * through the fixture's Tap, Down, Move and Up; others queue raw input or click an element by
 * name, then run a frame before reading the counters. Together they fix the routing rules: the
 * topmost visible element takes the press, a button fires if the release also lands on it, and
 * hidden or disabled parents silence what is inside them. Counters carry over within a test, so
 * each expected value includes the earlier clicks.
 */
#include "ui_fixture.h"

namespace pl::testing {
namespace {

using PointerTest = UiTest;

// Anchor and pivot are both the bottom-left corner, so pos is that corner and the size extends
// right and up: {100, 100} with {200, 100} covers x 100 to 300 and y 100 to 200. The empty label
// keeps text out of the hit tests.
Button& makeButton(const std::string& name, Transform& parent, Vector2 pos, Vector2 size) {
  Button& b = Ui::CreateButton(name, parent, {}, "");
  Ui::Place(b, {0, 0}, {0, 0}, pos, size);
  return b;
}

TEST_F(PointerTest, TopmostOfTwoOverlappingButtonsGetsTheClick) {
  int below = 0, above = 0;
  Button& a = makeButton("below", root(), {100, 100}, {200, 100});
  Button& b = makeButton("above", root(), {150, 120}, {200, 100});  // later sibling: on top
  a.onClick.AddListener([&] { ++below; });
  b.onClick.AddListener([&] { ++above; });
  Tap({200, 150});  // inside both
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  Tap({120, 110});  // only inside the lower one
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 1);

  // A canvas of higher sorting order is on top of everything in the first.
  GameObject& overlay = Ui::CreateCanvas("overlay", {1280, 720}, 5);
  int top = 0;
  makeButton("top", overlay.transform(), {0, 0}, {400, 400}).onClick.AddListener([&] { ++top; });
  // The point lies inside all three buttons, yet one counter moves: a press isn't passed down to
  // what it covers.
  Tap({200, 150});
  EXPECT_EQ(top, 1);
  EXPECT_EQ(above, 1);
}

TEST_F(PointerTest, AHiddenPanelsButtonsGetNothing) {
  RectTransform& panel = Ui::CreateElement("panel", root());
  panel.Stretch();
  int clicks = 0, behind = 0;
  makeButton("behind", root(), {0, 0}, {1280, 720}).onClick.AddListener([&] { ++behind; });
  // Drawn before the full-screen button but the panel is re-ordered on top below.
  Button& inPanel = makeButton("inPanel", panel.transform(), {100, 100}, {100, 100});
  inPanel.onClick.AddListener([&] { ++clicks; });
  // Leaving the parent and coming back puts the panel after the full-screen button in sibling
  // order, and that order decides who is on top.
  panel.transform().SetParent(nullptr, false);
  panel.transform().SetParent(&root(), false);  // now the last child: on top
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);

  // The button itself stays active; its parent being inactive is enough to take it out of hit
  // testing.
  panel.gameObject().SetActive(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(behind, 1) << "the press goes to what is visible under it";
  EXPECT_EQ(Ui::HitTest({150, 150}), &root().Find("behind")->gameObject());

  // Hidden while held down: the release clicks nothing.
  panel.gameObject().SetActive(true);
  Down({150, 150});
  panel.gameObject().SetActive(false);
  Up({150, 150});
  // Shown again before the last frame, so that a press remembered from before the hiding would
  // turn up as a click or as isPressed().
  panel.gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(inPanel.isPressed());

  // A non-interactable button swallows the press but does not fire.
  inPanel.interactable = false;
  // The full-screen button's count stays at 1: a disabled button still blocks what lies under it.
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(behind, 1);
}

TEST_F(PointerTest, ReleaseOutsideTheButtonCancelsTheClick) {
  int clicks = 0;
  Button& b = makeButton("b", root(), {100, 100}, {100, 100});
  b.onClick.AddListener([&] { ++clicks; });
  Down({150, 150});
  EXPECT_TRUE(b.isPressed());
  // isPressed() needs the pointer over the button as well as held down, so it turns false here
  // before any release.
  Move({600, 600});
  EXPECT_FALSE(b.isPressed());
  Up({600, 600});
  EXPECT_EQ(clicks, 0);
  // Pressed elsewhere and released over it: no click either.
  Down({600, 600});
  // Arriving with the pointer already held doesn't arm the button; the press has to begin on it.
  Move({150, 150});
  Up({150, 150});
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, PointerDownAndUpReachTheElementPressedEvenIfReleasedElsewhere) {
  Image& pad = Ui::CreateImage("pad", root(), {}, {1, 0, 0, 1});
  Ui::Place(pad, {0, 0}, {0, 0}, {100, 100}, {100, 100});
  PointerEvents& pe = pad.gameObject().AddComponent<PointerEvents>();
  // A child text without raycast target: presses on it still count for the pad.
  Ui::CreateText("label", pad.transform(), "x");
  // Keeps kind and position in order of arrival, so the checks cover the sequence as well as the
  // coordinates.
  std::vector<std::pair<char, Vector2>> seen;
  pe.onPointerDown.AddListener([&](Vector2 p) { seen.push_back({'d', p}); });
  pe.onPointerUp.AddListener([&](Vector2 p) { seen.push_back({'u', p}); });
  Down({150, 150});
  // Far outside the pad, which spans 100 to 200 both ways. Unlike a button's click, the up event
  // still goes to the element that took the press, and it carries the release position.
  Move({900, 500});
  Up({900, 500});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (std::pair<char, Vector2>{'d', {150, 150}}));
  EXPECT_EQ(seen[1], (std::pair<char, Vector2>{'u', {900, 500}}));
  // A press that starts elsewhere sends nothing.
  Tap({700, 700});
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PointerTest, PressAndReleaseQueuedInOneFrameIsAClick) {
  int clicks = 0;
  Button& b = makeButton("b", root(), {100, 100}, {100, 100});
  b.onClick.AddListener([&] { ++clicks; });
  // Both changes are queued before the frame runs. Reading just the latest pointer state would
  // show it as up and lose a quick tap on a slow frame.
  InputFeed::SetPointer(true, 150, 150);
  InputFeed::SetPointer(false, 150, 150);
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ClickByNamePressesTheVisibleElement) {
  int clicks = 0;
  Button& b = makeButton("nextBtn", root(), {100, 100}, {100, 60});
  b.onClick.AddListener([&] { ++clicks; });
  std::string error;
  // The return value tells whether the element could be clicked; the listener's count is read
  // after a frame has run.
  ASSERT_TRUE(Ui::Click("nextBtn", &error)) << error;
  Frame();
  EXPECT_EQ(clicks, 1);

  // With two of the same name, the visible one is pressed.
  RectTransform& hiddenPanel = Ui::CreateElement("hiddenPanel", root());
  Button& twin = makeButton("nextBtn", hiddenPanel.transform(), {500, 500}, {100, 60});
  int twinClicks = 0;
  twin.onClick.AddListener([&] { ++twinClicks; });
  // The twin is active itself and hidden through its parent, so the search by name has to look at
  // ancestors too.
  hiddenPanel.gameObject().SetActive(false);
  ASSERT_TRUE(Ui::Click("nextBtn", &error)) << error;
  Frame();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(twinClicks, 0);
  EXPECT_EQ(Ui::FindVisible("nextBtn"), &b.gameObject());
}

TEST_F(PointerTest, ClickByNameFailsWithAReason) {
  RectTransform& panel = Ui::CreateElement("panel", root());
  makeButton("inside", panel.transform(), {0, 0}, {100, 100});
  makeButton("covered", root(), {300, 300}, {100, 100});
  Image& cover = Ui::CreateImage("cover", root(), {}, {0, 0, 0, 1});
  // Covers 250 to 450 both ways, and so the whole of the button at 300 to 400, its centre
  // included.
  Ui::Place(cover, {0, 0}, {0, 0}, {250, 250}, {200, 200});
  panel.gameObject().SetActive(false);

  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"missing", "no UI element of that name"},
      {"inside", "the element is hidden"},
      {"covered", "covered by cover"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a message left by the previous one can't satisfy the check.
    std::string error;
    EXPECT_FALSE(Ui::Click(c.name, &error)) << c.name;
    EXPECT_EQ(error, c.message);
  }
  // A canvas switched off hides everything on it.
  int clicks = 0;
  makeButton("onCanvas", root(), {600, 0}, {100, 100}).onClick.AddListener([&] { ++clicks; });
  canvas->SetActive(false);
  std::string error;
  EXPECT_FALSE(Ui::Click("onCanvas", &error));
  EXPECT_EQ(error, "the element is hidden");
  // The middle of the button, which spans 600 to 700 across and 0 to 100 up. A real tap is refused
  // just as the click by name is.
  Tap({650, 50});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(Ui::Click("other", nullptr));  // no message asked for: no crash
}

TEST_F(PointerTest, CanvasGroupBlocksAndDisables) {
  RectTransform& panel = Ui::CreateElement("panel", root());
  panel.Stretch();
  CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();
  int clicks = 0;
  makeButton("b", panel.transform(), {0, 0}, {100, 100}).onClick.AddListener([&] { ++clicks; });
  group.interactable = false;
  Tap({50, 50});
  EXPECT_EQ(clicks, 0);
  group.interactable = true;
  // The group's children stop being hit at all. With nothing behind them HitTest returns null,
  // whereas a non-interactable group merely keeps its buttons from firing.
  group.blocksRaycasts = false;
  Tap({50, 50});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Ui::HitTest({50, 50}), nullptr);
  group.blocksRaycasts = true;
  // With both flags restored the same tap counts, which shows that the earlier zeros came from the
  // group and not from a missed button.
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace pl::testing
