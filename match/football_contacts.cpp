// What the ball's contacts decide: receptions by a team-mate's chest, legs or head, the
// hand-over of the chase through follow triggers, an opponent's tackle, and the outcomes
// of an attempt (goal, out, miss, the goalkeeper's body and hands).
#include "match/football.h"
#include "base/log_texts.h"
#include "base/tags.h"

#include "match/screen/gameplay_sound_manager.h"
#include "match/game_manager.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "match/players/goalkeeper.h"
#include "match/players/log_text.h"
#include "match/players/npc_registery.h"
#include "match/players/opponent_player_ai.h"
#include "match/players/require.h"
#include "match/players/team_player.h"

namespace game {
using namespace pl;
namespace {

// Share of its velocity the ball keeps when it meets the netting.
constexpr float kNetGive = 0.2f;

// The possession update of a legs or head reception by P.
void takePossession(GameManager& gm, TeamPlayer& p, const char* first, const char* second) {
  if (gm.CrntPlayerWithBall) gm.lastPlayerWithBall = gm.CrntPlayerWithBall;
  gm.CrntPlayerWithBall = &p.gameObject();
  GameObject* last = gm.lastPlayerWithBall.get();
  if (last && last != gm.CrntPlayerWithBall.get())
    if (TeamPlayer* lp = NPC_Registery::GetNPC(last->transform())) lp->idleAnimation();
  Debug::Log({first, NameText(gm.CrntPlayerWithBall), second, p.gameObject().name});
}

// Where a caught ball is held: the goalkeeper's right hand, else the touched save volume.
Transform& saveHand(GameObject& touchedVolume) {
  // Both steps can fall through: no registered goalkeeper, or one without a hand transform, leaves
  // the volume that was touched, so the caller gets a usable transform either way.
  if (goalkeeper* keeper = goalkeeper::instance.get())
    if (Transform* hand = keeper->rightHandTransform.get()) return *hand;
  return touchedVolume.transform();
}

}  // namespace

void football::OnTriggerEnter(Collider& other) {
  GameManager& gm = *GameManager::instance;
  GameObject& touched = other.gameObject();
  Transform& root = other.transform().root();

  if (touched.CompareTag(tags::kNet) && !goalOnce) {
    stopCurve(false);
    ballRepositionFunc();
    goalOnce = true;
    gm.goalFunc();
    rb->SetDrag(1.5f);
  }

  const bool receivable = !gm.footballTriged && !gm.outBool && !goalOnce;
  if (touched.CompareTag(tags::kChest) && receivable) {
    stopBall();
    gm.footballTriged = true;
    gm.activeTimerFunc(false);
    takeBallFromOpponent();
    if (TeamPlayer* p = NPC_Registery::GetNPC(root)) p->lookATCheckFunc();
  }
  if (touched.CompareTag(tags::kLegs) && receivable) {
    stopBall();
    gm.ballPickedByPlayerBool = true;
    gm.followFootballTriggerObjectFunc(false);
    gm.footballTriged = true;
    gm.activeTimerFunc(false);
    takeBallFromOpponent();
    if (TeamPlayer* p = NPC_Registery::GetNPC(root)) {
      p->lookATCheckFunc();
      takePossession(gm, *p, logtext::kLegTouched, logtext::kLegTouchedPlayer);
    }
  }
  if (touched.CompareTag(tags::kHead) && receivable) {
    rb->SetDrag(0.f);
    Time::timeScale = 1.f;
    ballRepositionFunc();
    gm.ballPickedByPlayerBool = true;
    rb->SetVelocity(Vector3(0.f));
    gm.followFootballTriggerObjectFunc(false);
    gm.footballTriged = true;
    gm.activeTimerFunc(false);
    if (TeamPlayer* p = NPC_Registery::GetNPC(root)) {
      p->headShotFunc();
      p->headAnimation();
      takePossession(gm, *p, logtext::kHeadTouched, logtext::kHeadTouchedPlayer);
    }
  }
  if (touched.CompareTag(tags::kFollowFootball) && gm.groundHitCount > 0) followTriggerRule(root.gameObject());

  if (touched.CompareTag(tags::kOut) && !missOrOutBool && !goalOnce) {
    Time::timeScale = 1.f;
    missOrOutBool = true;
    goalOnce = true;
    gm.missedOrOutFunc("OUT");
  }
  if (touched.CompareTag(tags::kMiss) && !missOrOutBool && !goalOnce) {
    Time::timeScale = 1.f;
    missOrOutBool = true;
    goalOnce = true;
    gm.missedOrOutFunc("MISSED");
  }
  if (touched.CompareTag(tags::kGoalkeeperBody) && !goalOnce) {
    Time::timeScale = 1.f;
    goalOnce = true;
    stopCurve(false);
    gm.missedOrOutFunc("SAVED");
    Debug::Log(logtext::kKeeperBodySave);
    bounceOff(touched.transform().up());
  }
  if (touched.CompareTag(tags::kGoalkeeperHand) && !goalOnce) {
    Time::timeScale = 1.f;
    goalOnce = true;
    stopCurve(false);
    rb->SetVelocity(Vector3(0.f));
    ballRepositionFunc();
    catchInHand(saveHand(touched));
    gm.missedOrOutFunc("SAVED");
    Debug::Log(logtext::kKeeperHandSave);
  }
}

void football::OnCollisionEnter(const Collision& collision) {
  GameManager& gm = *GameManager::instance;
  GameObject& hit = *collision.gameObject;
  // A solid contact (the pitch, a post, the net, a player) ends the bend where it is.
  stopCurve(false);

  // The netting takes the pace and the spin off the ball: it drops where it met the net
  // and does not roll back out.
  if (hit.CompareTag(tags::kGoalNet)) {
    rb->SetVelocity(rb->velocity() * kNetGive);
    rb->SetAngularVelocity(Vector3(0.f));
  }

  if (hit.CompareTag(tags::kGround)) {
    ++gm.groundHitCount;
    reportLongPassLanding();
    Tweens::Pause(&*ballMesh);  // spin and curve offset stop
    if (gm.footballhitgroundBool) {
      gm.footballhitgroundBool = false;
      dustParticle->Play();
      GamePlay_SoundManager::instance->ballSound->Play();
      Debug::Log(logtext::kGroundBounce);
      Time::timeScale = 1.f;
      rb->SetDrag(0.5f);
    }
  }
  // Once a team-mate has received the ball it is his: an opponent running into it while
  // he turns with it takes nothing.
  if (hit.CompareTag(tags::kAI) && !gm.deadBool && !goalOnce && !gm.footballTriged) {
    Time::timeScale = 1.f;
    Debug::Log(logtext::kOpponentHit);
    gm.deadBool = true;
    gm.activeTimerFunc(false);  // his clearance ends the attempt
    ballRepositionFunc();
    if (opponentPlayerAI* o = NPC_Registery::GetOpponentPlayer(hit.transform().root())) {
      o->followTrigerFunc(false);
      o->lookAtballBool = false;
      o->ballChildBool = true;
      o->tackelAndOutFunc();
      o->runAnimFunc();
      gm.opponentWithBall = &o->gameObject();
    }
  }
}

void football::OnCollisionExit(const Collision& /*collision*/) {}

void football::takeBallFromOpponent() {
  GameManager& gm = *GameManager::instance;
  if (GameObject* taker = gm.opponentWithBall.get()) {
    if (opponentPlayerAI* o = NPC_Registery::GetOpponentPlayer(taker->transform())) o->ballChildBool = false;
    else if (auto* o2 = taker->GetComponent<opponentPlayerAI>()) o2->ballChildBool = false;
    gm.opponentWithBall.reset();
  }
}

void football::stopBall() {
  stopCurve(false);
  rb->SetDrag(0.f);
  Time::timeScale = 1.f;
  ballRepositionFunc();
  rb->SetVelocity(Vector3(0.f));
}

void football::followTriggerRule(GameObject& r) {
  GameManager& gm = *GameManager::instance;

  // Team-mate half. Without both possession references there is nothing to compare
  // with, and the handling ends here.
  GameObject* last = gm.lastPlayerWithBall.get();
  GameObject* crnt = gm.CrntPlayerWithBall.get();
  if (!last || !crnt) return;
  if (&r != last && &r != crnt && r.CompareTag(tags::kPlayer) && !gm.playerHaveBallBool && !goalOnce) {
    TeamPlayer* p = NPC_Registery::GetNPC(r.transform());
    if (!p) return;
    if (!gm.ballPickedByPlayerBool) {
      Debug::Log({logtext::kFollowTeamPlayer, p->gameObject().name});
      gm.lastPlayerWithBall = crnt;
      if (TeamPlayer* lp = NPC_Registery::GetNPC(crnt->transform())) lp->idleAnimation();
      gm.CrntPlayerWithBall = &p->gameObject();
      p->runForwardAnimation();
    }
    p->followTrigerFunc(false);
    Debug::Log({logtext::kFollowTriggered, NameText(gm.CrntPlayerWithBall), logtext::kFollowTriggeredOpponent,
                p->gameObject().name});
    return;
  }

  // Opponent half.
  GameObject* lastO = gm.lastOpponentChasingBall.get();
  GameObject* crntO = gm.crntOpponentChasingBall.get();
  if (!lastO || !crntO) return;
  if (&r == lastO || &r == crntO || !r.CompareTag(tags::kAI) || goalOnce) return;
  opponentPlayerAI* o = NPC_Registery::GetOpponentPlayer(r.transform());
  if (!o) return;
  Debug::Log({logtext::kFollowOpponent, o->gameObject().name});
  gm.lastOpponentChasingBall = crntO;
  if (opponentPlayerAI* lo = NPC_Registery::GetOpponentPlayer(crntO->transform())) lo->randomAnimation();
  Debug::Log({logtext::kIdleOpponentFromBall, NameText(gm.lastOpponentChasingBall)});
  gm.crntOpponentChasingBall = &o->gameObject();
  o->activeOpponentAIFunc();
  Debug::Log({logtext::kActivePlayerFromBall, o->gameObject().name, "  ", NameText(gm.crntOpponentChasingBall)});
}

void football::bounceOff(const Vector3& n) {
  const Vector3 u = Math::Normalized(rb->velocity());
  // Mirrors the direction about n, which must have unit length: u (0.6, -0.8, 0) with n (0, 1, 0)
  // has dot product -0.8 and becomes (0.6, 0.8, 0). Only the direction of the old velocity is
  // used, not its speed.
  rb->SetVelocity((u - 2.f * glm::dot(u, n) * n) * 1000.f * Time::deltaTime);
}

void football::catchInHand(Transform& hand) {
  // The body goes first; otherwise the simulation could keep moving the ball away from the hand it
  // is parented to.
  removeRigidbody();
  transform().SetPosition(hand.position());
  transform().SetParent(&hand, true);
}

}  // namespace game
