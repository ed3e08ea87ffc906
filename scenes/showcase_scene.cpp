// Developer scene: the render showcase. A floodlit ground seen from behind the attacking
// team: mown pitch with its markings, the attacked goal with its net, stands full of
// crowd, advertising boards and floodlight masts, the ball at a player's feet with a
// drawn path towards goal, dust, a label, and twenty-five placeholder bodies of twenty
// parts each (two outfield teams and a goalkeeper) with blob shadows.
#include "content/core/meshes.h"
#include "content/core/textures.h"
#include "platform/render.h"
#include "scenes/ground_content.h"
#include "scenes/scene_registry.h"

#include <array>
#include <memory>
#include <mutex>

namespace pl::scenes {
namespace {

using MeshPtr = SharedMesh;
using ImagePtr = std::shared_ptr<const ImageData>;

// Everything generated for the scene; made once per program (on the loading thread when
// the scene is loaded in the background).
struct ShowcaseContent : GroundMeshes {
  MeshPtr box, sphere, knob, neck, thigh, shin, upperArm, forearm;
  ImagePtr grass, net, crowd, board, ballTex;
  std::array<ImagePtr, 3> kits;
};

std::mutex gContentMutex;
std::shared_ptr<const ShowcaseContent> gContent;

std::shared_ptr<const ShowcaseContent> makeContent() {
  using namespace pl::content;
  auto c = std::make_shared<ShowcaseContent>();
  static_cast<GroundMeshes&>(*c) = MakeGroundMeshes();
  c->box = Share(Box({1, 1, 1}));
  // Low-poly parts: a body is under a thousand triangles.
  c->sphere = Share(Sphere(1.f, 12, 6));
  c->knob = Share(Sphere(1.f, 8, 4));
  c->neck = Share(Cylinder(0.09f, 0.22f, 6, false));
  c->thigh = Share(Capsule(0.15f, 0.95f, 7, 2));
  c->shin = Share(Capsule(0.11f, 0.95f, 6, 2));
  c->upperArm = Share(Capsule(0.1f, 0.65f, 6, 2));
  c->forearm = Share(Capsule(0.085f, 0.6f, 6, 2));
  c->grass = Share(GrassTexture(0, 256));
  c->net = Share(NetTexture(64));
  c->crowd = Share(CrowdTexture(512, 256, 7));
  c->board = Share(AdBoardTexture(1024, 0));
  c->ballTex = Share(BallTexture(512));
  c->kits = {Share(KitTexture(KitPreset(0), 128)), Share(KitTexture(KitPreset(1), 128)),
             Share(KitTexture(KitPreset(3), 128))};
  return c;
}

std::shared_ptr<const ShowcaseContent> content() {
  std::lock_guard<std::mutex> lock(gContentMutex);
  if (!gContent) gContent = makeContent();
  return gContent;
}

void prepare() { content(); }

MeshRenderer& addMesh(const char* name, MeshPtr mesh, std::shared_ptr<Material> mat, Transform* parent = nullptr) {
  GameObject& go = GameObject::Create(name, parent);
  auto& r = go.AddComponent<MeshRenderer>();
  r.Set(std::move(mesh), std::move(mat));
  return r;
}

// Materials of one body: shirt, shorts, socks; skin and boots are shared by all.
struct Outfit {
  std::shared_ptr<Material> shirt, shorts, socks, skin, boots;
};

// One placeholder body of twenty parts, feet on the grass at `feet`, facing `yaw`.
void addBody(const ShowcaseContent& c, const Outfit& o, const Vector3& feet, float yaw, int number) {
  GameObject& root = GameObject::Create("body " + std::to_string(number));
  root.transform().SetPosition(feet);
  root.transform().SetEulerAngles({0, yaw, 0});
  Transform* t = &root.transform();
  auto part = [&](const char* name, const MeshPtr& mesh, const std::shared_ptr<Material>& mat, Vector3 pos,
                  Vector3 scale = {1, 1, 1}, Vector3 euler = {0, 0, 0}) -> MeshRenderer& {
    MeshRenderer& r = addMesh(name, mesh, mat, t);
    r.transform().SetLocalPosition(pos);
    r.transform().SetLocalScale(scale);
    r.transform().SetLocalEulerAngles(euler);
    return r;
  };
  for (int side = -1; side <= 1; side += 2) {
    const float s = static_cast<float>(side);
    part("foot", c.box, o.boots, {0.2f * s, 0.08f, 0.1f}, {0.22f, 0.16f, 0.5f});
    part("shin", c.shin, o.socks, {0.2f * s, 0.62f, 0});
    part("thigh", c.thigh, o.skin, {0.19f * s, 1.38f, 0});
    part("shorts leg", c.box, o.shorts, {0.18f * s, 1.74f, 0}, {0.36f, 0.42f, 0.42f});
    part("shoulder", c.knob, o.shirt, {0.44f * s, 2.82f, 0}, {0.17f, 0.17f, 0.17f});
    part("upper arm", c.upperArm, o.shirt, {0.53f * s, 2.5f, 0}, {1, 1, 1}, {0, 0, 8 * s});
    part("forearm", c.forearm, o.skin, {0.6f * s, 1.98f, 0.04f}, {1, 1, 1}, {-6, 0, 4 * s});
    part("hand", c.knob, o.skin, {0.62f * s, 1.62f, 0.06f}, {0.09f, 0.1f, 0.09f});
  }
  part("pelvis", c.box, o.shorts, {0, 1.95f, 0}, {0.72f, 0.26f, 0.4f});
  MeshRenderer& torso = part("torso", c.box, o.shirt, {0, 2.48f, 0}, {0.82f, 0.9f, 0.44f});
  torso.blobShadowRadius = 0.95f;
  part("neck", c.neck, o.skin, {0, 3.02f, 0});
  part("head", c.sphere, o.skin, {0, 3.32f, 0}, {0.25f, 0.28f, 0.26f});
}

void build() {
  const auto c = content();
  const content::GroundLayout g;
  const float y0 = g.surfaceY;

  // Sky, ambient light and the sun (late-afternoon light from behind the camera's left).
  Light& light = SetUpStadiumDaylight(y0);
  light.intensity = 0.85f;

  // Camera behind the attack, looking at the goal.
  GameObject& camGo = GameObject::Create("Main Camera");
  camGo.SetTag(kMainCameraTag);
  camGo.transform().SetPosition({-7, y0 + 10.f, 44});
  camGo.transform().LookAt({0, y0 + 2.f, 94});
  Camera& cam = camGo.AddComponent<Camera>();
  cam.fieldOfView = 55.f;
  cam.nearClipPlane = 0.3f;
  cam.farClipPlane = 1500.f;

  // The ground: grass tiled with the game's stripe scale, markings, goals and net.
  auto grass = Material::Create("ground", c->grass);
  grass->mainTextureScale = {5.36f, 16.56f};
  MeshRenderer& ground = addMesh("ground", c->pitch, grass);
  ground.transform().SetPosition({0, y0, 0});
  auto white = Material::Create("lines", Color(0.96f, 0.96f, 0.94f));
  addMesh("markings", c->markings, white);
  auto post = Material::Create("goal frame", Color(0.97f, 0.97f, 0.97f));
  auto netMat = Material::Create("net", c->net);
  // Blended rather than cut out: far away the mipmapped cords fade to a veil instead of
  // vanishing.
  netMat->blend = BlendMode::Transparent;
  netMat->doubleSided = true;
  for (int end = 0; end < 2; ++end) {
    MeshRenderer& frame = addMesh("goal", c->goalFrame, post);
    frame.transform().SetPosition({0, y0, end == 0 ? g.halfLength : -g.halfLength});
    frame.transform().SetEulerAngles({0, end == 0 ? 0.f : 180.f, 0});
    MeshRenderer& net = addMesh("net", c->goalNet, netMat, &frame.transform());
    (void)net;
  }

  // Stands, crowd, boards and floodlights.
  auto crowd = Material::Create("crowd", c->crowd);
  addMesh("stand seating", c->seating, crowd);
  addMesh("stand structure", c->structure, Material::Create("stand", Color(1, 1, 1)));
  auto boards = Material::Create("boards", c->board);
  boards->emission = Color(0.12f, 0.12f, 0.12f, 0);
  addMesh("boards", c->boards, boards);
  addMesh("floodlight masts", c->masts, Material::Create("steel", Color(1, 1, 1)));
  auto lamp = Material::Create("lamps", Color(1.f, 0.98f, 0.86f));
  lamp->lit = false;
  addMesh("floodlight lamps", c->lamps, lamp);

  // Teams: red attackers, blue-striped defenders, a green goalkeeper.
  auto skin = Material::Create("skin", Color::Bytes(214, 168, 130));
  auto boots = Material::Create("boots", Color::Bytes(25, 25, 28));
  const Outfit home{Material::Create("home kit", c->kits[0]), Material::Create("home shorts", Color(0.95f, 0.95f, 0.95f)),
                    Material::Create("home socks", Color::Bytes(200, 30, 30)), skin, boots};
  const Outfit away{Material::Create("away kit", c->kits[1]), Material::Create("away shorts", Color::Bytes(20, 30, 80)),
                    Material::Create("away socks", Color(0.95f, 0.95f, 0.95f)), skin, boots};
  const Outfit keeper{Material::Create("keeper kit", c->kits[2]), Material::Create("keeper shorts", Color::Bytes(20, 20, 20)),
                      Material::Create("keeper socks", Color::Bytes(30, 140, 60)), skin, boots};
  struct Spot {
    float x, z, yaw;
  };
  const Spot attackers[] = {{-2, 60, 10},  {-20, 72, 20},  {18, 74, -25}, {-8, 82, 5},   {6, 86, -5},   {-28, 88, 40},
                            {26, 90, -40}, {-14, 94, 15},  {12, 96, -10}, {0, 70, 0},    {-34, 64, 30}, {34, 66, -30}};
  const Spot defenders[] = {{-6, 92, 180}, {-2, 92, 180}, {2, 92, 180},  {6, 92, 180},   {-16, 84, 170}, {16, 84, 190},
                            {-4, 76, 175}, {8, 78, 185},  {-24, 96, 165}, {22, 98, 195}, {-12, 100, 180}, {10, 101, 180}};
  int n = 0;
  for (const Spot& s : attackers) addBody(*c, home, {s.x, y0, s.z}, s.yaw, ++n);
  for (const Spot& s : defenders) addBody(*c, away, {s.x, y0, s.z}, s.yaw, ++n);
  addBody(*c, keeper, {0.5f, y0, 103.5f}, 180.f, ++n);

  // The ball at the first attacker's feet, the path drawn from it, dust where it landed.
  auto ballMat = Material::Create("ball", c->ballTex);
  MeshRenderer& ball = addMesh("football", c->ball, ballMat);
  ball.transform().SetPosition({-1.3f, y0 + 0.22f, 61.2f});
  ball.blobShadowRadius = 0.32f;
  GameObject& pathGo = GameObject::Create("lineRender");
  LineRenderer& path = pathGo.AddComponent<LineRenderer>();
  std::array<Vector3, 24> pts{};
  for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
    pts[static_cast<std::size_t>(i)] = {-1.3f + 9.f * u * u - 2.f * u, y0 + 0.5f, 61.2f + 34.f * u};
  }
  path.SetPositions(pts);
  path.startWidth = 0.45f;
  path.endWidth = 0.25f;
  path.startColor = Color(1, 1, 1, 0.95f);
  path.endColor = Color(1.f, 0.85f, 0.2f, 0.9f);
  GameObject& dustGo = GameObject::Create("dust");
  dustGo.transform().SetPosition({2.5f, y0 + 0.1f, 72.f});
  ParticleSystem& dust = dustGo.AddComponent<ParticleSystem>();
  dust.settings.burstCount = 40;
  dust.settings.lifetime = 60.f;
  dust.settings.startSpeed = 2.5f;
  dust.settings.startSize = 1.0f;
  dust.settings.endSize = 2.0f;
  dust.settings.gravity = 0.f;
  dust.settings.drag = 3.f;
  dust.Play();
  dust.Simulate(0.6f);
  GameObject& labelGo = GameObject::Create("label");
  labelGo.transform().SetPosition({-2.f, y0 + 4.1f, 60.f});
  TextLabel& label = labelGo.AddComponent<TextLabel>();
  label.text = "10";
  label.height = 0.9f;
  label.color = Color(1, 1, 1, 0.95f);
}

}  // namespace

PL_SCENE(pl::scenes::kShowcaseScene, "render showcase", prepare, build);

}  // namespace pl::scenes
