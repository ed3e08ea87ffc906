// A small engine test scene: a camera looking at a ball on a plane, one button and one
// label. The script player's smoke tests run here.
#include "base/pitch_geometry.h"
#include "base/log_texts.h"
#include "base/tags.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/scene_registry.h"

#include <string>

namespace pl::scenes {

namespace {

// Logs once a second of game time and answers the button.
class SmokeTicker : public Component {
 public:
  Ref<Text> label;
  void Start() override {
    Debug::Log(game::logtext::kSmokeReady);
    InvokeRepeating(&SmokeTicker::Tick, 1.f, 1.f);
  }
  void Tick() {
    ++seconds_;
    Debug::Log(game::logtext::kSmoke + std::to_string(seconds_) + " s");
  }
  void Clicked() {
    ++clicks_;
    Debug::Log(game::logtext::kSmokeClicked + std::to_string(clicks_));
    label->SetText("clicked " + std::to_string(clicks_));
  }

 private:
  int seconds_ = 0;
  int clicks_ = 0;
};

void build() {
  auto& cam = GameObject::Create("Main Camera");
  cam.SetTag(kMainCameraTag);
  cam.transform().SetPosition({0, -100, 80});
  cam.transform().LookAt({0, game::pitch::kSurfaceY, 95});
  cam.AddComponent<Camera>();

  auto& ball = GameObject::Create("football");
  ball.SetTag(game::tags::kFootball);
  ball.transform().SetPosition({0, -106.08f, 90});

  auto& canvas = Ui::CreateCanvas("smokeUI");
  Text& label = Ui::CreateText("smokeTxt", canvas.transform(), "waiting", 40);
  Ui::Place(label, {0.5f, 1}, {0.5f, 1}, {0, -60}, {600, 80});
  Button& button = Ui::CreateButton("smokeBtn", canvas.transform(), {}, "Press");
  Ui::Place(button, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 90});
  auto& hidden = Ui::CreateButton("hiddenBtn", canvas.transform(), {}, "Hidden");
  hidden.gameObject().SetActive(false);

  auto& ticker = GameObject::Create("smoke").AddComponent<SmokeTicker>();
  ticker.label = &label;
  button.onClick.AddListener(&ticker, &SmokeTicker::Clicked);
}

}  // namespace

PL_SCENE(kSmokeScene, "smoke", nullptr, build);

}  // namespace pl::scenes
