// The tools' per-frame paths allocate nothing once their values hold still: the
// overlay's read-outs, the scheduler's scan with a repeating task, and a panel drag.
#include "bench/common/counting_allocator.h"

#include "engine/render/render_registry.h"
#include "platform/render.h"
#include "tools/draging_and_resize_class.h"
#include "tools/in_game_profiler.h"
#include "tools_fixture.h"

namespace game::testing {
using namespace pl;
namespace {

using pl::bench::Allocations;

// Each test does its setup and first writes, reads the allocation counter, repeats the path 1000
// times by hand and expects a difference of zero. Whole engine frames stay out of the counted
// stretch, so their allocations cannot blur the result.
class SteadyFrameTest : public ToolsTest {};

TEST_F(SteadyFrameTest, OverlayRewritesALabelOnlyWhenItsNumberChanges) {
  render::RenderRegistry::Get().lastFrame = {.batches = 40, .setPassCalls = 6, .vertices = 90000, .triangles = 30000};
  GameObject& panel = GameObject::Create("overlay", &canvas->transform());
  auto& p = panel.AddComponent<InGameProfiler>();
  Text* labels[] = {&Ui::CreateText("text_FPS", panel.transform(), ""),
                    &Ui::CreateText("text_Batches", panel.transform(), ""),
                    &Ui::CreateText("text_Verts", panel.transform(), ""),
                    &Ui::CreateText("text_Tries", panel.transform(), ""),
                    &Ui::CreateText("text_SetPass", panel.transform(), "")};
  p.text_FPS = labels[0];
  p.text_Batches = labels[1];
  p.text_Verts = labels[2];
  p.text_Tries = labels[3];
  p.text_SetPass = labels[4];
  Frames(20);
  p.Update();  // shows the current values once

  // No frame runs from here on, so the frame rate and the counts hold still and no label has a
  // reason to be rewritten.
  const long long before = Allocations();
  for (int i = 0; i < 1000; ++i) p.Update();
  EXPECT_EQ(Allocations() - before, 0);

  // A new count rewrites its label once (a short text fits the string's own buffer).
  render::RenderRegistry::Get().lastFrame.vertices = 123456789;
  // This update falls between the two counted stretches, so the cost of the rewrite itself is not
  // measured.
  p.Update();
  EXPECT_EQ(labels[2]->text(), "Verts: 123456789");
  const long long afterChange = Allocations();
  for (int i = 0; i < 1000; ++i) p.Update();
  EXPECT_EQ(Allocations() - afterChange, 0);
  // The registry is shared by the whole process; clearing it keeps these counts out of later
  // tests.
  render::RenderRegistry::Get().lastFrame = {};
}

TEST_F(SteadyFrameTest, SchedulerScanWithARepeatingTaskAllocatesNothing) {
  int runs = 0;
  TaskHandler::AddTask(0.f, true, [&runs] { ++runs; });
  // Not due during the test, so each scan has to pass over a waiting entry as well as run the
  // repeating one. Both are added before counting, since growing the list may allocate.
  TaskHandler::AddTask(1000.f, false, [] {});
  const long long before = Allocations();
  for (int i = 0; i < 1000; ++i) TaskHandler::CheckTask();
  EXPECT_EQ(Allocations() - before, 0);
  EXPECT_EQ(runs, 1000);
}

TEST_F(SteadyFrameTest, ADragFrameAllocatesNothing) {
  RectTransform& panel = Ui::CreateElement("panel", canvas->transform());
  RectTransform& frame = Ui::CreateElement("frame", panel.transform());
  RectTransform& bar = Ui::CreateElement("bar", frame.transform());
  Image& grip = Ui::CreateImage("grip", bar.transform());
  auto& drag = grip.gameObject().AddComponent<DragingAndResizeClass>();
  Frames(1);
  drag.OnPointerDown({650, 370});
  InputFeed::MovePointer(700, 400);
  // Without a frame, the moved pointer has to be polled by hand before the drag can see it.
  InputFeed::Poll();
  drag.Update();
  const long long before = Allocations();
  for (int i = 0; i < 1000; ++i) drag.Update();
  EXPECT_EQ(Allocations() - before, 0);
  // Pressed at (650, 370) on a panel at (640, 360), the offset is (10, 10), so a pointer at (700,
  // 400) gives (690, 390).
  EXPECT_EQ(panel.position(), Vector2(690, 390));
}

}  // namespace
}  // namespace game::testing
