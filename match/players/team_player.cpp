/*
 * Takes a team-mate from receiving the ball to the stop in play where the user aims. A chest or
 * leg contact enters lookATCheckFunc, which either kicks at once or raises searchPlayerBool;
 * Update then picks a target, turns him towards it and finishes in kickshotFunc. A header goes
 * straight to headShotFunc, and both shots end in readyToshotFunc, which freezes play and sets up
 * the aiming view. The steps between frames are carried by searchPlayerBool, LookAtGoalBool and
 * startLookBool, so receptionStep depends on the order in which it tests them.
 */
#include "match/players/team_player.h"

#include "base/log_texts.h"
#include "base/pitch_geometry.h"
#include "match/football.h"
#include "match/game_manager.h"
#include "match/players/goalkeeper.h"
#include "platform/animation.h"
#include "platform/cameras.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "match/players/log_text.h"
#include "match/players/npc_registery.h"
#include "match/players/require.h"

#include <limits>

namespace game {
using namespace pl;

void TeamPlayer::Awake() {
  // The normal turning rate. A reception lowers it to 10 and readyToshotFunc puts it back.
  lookATSpeed = 20.f;
  rb = GetComponent<Rigidbody>();
}

void TeamPlayer::OnEnable() {
  NPC_Registery::Register(transform(), *this);
  // The hub instance has to be set before a team-mate is enabled.
  GameManager& gm = *GameManager::instance;
  gm.onFreez.AddListener(this, &TeamPlayer::OnFreez);
  gm.onPlayerGoal.AddListener(this, &TeamPlayer::onPlayerGoalFunc);
  gm.onPlayerDefeat.AddListener(this, &TeamPlayer::onPlayerDefeatFunc);
  gm.collideZPos.AddListener(this, &TeamPlayer::colliderZPos);
  gm.footballFollowTrigger.AddListener(this, &TeamPlayer::followFootballObjectTrigPlayerFunc);
  gm.animateAllPlayers.AddListener(this, &TeamPlayer::animteAnyPlayerAnimationFunc);
  gm.disablePlayersCams.AddListener(this, &TeamPlayer::disableAllVCamsFunc);
  gm.playersPassMovement.AddListener(this, &TeamPlayer::playersPassingMovementFunc);
}

void TeamPlayer::OnDisable() {
  NPC_Registery::Unregister(transform());
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;  // the hub went first (scene unload)
  // These removals mirror the AddListener calls in OnEnable one for one; keep the two lists in
  // step.
  gm->onFreez.RemoveListener(this, &TeamPlayer::OnFreez);
  gm->onPlayerGoal.RemoveListener(this, &TeamPlayer::onPlayerGoalFunc);
  gm->onPlayerDefeat.RemoveListener(this, &TeamPlayer::onPlayerDefeatFunc);
  gm->collideZPos.RemoveListener(this, &TeamPlayer::colliderZPos);
  gm->footballFollowTrigger.RemoveListener(this, &TeamPlayer::followFootballObjectTrigPlayerFunc);
  gm->animateAllPlayers.RemoveListener(this, &TeamPlayer::animteAnyPlayerAnimationFunc);
  gm->disablePlayersCams.RemoveListener(this, &TeamPlayer::disableAllVCamsFunc);
  gm->playersPassMovement.RemoveListener(this, &TeamPlayer::playersPassingMovementFunc);
}

void TeamPlayer::Start() {
  gameManager = GameManager::instance;
  // As a root object he is found by registry look-ups through a collider's root, and
  // nearestPlayerFunc, which measures from root(), gets his own position and not a shared
  // parent's.
  transform().DetachFromParent();
  animator = GetComponent<Animator>();
  capsuleCollider = GetComponent<CapsuleCollider>();
  football = gameManager->football;
  lookAtballBool = true;
  // OnFreez restores this speed after setting the animator to 0.
  playerAnimSpeed = gameManager->playerAnimSpeed;
  animator->SetSpeed(playerAnimSpeed);
  playerNumFunc();
  // Needs both the animator and the hub's parameter name, so it comes after they are taken.
  idleAnimation();
}

void TeamPlayer::Update() { receptionStep(); }

// ---------------------------------------------------------------------------------------
// Reception

void TeamPlayer::receptionStep() {
  GameManager& gm = *gameManager;
  if (lookAtballBool) lookAtFunc(*football);

  if (searchPlayerBool) {
    // Cleared at once so that the target is chosen, and the draw made, a single time per
    // reception.
    searchPlayerBool = false;
    const float g = goalDistance();
    GameObject* target = &*gm.Goal;
    // Beyond 45 units outside training, one draw in three looks for a team-mate. At 50 units, r =
    // 2 calls nearestPlayerFunc while 0 and 1 keep the goal as target; at 45 or nearer nothing is
    // drawn.
    if (g > 45.f && !gm.trainingLvlBool) {
      const int r = Random::Range(0, 3);
      Debug::Log({logtext::kPlayerProbability, NumText(r)});
      if (r == 2) target = &nearestPlayerFunc();
    }
    objectToFollow = target;
    LookAtGoalBool = true;
    gm.playerHaveBallBool = true;
    // Ball watching must be off during the turn, or two lookAtFunc calls per frame would pull him
    // towards different targets.
    lookAtballBool = false;
    lookATSpeed = 10.f;
  }

  if (LookAtGoalBool) {
    GameObject& target = *objectToFollow;
    lookAtFunc(target);
    updateBallPosFunc();
    const float g = goalDistance();
    // Measured after this frame's turn, so the shot comes on the very frame that brings him within
    // 5 degrees.
    const float alpha = Math::Angle(transform().forward(), target.transform().position() - transform().position());
    if (alpha <= 5.f) {
      kickshotFunc();
      LookAtGoalBool = false;
    } else {
      Debug::Log(logtext::kLookAtRunPerfect);
    }
    // The flag is tested again because a shot just above has cleared it. Within 20 units he does
    // not wait to line up: at 18 units and 40 degrees off, he turns for another 0.2 s and then
    // shoots whatever angle is left.
    if (g <= 20.f && LookAtGoalBool) {
      LookAtGoalBool = false;
      updateGoalLooKAtFunc();
      Debug::Log(logtext::kDistanceLessThan20);
    }
  }

  // Also runs on the frame that updateGoalLooKAtFunc raises the flag, and then until wait clears
  // it.
  if (startLookBool) {
    lookAtFunc(*objectToFollow);
    updateBallPosFunc();
  }
}

void TeamPlayer::lookAtFunc(GameObject& target) {
  const Vector3 t = target.transform().position();
  const Vector3 self = transform().position();
  // Height is left out so he stays upright while turning to a target above or below him.
  targetRotation = Math::LookRotation(Vector3(t.x - self.x, 0.f, t.z - self.z), Math::Up);
  // Each call covers lookATSpeed * deltaTime of the remaining angle. At a rate of 10 and a 0.02 s
  // frame that is one fifth, so the turn eases out instead of running at a constant speed.
  transform().SetRotation(Math::Slerp(transform().rotation(), targetRotation, lookATSpeed * Time::deltaTime));
  lookAtObject = &target;
}

void TeamPlayer::updateBallPosFunc() {
  Transform& ball = football->transform();
  // Halves the gap to ballPoint on each call, for example 1.6, 0.8, 0.4. The ball glides in
  // without quite arriving, and kickshotFunc closes the rest.
  ball.SetPosition((ball.position() + ballPoint->position()) * 0.5f);
}

GameObject& TeamPlayer::nearestPlayerFunc() {
  GameManager& gm = *gameManager;
  const Vector3 self = transform().position();
  const Vector3 goal = gm.Goal->transform().position();
  // Gathers candidates between him and the goal; the loop below decides which of them qualifies.
  Physics::OverlapCapsuleNonAlloc(self, goal, 60.f, overlap_, gm.playerLayer);
  const float selfToGoal = Math::Distance(goal, self);
  float best = std::numeric_limits<float>::infinity();
  for (Collider* c : overlap_) {
    Debug::Log({logtext::kPlayersInRadius, NameText(&c->gameObject())});
    // Skips a collider that sits on his own transform.
    if (&c->transform() == &transform()) continue;
    // A collider may sit on a child object, so distances are taken from the root.
    const Vector3 p = c->transform().root().position();
    const float d = Math::Distance(p, self);
    // A candidate must also be nearer the goal than he is. From 50 units out, a team-mate 12 away
    // and 40 from the goal qualifies, while one 8 away but 55 from the goal does not.
    if (d < best && Math::Distance(p, goal) < selfToGoal) {
      nearestPlayer = &c->gameObject();
      best = d;
    }
  }
  return nearestPlayer ? *nearestPlayer : *gm.Goal;
}

void TeamPlayer::kickshotFunc() {
  // The ball is put in place first because readyToshotFunc positions the player relative to where
  // it lies.
  football->transform().SetPosition(ballPoint->position());
  kickAnimation();
  readyToshotFunc();
}

void TeamPlayer::headShotFunc() {
  football->transform().SetPosition(headPoint->position());
  const Vector3 p = transform().position();
  // He rises for the header and lands again: his feet stay on the pitch.
  transform().SetPosition(Vector3(p.x, pitch::kSurfaceY, p.z));
  // Lowering him can carry headPoint along, so the ball is placed again. The height test in
  // stepBesideBall reads this final position.
  football->transform().SetPosition(headPoint->position());
  readyToshotFunc();
}

void TeamPlayer::updateGoalLooKAtFunc() {
  startLookBool = true;
  // receptionStep keeps turning him during these 0.2 s; the kick comes from wait.
  Invoke(&TeamPlayer::wait, 0.2f);
}

void TeamPlayer::wait() {
  // Cleared before the shot, or the next Update would go on turning him and dragging the ball
  // after the aim is set up.
  startLookBool = false;
  kickshotFunc();
}

void TeamPlayer::readyToshotFunc() {
  GameManager& gm = *gameManager;
  // Play stops for the user: the ball is this player's, whoever held it before.
  football::instance->takeBallFromOpponent();
  // Hidden while the user aims; OnFreez shows it again on release.
  showNumber(false);
  gm.freezeAllPlayers(true);
  // Has to come before assignCamFunc, which measures the goal distance from his new place and
  // frames the cameras on him.
  stepBesideBall();
  Tweens::Pause(&*football::instance->ballMesh);
  // Gives the ball his heading, so its forward axis starts out along his.
  football->transform().SetRotation(transform().rotation());
  assignCamFunc();
  gm.freezeFootball(true);
  gm.linesVector->SetActive(true);
  gm.playerColliderZPositionFunc(-2.f);
  gm.camScrollBtn->SetActive(true);
  gm.lineRender->SetActive(true);
  // Freed from any parent, so that the parent's later movement cannot carry it along.
  football->transform().DetachFromParent();
  gm.followFootballTriggerObjectFunc(false);
  gm.deadBool = true;
  lookATSpeed = 20.f;
  gm.hitBool = false;
  gm.footballHitTrigger->SetActive(true);
}

void TeamPlayer::assignCamFunc() {
  GameManager& gm = *gameManager;
  // From 61 units up the far camera is chosen, from 16.5 to just under 61 the middle one, and
  // below that the close one: 40 and exactly 16.5 both give the middle. A distance that is not a
  // number matches no branch and leaves the current camera in place.
  const float g = goalDistance();
  if (g >= 61.f) {
    gm.virtualCam = farPlayerCam;
    Debug::Log(logtext::kPlayerFarCam);
  } else if (g >= 16.5f) {
    gm.virtualCam = midPlayerCam;
    Debug::Log(logtext::kPlayerMidCam);
  } else if (g < 16.5f) {
    gm.virtualCam = closePlayerCam;
    Debug::Log(logtext::kPlayerCloseCam);
  }
  // All three are reframed, not just the chosen one, and unset ones are skipped.
  for (const Ref<VirtualCamera>& cam : {farPlayerCam, midPlayerCam, closePlayerCam})
    if (cam) frameAimCamera(*cam);
  gm.activeFootballCamFunc(false);
}

void TeamPlayer::frameAimCamera(VirtualCamera& cam) const {
  NarrowFraming& f = cam.narrow;
  // Without this, points from an earlier shot would pile up with the new ones.
  f.Clear();
  if (GameObject* ball = gameManager->football.get()) f.Add(&ball->transform());
  f.Add(&transform());
  if (headPoint) f.Add(headPoint);
  // Counted here on purpose of order: the ball, his feet and his head are in, while the goal and
  // keeper points added below are not. Moving this line down would make those required as well.
  f.required = f.count;
  if (GameObject* goal = gameManager->Goal.get()) {
    constexpr float kHalfMouth = pitch::kGoalMouthWidth * 0.5f;
    // Two x offsets by two heights give the four corners of the goal mouth, relative to the goal's
    // transform.
    for (const float x : {-kHalfMouth, kHalfMouth})
      for (const float y : {0.f, pitch::kGoalMouthHeight}) f.Add(&goal->transform(), {x, y, 0.f});
  }
  // The keeper from his boots to the bar's height above them: as high as he reaches.
  if (goalkeeper* keeper = goalkeeper::instance.get()) {
    f.Add(&keeper->transform());
    f.Add(&keeper->transform(), {0.f, pitch::kGoalMouthHeight, 0.f});
  }
}

// ---------------------------------------------------------------------------------------
// Hub events

void TeamPlayer::OnFreez(bool condition) {
  rb->SetIsKinematic(condition);
  if (condition) {
    animator->SetSpeed(0.f);
  } else {
    animator->SetSpeed(playerAnimSpeed);
    // Watching resumes 0.2 s after the release and not at once, unlike the opponents.
    Invoke(&TeamPlayer::activelookatBallBoolFunc, 0.2f);
    showNumber(true);
  }
}

void TeamPlayer::stepBesideBall() {
  // Where the ball lies, in his own axes, while the user aims: ahead of his right boot,
  // where his cameras behind his right shoulder see it clear of his legs. He moves, not
  // the ball: the ball the user touches is the ball that is kicked.
  static constexpr Vector3 kBallBesideBoot{0.75f, 0.f, 1.45f};
  const Vector3 ball = football->transform().position();
  const Vector3 self = transform().position();
  if (ball.y - self.y > 1.f) return;  // a header: the ball is above him
  // Solves ball = stand + rotation * offset for stand. With no rotation and the ball at x 10, z
  // 20, he stands at x 9.25, z 18.55.
  Vector3 stand = ball - transform().rotation() * kBallBesideBoot;
  // Keeps his own height, so a ball slightly off the ground does not lift him.
  stand.y = self.y;
  transform().SetPosition(stand);
  // The physics body gets the same position, so that it and the transform agree.
  if (Rigidbody* body = rb.get()) body->MovePosition(stand);
}

// numberHidden_ records that this method did the hiding. A label that was already off for another
// reason is therefore not switched on at release, and repeated calls change nothing.
void TeamPlayer::showNumber(bool on) {
  TextLabel* number = playerName_Text.get();
  if (!number) return;
  if (!on && number->enabled()) {
    number->SetEnabled(false);
    numberHidden_ = true;
  } else if (on && numberHidden_) {
    number->SetEnabled(true);
    numberHidden_ = false;
  }
}

void TeamPlayer::activelookatBallBoolFunc() {
  lookAtballBool = true;
  // Drops an unfinished turn to a target, which would otherwise compete with watching the ball.
  LookAtGoalBool = false;
}

void TeamPlayer::onPlayerGoalFunc() { trigger(gameManager->playerClapAnim); }
void TeamPlayer::onPlayerDefeatFunc() { trigger(gameManager->playerAngerAnim); }

void TeamPlayer::colliderZPos(float pos) {
  CapsuleCollider& c = *capsuleCollider;
  const Vector3 old = c.center();
  // Shifts the capsule along his own forward axis while the body itself stays put.
  c.SetCenter(Vector3(old.x, old.y, pos));
}

void TeamPlayer::followFootballObjectTrigPlayerFunc(bool con) {
  // Only the hand-back to the last holder waits; switching off takes effect at once for him too.
  if (con && gameManager->lastPlayerWithBall == &gameObject()) {
    Invoke(&TeamPlayer::waitToEnableCollider, 1.f);
    return;
  }
  setFollowTrigger(con);
}

void TeamPlayer::waitToEnableCollider() { setFollowTrigger(true); }
void TeamPlayer::animteAnyPlayerAnimationFunc(std::string anim) { trigger(anim); }

void TeamPlayer::disableAllVCamsFunc() {
  closePlayerCam->gameObject().SetActive(false);
  midPlayerCam->gameObject().SetActive(false);
  farPlayerCam->gameObject().SetActive(false);
}

void TeamPlayer::playersPassingMovementFunc() {
  // Within 30 units of the goal he holds his place.
  if (goalDistance() <= 30.f) return;
  const float x = transform().position().x;
  // Only players wide of the centre jog: x = 12 jogs right for 1.5 s, while x = 4 starts no jog,
  // though stopFunc still follows and sets the movement to 0.
  if (x > 10.f) jogrightFunc();
  else if (x < -10.f) jogleftFunc();
  Invoke(&TeamPlayer::stopFunc, 1.5f);
}

// ---------------------------------------------------------------------------------------
// Operations from the probe and the ball

void TeamPlayer::activePlayer() {
  // Once the hub's flag is up he idles for half a second before running; until then he runs
  // immediately.
  if (gameManager->lookChekBool) {
    idleAnimation();
    Invoke(&TeamPlayer::runForwardAnimation, 0.5f);
  } else {
    runForwardAnimation();
  }
  Debug::Log({logtext::kActivePlayerName, gameObject().name});
}

void TeamPlayer::lookATCheckFunc() {
  GameManager& gm = *gameManager;
  // The flag lives on the hub, so it is shared by the whole team. The contact that finds it down
  // raises it and shoots without choosing a target; later contacts, by whichever player, go
  // through the search in receptionStep.
  if (!gm.lookChekBool) {
    gm.lookChekBool = true;
    kickshotFunc();
  } else {
    searchPlayerBool = true;
  }
}

void TeamPlayer::runForwardAnimation() { trigger(gameManager->playerRunForwardAnim); }
void TeamPlayer::idleAnimation() { setMovement(0.f); }
void TeamPlayer::followTrigerFunc(bool condition) { setFollowTrigger(condition); }
void TeamPlayer::onchestTriggerFunc() { lookATCheckFunc(); }
void TeamPlayer::onLegtriggerFunc() { lookATCheckFunc(); }
// A header bypasses lookATCheckFunc, so there is no target search or turn and lookChekBool stays
// as it was.
void TeamPlayer::onHeadTriggerFunc() {
  headShotFunc();
  headAnimation();
}
// The movement methods write one animator parameter: 0 idle, 1 forward, 2 backward, 3 left, 4
// right. Each value replaces the last and holds until another is set, whereas runForwardAnimation
// fires a trigger.
void TeamPlayer::jogForwardFunc() { setMovement(1.f); }
void TeamPlayer::jogBackwardFunc() { setMovement(2.f); }
void TeamPlayer::randomAnimation() { setMovement(0.f); }
void TeamPlayer::kickAnimation() { trigger(gameManager->playerKickAnim); }
void TeamPlayer::headAnimation() { trigger(gameManager->playerHeadAnim); }
void TeamPlayer::jogleftFunc() { setMovement(3.f); }
void TeamPlayer::jogrightFunc() { setMovement(4.f); }
void TeamPlayer::stopFunc() { setMovement(0.f); }

// The upper bound is exclusive, giving 1 to 11; two players may draw the same number.
void TeamPlayer::playerNumFunc() { playerName_Text->text = std::to_string(Random::Range(1, 12)); }

// ---------------------------------------------------------------------------------------

void TeamPlayer::setMovement(float value) { animator->SetFloat(gameManager->playerMovementAnim, value); }
void TeamPlayer::trigger(const std::string& name) { animator->SetTrigger(name); }

// Switches the box alone and leaves its object active; a missing box throws MissingReference.
void TeamPlayer::setFollowTrigger(bool on) {
  Need(footballfollowTriggerObject->GetComponent<BoxCollider>(), "follow-trigger box").SetEnabled(on);
}

float TeamPlayer::goalDistance() const {
  // A straight line that includes any height difference, taken from the player and not from the
  // ball.
  return Math::Distance(transform().position(), gameManager->Goal->transform().position());
}

}  // namespace game
