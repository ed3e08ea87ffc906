#include "scenes/menu_backdrop.h"

#include "base/pitch_geometry.h"
#include "base/pref_keys.h"
#include "content/core/textures.h"
#include "match/game_manager.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "scenes/ground_content.h"
#include "scenes/piecewise_content.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace pl::scenes {
namespace {

using ImagePtr = std::shared_ptr<const ImageData>;

// The grass texture's repeats over the pitch plane, as the match lays it.
constexpr Vector2 kPitchTextureScale = game::GameManager::kPitchTextureScale;

struct BackdropContent : GroundMeshes {
  std::array<ImagePtr, content::kPitchColourCount> grass;
  ImagePtr net, crowd, board;
};

// Made in pieces by the menu's preparation steps: the meshes, each pitch colour's grass,
// the rest of the pictures.
std::vector<PiecewiseContent<BackdropContent>::Piece> pieces() {
  using namespace pl::content;
  std::vector<PiecewiseContent<BackdropContent>::Piece> p;
  p.push_back([](BackdropContent& c) { static_cast<GroundMeshes&>(c) = MakeGroundMeshes(); });
  for (int i = 0; i < kPitchColourCount; ++i)
    p.push_back([i](BackdropContent& c) { c.grass[static_cast<std::size_t>(i)] = Share(GrassTexture(i, 256)); });
  p.push_back([](BackdropContent& c) {
    c.net = Share(NetTexture(64));
    c.board = Share(AdBoardTexture(1024, 0));
  });
  p.push_back([](BackdropContent& c) { c.crowd = Share(CrowdTexture(512, 256, 11)); });
  return p;
}

// Made on first use: the menu scene asks for the steps while the program starts.
PiecewiseContent<BackdropContent>& backdrop() {
  static PiecewiseContent<BackdropContent> made(pieces());
  return made;
}

std::shared_ptr<const BackdropContent> content() { return backdrop().Get(); }

// Moves the camera round the centre spot on an ellipse inside the stands, high over the
// pitch's edge, looking at the centre: a full turn every kTurnSeconds of real time (the
// menu's time scale may still be 0 for a moment after a match).
class MenuCameraDrift : public Component {
 public:
  static constexpr float kTurnSeconds = 240.f;
  float radiusX = 62.f;   // across the pitch
  float radiusZ = 96.f;   // along it
  float height = 30.f;
  float angle = 35.f;  // degrees, from behind the attacked goal's end

  void OnEnable() override { place(); }
  void LateUpdate() override {
    angle = std::fmod(angle + 360.f * Time::unscaledDeltaTime / kTurnSeconds, 360.f);
    place();
  }

 private:
  void place() {
    const float a = angle * 3.14159265f / 180.f;
    const Vector3 eye{radiusX * std::sin(a), game::pitch::kSurfaceY + height, radiusZ * std::cos(a)};
    const Vector3 target{0.f, game::pitch::kSurfaceY, 0.f};
    transform().SetPosition(eye);
    transform().SetRotation(Math::LookRotation(target - eye));
  }
};

MeshRenderer& mesh(const std::string& name, SharedMesh m, std::shared_ptr<Material> mat, Transform* parent) {
  GameObject& go = GameObject::Create(name, parent);
  auto& r = go.AddComponent<MeshRenderer>();
  r.Set(std::move(m), std::move(mat));
  return r;
}

}  // namespace

void AddMenuBackdropSteps(PrepareSteps& steps) { backdrop().AddSteps(steps); }

void BuildMenuBackdrop() {
  const auto c = content();
  SetUpStadiumDaylight(game::pitch::kSurfaceY);

  GameObject& root = GameObject::Create("menuBackdrop");
  Transform* t = &root.transform();
  const int colour = PlayerPrefs::GetIndex(game::prefs::kGroundColour, 0, content::kPitchColourCount);
  auto grass = Material::Create("ground", c->grass[static_cast<std::size_t>(colour)]);
  grass->mainTextureScale = kPitchTextureScale;
  mesh("pitch", c->pitch, grass, t).transform().SetPosition({0, game::pitch::kSurfaceY, 0});
  mesh("markings", c->markings, Material::Create("lines", Color(0.96f, 0.96f, 0.94f)), t);
  mesh("stand seating", c->seating, Material::Create("crowd", c->crowd), t);
  mesh("stand structure", c->structure, Material::Create("stand", Color(1, 1, 1)), t);
  auto boards = Material::Create("boards", c->board);
  boards->emission = Color(0.12f, 0.12f, 0.12f, 0);
  mesh("boards", c->boards, boards, t);
  mesh("floodlight masts", c->masts, Material::Create("steel", Color(1, 1, 1)), t);
  auto lamp = Material::Create("lamps", Color(1.f, 0.98f, 0.86f));
  lamp->lit = false;
  mesh("floodlight lamps", c->lamps, lamp, t);
  // The two goals: the attacked one and its mirror at the other end.
  for (const float end : {1.f, -1.f}) {
    GameObject& goal = GameObject::Create(end > 0 ? "goal" : "far goal", t);
    goal.transform().SetPosition({0, game::pitch::kSurfaceY, end * game::pitch::kGoalLineZ});
    if (end < 0) goal.transform().SetEulerAngles({0, 180, 0});
    mesh("goal frame", c->goalFrame, Material::Create("posts", Color(0.97f, 0.97f, 0.97f)), &goal.transform());
    auto net = Material::Create("net", c->net);
    net->blend = BlendMode::Transparent;
    net->doubleSided = true;
    mesh("goal net", c->goalNet, net, &goal.transform());
  }

  GameObject& camGo = GameObject::Create("Main Camera");
  camGo.SetTag(kMainCameraTag);
  Camera& cam = camGo.AddComponent<Camera>();
  cam.fieldOfView = 50.f;
  cam.farClipPlane = 1500.f;
  camGo.AddComponent<MenuCameraDrift>();
}

}  // namespace pl::scenes
