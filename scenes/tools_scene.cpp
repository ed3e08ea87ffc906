// The developer-tools scene: the performance overlay in the top-left corner, a panel
// dragged by its title bar with a read-out of its position, the task scheduler with one
// task due 2 s after the scene starts, and the check probes ("check 1" after 1 s).
// P toggles the time scale between 1 and 0 so that a script can freeze game time.
#include "content/core/meshes.h"
#include "base/log_texts.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/scene_registry.h"
#include "tools/draging_and_resize_class.h"
#include "tools/in_game_profiler.h"
#include "tools/probes.h"
#include "tools/task_handler.h"

#include <memory>
#include <string>

namespace pl::scenes {

namespace {

// Shows the dragged panel's pivot as "x, y" in screen pixels, rewritten on a change only.
class PanelPositionReadout : public Component {
 public:
  Ref<RectTransform> panel;
  Ref<Text> label;
  void LateUpdate() override {
    if (!panel || !label) return;
    const Vector2 p = panel->position();
    const int x = Math::RoundHalfAway(p.x), y = Math::RoundHalfAway(p.y);
    if (shown_ && x == x_ && y == y_) return;
    label->SetText(std::to_string(x) + ", " + std::to_string(y));
    x_ = x;
    y_ = y;
    shown_ = true;
  }

 private:
  int x_ = 0, y_ = 0;
  bool shown_ = false;
};

// P freezes and unfreezes game time.
class TimeScaleToggle : public Component {
 public:
  void Update() override {
    if (!Input::GetKeyDown(KeyCode::P)) return;
    Time::timeScale = Time::timeScale == 0.f ? 1.f : 0.f;
    Debug::Log(Time::timeScale == 0.f ? game::logtext::kToolsTimeScale0 : game::logtext::kToolsTimeScale1);
  }
  void OnDestroy() override { Time::timeScale = 1.f; }
};

Text& Label(std::string name, Transform& parent, std::string text, float y) {
  Text& t = Ui::CreateText(std::move(name), parent, std::move(text), 22);
  t.alignment = TextAnchor::MiddleLeft;
  t.wrap = false;
  Ui::Place(t, {0, 1}, {0, 1}, {12, y}, {276, 28});
  t.GetComponent<RectTransform>()->pivot = {0, 0.5f};
  return t;
}

void buildWorld() {
  auto& cam = GameObject::Create("Main Camera");
  cam.SetTag(kMainCameraTag);
  cam.transform().SetPosition({0, 4, -10});
  cam.transform().LookAt({0, 3.5f, 0});
  cam.AddComponent<Camera>();
  GameObject::Create("Directional Light").AddComponent<Light>();
  // A few shapes so that the overlay has draw calls to count in a window.
  auto mat = Material::Create("toolsShape", Color(0.85f, 0.55f, 0.2f));
  auto box = std::make_shared<const MeshData>(content::Box({2, 2, 2}));
  auto ball = std::make_shared<const MeshData>(content::Sphere(1.2f));
  for (int i = 0; i < 3; ++i) {
    auto& shape = GameObject::Create("shape" + std::to_string(i + 1));
    shape.transform().SetPosition({-4.5f + 4.5f * static_cast<float>(i), 0, 0});
    shape.AddComponent<MeshRenderer>().Set(i % 2 ? ball : box, mat);
  }
}

void buildOverlay(Transform& canvas) {
  Image& panel = Ui::CreateImage("profilerPanel", canvas, {}, Color(0, 0, 0, 0.55f));
  Ui::Place(panel, {0, 1}, {0, 1}, {10, -10}, {300, 232});
  panel.GetComponent<RectTransform>()->pivot = {0, 1};
  panel.raycastTarget = false;
  auto& profiler = panel.gameObject().AddComponent<game::InGameProfiler>();
  Transform& p = panel.transform();
  profiler.text_RAM = &Label("text_RAM", p, "RAM: --", -20);
  profiler.text_FPS = &Label("text_FPS", p, "FPS: --", -52);
  profiler.text_AverageFPS = &Label("text_AverageFPS", p, "Avg FPS: --", -84);
  profiler.text_Batches = &Label("text_Batches", p, "Batches: --", -116);
  profiler.text_Verts = &Label("text_Verts", p, "Verts: --", -148);
  profiler.text_Tries = &Label("text_Tries", p, "Tries: --", -180);
  profiler.text_SetPass = &Label("text_SetPass", p, "SetPass: --", -212);
}

// dragPanel / dragFrame / dragBar / dragGrip: the grip, three levels below the panel,
// carries the drag component.
void buildDragPanel(Transform& canvas) {
  Image& panel = Ui::CreateImage("dragPanel", canvas, {}, Color(0.16f, 0.2f, 0.27f, 0.92f));
  Ui::Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 220});
  RectTransform& frame = Ui::CreateElement("dragFrame", panel.transform());
  frame.Stretch();
  Image& bar = Ui::CreateImage("dragBar", frame.transform(), {}, Color(0.3f, 0.45f, 0.7f, 1));
  Ui::Place(bar, {0, 1}, {1, 1}, {0, -20}, {0, 40});
  bar.raycastTarget = false;
  Image& grip = Ui::CreateImage("dragGrip", bar.transform(), {}, Color(1, 1, 1, 0.08f));
  grip.GetComponent<RectTransform>()->Stretch();
  grip.gameObject().AddComponent<game::DragingAndResizeClass>();
  Text& title = Ui::CreateText("dragTitle", bar.transform(), "Drag me", 22);
  title.GetComponent<RectTransform>()->Stretch();

  Text& pos = Ui::CreateText("panelPosTxt", frame.transform(), "", 26);
  Ui::Place(pos, {0, 0}, {1, 0}, {0, 60}, {-20, 40});
  Text& task = Ui::CreateText("taskTxt", frame.transform(), "task pending", 22);
  Ui::Place(task, {0, 0}, {1, 0}, {0, 24}, {-20, 32});

  auto& readout = panel.gameObject().AddComponent<PanelPositionReadout>();
  readout.panel = panel.GetComponent<RectTransform>();
  readout.label = &pos;

  // One single task on the scheduler, due 2 s of game time after the scene starts.
  Ref<Text> taskLabel = &task;
  game::TaskHandler::AddTask(2.f, false, [taskLabel] {
    Debug::Log(game::logtext::kToolsTaskAfter2s);
    if (Text* t = taskLabel.get()) t->SetText("task done");
  });
}

void build() {
  buildWorld();
  GameObject& canvas = Ui::CreateCanvas("toolsUI");
  buildOverlay(canvas.transform());
  buildDragPanel(canvas.transform());

  GameObject& tools = GameObject::Create("tools");
  tools.AddComponent<game::TaskHandler>();
  tools.AddComponent<TimeScaleToggle>();
  GameObject::Create("checkone").AddComponent<game::checkone>();
  GameObject::Create("checktwo").AddComponent<game::checktwo>();
}

}  // namespace

PL_SCENE(14, "tools", nullptr, build);

}  // namespace pl::scenes
