/*
 * Turns contacts around the goal into goalkeeper reactions or the end of an attempt, and makes
 * wall men jump. Contacts are filtered by tag and acted on through the shared goalkeeper or match
 * hub; his dives and runs are no longer set off once the attempt is decided. The jump instead
 * follows a hub event, subscribed while the component is enabled.
 */
#include "match/players/goal_area_triggers.h"

#include "base/log_texts.h"
#include "base/tags.h"

#include "match/game_manager.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "match/players/goalkeeper.h"
#include "platform/tween.h"

namespace game {
using namespace pl;

void goalkeeperSpeedUpTrigger::OnTriggerEnter(Collider& other) {
  GameManager& gm = *GameManager::instance;
  // Full matches only: training layouts and short matches stand near the line.
  if (!other.gameObject().CompareTag(tags::kPlayer) || gm.trainingLvlBool || gm.shortMatchBool ||
      gm.goalkeeperSpeedUpForOnceBool)
    return;
  gm.goalkeeperSpeedUpForOnceBool = true;
  Animator& anim = *goalkeeper::instance->animator;
  // Added to the pace his skill already set, not put in its place: 1.0 becomes 1.15.
  anim.SetSpeed(anim.speed() + kSpeedUp);
  Debug::Log(logtext::kKeeperSpeedUp);
  if (Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
}

void goalouterboundary::OnTriggerEnter(Collider& other) {
  goalkeeper& gk = *goalkeeper::instance;
  if (gk.attemptDecided()) return;  // he reacts no more once the attempt is decided
  // The call does nothing while he is already running out or a team-mate has the ball.
  if (other.gameObject().CompareTag(tags::kFootball)) gk.runForBallFunc();
  if (other.gameObject().CompareTag(tags::kGoalkeeper)) gk.goBackToGoalNetFunc();
}

void leftdive::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(tags::kFootball)) return;
  goalkeeper& gk = *goalkeeper::instance;
  if (gk.attemptDecided()) return;
  gk.animator->SetTrigger(gk.goalKeeperLeftDivingAnim);
  // Left true, his Update would go on turning him towards the ball during the dive.
  gk.lookAtBallBool = false;
}

void rightdive::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(tags::kFootball)) return;
  goalkeeper& gk = *goalkeeper::instance;
  if (gk.attemptDecided()) return;
  gk.animator->SetTrigger(gk.goalKeeperRightDivingAnim);
  gk.lookAtBallBool = false;
}

void wallJump::OnEnable() {
  if (GameManager* gm = GameManager::instance.get()) gm->playersPassMovement.AddListener(this, &wallJump::jumpFunc);
}

void wallJump::OnDisable() {
  if (GameManager* gm = GameManager::instance.get()) gm->playersPassMovement.RemoveListener(this, &wallJump::jumpFunc);
}

void wallJump::jumpFunc() {
  Transform& t = transform();
  // Two loops of half the time each: 0.35 s up, then the mirrored loop brings him down to his
  // starting height at 0.7 s.
  Tweens::LocalMoveY(t, t.localPosition().y + kWallJumpHeight, kWallJumpTime * 0.5f)
      .SetEase(Ease::OutQuad)
      .SetLoops(2, LoopType::Yoyo);
}

void StandingObstacles::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag(tags::kFootball))
    GameManager::instance->activeBlackPanelFunc();
}

}  // namespace game
