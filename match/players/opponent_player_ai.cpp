/*
 * Drives one opponent through hub events, scheduled calls and a per-frame step. Start caches the
 * components and hub values that the event handlers rely on. A ball hit raises ballChildBool,
 * after which Update pins the ball to ballPoint while tackelAndOutFunc turns the opponent and
 * schedules throwBallFunc. That flag is the state shared between them: clearing it before the
 * delay runs out cancels the clearance.
 */
#include "match/players/opponent_player_ai.h"

#include "base/log_texts.h"
#include "match/game_manager.h"
#include "platform/animation.h"
#include "platform/cameras.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "match/players/log_text.h"
#include "match/players/npc_registery.h"
#include "match/players/require.h"

#include <cmath>

namespace game {
using namespace pl;

void opponentPlayerAI::OnEnable() {
  NPC_Registery::RegisterOpponenPlayer(transform(), *this);
  // GameManager::instance has to be set by the time an opponent is enabled.
  GameManager& gm = *GameManager::instance;
  gm.onFreez.AddListener(this, &opponentPlayerAI::OnFreez);
  gm.onPlayerGoal.AddListener(this, &opponentPlayerAI::onPlayerGoalFunc);
  gm.onPlayerDefeat.AddListener(this, &opponentPlayerAI::onPlayerDefeatFunc);
  gm.animateAllOpponents.AddListener(this, &opponentPlayerAI::animteAnyOpponentAnimationFunc);
  gm.footballFollowTrigger.AddListener(this, &opponentPlayerAI::followFootballObjectTrigPlayerFunc);
}

void opponentPlayerAI::OnDisable() {
  NPC_Registery::UnRegisterOpponentPlayer(transform());
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;  // the hub went first (scene unload)
  // Each removal pairs with an AddListener in OnEnable; a new subscription needs a line in both
  // places.
  gm->onFreez.RemoveListener(this, &opponentPlayerAI::OnFreez);
  gm->onPlayerGoal.RemoveListener(this, &opponentPlayerAI::onPlayerGoalFunc);
  gm->onPlayerDefeat.RemoveListener(this, &opponentPlayerAI::onPlayerDefeatFunc);
  gm->animateAllOpponents.RemoveListener(this, &opponentPlayerAI::animteAnyOpponentAnimationFunc);
  gm->footballFollowTrigger.RemoveListener(this, &opponentPlayerAI::followFootballObjectTrigPlayerFunc);
}

void opponentPlayerAI::Start() {
  gameManager = GameManager::instance;
  // Registry look-ups go through a collider's root transform. Under a parent, the root would be
  // that parent and not the key registered here.
  transform().DetachFromParent();
  animator = GetComponent<Animator>();
  rb = GetComponent<Rigidbody>();
  // Kept as a copy because freezing sets the animator speed to 0 and the release needs the value
  // to restore.
  opponentAnimSpeed = gameManager->opponentAnimSpeed;
  animator->SetSpeed(opponentAnimSpeed);
  football = gameManager->football;
  playerNumFunc();
}

void opponentPlayerAI::Update() {
  if (lookAtballBool) lookAtBallFunc();
  // The position is rewritten every frame while the flag stands, so whatever ends the possession
  // must clear it or the ball snaps back.
  if (ballChildBool) football->transform().SetPosition(ballPoint->position());
}

void opponentPlayerAI::OnFreez(bool condition) {
  // Kinematic stops forces from moving the body; speed 0 stops the animation that carries him.
  rb->SetIsKinematic(condition);
  if (condition) {
    lookAtballBool = false;
    animator->SetSpeed(0);
  } else {
    lookAtballBool = true;
    animator->SetSpeed(opponentAnimSpeed);
  }
}

void opponentPlayerAI::onPlayerGoalFunc() { trigger(gameManager->opponentAngerAnim); }
void opponentPlayerAI::onPlayerDefeatFunc() { trigger(gameManager->opponentClapAnim); }

void opponentPlayerAI::animteAnyOpponentAnimationFunc(std::string anim) {
  // The current chaser keeps running.
  if (gameManager->crntOpponentChasingBall == &gameObject()) return;
  trigger(anim);
}

void opponentPlayerAI::followFootballObjectTrigPlayerFunc(bool con) {
  // Switching off is not delayed: with con false even the last chaser falls through to the
  // immediate call below.
  if (con && gameManager->lastOpponentChasingBall == &gameObject()) {
    Invoke(&opponentPlayerAI::waitToEnableCollider, 1.f);
    return;
  }
  setFollowTrigger(con);
}

void opponentPlayerAI::waitToEnableCollider() { setFollowTrigger(true); }
void opponentPlayerAI::followTrigerFunc(bool condition) { setFollowTrigger(condition); }

void opponentPlayerAI::activeOpponentAIFunc() {
  Debug::Log({logtext::kRunOpponent, gameObject().name});
  runAnimFunc();
}

void opponentPlayerAI::runAnimFunc() { trigger(gameManager->opponentRuningAnim); }
void opponentPlayerAI::randomAnimation() { trigger(gameManager->opponentIdleAnim); }
void opponentPlayerAI::opponentIdleAnimFunc() { randomAnimation(); }

void opponentPlayerAI::tackelAndOutFunc() {
  // p is used twice: as the fraction of the turn applied now and as the seconds until the
  // clearance. A draw of 0.8 turns him 80 percent of the way at once and kicks 0.8 s later.
  const float p = Random::Range(0.5f, 1.5f);
  tackleDelay_ = p;
  Debug::Log({logtext::kRandomTime, NumText(p)});

  // With no team-mate on record (the ball put in play straight into an opponent) there is
  // no side to turn away from: the turn is to the identity, and the clearance still comes.
  float k = 0.f;
  if (const GameObject* holder = gameManager->CrntPlayerWithBall.get()) {
    // u points from the holder to this opponent, so k is positive when he stands in front of the
    // holder. With the holder at the origin facing +z and the opponent at (0,0,3), k is 1 and the
    // -50 target is taken.
    const Vector3 u = Math::Normalized(transform().position() - holder->transform().position());
    k = glm::dot(u, holder->transform().forward());
  }
  Debug::Log({logtext::kDotOfPlayer, NumText(k)});

  // q.y is the quaternion's y component, not an angle: the target is a fixed world
  // heading of about -50 or +50 degrees.
  const Quaternion q = transform().rotation();
  Quaternion target = Math::Identity();
  if (k > 0) target = Math::AngleAxis(q.y - 50.f, Math::Up);
  else if (k < 0) target = Math::AngleAxis(q.y + 50.f, Math::Up);
  transform().SetRotation(Math::Slerp(q, target, p));

  Invoke(&opponentPlayerAI::throwBallFunc, p);
}

void opponentPlayerAI::throwBallFunc() {
  if (!ballChildBool) return;  // a team-mate took the ball back meanwhile
  // Cleared before the forces are applied; otherwise the next Update would put the ball back at
  // ballPoint.
  ballChildBool = false;
  gameManager->outBool = true;
  trigger(gameManager->opponentKickAnim);

  // Only the heading is used, so any lean of the body does not tilt the kick. A heading of 90
  // degrees gives (1,0,0).
  const float psi = transform().eulerAngles().y * Math::Deg2Rad;
  const Vector3 h = Math::Normalized(Vector3(std::sin(psi), 0.f, std::cos(psi)));
  Rigidbody& ballBody = Need(football->GetComponent<Rigidbody>(), "ball rigid body");
  // Together with the upward 35 below, this impulse points about 49 degrees above the ground.
  ballBody.AddForce(h * 30.f, ForceMode::Impulse);
  ballBody.AddForce(Vector3(0.f, 35.f, 0.f), ForceMode::Impulse);

  gameManager->virtualCam->ClearFollow();
  gameManager->missedOrOutFunc("OUT");
}

void opponentPlayerAI::footballCollisionFunc() {
  // Watching has to stop first, or lookAtBallFunc would turn him back towards the ball and undo
  // the tackle's turn.
  lookAtballBool = false;
  ballChildBool = true;
  tackelAndOutFunc();
  runAnimFunc();
}

void opponentPlayerAI::lookAtBallFunc() {
  const Vector3 ball = football->transform().position();
  const Vector3 self = transform().position();
  // The height difference is dropped so that a high ball does not tip him backwards.
  const Vector3 d(ball.x - self.x, 0.f, ball.z - self.z);
  const Quaternion facing = Math::LookRotation(d, Math::Up);
  // Covers a share of the remaining turn, so it slows as he lines up: at 60 frames a second a
  // factor of 10 gives about one sixth per frame.
  transform().SetRotation(Math::Slerp(transform().rotation(), facing, lookAtSpeed * Time::deltaTime));
}

void opponentPlayerAI::playerNumFunc() {
  opponentName_Text->text = std::to_string(Random::Range(1, 12));
}

void opponentPlayerAI::trigger(const std::string& name) { animator->SetTrigger(name); }

void opponentPlayerAI::setFollowTrigger(bool on) {
  Need(footballfollowTriggerObject->GetComponent<BoxCollider>(), "follow-trigger box").SetEnabled(on);
}

}  // namespace game
