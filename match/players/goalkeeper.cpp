#include "match/players/goalkeeper.h"

#include "base/log_texts.h"
#include "base/tags.h"
#include "match/football.h"
#include "match/game_manager.h"
#include "match/players/goalkeeper_geometry.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <cmath>

namespace game {
using namespace pl;

namespace {
// Height of the marker disc above the pitch's reference level.
constexpr float kMarkerY = -105.896f;
// Height of the keeper's feet once a scoop has played out.
constexpr float kStandY = -106.2992f;
// Seconds from the scoop until the ball is held at his chest.
constexpr float kScoopGathered = 0.9f;
// The fastest ball he runs out for is the fastest he can gather from the ground.
constexpr float kLooseBallSpeed = 10.f;
}  // namespace

// ---------------------------------------------------------------------------------------
// Lifecycle

void goalkeeper::Awake() {
  instance = this;
  lookAtBallBool = true;
}

void goalkeeper::OnEnable() {
  GameManager& gm = *GameManager::instance;
  gm.onFreez.AddListener(this, &goalkeeper::freezeGoalKeeper);
  gm.onPlayerGoal.AddListener(this, &goalkeeper::goalKeeperDefeatAnimFunc);
  gm.onPlayerDefeat.AddListener(this, &goalkeeper::goalKeeperVictoryAnimFunc);
}

void goalkeeper::OnDisable() {
  // The hub may already be gone when the scene is torn down.
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  gm->onFreez.RemoveListener(this, &goalkeeper::freezeGoalKeeper);
  gm->onPlayerGoal.RemoveListener(this, &goalkeeper::goalKeeperDefeatAnimFunc);
  gm->onPlayerDefeat.RemoveListener(this, &goalkeeper::goalKeeperVictoryAnimFunc);
}

void goalkeeper::Start() {
  gameManager = GameManager::instance;
  transform().DetachFromParent();
  rb = GetComponent<Rigidbody>();
  animator = GetComponent<Animator>();
  GameObject& ball = *gameManager->football;
  footballTransform = &ball.transform();
  footballRigidBody = ball.GetComponent<Rigidbody>();
  ballScript_ = ball.GetComponent<football>();
}

void goalkeeper::getAnimNamesFunc() {
  goalKeeperIdleAnim = "idle";
  goalKeeperleftFootStepAnim = "left side steps";
  goalKeeperRightFootStepAnim = "right side steps";
  goalKeeperLeftDivingAnim = "left diving";
  goalKeeperRightDivingAnim = "right diving";
  goalKeeperRunForwardAnim = "run forward";
  goalKeeperScoopBallAnim = "scoop";
  goalKeeperLeftBodyBlockAnim = "left body block";
  goalKeeperRightBodyBlockAnim = "right body block";
  goalKeeperLeftCatchAnim = "left_catch";
  goalKeeperRightCatchAnim = "right_catch";
  goalKeeperDefeatSadAnim = "defeat";
  goalKeeperVictoryAnim = "clapping";
  goalKeeperLeftUpCatchAnim = "left up catch";
  goalKeeperRightUpCatchAnim = "right up catch";
}

// ---------------------------------------------------------------------------------------
// The per-frame loop

void goalkeeper::applySkill() {
  skillApplied_ = true;
  skill = levelSkill;
  animator->SetSpeed(skill.diveSpeed);
  handCount_ = 0;
  for (int i = 0; i < transform().childCount() && handCount_ < hands_.size(); ++i) {
    GameObject& child = transform().GetChild(i).gameObject();
    if (!child.CompareTag(tags::kGoalkeeperHand)) continue;
    if (BoxCollider* box = child.GetComponent<BoxCollider>()) hands_[handCount_++] = {box, box->size()};
  }
  setReach(skill.reach);
}

void goalkeeper::setReach(float reach) {
  shotReach = reach;
  // Longer arms: the hand volumes grow across and up, not along his facing.
  for (std::size_t i = 0; i < handCount_; ++i)
    if (BoxCollider* box = hands_[i].box.get())
      box->SetSize({hands_[i].size.x * reach, hands_[i].size.y, hands_[i].size.z * reach});
}

void goalkeeper::Update() {
  // The drivers write the level's skill before play starts; take it once.
  if (!skillApplied_) applySkill();
  // His reach also lengthens (or shortens) the travel of his steps and dives: the part
  // of the last root motion beyond 1× is added along the ground.
  if (skill.reach != 1.f && animator->enabled()) {
    const Vector3 m = animator->lastRootMotion();
    if (m.x != 0.f || m.z != 0.f) {
      Transform& t = transform();
      t.SetPosition(t.position() + Vector3(m.x, 0.f, m.z) * (skill.reach - 1.f));
    }
  }
  GameManager& gm = *gameManager;
  const GameObject& ball = *gm.football;
  if (attemptDecided()) return afterOutcomeStep();
  if (lookAtBallBool) lookAtFunc(ball);
  if (lookAtGoalBool) lookAtFunc(*gm.Goal);

  const Vector3 self = transform().position();
  const Vector3 ballPos = ball.transform().position();
  yDistanceFromBall = std::fabs(self.y - ballPos.y);

  // A slow loose ball near the goal: run out for it (not for one a team-mate holds).
  if (Math::Distance(gm.Goal->transform().position(), ballPos) <= 15.f && !sphereBool && !ballHeldByTeamMate()) {
    // A ball caught in a hand has no body any more; it is not loose.
    if (Rigidbody* body = footballRigidBody.get()) {
      const float v = Math::Magnitude(body->velocity());
      if (v <= kLooseBallSpeed && yDistanceFromBall <= 3.f) {
        runForBallFunc();
        sphereBool = true;
      }
    }
  }

  // He commits when the ball is `reaction` seconds of flight away: later for a slow
  // ball, earlier (further out) for a hard one.
  const Rigidbody* ballBody = footballRigidBody.get();
  const float ballSpeedZ = ballBody ? std::fabs(ballBody->velocity().z) : 0.f;
  if (loopBool && std::fabs(self.z - ballPos.z) <= DecisionDistance(ballSpeedZ, skill.reaction)) {
    loopBool = false;
    decisionFunc();
  }

  // He gathers only a ball he can reach: a loose one at his feet. A shot flying past him
  // while he runs out is his hands' and body's to stop, or nobody's.
  if (scoopBallBool && Math::Distance(self, ballPos) < 3.f && ballBody && Math::Magnitude(ballBody->velocity()) <= kLooseBallSpeed)
    scoopStep();

  if (backToGoalBool && std::fabs(transform().position().z - gm.Goal->transform().position().z) <= 2.f) {
    backToGoalBool = false;
    goalkeeperResetFunc();
  }
}

void goalkeeper::scoopStep() {
  trigger(goalKeeperScoopBallAnim);
  lookAtBallBool = false;
  scoopBallBool = false;
  Transform& ball = *footballTransform;
  if (Rigidbody* body = footballRigidBody.get()) {
    body->SetVelocity(Vector3(0.f));
    body->SetIsKinematic(true);
  }
  ball.SetParent(&transform(), true);
  ball.SetPosition(ballPoint->transform().position());
  Invoke(&goalkeeper::setPosAfterScoopAnimFunc, 0.5f);
  // Nothing lets go of a scooped ball again, so the attempt ends as a save, as a catch
  // does (otherwise play would wait for ever): the ball is decided now, and the outcome
  // follows once the ball is gathered to his chest.
  football& b = *ballScript_;
  if (!b.goalOnce) {
    b.goalOnce = true;
    Invoke(&goalkeeper::scoopSaveFunc, kScoopGathered);
  }
}

bool goalkeeper::attemptDecided() const {
  const football* b = ballScript_.get();
  return b && b->goalOnce;
}

bool goalkeeper::ballHeldByTeamMate() const {
  const GameManager* gm = gameManager.get();
  if (!gm) return false;
  const Rigidbody* body = footballRigidBody.get();
  return gm->footballTriged || (body && body->isKinematic() && !attemptDecided());
}

void goalkeeper::afterOutcomeStep() {
  const Transform* hand = rightHandTransform.get();
  const Transform* ball = footballTransform.get();
  if (!hand || !ball || ball->parent() != hand) return;
  // Facing the field is facing −z, the heading of 180° he stands in at his line.
  const Quaternion field = Math::AngleAxis(180.f, Math::Up);
  transform().SetRotation(Math::Slerp(transform().rotation(), field, std::fmin(8.f * Time::deltaTime, 1.f)));
}

void goalkeeper::scoopSaveFunc() { gameManager->missedOrOutFunc("SAVED"); }

void goalkeeper::lookAtFunc(const GameObject& obj) {
  const Vector3 o = obj.transform().position();
  const Vector3 p = transform().position();
  const Vector3 d(o.x - p.x, 0.f, o.z - p.z);
  const Quaternion target = Math::LookRotation(d, Math::Up);
  transform().SetRotation(Math::Slerp(transform().rotation(), target, std::fmin(30.f * Time::deltaTime, 1.f)));
}

// ---------------------------------------------------------------------------------------
// Prediction and save choice

void goalkeeper::goalKeeperMovemnetFunc(const Transform& ball, const Vector3& target) {
  intersectPointFunc(ball, target);
  loopBool = true;
  sphereBool = true;
}

void goalkeeper::intersectPointFunc(const Transform& ball, const Vector3& target) {
  const Vector3 a = vectorLinePointA->position();
  const Vector3 b = vectorLinePointB->position();
  const Vector3 c = ball.position();
  Vector2 p = FindIntersection({a.x, a.z}, {b.x, b.z}, {c.x, c.z}, {target.x, target.z});
  // The further the ball has to travel to his line, the better he reads it and the
  // further across he gets his gloves: his read error shrinks and the reach of his
  // hands grows with the flight (the travel of his dives stays the skill's).
  const float flight = IsNoCrossing(p) ? 0.f : Math::Magnitude(Vector3(p.x - c.x, 0.f, p.y - c.z));
  setReach(ReachForFlight(skill.reach, flight));
  // His read of the crossing wanders by up to that error either way (the engine's seeded
  // generator: a headless run repeats).
  const float error = ReadError(skill.guess, flight);
  if (!IsNoCrossing(p) && error > 0.f) p.x += Random::Range(-error, error);
  GameObject& marker = intersecPointObject->gameObject();
  if (IsNoCrossing(p)) {
    marker.SetActive(false);
  } else {
    marker.SetActive(true);
    intersecPointObject->SetPosition({p.x, kMarkerY, p.y});
  }
  dotproductAndXDistanceFunc({p.x, 0.f, p.y});
}

void goalkeeper::dotproductAndXDistanceFunc(const Vector3& point) {
  const SaveDistances d = XDistances(transform().position().x, point.x, vectorLinePointA->position().x,
                                     vectorLinePointB->position().x);
  distaneX = d.distaneX;
  leftDistaneX = d.leftDistaneX;
  rightDistanceX = d.rightDistanceX;
}

void goalkeeper::decisionFunc() {
  switch (ChooseSave(distaneX, gameManager->trainingLvlBool)) {
    case SaveKind::BodyBlock: bodyBlockFunc(); break;
    case SaveKind::Dive: diveFunc(); break;
    case SaveKind::FootStep: footStepFunc(); break;
    case SaveKind::None: break;
  }
  lookAtBallBool = false;
  StartCoroutine(defaultWaitFunc(), "defaultWaitFunc");
}

void goalkeeper::playBySide(const std::string& left, const std::string& right) {
  switch (ChooseSide(leftDistaneX, rightDistanceX)) {
    case SaveSide::Left: trigger(left); break;
    case SaveSide::Right: trigger(right); break;
    case SaveSide::None: break;
  }
}

void goalkeeper::footStepFunc() { playBySide(goalKeeperleftFootStepAnim, goalKeeperRightFootStepAnim); }

void goalkeeper::diveFunc() { playBySide(goalKeeperLeftDivingAnim, goalKeeperRightDivingAnim); }

void goalkeeper::bodyBlockFunc() {
  switch (ChooseBlockHeight(yDistanceFromBall)) {
    case BlockHeight::Block: playBySide(goalKeeperLeftBodyBlockAnim, goalKeeperRightBodyBlockAnim); break;
    case BlockHeight::Catch: playBySide(goalKeeperLeftCatchAnim, goalKeeperRightCatchAnim); break;
    case BlockHeight::UpCatch: playBySide(goalKeeperLeftUpCatchAnim, goalKeeperRightUpCatchAnim); break;
  }
}

// ---------------------------------------------------------------------------------------
// Behaviour

void goalkeeper::freezeGoalKeeper(bool con) {
  rb->SetIsKinematic(con);
  animator->SetEnabled(!con);
}

void goalkeeper::goalKeeperDefeatAnimFunc() { trigger(goalKeeperDefeatSadAnim); }

void goalkeeper::goalKeeperVictoryAnimFunc() { trigger(goalKeeperVictoryAnim); }

void goalkeeper::runForBallFunc() {
  if (scoopBallBool || attemptDecided() || ballHeldByTeamMate()) return;
  lookAtBallBool = true;
  trigger(goalKeeperRunForwardAnim);
  scoopBallBool = true;
  Debug::Log(logtext::kKeeperRunForBall);
}

void goalkeeper::goBackToGoalNetFunc() {
  lookAtGoalBool = true;
  scoopBallBool = false;
  trigger(goalKeeperRunForwardAnim);
  backToGoalBool = true;
}

void goalkeeper::goalkeeperResetFunc() {
  setReach(skill.reach);
  trigger(goalKeeperIdleAnim);
  transform().SetRotation(Math::AngleAxis(180.f, Math::Up));
  lookAtGoalBool = false;
  sphereBool = false;
}

void goalkeeper::setPosAfterScoopAnimFunc() {
  Transform& t = transform();
  const Vector3 p = t.position();
  const Vector3 stand{p.x, kStandY, p.z};
  t.SetPosition(stand);
  // A root-motion move still pending on the body would put him back where he was.
  if (Rigidbody* body = rb.get()) body->MovePosition(stand);
  // The quaternion's y component read as degrees: a turn of at most one degree, which
  // leaves the keeper facing about +z.
  t.SetRotation(Math::AngleAxis(t.rotation().y, Math::Up));
}

Coroutine goalkeeper::defaultWaitFunc() {
  // The state read here is the one current when the save is chosen: the trigger set a
  // moment ago takes effect at the animator's next evaluation.
  const float wait = animator->GetCurrentStateLength();
  co_await WaitForSeconds{wait};
  if (!ballScript_->goalOnce) goBackToGoalNetFunc();
}

void goalkeeper::goalKeeperIdleAnimFunc() { trigger(goalKeeperIdleAnim); }

void goalkeeper::playAnyAnimFunc(std::string anim) { trigger(anim); }

void goalkeeper::trigger(const std::string& name) { animator->SetTrigger(name); }

}  // namespace game
