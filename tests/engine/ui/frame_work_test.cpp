// What the UI costs a frame: one layout while nothing appears or goes, no draw list and
// no text rasterised when nothing draws it, subtrees scrolled out of their view left out
// of the draw list, and a label going back to an earlier text reusing its raster.
#include "engine/text/font.h"
#include "engine/ui/ui_system.h"
#include "ui_fixture.h"

namespace pl::testing {
namespace {

using UiFrameWorkTest = UiTest;

TEST_F(UiFrameWorkTest, LaysOutOnceAFrameAndAfreshWhenAnElementAppears) {
  Image& im = Ui::CreateImage("box", root());
  Ui::Place(im, {0, 0}, {0, 0}, {50, 50}, {100, 100});
  Frame();
  const long long before = UiSystem::Get().layoutCount();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(UiSystem::Get().layoutCount() - before, 10);
  // An element shown between frames is laid out before the pointer meets it.
  int clicks = 0;
  Button& b = Ui::CreateButton("late", root(), {}, "");
  Ui::Place(b, {0, 0}, {0, 0}, {300, 300}, {100, 100});
  b.onClick.AddListener([&] { ++clicks; });
  Tap({300, 300});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiFrameWorkTest, NothingDrawsNoListAndNoTextRasters) {
  Text& t = Ui::CreateText("label", root(), "headless", 24);
  Ui::Place(t, {0, 0}, {0, 0}, {100, 100}, {200, 50});
  SetUiDrawListWanted(false);
  FrameUiDrawList().Clear();
  const long long texts = text::RenderCount();
  Frame();
  EXPECT_TRUE(FrameUiDrawList().vertices.empty());
  EXPECT_EQ(text::RenderCount(), texts);
  SetUiDrawListWanted(true);
  Frame();
  EXPECT_FALSE(FrameUiDrawList().vertices.empty());
}

TEST_F(UiFrameWorkTest, SubtreesOutsideTheirViewAreLeftOutOfTheDrawList) {
  ScrollRect& view = Ui::CreateScrollView("list", root());
  Ui::Place(view, {0, 0}, {0, 0}, {200, 200}, {200, 200});
  Transform& content = view.content->transform();
  // A row inside the view and a row far below it, each with a child drawn inside it.
  for (float y : {-50.f, -2000.f}) {
    Image& row = Ui::CreateImage("row", content);
    Ui::Place(row, {0.5f, 1}, {0.5f, 1}, {0, y}, {180, 40});
    Image& dot = Ui::CreateImage("dot", row.transform());
    Ui::Place(dot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  }
  // A row below the view with a child placed up inside it: that child is still drawn.
  Image& low = Ui::CreateImage("low", content);
  Ui::Place(low, {0.5f, 1}, {0.5f, 1}, {0, -260}, {180, 40});
  Image& tip = Ui::CreateImage("tip", low.transform());
  Ui::Place(tip, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {10, 10});
  Frame();
  // The visible row, its dot and the tip: three quads of four vertices.
  EXPECT_EQ(FrameUiDrawList().vertices.size(), 12u);
}

TEST_F(UiFrameWorkTest, ALabelBackOnAnEarlierTextReusesItsRaster) {
  Text& t = Ui::CreateText("countdown", root(), "3", 40);
  Ui::Place(t, {0, 0}, {0, 0}, {100, 100}, {200, 80});
  Frame();
  t.SetText("2");
  Frame();
  const long long texts = text::RenderCount();
  for (const char* s : {"3", "2", "3", "2"}) {
    t.SetText(s);
    Frame();
  }
  EXPECT_EQ(text::RenderCount(), texts);
  t.SetText("1");
  Frame();
  EXPECT_EQ(text::RenderCount(), texts + 1);
}

}  // namespace
}  // namespace pl::testing
