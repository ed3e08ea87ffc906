// A small gameplay scene for the match core's tests: the hub with every scene reference
// it touches, the ball with its body and mesh, a camera rig, a pitch collider, the match
// screen and the sound sources. The hub and the sound manager are created disabled so
// that their first-frame steps run only when a test calls them; the path input is made
// on request.
#pragma once

#include "base/pitch_geometry.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "match/screen/gameplay_sound_manager.h"
#include "match/screen/gameplay_ui_manager.h"
#include "match/football.h"
#include "match/game_manager.h"
#include "match/line_draw.h"
#include "platform/audio.h"
#include "platform/cameras.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/ball_prefab.h"
#include "tests/support/hub_statics.h"
#include "tests/support/log_lines.h"
#include "base/tags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game::testing {

// Builds a small play scene by hand, lets a test drive it a frame at a time and records what the
// hub does in answer. SetUp cleans the engine and the hub's statics, then Build creates the
// objects, wires them into the hub through its fields and subscribes to its events. A test then
// plays frames, and reads the results from the event record, the log lines and the object
// pointers. Restart repeats the whole cycle within one test.
inline constexpr float kPitch = pitch::kSurfaceY;

// Counts the raises of the hub's events.
struct EventCounts {
  // These lists keep the argument of each raise in order, so a freeze followed by a release reads
  // {true, false}; the plain counters below serve the events that carry no value.
  std::vector<bool> freeze, follow;
  std::vector<float> colliderZ;
  int goal = 0, defeat = 0, camsOff = 0, pass = 0;
};

class HubTest : public ::testing::Test {
 protected:
  // The order matters: the engine and statics are cleaned before anything is created, and the log
  // observer is in place before Build, so lines logged while the scene is built are captured too.
  void SetUp() override {
    pl::Engine::Get().Reset();
    ResetHubStatics();
    pl::Time::timeScale = 1.f;
    // A fixed seed gives every test the same random sequence, whichever tests ran before it.
    pl::Random::InitState(7);
    pl::InputFeed::Reset();
    pl::InputFeed::SetScreenSize(1280, 720);
    pl::SetLogEcho(false);
    pl::SetLogObserver([this](std::string_view l) { log.lines.emplace_back(l); });
    Build();
  }
  // The engine is reset while the observer is still attached, so lines logged during the reset
  // still land in the log. The observer captures this fixture, so it must be detached before the
  // fixture is destroyed.
  void TearDown() override {
    pl::Engine::Get().Reset();
    pl::InputFeed::Reset();
    pl::SetLogObserver(nullptr);
    pl::SetLogEcho(true);
  }

  // A fresh fixture inside a table-driven test.
  void Restart() {
    // The records are cleared between the two calls: after TearDown, which may still add log
    // lines, and before SetUp, whose own lines belong to the new case.
    TearDown();
    events = {};
    log = {};
    SetUp();
  }

  static void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) pl::Engine::Get().Frame(dt);
  }
  // Runs frames for `seconds` of unscaled time.
  static void Seconds(float seconds, float dt = 1.f / 60.f) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

  // The object is created at the root and then switched off, so a test can tell that the code
  // under test showed it by finding it active.
  pl::GameObject& Hidden(const char* name) {
    pl::GameObject& g = pl::GameObject::Create(name);
    g.SetActive(false);
    return g;
  }

  void Build() {
    pl::GameObject& hubObj = pl::GameObject::Create("GameManager");
    gm = &hubObj.AddComponent<GameManager>();
    gm->SetEnabled(false);
    // The layer indices are kept in members because the colliders below take the index itself,
    // while the ball and the path input take a mask with that bit set.
    pitchLayer = pl::Layers::Register("Pitch");
    goalLayer = pl::Layers::Register("Goal");

    pl::GameObject& sun = pl::GameObject::Create("sun");
    gm->directionalLight = &sun.AddComponent<pl::Light>();
    gm->trainingStadium = &Hidden("trainingStadium");
    gm->tournamentStadium = &Hidden("tournamentStadium");
    gm->ground = &pl::GameObject::Create("ground").AddComponent<pl::MeshRenderer>();
    gm->trainingGround = &pl::GameObject::Create("trainingGround").AddComponent<pl::MeshRenderer>();
    for (int i = 0; i < 7; ++i)
      gm->gm.push_back(pl::Material::Create("pitch " + std::to_string(i), pl::Color(0, 1, 0)));

    groundObj = &pl::GameObject::Create("groundCollider");
    groundObj->SetTag(game::tags::kGround);
    groundObj->SetLayer(pitchLayer);
    // The box is 2 high and centred 1 below the surface, so its top face lies exactly at kPitch.
    // At 400 by 400 it reaches 200 each way from the origin, well past the goal at z 105.
    groundObj->transform().SetPosition({0, kPitch - 1.f, 0});
    groundObj->AddComponent<pl::BoxCollider>().SetSize({400, 2, 400});

    goal = &pl::GameObject::Create("Goal");
    goal->transform().SetPosition({0, kPitch, 105});
    gm->Goal = goal;

    pl::GameObject& ballObj = pl::GameObject::Create("football");
    ballObj.SetTag(game::tags::kFootball);
    // Raising the centre by the radius makes the ball rest on the surface without sinking into it.
    // At z 40 it stands 65 short of the goal.
    ballObj.transform().SetPosition({0, kPitch + pitch::kBallRadius, 40});
    body = &pl::scenes::AddBallBody(ballObj).body;
    // While kinematic, the body ignores gravity and forces, so the ball keeps its place until
    // something releases it.
    body->SetIsKinematic(true);
    pl::GameObject& mesh = pl::GameObject::Create("ballMesh", &ballObj.transform());
    ball = &ballObj.AddComponent<football>();
    ball->ballMesh = &mesh.transform();
    ball->dustParticle = &pl::GameObject::Create("dust", &ballObj.transform()).AddComponent<pl::ParticleSystem>();
    // A mask holds one bit per layer, so the index has to be shifted: index 8 would give 256.
    ball->goalLayer.value = 1u << goalLayer;
    gm->football = &ballObj;

    gm->linesVector = &Hidden("linesVector");
    gm->camScrollBtn = &Hidden("camScrollBtn");
    gm->winigtimeline = &Hidden("winigtimeline");
    gm->sphereCastObject = &Hidden("sphereCastObject");
    touch = &pl::GameObject::Create("footballHitTrigger");
    touch->SetTag(game::tags::kFootballTrigger);
    // The touch target shares the ground's layer, so the mask MakePath builds from that layer
    // covers both.
    touch->SetLayer(pitchLayer);
    // The position is copied once and the target is not a child of the ball, so it does not follow
    // when the ball moves.
    touch->transform().SetPosition(ballObj.transform().position());
    auto& touchCol = touch->AddComponent<pl::SphereCollider>();
    touchCol.SetRadius(1.5f);
    // As a trigger it reports overlaps without pushing the ball it surrounds.
    touchCol.SetIsTrigger(true);
    touch->SetActive(false);
    gm->footballHitTrigger = touch;

    pl::GameObject& camObj = pl::GameObject::Create("Main Camera");
    camObj.SetTag(pl::kMainCameraTag);
    camera = &camObj.AddComponent<pl::Camera>();
    brain = &camObj.AddComponent<pl::CameraBrain>();
    // With no blend time the view cuts straight to the live virtual camera, so Screen does not
    // project through a half-finished move.
    brain->defaultBlendTime = 0.f;
    pl::GameObject& ballCamObj = pl::GameObject::Create("footballCam");
    ballCam = &ballCamObj.AddComponent<pl::VirtualCamera>();
    ballCam->follow = &ballObj.transform();
    // The offset puts the camera 8 above the ball and 12 behind it: z 28 for a ball at z 40,
    // looking towards the goal at z 105.
    ballCam->followOffset = {0, 8, -12};
    ballCam->lookAt = &ballObj.transform();
    gm->virtualCam = ballCam;
    gm->footballCam = ballCam;
    pl::GameObject& playerCamObj = pl::GameObject::Create("playerCam");
    playerCam = &playerCamObj.AddComponent<pl::VirtualCamera>();
    playerCam->follow = &ballObj.transform();
    playerCam->followOffset = {0, 6, -10};
    playerCam->lookAt = &ballObj.transform();
    playerCam->orbit.inputAxisName = "Mouse X";
    playerCam->orbit.inputValue = 0.7f;
    // Only the ball camera is left active, so the starting view is the one from behind the ball.
    playerCamObj.SetActive(false);

    pl::GameObject& canvas = pl::Ui::CreateCanvas("gamePlayUI");
    pl::GameObject& uiObj = pl::GameObject::Create("GamePlay_UIManager");
    ui = &uiObj.AddComponent<GamePlay_UIManager>();
    pl::Text& msg = pl::Ui::CreateText("missOrOutTxt", canvas.transform(), "");
    msg.gameObject().SetActive(false);
    ui->missOrOutTxt = &msg;
    ui->myTeamGoaltxt = &pl::Ui::CreateText("myTeamGoaltxt", canvas.transform(), "0");
    ui->blackpanel = &Hidden("blackpanel");
    ui->levelFail_Img = &Hidden("levelFail_Img");

    pl::GameObject& soundObj = pl::GameObject::Create("GamePlay_SoundManager");
    sound = &soundObj.AddComponent<GamePlay_SoundManager>();
    sound->SetEnabled(false);
    // Each call makes a child object with a source and clip of its own, so a test can tell from
    // the source which sound was asked for.
    auto src = [&](const char* name) -> pl::AudioSource* {
      auto& s = pl::GameObject::Create(name, &soundObj.transform()).AddComponent<pl::AudioSource>();
      s.clip = pl::AudioClip::Create(nullptr);
      return &s;
    };
    sound->gamePlaySound = src("gamePlaySound");
    sound->kickSound = src("kickSound");
    sound->ballSound = src("ballSound");
    sound->goalSound = src("goalSound");
    sound->finishSound = src("finishSound");
    sound->replaySound = src("replaySound");
    sound->saveSound = src("saveSound");
    sound->buttonSound = src("buttonSound");
    sound->soundSlider = &pl::Ui::CreateSlider("soundSlider", canvas.transform(), {}, {}, {});
    // In the pause panel, hidden during play (it would take presses over the pitch).
    sound->soundSlider->gameObject().SetActive(false);

    // Build creates a new hub each time, so the listeners are attached here afresh and one raise
    // is recorded once, even after Restart.
    gm->onFreez.AddListener([this](bool b) { events.freeze.push_back(b); });
    gm->footballFollowTrigger.AddListener([this](bool b) { events.follow.push_back(b); });
    gm->collideZPos.AddListener([this](float z) { events.colliderZ.push_back(z); });
    gm->onPlayerGoal.AddListener([this] { ++events.goal; });
    gm->onPlayerDefeat.AddListener([this] { ++events.defeat; });
    gm->disablePlayersCams.AddListener([this] { ++events.camsOff; });
    gm->playersPassMovement.AddListener([this] { ++events.pass; });
  }

  // Adds the path input on an active object (the state after a team-mate stopped play).
  lineDraw& MakePath() {
    // Each call makes another object and points both the fixture and the hub at the newest.
    pl::GameObject& g = pl::GameObject::Create("lineRender");
    g.AddComponent<pl::LineRenderer>();
    path = &g.AddComponent<lineDraw>();
    path->drawLayers.value = 1u << pitchLayer;
    gm->lineRender = &g;
    return *path;
  }

  // Screen pixel of a world point through the main camera as the brain placed it.
  pl::Vector3 Screen(const pl::Vector3& world) const { return camera->WorldToScreenPoint(world); }
  // A screen point whose ray goes above the horizon (meets nothing).
  pl::Vector3 Sky() const { return Screen(gm->football->transform().position() + pl::Vector3(0, 60, 200)); }

  // This is built with the fixture and not in SetUp, so Restart keeps the same store object
  // between the cases of a table.
  pl::ScopedPrefsStore prefs_;
  LogLines log;
  EventCounts events;
  // These pointers own nothing. Build fills them anew, so after Restart a test must read them
  // again and not use copies taken earlier.
  GameManager* gm = nullptr;
  football* ball = nullptr;
  pl::Rigidbody* body = nullptr;
  pl::GameObject* goal = nullptr;
  pl::GameObject* groundObj = nullptr;
  pl::GameObject* touch = nullptr;
  pl::Camera* camera = nullptr;
  pl::CameraBrain* brain = nullptr;
  pl::VirtualCamera* ballCam = nullptr;
  pl::VirtualCamera* playerCam = nullptr;
  GamePlay_UIManager* ui = nullptr;
  GamePlay_SoundManager* sound = nullptr;
  // Build leaves this alone; only MakePath sets it, so call that after each SetUp or Restart
  // before using it.
  lineDraw* path = nullptr;
  int pitchLayer = 0;
  int goalLayer = 0;
};

}  // namespace game::testing
