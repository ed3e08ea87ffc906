// Developer scene: a sheet of rigs standing in the main poses of both controllers, the
// outfield players in front (turned to show their profile) and the goalkeepers behind
// (facing the view, as they face a shot), each frozen at a telling moment of its clip and
// named by a label. The view is placed by the camera brain.
#include "content/core/meshes.h"
#include "content/core/textures.h"
#include "content/rig/rig.h"
#include "platform/animation.h"
#include "platform/cameras.h"
#include "platform/render.h"
#include "scenes/scene_registry.h"

namespace pl::scenes {
namespace {

struct Shot {
  const char* state;
  float normalizedTime;
  const char* label;
};

// Outfield moments: mid-stride, the strike of the kick, the header's leap, ...
constexpr Shot kOutfield[] = {
    {"idle", 0.25f, "idle"},         {"run forward", 0.05f, "run"},  {"run forward", 0.3f, "run (fold)"},
    {"jog forward", 0.1f, "jog"},    {"jog left", 0.0f, "jog left"}, {"kick", 0.2f, "kick back-lift"},
    {"kick", 0.38f, "kick strike"},  {"header", 0.5f, "header"},     {"clap", 0.2f, "clap"},
    {"anger", 0.5f, "anger"},
};

// Goalkeeper moments: the ready stance, a dive in flight and at full stretch, catches.
constexpr Shot kKeeper[] = {
    {"idle", 0.f, "ready"},                {"left side steps", 0.15f, "side step"},
    {"left diving", 0.155f, "dive: flight"}, {"right diving", 0.25f, "dive: stretch"},
    {"left diving", 0.45f, "dive: landed"}, {"left body block", 0.3f, "body block"},
    {"right_catch", 0.35f, "catch"},       {"left up catch", 0.4f, "high catch"},
    {"scoop", 0.3f, "scoop"},              {"defeat", 0.2f, "defeat"},
};

void addRig(const char* name, const Shot& shot, const Vector3& at, float heading, const rig::Look& look,
            std::shared_ptr<const AnimatorController> controller) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetPositionAndRotation(at, Math::Euler(0, heading, 0));
  rig::Build(go, look);
  Animator& a = go.AddComponent<Animator>(std::move(controller));
  a.applyRootMotion = false;
  a.Play(shot.state, shot.normalizedTime);
  a.SetSpeed(0);
  GameObject& label = GameObject::Create("label", &go.transform());
  TextLabel& t = label.AddComponent<TextLabel>();
  t.text = shot.label;
  t.height = 0.55f;
  t.offset = {0, 4.3f, 0};
  t.color = Color(1, 1, 1);
}

void build() {
  RenderSettings& rs = RenderSettings::Get();
  rs = RenderSettings();
  rs.ambientLight = Color(0.52f, 0.54f, 0.60f);

  GameObject& sun = GameObject::Create("Directional Light");
  sun.transform().SetEulerAngles({50, 150, 0});
  sun.AddComponent<Light>().intensity = 0.9f;

  GameObject& ground = GameObject::Create("ground");
  auto grass = Material::Create("ground", std::make_shared<const ImageData>(content::GrassTexture(0, 256)));
  grass->mainTextureScale = {2, 2};
  ground.AddComponent<MeshRenderer>().Set(
      std::make_shared<const MeshData>(content::PlaneGrid({120, 80}, 4, {1, 1})), grass);

  // Camera: a brain on the main camera, placed by one virtual camera over the sheet.
  GameObject& camGo = GameObject::Create("Main Camera");
  camGo.SetTag(kMainCameraTag);
  Camera& cam = camGo.AddComponent<Camera>();
  cam.farClipPlane = 500.f;
  camGo.AddComponent<CameraBrain>();
  GameObject& anchor = GameObject::Create("sheet centre");
  anchor.transform().SetPosition({0, 1.6f, -4.5f});
  GameObject& vcamGo = GameObject::Create("sheet cam");
  VirtualCamera& vcam = vcamGo.AddComponent<VirtualCamera>();
  vcam.follow = &anchor.transform();
  vcam.lookAt = &anchor.transform();
  vcam.followOffset = {0.f, 11.f, 35.f};
  vcam.fieldOfView = 46.f;

  rig::Look outfield;
  outfield.shirt = Material::Create(
      "home kit", std::make_shared<const ImageData>(content::KitTexture(content::KitPreset(1), 128)));
  outfield.shorts = Color(0.1f, 0.15f, 0.45f);
  outfield.socks = Color(0.95f, 0.95f, 0.95f);
  rig::Look keeper;
  keeper.shirt = Material::Create(
      "keeper kit", std::make_shared<const ImageData>(content::KitTexture(content::KitPreset(3), 128)));
  keeper.shorts = Color(0.1f, 0.1f, 0.1f);
  keeper.socks = Color(0.15f, 0.55f, 0.2f);
  keeper.gloves = true;

  constexpr float spacing = 4.6f;
  const int n = static_cast<int>(std::size(kOutfield));
  for (int i = 0; i < n; ++i) {
    outfield.skin = rig::SkinTone(i);
    outfield.hair = rig::HairColor(i);
    addRig("outfield", kOutfield[i], {(i - (n - 1) / 2.f) * spacing, 0, 0}, 75.f, outfield, rig::OutfieldController());
  }
  const int m = static_cast<int>(std::size(kKeeper));
  for (int i = 0; i < m; ++i) {
    keeper.skin = rig::SkinTone(i + 2);
    keeper.hair = rig::HairColor(i + 1);
    addRig("goalkeeper", kKeeper[i], {(i - (m - 1) / 2.f) * spacing, 0, -9.f}, 0.f, keeper, rig::GoalkeeperController());
  }
}

}  // namespace

PL_SCENE(pl::scenes::kRigSheetScene, "rig sheet", nullptr, build);

}  // namespace pl::scenes
