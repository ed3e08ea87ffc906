// A small gameplay scene for the players' tests and benchmark: the hub with its scene
// references, the ball, the goal, a pitch to stand on, the probe, the match screen and
// sound. The hub, the ball, the screen and the sound components are disabled right after
// creation so that their first-frame steps (mode start, path input) stay out of the way;
// their operations and the contact callbacks still work.
#pragma once

#include "content/rig/rig.h"
#include "base/pitch_geometry.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "match/screen/gameplay_sound_manager.h"
#include "match/screen/gameplay_ui_manager.h"
#include "match/football.h"
#include "match/game_manager.h"
#include "match/sphere_raycast.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/cameras.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "match/players/npc_registery.h"
#include "match/players/opponent_player_ai.h"
#include "match/players/team_player.h"
#include "scenes/ball_prefab.h"
#include "tests/support/hub_statics.h"
#include "scenes/player_prefabs.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace game::testing {

using namespace pl;
inline constexpr float kPitch = pitch::kSurfaceY;
inline const Vector3 kGoal{0, kPitch, 105};


struct Hub {
  GameManager* gm = nullptr;
  football* ball = nullptr;
  Rigidbody* ballBody = nullptr;
  GameObject* goal = nullptr;
  GameObject* ground = nullptr;
  sphereRaycast* probe = nullptr;
  GamePlay_UIManager* ui = nullptr;
  VirtualCamera* ballCam = nullptr;
};

// Builds the hub's scene in the current scene (call inside a scene build or a test).
inline Hub BuildHub(bool training = true) {
  Hub h;
  const scenes::PlayerLayers layers = scenes::SetUpPlayerLayers();

  GameObject& hubObj = GameObject::Create("GameManager");
  h.gm = &hubObj.AddComponent<GameManager>();
  h.gm->SetEnabled(false);
  GameManager& gm = *h.gm;
  gm.trainingLvlBool = training;
  gm.playerLayer = layers.teamMask;
  gm.playerMovementAnim = rig::outfield::kMovement;
  gm.playerRunForwardAnim = rig::outfield::kRunForward;
  gm.playerKickAnim = rig::outfield::kKick;
  gm.playerHeadAnim = rig::outfield::kHeader;
  gm.playerClapAnim = rig::outfield::kClap;
  gm.playerAngerAnim = rig::outfield::kAnger;
  gm.opponentIdleAnim = rig::outfield::kIdle;
  gm.opponentRuningAnim = rig::outfield::kRunForward;
  gm.opponentKickAnim = rig::outfield::kKick;
  gm.opponentAngerAnim = rig::outfield::kAnger;
  gm.opponentClapAnim = rig::outfield::kClap;

  h.ground = &GameObject::Create("ground");
  h.ground->SetTag("ground");
  auto& groundBox = h.ground->AddComponent<BoxCollider>();
  groundBox.SetSize({400, 1, 400});
  h.ground->transform().SetPosition({0, kPitch - 0.5f, 0});

  h.goal = &GameObject::Create("Goal");
  h.goal->transform().SetPosition(kGoal);
  gm.Goal = h.goal;

  GameObject& ballObj = GameObject::Create("football");
  ballObj.SetTag("football");
  ballObj.transform().SetPosition({0, kPitch + pitch::kBallRadius, 0});
  h.ballBody = &scenes::AddBallBody(ballObj).body;
  GameObject& mesh = GameObject::Create("ballMesh", &ballObj.transform());
  GameObject& dust = GameObject::Create("dust", &ballObj.transform());
  h.ball = &ballObj.AddComponent<football>();
  h.ball->SetEnabled(false);
  h.ball->rb = h.ballBody;
  h.ball->ballMesh = &mesh.transform();
  h.ball->dustParticle = &dust.AddComponent<ParticleSystem>();
  h.ball->gameManager = h.gm;
  gm.football = &ballObj;

  for (Ref<GameObject>* slot : {&gm.linesVector, &gm.camScrollBtn, &gm.lineRender, &gm.footballHitTrigger}) {
    GameObject& g = GameObject::Create("slot");
    g.SetActive(false);
    *slot = &g;
  }
  gm.linesVector->name = "linesVector";
  gm.camScrollBtn->name = "camScrollBtn";
  gm.lineRender->name = "lineRender";
  gm.footballHitTrigger->name = "footballHitTrigger";

  GameObject& camObj = GameObject::Create("footballCam");
  h.ballCam = &camObj.AddComponent<VirtualCamera>();
  h.ballCam->follow = &ballObj.transform();
  gm.footballCam = h.ballCam;
  gm.virtualCam = h.ballCam;

  GameObject& probeObj = GameObject::Create("sphereCastObject");
  probeObj.SetActive(false);
  h.probe = &probeObj.AddComponent<sphereRaycast>();
  h.probe->playerMask = layers.teamMask;
  h.probe->opponentMask = layers.opponentMask;
  h.probe->goal = h.goal;
  gm.sphereCastObject = &probeObj;

  GameObject& canvas = Ui::CreateCanvas("gamePlayUI");
  GameObject& uiObj = GameObject::Create("GamePlay_UIManager");
  h.ui = &uiObj.AddComponent<GamePlay_UIManager>();
  h.ui->SetEnabled(false);
  h.ui->missOrOutTxt = &Ui::CreateText("missOrOutTxt", canvas.transform(), "");
  h.ui->myTeamGoaltxt = &Ui::CreateText("myTeamGoaltxt", canvas.transform(), "0");
  GameObject& black = GameObject::Create("blackpanel", &canvas.transform());
  black.SetActive(false);
  h.ui->blackpanel = &black;

  GameObject& soundObj = GameObject::Create("GamePlay_SoundManager");
  auto& sound = soundObj.AddComponent<GamePlay_SoundManager>();
  sound.SetEnabled(false);
  sound.ballSound = &GameObject::Create("ballSound", &soundObj.transform()).AddComponent<AudioSource>();
  sound.kickSound = &GameObject::Create("kickSound", &soundObj.transform()).AddComponent<AudioSource>();
  sound.goalSound = &GameObject::Create("goalSound", &soundObj.transform()).AddComponent<AudioSource>();
  sound.finishSound = &GameObject::Create("finishSound", &soundObj.transform()).AddComponent<AudioSource>();
  sound.saveSound = &GameObject::Create("saveSound", &soundObj.transform()).AddComponent<AudioSource>();

  GameObject& win = GameObject::Create("winigtimeline");
  win.SetActive(false);
  gm.winigtimeline = &win;
  return h;
}

}  // namespace game::testing
