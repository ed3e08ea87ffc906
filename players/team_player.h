// A team-mate of the user: faces the ball, runs to it when picked as the receiver, takes
// it at its chest, legs or head, turns towards the goal or a better-placed team-mate and
// then stops play so that the user draws the next path from its ball. Runs and jogs come
// from the animation states, never from code.
#pragma once

#include "platform/engine.h"

#include <string>
#include <vector>

namespace pl {
class Animator;
class CapsuleCollider;
class Collider;
class Rigidbody;
class TextLabel;
class VirtualCamera;
}  // namespace pl

namespace game {
using namespace pl;

class GameManager;

// On the root object of a team-mate (tagged "Player"). Registered with NPC_Registery
// while enabled.
class TeamPlayer : public Component {
 public:
  // The match hub, taken at the first frame.
  Ref<GameManager> gameManager;
  // Anchors where the ball is held at the feet and for a header.
  Ref<Transform> ballPoint;
  Ref<Transform> headPoint;
  // Child whose box trigger (tag "followfootball") hands the chase to this player.
  Ref<GameObject> footballfollowTriggerObject;
  // What the last turning step aimed at.
  Ref<GameObject> lookAtObject;
  // Result of the last successful nearest-team-mate search (a collider's object); never
  // cleared.
  Ref<GameObject> nearestPlayer;
  // Label above the player that shows its shirt number.
  Ref<TextLabel> playerName_Text;
  // The ball, taken from the hub at the first frame.
  Ref<GameObject> football;
  // Aiming cameras for long, middle and short distance to the goal.
  Ref<VirtualCamera> farPlayerCam;
  Ref<VirtualCamera> midPlayerCam;
  Ref<VirtualCamera> closePlayerCam;
  // Turning rate factor: 20, 10 while turning with the ball, 20 again once play stops.
  float lookATSpeed = 20.f;
  // Animation playback speed, copied from the hub at the first frame.
  float playerAnimSpeed = 1.f;
  // The player's own animation controller, body and body collider.
  Ref<Animator> animator;
  Ref<Rigidbody> rb;
  Ref<CapsuleCollider> capsuleCollider;
  // Face the ball every frame.
  bool lookAtballBool = false;
  // A chest or leg reception was reported: choose a target next frame.
  bool searchPlayerBool = false;
  // Turning towards objectToFollow with the ball at the feet.
  bool LookAtGoalBool = false;
  // Inside the last 0.2 s turn close to the goal.
  bool startLookBool = false;
  // The target chosen at reception: the hub's Goal or a team-mate.
  Ref<GameObject> objectToFollow;
  // The rotation computed by the last turning step.
  Quaternion targetRotation{1, 0, 0, 0};

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // Hub events.
  void OnFreez(bool condition);
  void activelookatBallBoolFunc();
  void onPlayerGoalFunc();
  void onPlayerDefeatFunc();
  void colliderZPos(float pos);
  void followFootballObjectTrigPlayerFunc(bool con);
  void waitToEnableCollider();
  void animteAnyPlayerAnimationFunc(std::string anim);
  void disableAllVCamsFunc();
  void playersPassingMovementFunc();

  // Called by the receiver detection and the ball's contact rules.
  void activePlayer();
  void lookATCheckFunc();
  void headShotFunc();
  void runForwardAnimation();
  void idleAnimation();
  void followTrigerFunc(bool condition);
  void onchestTriggerFunc();
  void onLegtriggerFunc();
  void onHeadTriggerFunc();
  void jogForwardFunc();
  void jogBackwardFunc();
  void randomAnimation();

  // Turning, holding and the stop of play.
  void lookAtFunc(GameObject& target);
  void updateBallPosFunc();
  // The nearest team-mate nearer the goal than this player, else the earlier choice,
  // else the goal.
  GameObject& nearestPlayerFunc();
  void kickshotFunc();
  void updateGoalLooKAtFunc();
  void wait();
  void readyToshotFunc();
  void assignCamFunc();
  void kickAnimation();
  void headAnimation();
  void jogleftFunc();
  void jogrightFunc();
  void stopFunc();
  void playerNumFunc();

 private:
  void receptionStep();
  void setMovement(float value);
  void trigger(const std::string& name);
  void setFollowTrigger(bool on);
  float goalDistance() const;
  std::vector<Collider*> overlap_;  // capacity kept between searches
};

}  // namespace game
