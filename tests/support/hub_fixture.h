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

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game::testing {

using namespace pl;
inline constexpr float kPitch = pitch::kSurfaceY;

// Counts the raises of the hub's events.
struct EventCounts {
  std::vector<bool> freeze, follow;
  std::vector<float> colliderZ;
  int goal = 0, defeat = 0, camsOff = 0, pass = 0;
};

class HubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    ResetHubStatics();
    Time::timeScale = 1.f;
    Random::InitState(7);
    InputFeed::Reset();
    InputFeed::SetScreenSize(1280, 720);
    SetLogEcho(false);
    SetLogObserver([this](std::string_view l) { log.lines.emplace_back(l); });
    Build();
  }
  void TearDown() override {
    Engine::Get().Reset();
    InputFeed::Reset();
    SetLogObserver(nullptr);
    SetLogEcho(true);
  }

  // A fresh fixture inside a table-driven test.
  void Restart() {
    TearDown();
    events = {};
    log = {};
    SetUp();
  }

  static void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }
  // Runs frames for `seconds` of unscaled time.
  static void Seconds(float seconds, float dt = 1.f / 60.f) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

  GameObject& Hidden(const char* name) {
    GameObject& g = GameObject::Create(name);
    g.SetActive(false);
    return g;
  }

  void Build() {
    GameObject& hubObj = GameObject::Create("GameManager");
    gm = &hubObj.AddComponent<GameManager>();
    gm->SetEnabled(false);
    pitchLayer = Layers::Register("Pitch");
    goalLayer = Layers::Register("Goal");

    GameObject& sun = GameObject::Create("sun");
    gm->directionalLight = &sun.AddComponent<Light>();
    gm->trainingStadium = &Hidden("trainingStadium");
    gm->tournamentStadium = &Hidden("tournamentStadium");
    gm->ground = &GameObject::Create("ground").AddComponent<MeshRenderer>();
    gm->trainingGround = &GameObject::Create("trainingGround").AddComponent<MeshRenderer>();
    for (int i = 0; i < 7; ++i) gm->gm.push_back(Material::Create("pitch " + std::to_string(i), Color(0, 1, 0)));

    groundObj = &GameObject::Create("groundCollider");
    groundObj->SetTag("ground");
    groundObj->SetLayer(pitchLayer);
    groundObj->transform().SetPosition({0, kPitch - 1.f, 0});
    groundObj->AddComponent<BoxCollider>().SetSize({400, 2, 400});

    goal = &GameObject::Create("Goal");
    goal->transform().SetPosition({0, kPitch, 105});
    gm->Goal = goal;

    GameObject& ballObj = GameObject::Create("football");
    ballObj.SetTag("football");
    ballObj.transform().SetPosition({0, kPitch + pitch::kBallRadius, 40});
    body = &scenes::AddBallBody(ballObj).body;
    body->SetIsKinematic(true);
    GameObject& mesh = GameObject::Create("ballMesh", &ballObj.transform());
    ball = &ballObj.AddComponent<football>();
    ball->ballMesh = &mesh.transform();
    ball->dustParticle = &GameObject::Create("dust", &ballObj.transform()).AddComponent<ParticleSystem>();
    ball->goalLayer.value = 1u << goalLayer;
    gm->football = &ballObj;

    gm->linesVector = &Hidden("linesVector");
    gm->camScrollBtn = &Hidden("camScrollBtn");
    gm->winigtimeline = &Hidden("winigtimeline");
    gm->sphereCastObject = &Hidden("sphereCastObject");
    touch = &GameObject::Create("footballHitTrigger");
    touch->SetTag("footballtrigger");
    touch->SetLayer(pitchLayer);
    touch->transform().SetPosition(ballObj.transform().position());
    auto& touchCol = touch->AddComponent<SphereCollider>();
    touchCol.SetRadius(1.5f);
    touchCol.SetIsTrigger(true);
    touch->SetActive(false);
    gm->footballHitTrigger = touch;

    GameObject& camObj = GameObject::Create("Main Camera");
    camObj.SetTag("MainCamera");
    camera = &camObj.AddComponent<Camera>();
    brain = &camObj.AddComponent<CameraBrain>();
    brain->defaultBlendTime = 0.f;
    GameObject& ballCamObj = GameObject::Create("footballCam");
    ballCam = &ballCamObj.AddComponent<VirtualCamera>();
    ballCam->follow = &ballObj.transform();
    ballCam->followOffset = {0, 8, -12};
    ballCam->lookAt = &ballObj.transform();
    gm->virtualCam = ballCam;
    gm->footballCam = ballCam;
    GameObject& playerCamObj = GameObject::Create("playerCam");
    playerCam = &playerCamObj.AddComponent<VirtualCamera>();
    playerCam->follow = &ballObj.transform();
    playerCam->followOffset = {0, 6, -10};
    playerCam->lookAt = &ballObj.transform();
    playerCam->orbit.inputAxisName = "Mouse X";
    playerCam->orbit.inputValue = 0.7f;
    playerCamObj.SetActive(false);

    GameObject& canvas = Ui::CreateCanvas("gamePlayUI");
    GameObject& uiObj = GameObject::Create("GamePlay_UIManager");
    ui = &uiObj.AddComponent<GamePlay_UIManager>();
    Text& msg = Ui::CreateText("missOrOutTxt", canvas.transform(), "");
    msg.gameObject().SetActive(false);
    ui->missOrOutTxt = &msg;
    ui->myTeamGoaltxt = &Ui::CreateText("myTeamGoaltxt", canvas.transform(), "0");
    ui->blackpanel = &Hidden("blackpanel");
    ui->levelFail_Img = &Hidden("levelFail_Img");

    GameObject& soundObj = GameObject::Create("GamePlay_SoundManager");
    sound = &soundObj.AddComponent<GamePlay_SoundManager>();
    sound->SetEnabled(false);
    auto src = [&](const char* name) -> AudioSource* {
      auto& s = GameObject::Create(name, &soundObj.transform()).AddComponent<AudioSource>();
      s.clip = AudioClip::Create(nullptr);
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
    sound->soundSlider = &Ui::CreateSlider("soundSlider", canvas.transform(), {}, {}, {});
    // In the pause panel, hidden during play (it would take presses over the pitch).
    sound->soundSlider->gameObject().SetActive(false);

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
    GameObject& g = GameObject::Create("lineRender");
    g.AddComponent<LineRenderer>();
    path = &g.AddComponent<lineDraw>();
    path->drawLayers.value = 1u << pitchLayer;
    gm->lineRender = &g;
    return *path;
  }

  // Screen pixel of a world point through the main camera as the brain placed it.
  Vector3 Screen(const Vector3& world) const { return camera->WorldToScreenPoint(world); }
  // A screen point whose ray goes above the horizon (meets nothing).
  Vector3 Sky() const { return Screen(gm->football->transform().position() + Vector3(0, 60, 200)); }

  ScopedPrefsStore prefs_;
  LogLines log;
  EventCounts events;
  GameManager* gm = nullptr;
  football* ball = nullptr;
  Rigidbody* body = nullptr;
  GameObject* goal = nullptr;
  GameObject* groundObj = nullptr;
  GameObject* touch = nullptr;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
  VirtualCamera* ballCam = nullptr;
  VirtualCamera* playerCam = nullptr;
  GamePlay_UIManager* ui = nullptr;
  GamePlay_SoundManager* sound = nullptr;
  lineDraw* path = nullptr;
  int pitchLayer = 0;
  int goalLayer = 0;
};

}  // namespace game::testing
