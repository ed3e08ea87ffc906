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
#include "base/tags.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace game::testing {

// BuildHub assembles the smallest scene in which the real match components can work together, and
// returns pointers to the parts that tests drive or inspect. GameManager comes first because the
// ball refers back to it, and later objects are hung on its fields as they are made. The ball,
// goal, camera and probe are shared: GameManager and Hub point to the same objects, so a change
// made by game code shows through Hub. The layer masks must exist before they are handed to the
// manager and the probe.
inline constexpr float kPitch = pitch::kSurfaceY;
inline const pl::Vector3 kGoal{0, kPitch, 105};

// These are plain pointers into the scene, null until BuildHub fills them, and Hub deletes
// nothing. They belong to one build of the scene, so the fixture takes a new Hub after each engine
// reset.
struct Hub {
  GameManager* gm = nullptr;
  football* ball = nullptr;
  // This is the same body as ball->rb, so a velocity set here is the one the ball's own code works
  // with.
  pl::Rigidbody* ballBody = nullptr;
  pl::GameObject* goal = nullptr;
  pl::GameObject* ground = nullptr;
  sphereRaycast* probe = nullptr;
  GamePlay_UIManager* ui = nullptr;
  pl::VirtualCamera* ballCam = nullptr;
};

// Builds the hub's scene in the current scene (call inside a scene build or a test).
inline Hub BuildHub(bool training = true) {
  Hub h;
  // The team mask goes to both the manager and the probe, while the opponent mask goes to the
  // probe alone. Taking them from one call keeps them in step with the layers.
  const pl::scenes::PlayerLayers layers = pl::scenes::SetUpPlayerLayers();

  pl::GameObject& hubObj = pl::GameObject::Create("GameManager");
  h.gm = &hubObj.AddComponent<GameManager>();
  h.gm->SetEnabled(false);
  GameManager& gm = *h.gm;
  gm.trainingLvlBool = training;
  gm.playerLayer = layers.teamMask;
  gm.playerMovementAnim = pl::rig::outfield::kMovement;
  gm.playerRunForwardAnim = pl::rig::outfield::kRunForward;
  gm.playerKickAnim = pl::rig::outfield::kKick;
  gm.playerHeadAnim = pl::rig::outfield::kHeader;
  gm.playerClapAnim = pl::rig::outfield::kClap;
  gm.playerAngerAnim = pl::rig::outfield::kAnger;
  // Opponents share the outfield rig's states with the team, so a run or a kick has the same name
  // for both sides.
  gm.opponentIdleAnim = pl::rig::outfield::kIdle;
  gm.opponentRuningAnim = pl::rig::outfield::kRunForward;
  gm.opponentKickAnim = pl::rig::outfield::kKick;
  gm.opponentAngerAnim = pl::rig::outfield::kAnger;
  gm.opponentClapAnim = pl::rig::outfield::kClap;

  h.ground = &pl::GameObject::Create("ground");
  h.ground->SetTag(game::tags::kGround);
  auto& groundBox = h.ground->AddComponent<pl::BoxCollider>();
  groundBox.SetSize({400, 1, 400});
  // The box is one unit high, so a centre half a unit below kPitch puts its top face at kPitch.
  // Its width of 400 reaches 200 units each way, well past the goal at z = 105.
  h.ground->transform().SetPosition({0, kPitch - 0.5f, 0});

  h.goal = &pl::GameObject::Create("Goal");
  // Goal range is measured from this object: the probe tests expect it to fire at z = 85, which is
  // 105 - 20, and not at 84.99.
  h.goal->transform().SetPosition(kGoal);
  gm.Goal = h.goal;

  pl::GameObject& ballObj = pl::GameObject::Create("football");
  ballObj.SetTag(game::tags::kFootball);
  // Raising the centre by one radius makes the ball touch the surface instead of starting inside
  // the ground box.
  ballObj.transform().SetPosition({0, kPitch + pitch::kBallRadius, 0});
  h.ballBody = &pl::scenes::AddBallBody(ballObj).body;
  pl::GameObject& mesh = pl::GameObject::Create("ballMesh", &ballObj.transform());
  pl::GameObject& dust = pl::GameObject::Create("dust", &ballObj.transform());
  h.ball = &ballObj.AddComponent<football>();
  h.ball->SetEnabled(false);
  h.ball->rb = h.ballBody;
  h.ball->ballMesh = &mesh.transform();
  h.ball->dustParticle = &dust.AddComponent<pl::ParticleSystem>();
  h.ball->gameManager = h.gm;
  gm.football = &ballObj;

  // Game code switches these four references on and off, so each gets an inactive object of its
  // own rather than null. The loop gives them one shared name, which the lines after it replace.
  for (pl::Ref<pl::GameObject>* slot : {&gm.linesVector, &gm.camScrollBtn, &gm.lineRender, &gm.footballHitTrigger}) {
    pl::GameObject& g = pl::GameObject::Create("slot");
    g.SetActive(false);
    *slot = &g;
  }
  gm.linesVector->name = "linesVector";
  gm.camScrollBtn->name = "camScrollBtn";
  gm.lineRender->name = "lineRender";
  gm.footballHitTrigger->name = "footballHitTrigger";

  pl::GameObject& camObj = pl::GameObject::Create("footballCam");
  h.ballCam = &camObj.AddComponent<pl::VirtualCamera>();
  h.ballCam->follow = &ballObj.transform();
  // One camera fills both fields, so a change to its follow target through either field can be
  // read from ballCam.
  gm.footballCam = h.ballCam;
  gm.virtualCam = h.ballCam;

  pl::GameObject& probeObj = pl::GameObject::Create("sphereCastObject");
  // The object is made inactive before the probe is added, so the masks and the goal are in place
  // by the time sphereCastFunc first shows it.
  probeObj.SetActive(false);
  h.probe = &probeObj.AddComponent<sphereRaycast>();
  h.probe->playerMask = layers.teamMask;
  h.probe->opponentMask = layers.opponentMask;
  h.probe->goal = h.goal;
  gm.sphereCastObject = &probeObj;

  pl::GameObject& canvas = pl::Ui::CreateCanvas("gamePlayUI");
  pl::GameObject& uiObj = pl::GameObject::Create("GamePlay_UIManager");
  h.ui = &uiObj.AddComponent<GamePlay_UIManager>();
  h.ui->SetEnabled(false);
  h.ui->missOrOutTxt = &pl::Ui::CreateText("missOrOutTxt", canvas.transform(), "");
  h.ui->myTeamGoaltxt = &pl::Ui::CreateText("myTeamGoaltxt", canvas.transform(), "0");
  pl::GameObject& black = pl::GameObject::Create("blackpanel", &canvas.transform());
  black.SetActive(false);
  h.ui->blackpanel = &black;

  pl::GameObject& soundObj = pl::GameObject::Create("GamePlay_SoundManager");
  auto& sound = soundObj.AddComponent<GamePlay_SoundManager>();
  sound.SetEnabled(false);
  sound.ballSound = &pl::GameObject::Create("ballSound", &soundObj.transform()).AddComponent<pl::AudioSource>();
  sound.kickSound = &pl::GameObject::Create("kickSound", &soundObj.transform()).AddComponent<pl::AudioSource>();
  sound.goalSound = &pl::GameObject::Create("goalSound", &soundObj.transform()).AddComponent<pl::AudioSource>();
  sound.finishSound = &pl::GameObject::Create("finishSound", &soundObj.transform()).AddComponent<pl::AudioSource>();
  sound.saveSound = &pl::GameObject::Create("saveSound", &soundObj.transform()).AddComponent<pl::AudioSource>();

  pl::GameObject& win = pl::GameObject::Create("winigtimeline");
  win.SetActive(false);
  gm.winigtimeline = &win;
  return h;
}

}  // namespace game::testing
