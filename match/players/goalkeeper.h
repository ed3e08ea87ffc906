// The goalkeeper of the gameplay scene: stands in the goal facing the ball, predicts where
// a shot crosses his line and plays a side step, dive, body block or catch towards it,
// runs out for a slow loose ball and scoops it, walks back and resets, freezes with play
// and reacts to the end of an attempt. He never moves by code: the component turns him
// and sets animation triggers, and his travel comes from the animation states.
#pragma once

#include "platform/engine.h"
#include "base/keeper_skill.h"

#include <array>
#include <cstddef>
#include <string>

namespace pl {
class Animator;
class BoxCollider;
class Rigidbody;
}  // namespace pl

namespace game {

class GameManager;
class football;

// On the goalkeeper's root object (tagged "goalkeeper", with its rigid body, animator and
// the "goalkeeperhand" / "goalkeeperbody" volumes below it).
class goalkeeper : public pl::Component {
 public:
  // The animation names are filled when the keeper is built, with the scene, so that his
  // first frame of play allocates nothing.
  goalkeeper() { getAnimNamesFunc(); }
  // The goalkeeper of the current scene: set when a goalkeeper is created (each new one
  // replaces the last); reads null once its scene is gone.
  static inline pl::Ref<goalkeeper> instance;
  // The skill of the level being played, written by the mode drivers as an attempt is
  // set up and taken by every goalkeeper at his first frame of play.
  static inline KeeperSkill levelSkill;

  // --- Scene-set references (the designers' wiring; only read here) ---
  // The two ends of the goal line; the left-hand saves move towards vectorLinePointA.
  pl::Ref<pl::Transform> vectorLinePointA;
  pl::Ref<pl::Transform> vectorLinePointB;
  // Marker shown on the pitch at the predicted crossing (hidden when there is none).
  pl::Ref<pl::Transform> intersecPointObject;
  // The hand that holds a caught ball (the ball's contact rules attach the ball to it).
  pl::Ref<pl::Transform> rightHandTransform;
  // Where a scooped ball is held.
  pl::Ref<pl::GameObject> ballPoint;

  // --- Taken at the first frame ---
  // The match hub.
  pl::Ref<GameManager> gameManager;
  // The goalkeeper's own body and animation controller.
  pl::Ref<pl::Rigidbody> rb;
  pl::Ref<pl::Animator> animator;
  // The ball's transform and body (from the hub's ball object); the body reads null once
  // a catch has removed it.
  pl::Ref<pl::Transform> footballTransform;
  pl::Ref<pl::Rigidbody> footballRigidBody;

  // --- Prediction and save choice ---
  // Sideways distance |keeper.x − crossing.x| of the latest prediction (world units).
  float distaneX = 0.f;
  // |crossing.x − vectorLinePointB.x| and |crossing.x − vectorLinePointA.x|.
  float leftDistaneX = 0.f;
  float rightDistanceX = 0.f;
  // |keeper.y − ball.y|, refreshed every frame (world units).
  float yDistanceFromBall = 0.f;
  // A prediction is armed: the save is chosen when the ball comes within
  // DecisionDistance(its speed along z, skill.reaction) of him along z.
  bool loopBool = false;
  // The skill in use (levelSkill, taken at the first frame of play).
  KeeperSkill skill;
  // The reach of his hands against the current shot: the skill's, grown with the ball's
  // flight (ReachForFlight); back to the skill's at his reset.
  float shotReach = 1.f;
  // Engaged with this kick (no run-out for a loose ball); cleared by the reset.
  bool sphereBool = false;

  // --- Behaviour flags ---
  // Turn towards the ball every frame (true from creation).
  bool lookAtBallBool = false;
  // Turn towards the goal every frame (walking back).
  bool lookAtGoalBool = false;
  // Running out for a loose ball.
  bool scoopBallBool = false;
  // Walking back to the goal.
  bool backToGoalBool = false;

  // --- Animation trigger names, filled by getAnimNamesFunc when built ---
  std::string goalKeeperIdleAnim;
  std::string goalKeeperleftFootStepAnim;
  std::string goalKeeperRightFootStepAnim;
  std::string goalKeeperLeftDivingAnim;
  std::string goalKeeperRightDivingAnim;
  std::string goalKeeperRunForwardAnim;
  std::string goalKeeperScoopBallAnim;
  std::string goalKeeperLeftBodyBlockAnim;
  std::string goalKeeperRightBodyBlockAnim;
  std::string goalKeeperLeftCatchAnim;
  std::string goalKeeperRightCatchAnim;
  std::string goalKeeperDefeatSadAnim;
  std::string goalKeeperVictoryAnim;
  std::string goalKeeperLeftUpCatchAnim;
  std::string goalKeeperRightUpCatchAnim;

  // Lifecycle.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // --- Prediction (the ball's shot ray calls intersectPointFunc) ---
  // intersectPointFunc, then arms the prediction (loopBool and sphereBool).
  void goalKeeperMovemnetFunc(const pl::Transform& ball, const pl::Vector3& target);
  // Predicts where the ball's straight path from its position to `target` crosses the
  // goal line; shows the marker there and stores the sideways distances.
  void intersectPointFunc(const pl::Transform& ball, const pl::Vector3& target);
  // Stores distaneX, leftDistaneX and rightDistanceX for a crossing at point.x.
  void dotproductAndXDistanceFunc(const pl::Vector3& point);
  // Chooses and plays one save, stops turning towards the ball and starts defaultWaitFunc.
  void decisionFunc();
  void footStepFunc();
  void diveFunc();
  void bodyBlockFunc();

  // --- Behaviour ---
  // Hub event onFreez: body kinematic and animator off while play is frozen.
  void freezeGoalKeeper(bool con);
  // Hub event onPlayerGoal: the sad reaction.
  void goalKeeperDefeatAnimFunc();
  // Hub event onPlayerDefeat: the clapping reaction.
  void goalKeeperVictoryAnimFunc();
  // Runs out for the ball (once until the walk back).
  void runForBallFunc();
  // Walks back towards the goal.
  void goBackToGoalNetFunc();
  // Back at the goal: idle, heading 180°, ready for the next kick.
  void goalkeeperResetFunc();
  // Half a second after a scoop: back on the ground, facing +z.
  void setPosAfterScoopAnimFunc();
  // Routine: waits the length of the current animation state, then walks back unless
  // the attempt has ended.
  pl::Coroutine defaultWaitFunc();
  // Turns a step towards `obj` in the ground plane (30 × frame time of the way).
  void lookAtFunc(const pl::GameObject& obj);
  // True once the attempt's outcome is decided: from then on he no longer reacts to the
  // ball (no turn towards it, no save, no dive, no run-out).
  bool attemptDecided() const;
  // True while the ball is a team-mate's: received and not yet kicked on.
  bool ballHeldByTeamMate() const;

  // Scene bindings.
  void goalKeeperIdleAnimFunc();
  void playAnyAnimFunc(std::string anim);
  // Fills the fifteen trigger names.
  void getAnimNamesFunc();

 private:
  void trigger(const std::string& name);
  // Plays `left` when the crossing is nearer vectorLinePointA, `right` when nearer B,
  // nothing when equidistant.
  void playBySide(const std::string& left, const std::string& right);
  void scoopStep();
  // Takes levelSkill: his animation pace and the size of his hand volumes.
  void applySkill();
  // Sizes his hand volumes for `reach` (1 is the prefab's size).
  void setReach(float reach);
  bool skillApplied_ = false;
  // His hand volumes with their prefab sizes, taken with the skill (room for more hands
  // than the prefab has, kept in place so that taking them allocates nothing in play).
  struct Hand {
    pl::Ref<pl::BoxCollider> box;
    pl::Vector3 size{1.f};
  };
  std::array<Hand, 4> hands_;
  std::size_t handCount_ = 0;
  // After the outcome: with the ball caught in his hands he turns to face the field.
  void afterOutcomeStep();
  // The end of the attempt after a scoop (a save), once the ball is gathered.
  void scoopSaveFunc();
  pl::Ref<football> ballScript_;
};

}  // namespace game
