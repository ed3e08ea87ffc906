// The gameplay scene (index 2): a football ground at the game's scale with the match hub,
// the path input, the ball, the goal and its volumes, both stadium dressings, the players
// of both modes, the cameras, the match screen and its sounds. Every attempt of a level
// loads this scene anew; the hub decides at its first frame which mode it runs.
//
// Sections: the scene's content (made once, shared by every load; a pitch colour's grass
// made by the first load that uses it, a mode's music when it is first heard); scene wiring
// components; building helpers; the build, step by step: layers, hub, screen and sound,
// ground, goal and its volumes, ball, path input, probe, cameras, win cut-scene, goal
// confetti, kits and keeper, mode drivers, then the match screen, the replay and the back
// key.
#include "base/pitch_geometry.h"
#include "base/pref_keys.h"
#include "base/tags.h"
#include "content/core/meshes.h"
#include "content/core/sounds.h"
#include "content/core/textures.h"
#include "content/ui_art/ui_art.h"
#include "match/screen/gameplay_sound_manager.h"
#include "match/screen/gameplay_ui_manager.h"
#include "levels/team_kits_boards.h"
#include "match/modes/tournament_levels_manager.h"
#include "match/modes/training_levels_manager.h"
#include "match/camera_swipe.h"
#include "match/football.h"
#include "match/game_manager.h"
#include "match/line_draw.h"
#include "match/my_scriptable_object.h"
#include "match/sphere_raycast.h"
#include "platform/audio.h"
#include "platform/cameras.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/back_keys.h"
#include "scenes/goal_prefab.h"
#include "scenes/goalkeeper_prefabs.h"
#include "scenes/ground_content.h"
#include "scenes/match_screen_prefab.h"
#include "scenes/music_in_steps.h"
#include "scenes/piecewise_content.h"
#include "scenes/player_prefabs.h"
#include "scenes/replay_prefab.h"
#include "scenes/scene_registry.h"
#include "scenes/tournament_setup.h"
#include "scenes/ball_prefab.h"
#include "scenes/ui_kit.h"

#include <array>
#include <memory>
#include <string>

namespace pl::scenes {
namespace {

using MeshPtr = SharedMesh;
using ImagePtr = std::shared_ptr<const ImageData>;
using ClipPtr = std::shared_ptr<AudioClip>;

// Generated art and sound of the scene, made once per program piece by piece by the
// preparation steps (on the loading thread when the scene is loaded in the background)
// and shared by every load.
struct GameplayContent : GroundMeshes {
  ImagePtr net, crowd, trainingCrowd, board, trainingBoard, ballTex;
  ClipPtr kick, land, cheer, finish, fail, click, save;
};

// The pieces, each a step of its own: a few milliseconds apiece. Made on first use, as
// the scene asks for its steps while the program starts.
PiecewiseContent<GameplayContent>& pieces() {
  static PiecewiseContent<GameplayContent> made({
      [](GameplayContent& c) { static_cast<GroundMeshes&>(c) = MakeGroundMeshes(); },
      [](GameplayContent& c) {
        c.net = Share(content::NetTexture(64));
        c.ballTex = Share(content::BallTexture(256));  // the ball is never more than a few hundred pixels wide
      },
      [](GameplayContent& c) { c.crowd = Share(content::CrowdTexture(512, 256, 11)); },
      [](GameplayContent& c) { c.trainingCrowd = Share(content::CrowdTexture(512, 256, 3)); },
      [](GameplayContent& c) {
        c.board = Share(content::AdBoardTexture(1024, 0));
        c.trainingBoard = Share(content::AdBoardTexture(1024, 2));
      },
      [](GameplayContent& c) {
        using namespace pl::content;
        auto clip = [](SoundData s) { return AudioClip::Create(std::make_shared<const SoundData>(std::move(s))); };
        c.kick = clip(KickSound());
        c.land = clip(BallLandSound());
        // A goal's and a win's sounds: made when a sound device first plays them.
        c.cheer = AudioClip::CreateOnFirstPlay(GoalCheerOutline(), &GoalCheerSound);
        c.finish = AudioClip::CreateOnFirstPlay(FinishJingleOutline(), &FinishJingle);
        c.fail = clip(FailSting());
        c.save = clip(SaveSound());
        c.click = clip(ButtonClick());
      },
  });
  return made;
}

std::shared_ptr<const GameplayContent> content() { return pieces().Get(); }

// What only some loads use, made by the first load that uses it (on the main thread, as
// it depends on stored choices) and kept for the program: each pitch colour's grass and
// each mode's music clip.
struct ChosenContent {
  std::array<ImagePtr, content::kPitchColourCount> grass;
  ClipPtr trainingMusic, tournamentMusic;
};
ChosenContent gChosen;

ImagePtr grassOf(int colour) {
  ImagePtr& g = gChosen.grass[static_cast<std::size_t>(colour)];
  if (!g) g = std::make_shared<const ImageData>(content::GrassTexture(colour, 256));
  return g;
}

// The music is long to synthesize: it is made when a sound device first plays it, and
// a run without sound never makes it.
// The preparation renders it in shares when a device will play it.
MusicInSteps& musicInSteps(bool training) {
  static MusicInSteps trainingMusic(content::Music::Training), tournamentMusic(content::Music::Tournament);
  return training ? trainingMusic : tournamentMusic;
}

ClipPtr musicOf(bool training) {
  ClipPtr& m = training ? gChosen.trainingMusic : gChosen.tournamentMusic;
  if (!m)
    m = AudioClip::CreateOnFirstPlay(training ? content::TrainingMusicOutline() : content::TournamentMusicOutline(),
                                     [training] { return musicInSteps(training).Take(); });
  return m;
}

// The stored choices the load depends on: the pitch colour (a checked index) and whether
// the match is a training one.
int storedPitchColour() {
  return PlayerPrefs::GetIndex(game::prefs::kGroundColour, game::prefs::kGroundColourDefault,
                               content::kPitchColourCount);
}
bool storedTrainingMode() { return PlayerPrefs::GetInt(game::prefs::kMatch, game::prefs::kMatchDefault) == 0; }

// The preparation: each content piece, the team kits, then on the main thread the stored
// colour's grass and the stored mode's music.
PrepareSteps prepareSteps() {
  PrepareSteps steps;
  pieces().AddSteps(steps);
  steps.Add([] { TeamKits(); });
  steps.Add(PrepareSteps::OnMainThread([] { grassOf(storedPitchColour()); }));
  // The music is synthesized here, in shares, when a device will play it, not in the
  // match's first frame; headless it stays unmade.
  for (std::size_t i = 0; i < MusicInSteps::kParts; ++i)
    steps.Add(PrepareSteps::OnMainThread([] {
      if (AudioListener::hasDevice()) musicInSteps(storedTrainingMode()).Advance();
    }));
  steps.Add(PrepareSteps::OnMainThread([] {
    const ClipPtr music = musicOf(storedTrainingMode());
    if (AudioListener::hasDevice()) music->shared();
  }));
  return steps;
}

// ---- Scene wiring components ---------------------------------------------------------

// Keeps its object on a target's position (the touch target around the ball).
class StayOnTarget : public Component {
 public:
  Ref<Transform> target;
  void OnEnable() override { follow(); }
  void LateUpdate() override { follow(); }

 private:
  void follow() {
    if (Transform* t = target.get()) transform().SetPosition(t->position());
  }
};

// The aim guide: two faint lines from the ball to the goal posts, drawn while the user
// may aim (the object is shown then).
class AimGuide : public Component {
 public:
  Ref<Transform> ball;
  Ref<LineRenderer> left, right;
  Vector3 leftPost{-7.32f, game::pitch::kSurfaceY + 0.05f, game::pitch::kGoalLineZ};
  Vector3 rightPost{7.32f, game::pitch::kSurfaceY + 0.05f, game::pitch::kGoalLineZ};
  void OnEnable() override { place(); }
  void LateUpdate() override { place(); }

 private:
  void place() {
    Transform* b = ball.get();
    if (!b) return;
    const Vector3 from{b->position().x, game::pitch::kSurfaceY + 0.05f, b->position().z};
    const std::array<Vector3, 2> l{from, leftPost}, r{from, rightPost};
    if (left) left->SetPositions(l);
    if (right) right->SetPositions(r);
  }
};

// ---- Building helpers ----------------------------------------------------------------

MeshRenderer& addMesh(const std::string& name, MeshPtr mesh, std::shared_ptr<Material> mat, Transform* parent = nullptr) {
  GameObject& go = GameObject::Create(name, parent);
  auto& r = go.AddComponent<MeshRenderer>();
  r.Set(std::move(mesh), std::move(mat));
  return r;
}

// A static box collider (trigger when `trigger`) spanning [lo, hi] in world units.
GameObject& box(const std::string& name, const char* tag, Vector3 lo, Vector3 hi, bool trigger, int layer,
                Transform* parent = nullptr) {
  GameObject& g = GameObject::Create(name, parent);
  if (tag) g.SetTag(tag);
  g.SetLayer(layer);
  g.transform().SetPosition((lo + hi) * 0.5f);
  auto& b = g.AddComponent<BoxCollider>();
  b.SetSize(hi - lo);
  b.SetIsTrigger(trigger);
  return b.gameObject();
}

AudioSource& source(const std::string& name, Transform& parent, ClipPtr clip, bool loop = false) {
  GameObject& g = GameObject::Create(name, &parent);
  auto& s = g.AddComponent<AudioSource>();
  s.clip = std::move(clip);
  s.loop = loop;
  return s;
}

// One stadium dressing: its pitch mesh with the markings, stands with a crowd, boards and
// floodlights. The training ground has its own crowd and boards.
GameObject& stadium(const GameplayContent& c, const char* name, bool tournament, MeshRenderer*& pitchOut) {
  GameObject& root = GameObject::Create(name);
  Transform* t = &root.transform();
  MeshRenderer& pitch = addMesh(std::string(name) + " ground", c.pitch, nullptr, t);
  pitch.transform().SetPosition({0, game::pitch::kSurfaceY, 0});
  pitchOut = &pitch;
  addMesh("markings", c.markings, Material::Create("lines", Color(0.96f, 0.96f, 0.94f)), t);
  addMesh("stand seating", c.seating, Material::Create("crowd", tournament ? c.crowd : c.trainingCrowd), t);
  addMesh("stand structure", c.structure, Material::Create("stand", Color(1, 1, 1)), t);
  auto boards = Material::Create("boards", tournament ? c.board : c.trainingBoard);
  boards->emission = Color(0.12f, 0.12f, 0.12f, 0);
  addMesh("boards", c.boards, boards, t).gameObject().AddComponent<game::sideBoundariesAnimation>();
  addMesh("floodlight masts", c.masts, Material::Create("steel", Color(1, 1, 1)), t);
  auto lamp = Material::Create("lamps", Color(1.f, 0.98f, 0.86f));
  lamp->lit = false;
  addMesh("floodlight lamps", c.lamps, lamp, t);
  root.SetActive(false);  // the hub turns on the one of the mode
  return root;
}

// The volumes that end an attempt without a goal: "miss" wide of the posts and over the
// bar behind the goal line, "out" behind the line farther out, along both touchlines and
// behind the other goal line.
void outcomeVolumes(int layer) {
  const float hw = 7.32f + 0.3f;
  GameObject& parent = GameObject::Create("outcome volumes");
  Transform* p = &parent.transform();
  const float y0 = game::pitch::kSurfaceY - 1.f, y1 = game::pitch::kSurfaceY + 40.f;
  box("miss left", game::tags::kMiss, {-34.f, y0, game::pitch::kGoalLineZ + 0.2f}, {-hw, y1, game::pitch::kGoalLineZ + 30.f}, true, layer, p);
  box("miss right", game::tags::kMiss, {hw, y0, game::pitch::kGoalLineZ + 0.2f}, {34.f, y1, game::pitch::kGoalLineZ + 30.f}, true, layer, p);
  box("miss over", game::tags::kMiss, {-hw, game::pitch::kSurfaceY + 5.3f, game::pitch::kGoalLineZ + 0.2f}, {hw, y1, game::pitch::kGoalLineZ + 30.f}, true, layer, p);
  box("out behind left", game::tags::kOut, {-120.f, y0, game::pitch::kGoalLineZ + 0.2f}, {-34.f, y1, game::pitch::kGoalLineZ + 40.f}, true, layer, p);
  box("out behind right", game::tags::kOut, {34.f, y0, game::pitch::kGoalLineZ + 0.2f}, {120.f, y1, game::pitch::kGoalLineZ + 40.f}, true, layer, p);
  box("out touchline left", game::tags::kOut, {-120.f, y0, -140.f}, {-68.3f, y1, game::pitch::kGoalLineZ + 0.2f}, true, layer, p);
  box("out touchline right", game::tags::kOut, {68.3f, y0, -140.f}, {120.f, y1, game::pitch::kGoalLineZ + 0.2f}, true, layer, p);
  box("out own goal line", game::tags::kOut, {-68.3f, y0, -140.f}, {68.3f, y1, -105.3f}, true, layer, p);
}

// The range line: low volumes just outside the field of play; a path dragged onto them
// is cancelled.
void rangeLine(int layer) {
  GameObject& parent = GameObject::Create("rangeLine");
  Transform* p = &parent.transform();
  const float y0 = game::pitch::kSurfaceY, y1 = game::pitch::kSurfaceY + 0.6f;
  box("rangeLine left", game::tags::kRangeLine, {-140.f, y0, -140.f}, {-66.f, y1, 150.f}, true, layer, p);
  box("rangeLine right", game::tags::kRangeLine, {66.f, y0, -140.f}, {140.f, y1, 150.f}, true, layer, p);
  box("rangeLine behind goal", game::tags::kRangeLine, {-66.f, y0, game::pitch::kGoalLineZ + 7.f}, {66.f, y1, 150.f}, true, layer, p);
  box("rangeLine own half", game::tags::kRangeLine, {-66.f, y0, -140.f}, {66.f, y1, -103.f}, true, layer, p);
}

// The match screen: score, message, camera-swipe strip, black panel, level-lost card and
// the pause panel holding the volume slider.
GameObject& matchScreen(game::GamePlay_UIManager& ui, GameObject*& camScroll, game::GamePlay_SoundManager& sound) {
  GameObject& canvas = Ui::CreateCanvas("gamePlayUI");
  Transform& c = canvas.transform();

  Image& scoreBack = Ui::CreateImage("scoreBoard", c, ui_art::DarkPanelSprite());
  Ui::Place(scoreBack, {0, 1}, {0, 1}, {120, -50}, {200, 70});
  // Upright, the screen is narrow: the score keeps to the corner, clear of the logo.
  RectTransform::Placement corner;
  corner.anchorMin = corner.anchorMax = corner.pivot = {0, 1};
  corner.anchoredPosition = {16, -50};
  corner.sizeDelta = {200, 70};
  scoreBack.GetComponent<RectTransform>()->portrait = corner;
  Label("goalsCaption", scoreBack.transform(), "GOALS", 20, HudText(), {0.5f, 0.5f}, {-35, 0}, {110, 40});
  ui.myTeamGoaltxt =
      &Label("myTeamGoaltxt", scoreBack.transform(), "0", 40, HudText(), {0.5f, 0.5f}, {55, 0}, {70, 60});

  Text& msg = Label("missOrOutTxt", c, "", 120, HudText(), {0.5f, 0.5f}, {0, 120}, {900, 160});
  msg.gameObject().SetActive(false);
  ui.missOrOutTxt = &msg;

  Image& strip = Ui::CreateImage("camScrollBtn", c, {}, Color(1, 1, 1, 0.18f));
  // Under the score and pause row, over the stands: clear of the ball at the aiming
  // player's feet (low on the screen) and of the banner along the bottom edge.
  Ui::Place(strip, {0.5f, 1}, {0.5f, 1}, {0, -152}, {640, 56});
  // Holding the strip lets the sideways pointer movement orbit the player camera.
  PointerEvents& stripEvents = strip.gameObject().AddComponent<PointerEvents>();
  strip.gameObject().AddComponent<game::camScroll>().bindToControl(stripEvents);
  Label("camScrollCaption", strip.transform(), "< swipe to look around >", 24, HudText(), {0.5f, 0.5f}, {0, 0},
        {620, 50});
  strip.gameObject().SetActive(false);
  camScroll = &strip.gameObject();

  Image& fail = Ui::CreateImage("levelFail_Img", c, ui_art::PanelSprite());
  Ui::Place(fail, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 360});
  Text& failText = Ui::CreateText("levelFailTxt", fail.transform(), "LEVEL FAILED", 48, Color::Bytes(200, 40, 40));
  failText.bold = true;
  Ui::Place(failText, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 95}, {520, 80});
  fail.gameObject().SetActive(false);
  ui.levelFail_Img = &fail.gameObject();

  Image& pausePanel = Ui::CreateImage("pause_Panel", c, ui_art::DarkPanelSprite());
  Ui::Place(pausePanel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
  Slider& slider = Ui::CreateSlider("soundSlider", pausePanel.transform(), ui_art::SliderTrackSprite(),
                                    ui_art::SliderFillSprite(), ui_art::SliderKnobSprite());
  Ui::Place(slider, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {420, 40});
  slider.SetValueWithoutNotify(1.f);
  pausePanel.gameObject().SetActive(false);
  ui.pause_Panel = &pausePanel.gameObject();
  sound.soundSlider = &slider;

  // Drawn over everything else of the screen.
  GameObject& top = Ui::CreateCanvas("blackPanelCanvas", {1280, 720}, 50);
  Image& black = Ui::CreateImage("blackpanel", top.transform(), {}, Color(0, 0, 0, 1));
  Ui::Place(black, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  black.gameObject().SetActive(false);
  ui.blackpanel = &black.gameObject();
  ui.gamePlayUI = &canvas;
  return canvas;
}

// ---- The build, step by step (each step creates its objects in this order) -----------

using namespace game;
namespace pitch = game::pitch;
namespace tags = game::tags;

// The physics layers. The finger rays meet only the pitch, the range line and the touch
// target; the shot ray only the goal; the touch target meets nothing in the world.
struct SceneLayers {
  PlayerLayers players;
  int noRay, pitch, goal, ball, touch;
};

SceneLayers registerLayers() {
  SceneLayers l{SetUpPlayerLayers(), 0, 0, 0, 0, 0};
  l.noRay = Layers::Register("Ignore Raycast");
  l.pitch = Layers::Register("Pitch");
  l.goal = Layers::Register("Goal");
  l.ball = Layers::Register("Ball");
  l.touch = Layers::Register("TouchTarget");
  for (int i = 0; i < 32; ++i) Physics::IgnoreLayerCollision(l.touch, i);
  return l;
}

// The hub first: players enabled later reach it at once.
GameManager& hubObject(Light& light, const SceneLayers& layers) {
  GameObject& hubGo = GameObject::Create("GameManager");
  GameManager& hub = hubGo.AddComponent<GameManager>();
  hub.scriptableObject = MyScriptableObject::Load();
  hub.directionalLight = &light;
  hub.playerLayer = layers.players.teamMask;
  hub.playerAnimSpeed = 1.f;
  hub.opponentAnimSpeed = 1.f;
  // One material per pitch colour; only the stored colour's grass is made (the hub reads
  // the same checked index at its start), the others carry what earlier loads made.
  const int colour = storedPitchColour();
  for (int i = 0; i < content::kPitchColourCount; ++i) {
    const ImagePtr& made = gChosen.grass[static_cast<std::size_t>(i)];
    auto m = i == colour || made ? Material::Create("ground", grassOf(i)) : Material::Create("ground", Color(0.3f, 0.58f, 0.22f));
    m->mainTextureScale = GameManager::kPitchTextureScale;
    hub.gm.push_back(std::move(m));
  }
  return hub;
}

// The screen's manager, the sound manager with its sources, and the match screen's HUD.
struct ScreenAndSound {
  GamePlay_UIManager& ui;
  GamePlay_SoundManager& sound;
};

ScreenAndSound screenAndSound(const GameplayContent& c, GameManager& hub) {
  GameObject& uiGo = GameObject::Create("GamePlay_UIManager");
  GamePlay_UIManager& ui = uiGo.AddComponent<GamePlay_UIManager>();
  GameObject& soundGo = GameObject::Create("GamePlay_SoundManager");
  GamePlay_SoundManager& sound = soundGo.AddComponent<GamePlay_SoundManager>();
  // The mode's music only, as the hub will choose it at its start.
  const bool trainingMode = storedTrainingMode();
  (trainingMode ? sound.trainingSound : sound.tournamentSound) = musicOf(trainingMode);
  sound.gamePlaySound = &source("gamePlaySound", soundGo.transform(), nullptr, true);
  sound.kickSound = &source("kickSound", soundGo.transform(), c.kick);
  sound.ballSound = &source("ballSound", soundGo.transform(), c.land);
  sound.goalSound = &source("goalSound", soundGo.transform(), c.cheer);
  sound.finishSound = &source("finishSound", soundGo.transform(), c.finish);
  sound.replaySound = &source("replaySound", soundGo.transform(), c.fail);
  sound.saveSound = &source("saveSound", soundGo.transform(), c.save);
  sound.buttonSound = &source("buttonSound", soundGo.transform(), c.click);
  GameObject* camScroll = nullptr;
  matchScreen(ui, camScroll, sound);
  hub.camScrollBtn = camScroll;
  return {ui, sound};
}

// The two dressings with their pitch meshes, one collider for both.
void ground(const GameplayContent& c, GameManager& hub, const SceneLayers& layers) {
  MeshRenderer* tournamentPitch = nullptr;
  MeshRenderer* trainingPitch = nullptr;
  hub.tournamentStadium = &stadium(c, "tournamentStadium", true, tournamentPitch);
  hub.trainingStadium = &stadium(c, "trainingStadium", false, trainingPitch);
  hub.ground = tournamentPitch;
  hub.trainingGround = trainingPitch;
  GameObject& groundBox = box("groundCollider", tags::kGround, {-140.f, pitch::kSurfaceY - 2.f, -140.f},
                              {140.f, pitch::kSurfaceY, 150.f}, false, layers.pitch);
  groundBox.GetComponent<BoxCollider>()->SetMaterial(TurfMaterial());
}

// The goal, then the volumes that decide a miss or an out, and the range line.
GameObject& goalAndVolumes(const GameplayContent& c, GameManager& hub, const SceneLayers& layers) {
  GoalPrefabDesc goalDesc;
  goalDesc.frame = c.goalFrame;
  goalDesc.net = c.goalNet;
  goalDesc.netTexture = c.net;
  goalDesc.centre = {0, pitch::kSurfaceY, pitch::kGoalLineZ};
  goalDesc.goalLayer = layers.goal;
  GameObject& goalGo = BuildGoal(goalDesc);
  hub.Goal = &goalGo;
  outcomeVolumes(layers.noRay);
  rangeLine(layers.pitch);
  return goalGo;
}

// The ball: body, solid collider, trigger volume, visible mesh and dust.
GameObject& ball(const GameplayContent& c, GameManager& hub, const SceneLayers& layers) {
  GameObject& ballGo = GameObject::Create("football");
  ballGo.SetTag(tags::kFootball);
  ballGo.SetLayer(layers.ball);
  ballGo.transform().SetPosition({0, pitch::kSurfaceY + kBallRadius, 20.f});
  AddBallBody(ballGo);
  GameObject& ballVolume = GameObject::Create("footballVolume", &ballGo.transform());
  ballVolume.SetLayer(layers.ball);
  auto& vol = ballVolume.AddComponent<SphereCollider>();
  vol.SetRadius(kBallRadius * 1.3f);
  vol.SetIsTrigger(true);
  MeshRenderer& mesh = addMesh("ballMesh", c.ball, Material::Create("ball", c.ballTex), &ballGo.transform());
  mesh.blobShadowRadius = 0.32f;
  GameObject& dustGo = GameObject::Create("dust", &ballGo.transform());
  ParticleSystem& dust = dustGo.AddComponent<ParticleSystem>();
  dust.settings.burstCount = 30;
  dust.settings.lifetime = 1.4f;
  dust.settings.startSize = 0.6f;
  dust.settings.endSize = 1.6f;
  football& ball = ballGo.AddComponent<football>();
  ball.ballMesh = &mesh.transform();
  ball.dustParticle = &dust;
  ball.goalLayer.value = 1u << layers.goal;  // the net volume and the back of the net
  hub.football = &ballGo;
  return ballGo;
}

// The touch target that starts a path (a sphere around the ball, kept on it), the path
// line and the aim guide lines.
void pathInput(GameManager& hub, GameObject& ballGo, const SceneLayers& layers) {
  GameObject& touch = GameObject::Create("footballHitTrigger");
  touch.SetTag(tags::kFootballTrigger);
  touch.SetLayer(layers.touch);
  auto& touchCol = touch.AddComponent<SphereCollider>();
  touchCol.SetRadius(1.6f);
  touchCol.SetIsTrigger(true);
  touch.AddComponent<StayOnTarget>().target = &ballGo.transform();
  touch.SetActive(false);
  hub.footballHitTrigger = &touch;

  GameObject& pathGo = GameObject::Create("lineRender");
  pathGo.SetActive(false);
  LineRenderer& path = pathGo.AddComponent<LineRenderer>();
  path.ReservePositions(static_cast<int>(lineDraw::kPathCapacity));
  path.startWidth = 0.45f;
  path.endWidth = 0.3f;
  path.startColor = Color(1, 1, 1, 0.95f);
  path.endColor = Color(1.f, 0.85f, 0.2f, 0.95f);
  lineDraw& draw = pathGo.AddComponent<lineDraw>();
  draw.lineMaterial = Material::Create("path", Color(1, 1, 1, 1));
  draw.lineMaterial->lit = false;
  draw.drawLayers.value = (1u << layers.pitch) | (1u << layers.touch);  // pitch, range line, touch target
  hub.lineRender = &pathGo;

  GameObject& guides = GameObject::Create("linesVector");
  guides.SetActive(false);
  auto guideLine = [&](const char* name) {
    GameObject& g = GameObject::Create(name, &guides.transform());
    LineRenderer& l = g.AddComponent<LineRenderer>();
    l.ReservePositions(2);
    l.SetWidth(0.12f);
    l.SetColor(Color(1, 1, 1, 0.35f));
    return &l;
  };
  AimGuide& aim = guides.AddComponent<AimGuide>();
  aim.ball = &ballGo.transform();
  aim.left = guideLine("aimLeft");
  aim.right = guideLine("aimRight");
  hub.linesVector = &guides;
}

// The detection probe.
void probe(GameManager& hub, GameObject& goalGo, const SceneLayers& layers) {
  GameObject& probe = GameObject::Create("sphereCastObject");
  probe.SetActive(false);
  sphereRaycast& probeComp = probe.AddComponent<sphereRaycast>();
  probeComp.playerMask = layers.players.teamMask;
  probeComp.opponentMask = layers.players.opponentMask;
  probeComp.goal = &goalGo;
  hub.sphereCastObject = &probe;
}

// The main camera with its brain, and the ball camera (live at start).
Camera& cameras(GameManager& hub, GameObject& ballGo) {
  GameObject& camGo = GameObject::Create("Main Camera");
  camGo.SetTag(kMainCameraTag);
  camGo.transform().SetPosition({0, pitch::kSurfaceY + 7.f, 8.f});
  Camera& cam = camGo.AddComponent<Camera>();
  cam.fieldOfView = 55.f;
  cam.farClipPlane = 1500.f;
  camGo.AddComponent<CameraBrain>().defaultBlendTime = 0.6f;
  GameObject& ballCamGo = GameObject::Create("footballCam");
  VirtualCamera& ballCam = ballCamGo.AddComponent<VirtualCamera>();
  ballCam.follow = &ballGo.transform();
  ballCam.lookAt = &ballGo.transform();
  ballCam.followOffset = {0, 6.f, -13.f};
  ballCam.lookAtOffset = {0, 1.f, 4.f};
  ballCam.positionDamping = 0.06f;
  ballCam.fieldOfView = 55.f;
  hub.virtualCam = &ballCam;
  return cam;
}

// The win cut-scene's object (its content comes with the level results).
void winCutScene(GameManager& hub) {
  GameObject& win = GameObject::Create("winigtimeline");
  win.SetActive(false);
  hub.winigtimeline = &win;
}

// Confetti over the goal for every goal: bursts of four colours along the crossbar, each
// leaning its own way (one burst's pattern is the same every time).
void goalConfetti(GameManager& hub) {
  GameObject& confetti = GameObject::Create("goalConfetti");
  confetti.transform().SetPosition({0, game::pitch::kSurfaceY + game::pitch::kGoalMouthHeight + 0.5f, game::pitch::kGoalLineZ - 0.5f});
  const Color confettiColours[] = {Color(0.95f, 0.2f, 0.25f, 1.f), Color(1.f, 0.85f, 0.15f, 1.f),
                                   Color(0.2f, 0.55f, 1.f, 1.f), Color(1.f, 1.f, 1.f, 1.f)};
  for (int i = 0; i < 4; ++i) {
    const Color& colour = confettiColours[i];
    GameObject& burstGo = GameObject::Create("burst", &confetti.transform());
    burstGo.transform().SetLocalPosition({-5.4f + 3.6f * static_cast<float>(i), 0.f, 0.f});
    burstGo.transform().SetLocalRotation(Math::Euler(i % 2 ? 12.f : -12.f, 40.f * static_cast<float>(i), 0.f));
    auto& burst = burstGo.AddComponent<ParticleSystem>();
    burst.settings.burstCount = 40;
    burst.settings.lifetime = 2.2f;
    burst.settings.startSpeed = 6.f;
    burst.settings.speedSpread = 4.f;
    burst.settings.coneAngle = 55.f;
    burst.settings.startSize = 0.6f;
    burst.settings.endSize = 0.45f;
    burst.settings.color = colour;
    burst.settings.gravity = 4.f;
    burst.settings.drag = 0.7f;
  }
  hub.goalConfetti = &confetti;
}

// Kits: the shared materials, dressed before the hub starts the mode. The training
// goalkeeper stands with the training ground (the tournament brings its own); the
// volumes of the goal area serve both modes.
const TeamKitAssets& kitsAndKeeper(GameManager& hub) {
  const TeamKitAssets& kits = TeamKits();
  BuildKitDressing(kits);
  GoalkeeperPrefabDesc keeper;
  keeper.look = KeeperLook(kits);
  keeper.parent = &hub.trainingStadium->transform();
  BuildGoalkeeper(keeper);
  BuildGoalAreaTriggers(GoalAreaDesc{});
  return kits;
}

// Mode drivers: training layouts from data/training.json; the tournament's teams,
// formations, short layouts and intro from data/formations.json and short_layouts.json.
void modeDrivers(GameManager& hub, const TeamKitAssets& kits) {
  GameObject& trainingGo = GameObject::Create("trainingLevelsManager");
  TrainingLevelsManager& training = trainingGo.AddComponent<TrainingLevelsManager>();
  rig::Look trainingKit;
  trainingKit.shirt = kits.players;
  BuildTrainingLayouts(training, TrainingLevelsManager::LoadLayouts(), trainingKit);
  hub.trainingLevelsManager = &training;
  TournamentSceneDesc tournament;
  tournament.formations = LoadFormations();
  tournament.shortLayouts = LoadShortLayouts();
  hub.tournamentLevelsManager = &BuildTournament(tournament, kits);
}

void build() {
  const auto c = content();
  Light& light = SetUpStadiumDaylight(pitch::kSurfaceY);
  const SceneLayers layers = registerLayers();
  GameManager& hub = hubObject(light, layers);
  const ScreenAndSound screen = screenAndSound(*c, hub);
  ground(*c, hub, layers);
  GameObject& goalGo = goalAndVolumes(*c, hub, layers);
  GameObject& ballGo = ball(*c, hub, layers);
  pathInput(hub, ballGo, layers);
  probe(hub, goalGo, layers);
  Camera& cam = cameras(hub, ballGo);
  winCutScene(hub);
  goalConfetti(hub);
  modeDrivers(hub, kitsAndKeeper(hub));
  // The rest of the match screen: pause, loading, result screens, reward dialog, victory.
  BuildMatchScreen(hub, screen.ui, screen.sound);
  // The goal replay, last: its REPLAY button is drawn over the match screen's cards.
  MatchReplay& replay = BuildReplay(hub, screen.ui, cam);
  // Escape, a phone's back gesture and P.
  AddGameplayBackKey(hub, screen.ui, replay);
}

}  // namespace

PL_SCENE(2, "gameplay", prepareSteps(), build);

// A malformed difficulty table stops start-up.
PL_DATA_CHECK([] { game::MyScriptableObject::Load(); });

}  // namespace pl::scenes
