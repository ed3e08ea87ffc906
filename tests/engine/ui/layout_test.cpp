#include "ui_fixture.h"

namespace pl::testing {
namespace {

using LayoutTest = UiTest;

struct AnchorCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, position, size;
  // Expected screen rectangles at 1280x720, 720x1280 and 1920x1080 (Expand scaling from
  // a 1280x720 reference, turned upright on the tall screen: scale 1, 1, 1.5).
  Rect at1280x720, at720x1280, at1920x1080;
};

TEST_F(LayoutTest, AnchorsAndPivotsAtThreeScreenSizes) {
  const AnchorCase cases[] = {
      {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
       {540, 310, 200, 100}, {260, 590, 200, 100}, {810, 465, 300, 150}},
      {"top-right corner, pivot at the corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 50},
       {1160, 650, 100, 50}, {600, 1210, 100, 50}, {1740, 975, 150, 75}},
      {"bottom strip stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 80},
       {20, 10, 1240, 80}, {20, 10, 680, 80}, {30, 15, 1860, 120}},
      {"full screen minus a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100},
       {50, 50, 1180, 620}, {50, 50, 620, 1180}, {75, 75, 1770, 930}},
      {"left half, pivot bottom-left, moved", {0, 0}, {0.5f, 1}, {0, 0}, {10, 20}, {0, -40},
       {10, 20, 640, 680}, {10, 20, 360, 1240}, {15, 30, 960, 1020}},
  };
  for (const AnchorCase& c : cases) {
    RectTransform& rt = Ui::CreateElement(c.what, root());
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.size;
    const std::pair<Vector2, Rect> sizes[] = {
        {{1280, 720}, c.at1280x720}, {{720, 1280}, c.at720x1280}, {{1920, 1080}, c.at1920x1080}};
    for (const auto& [screen, want] : sizes) {
      SetScreen(static_cast<int>(screen.x), static_cast<int>(screen.y));
      const Rect got = rt.screenRect();
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
      EXPECT_NEAR(got.x, want.x, 0.01f);
      EXPECT_NEAR(got.y, want.y, 0.01f);
      EXPECT_NEAR(got.width, want.width, 0.01f);
      EXPECT_NEAR(got.height, want.height, 0.01f);
    }
  }
}

TEST_F(LayoutTest, NestedElementsAndLocalScaleAboutThePivot) {
  RectTransform& panel = Ui::CreateElement("panel", root());
  panel.SetAnchored({0, 0}, {100, 100}, {400, 200});  // pivot bottom left
  RectTransform& child = Ui::CreateElement("child", panel.transform());
  child.Stretch();
  child.sizeDelta = {-20, -20};
  EXPECT_EQ(child.screenRect(), (Rect{110, 110, 380, 180}));
  panel.transform().SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(panel.screenRect(), (Rect{100, 100, 200, 100}));
  EXPECT_EQ(child.screenRect(), (Rect{105, 105, 190, 90}));
  // Moving by screen position keeps the size and lands the pivot there.
  panel.SetPosition({300, 50});
  EXPECT_EQ(panel.position(), (Vector2{300, 50}));
  EXPECT_EQ(panel.screenRect(), (Rect{300, 50, 200, 100}));
}

TEST_F(LayoutTest, APlainObjectInTheTreePassesItsParentsRectangleOn) {
  RectTransform& panel = Ui::CreateElement("panel", root());
  panel.SetAnchored({0, 0}, {100, 100}, {400, 200});
  GameObject& group = GameObject::Create("group", &panel.transform());
  RectTransform& child = Ui::CreateElement("child", group.transform());
  child.Stretch();
  Image& im = child.gameObject().AddComponent<Image>();
  EXPECT_EQ(child.screenRect(), (Rect{100, 100, 400, 200}));
  Frame();
  EXPECT_EQ(Ui::HitTest({150, 150}), &im.gameObject());
  EXPECT_EQ(Ui::FindVisible("child"), &im.gameObject());
}

// A strip reserved at the bottom (the ad banner): a canvas that keeps to the safe area
// lays out above it and scales so that its reference still fits; one that does not
// (the banner's own) still covers the whole screen.
TEST_F(LayoutTest, AReservedBottomStripMovesTheLayoutAboveIt) {
  SetScreen(1280, 720);
  RectTransform& bottom = Ui::CreateElement("bottomButton", root());
  Ui::Place(bottom, {0.5f, 0}, {0.5f, 0}, {0, 0}, {200, 60});
  Ui::SetReservedBottom(90);
  Canvas& c = *canvas->GetComponent<Canvas>();
  EXPECT_NEAR(c.scaleFactor(), 630.f / 720.f, 1e-5f);
  EXPECT_NEAR(c.size().y, 720.f, 1e-3f);
  EXPECT_NEAR(bottom.screenRect().y, 90.f, 1e-3f);
  c.keepToSafeArea = false;
  EXPECT_NEAR(bottom.screenRect().y, 0.f, 1e-3f);
  c.keepToSafeArea = true;
  Ui::SetReservedBottom(0);
  EXPECT_NEAR(bottom.screenRect().y, 0.f, 1e-3f);
  EXPECT_NEAR(c.scaleFactor(), 1.f, 1e-5f);
}

// On a tall screen an element may take a placement of its own, and a card wider than
// its parent shrinks to fit it, never growing.
TEST_F(LayoutTest, PortraitPlacementAndShrinkToFit) {
  RectTransform& card = Ui::CreateElement("card", root());
  Ui::Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 400});
  card.shrinkToFit = true;
  card.fitMargin = 10;
  RectTransform& side = Ui::CreateElement("side", root());
  Ui::Place(side, {0, 0.5f}, {0, 0.5f}, {100, 0}, {200, 200});
  RectTransform::Placement upright;
  upright.anchorMin = upright.anchorMax = upright.pivot = {0.5f, 1};
  upright.anchoredPosition = {0, -50};
  upright.sizeDelta = {300, 100};
  side.portrait = upright;

  SetScreen(1280, 720);
  EXPECT_EQ(card.screenRect(), (Rect{190, 160, 900, 400}));
  EXPECT_EQ(side.screenRect(), (Rect{100, 260, 200, 200}));
  SetScreen(720, 1280);
  const Rect r = card.screenRect();
  const float fit = 720.f / 920.f;  // the card and its margins fill the width
  EXPECT_NEAR(r.width, 900.f * fit, 0.01f);
  EXPECT_NEAR(r.x, 360.f - 450.f * fit, 0.01f);
  EXPECT_NEAR(r.height, 400.f * fit, 0.01f);
  EXPECT_EQ(side.screenRect(), (Rect{210, 1130, 300, 100}));
}

TEST_F(LayoutTest, MatchWidthOrHeightBlendsTheRatiosLogarithmically) {
  Canvas& c = *canvas->GetComponent<Canvas>();
  c.scaleMode = Canvas::ScaleMode::MatchWidthOrHeight;
  SetScreen(720, 1280);
  c.matchWidthOrHeight = 0;
  EXPECT_NEAR(c.scaleFactor(), 0.5625f, 1e-5f);
  c.matchWidthOrHeight = 1;
  EXPECT_NEAR(c.scaleFactor(), 1280.f / 720.f, 1e-5f);
  c.matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(c.scaleFactor(), 1.f, 1e-5f);
  EXPECT_NEAR(c.size().y, 1280.f, 1e-3f);
}

TEST_F(LayoutTest, GridLaysOutActiveChildrenFromTheTopAndFitsItsHeight) {
  ScrollRect& view = Ui::CreateScrollView("list", root());
  Ui::Place(view, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});
  RectTransform& content = *view.content;
  GridLayout& grid = content.gameObject().AddComponent<GridLayout>();
  grid.columns = 2;
  grid.cellSize = {100, 50};
  grid.spacing = {20, 10};
  grid.padding = {0, 5, 0, 5};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(&Ui::CreateElement("cell" + std::to_string(i), content.transform()));
  cells[1]->gameObject().SetActive(false);
  Ui::LayoutNow();
  // Four active cells: two rows of 50 with 10 between and 5 of padding above and below.
  EXPECT_FLOAT_EQ(content.screenRect().height, 120.f);
  const Rect view0 = view.GetComponent<RectTransform>()->screenRect();
  // Columns centred: (300 - 220) / 2 = 40 from the left.
  EXPECT_EQ(cells[0]->screenRect(), (Rect{view0.x + 40, view0.yMax() - 55, 100, 50}));
  EXPECT_EQ(cells[2]->screenRect(), (Rect{view0.x + 160, view0.yMax() - 55, 100, 50}));
  EXPECT_EQ(cells[3]->screenRect(), (Rect{view0.x + 40, view0.yMax() - 115, 100, 50}));
}

}  // namespace
}  // namespace pl::testing
