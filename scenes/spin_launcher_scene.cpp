// Developer scene 15: the stand-alone spin launcher on a plain pitch. A ball with the
// launcher lies on its spot; space launches it towards the flag 90 units down the pitch,
// R puts it back, Left and Right change the strength. The flight leaves a trail, and each
// landing is written to the log with how far the ball drifted off the straight line.
#include "base/pitch_geometry.h"
#include "base/log_texts.h"
#include "base/tags.h"
#include "content/core/meshes.h"
#include "content/core/textures.h"
#include "match/spin_launcher.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/scene_registry.h"
#include "scenes/ball_prefab.h"
#include "scenes/ui_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace pl::scenes {
namespace {

const Vector3 kSpot{0, game::pitch::kSurfaceY + kBallRadius, -45.f};
const Vector3 kFlag{0, game::pitch::kSurfaceY, 45.f};
// Longest trail kept (fixed steps of a flight and its bounces).
constexpr int kTrailPoints = 600;

template <class T>
std::shared_ptr<const T> share(T&& v) {
  return std::make_shared<const T>(std::forward<T>(v));
}

std::string fixed2(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

// Drives the scene around the launcher: the keys, the trail and the landing reports.
// Runs before the launcher in each frame, so a launch and its start point are seen in
// the same frame.
class SpinLauncherBench : public Component {
 public:
  static constexpr int executionOrder = -10;
  Ref<game::ballCurve> launcher;
  Ref<Rigidbody> body;
  Ref<LineRenderer> trail;
  Ref<Text> strengthTxt;

  void Start() override {
    // Both the trail's points and the ribbon's storage are grown once, here.
    trail_.resize(kTrailPoints);
    trail->SetPositions(trail_);
    trail_.clear();
    trail->SetPositions(trail_);
    showStrength();
  }

  void Update() override {
    game::ballCurve& l = *launcher;
    if (Input::GetKeyDown(KeyCode::Space)) {
      start_ = transform().position();
      flying_ = true;
      landed_ = false;
      widest_ = 0.f;
      trail_.clear();
      Debug::Log(game::logtext::kSpinLauncherStrength + fixed2(l.curveStrength));
    }
    if (Input::GetKeyDown(KeyCode::R)) putBack();
    if (Input::GetKeyDown(KeyCode::Right)) changeStrength(1.f);
    if (Input::GetKeyDown(KeyCode::Left)) changeStrength(-1.f);
  }

  void FixedUpdate() override {
    if (!flying_) return;
    const Vector3 p = transform().position();
    if (static_cast<int>(trail_.size()) < kTrailPoints) trail_.push_back(p);
    if (!landed_) widest_ = std::max(widest_, drift(p));
    trail->SetPositions(trail_);
  }

  void OnCollisionEnter(const Collision& c) override {
    if (!flying_ || landed_ || !c.gameObject->CompareTag(game::tags::kGround)) return;
    if (trail_.size() < 5) return;  // still leaving the spot
    landed_ = true;
    const Vector3 p = transform().position();
    Debug::Log(game::logtext::kSpinLauncherLandedAt + Math::ToString(p) + game::logtext::kSpinLauncherWidestDrift + fixed2(widest_) +
               game::logtext::kSpinLauncherDriftAtLanding + fixed2(drift(p)));
  }

 private:
  // Signed distance of `p` to the right (+x side) of the line from the start to the flag.
  float drift(const Vector3& p) const {
    const Vector3 d = launcher->p1->position() - start_;
    const float len = std::sqrt(d.x * d.x + d.z * d.z);
    if (len < 1e-5f) return 0.f;
    return ((p.x - start_.x) * d.z - (p.z - start_.z) * d.x) / len;
  }
  void putBack() {
    Rigidbody& b = *body;
    b.SetVelocity({0, 0, 0});
    b.SetAngularVelocity({0, 0, 0});
    transform().SetPosition(kSpot);
    flying_ = false;
    trail_.clear();
    trail->SetPositions(trail_);
  }
  void changeStrength(float by) {
    launcher->curveStrength = std::clamp(launcher->curveStrength + by, -20.f, 20.f);
    showStrength();
  }
  void showStrength() { strengthTxt->SetText("strength " + fixed2(launcher->curveStrength)); }

  std::vector<Vector3> trail_;
  Vector3 start_{0, 0, 0};
  float widest_ = 0.f;
  bool flying_ = false;
  bool landed_ = false;
};

void build() {
  RenderSettings& rs = RenderSettings::Get();
  rs = RenderSettings();
  rs.sky.zenith = Color::Bytes(52, 98, 178);
  rs.sky.horizon = Color::Bytes(188, 212, 236);
  rs.ambientLight = Color(0.5f, 0.52f, 0.58f);
  rs.shadowPlaneHeight = game::pitch::kSurfaceY;
  rs.shadowOpacity = 0.6f;
  GameObject& sun = GameObject::Create("Directional Light");
  sun.transform().SetEulerAngles({48, 35, 0});
  sun.AddComponent<Light>().color = Color(1.f, 0.96f, 0.88f);

  // The pitch: a grass plane over one box collider tagged "ground".
  GameObject& pitch = GameObject::Create("ground");
  pitch.transform().SetPosition({0, game::pitch::kSurfaceY, 0});
  auto grass = Material::Create("grass", share(content::GrassTexture(0, 256)));
  grass->mainTextureScale = {6, 12};
  pitch.AddComponent<MeshRenderer>().Set(share(content::PlaneGrid({140, 240}, 8, {1, 1})), grass);
  GameObject& groundBox = GameObject::Create("groundCollider");
  groundBox.SetTag(game::tags::kGround);
  groundBox.transform().SetPosition({0, game::pitch::kSurfaceY - 1.f, 0});
  auto& groundCol = groundBox.AddComponent<BoxCollider>();
  groundCol.SetSize({140, 2, 240});
  groundCol.SetMaterial(TurfMaterial());

  // The target marker: a flag on a pole.
  GameObject& flag = GameObject::Create("p1");
  flag.transform().SetPosition(kFlag);
  GameObject& pole = GameObject::Create("pole", &flag.transform());
  pole.transform().SetLocalPosition({0, 1.5f, 0});
  pole.AddComponent<MeshRenderer>().Set(share(content::Cylinder(0.06f, 3.f)), Material::Create("pole", Color(0.95f, 0.95f, 0.95f)));
  GameObject& cloth = GameObject::Create("cloth", &flag.transform());
  cloth.transform().SetLocalPosition({0.45f, 2.6f, 0});
  cloth.AddComponent<MeshRenderer>().Set(share(content::Box({0.9f, 0.6f, 0.04f})), Material::Create("cloth", Color::Bytes(230, 60, 40)));

  // The ball with the launcher.
  GameObject& ball = GameObject::Create("football");
  ball.SetTag(game::tags::kFootball);
  ball.transform().SetPosition(kSpot);
  auto& body = AddBallBody(ball).body;
  GameObject& mesh = GameObject::Create("ballMesh", &ball.transform());
  auto& meshRenderer = mesh.AddComponent<MeshRenderer>();
  meshRenderer.Set(share(content::Sphere(kBallRadius, 24, 12)), Material::Create("ball", share(content::BallTexture(512))));
  meshRenderer.blobShadowRadius = 0.32f;
  auto& launcher = ball.AddComponent<game::ballCurve>();
  launcher.p1 = &flag.transform();
  launcher.curveStrength = 10.f;

  GameObject& trailGo = GameObject::Create("trail");
  auto& trail = trailGo.AddComponent<LineRenderer>();
  trail.startWidth = 0.12f;
  trail.endWidth = 0.2f;
  trail.startColor = Color(1.f, 0.95f, 0.4f, 0.9f);
  trail.endColor = Color(1.f, 0.5f, 0.2f, 0.9f);

  // The straight line from the spot to the flag, on the grass: the drift shows against it.
  GameObject& lineGo = GameObject::Create("straightLine");
  auto& straight = lineGo.AddComponent<LineRenderer>();
  straight.SetWidth(0.1f);
  straight.SetColor(Color(1, 1, 1, 0.6f));
  const Vector3 ends[] = {Vector3(kSpot.x, game::pitch::kSurfaceY + 0.08f, kSpot.z), kFlag + Vector3(0, 0.08f, 0)};
  straight.SetPositions(ends);

  // High behind the spot, looking down the line to the flag.
  GameObject& cam = GameObject::Create("Main Camera");
  cam.SetTag(kMainCameraTag);
  cam.transform().SetPosition(kSpot + Vector3(0, 26.f, -24.f));
  cam.transform().LookAt(kSpot + Vector3(0, 0, 48.f));
  auto& camera = cam.AddComponent<Camera>();
  camera.fieldOfView = 50.f;
  camera.farClipPlane = 1500.f;

  GameObject& canvas = Ui::CreateCanvas("spinLauncherUI");
  Label("helpTxt", canvas.transform(), "SPACE launch    R back to the spot    LEFT / RIGHT strength", 26, HudText(),
        {0.5f, 0}, {0, 40}, {1100, 50});
  Text& strength = Label("strengthTxt", canvas.transform(), "", 30, HudText(), {0, 1}, {150, -40}, {280, 50});

  auto& bench = ball.AddComponent<SpinLauncherBench>();
  bench.launcher = &launcher;
  bench.body = &body;
  bench.trail = &trail;
  bench.strengthTxt = &strength;
}

}  // namespace

PL_SCENE(15, "spin launcher", nullptr, build);

}  // namespace pl::scenes
