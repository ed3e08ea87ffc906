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

class GameManager;

// On the root object of a team-mate (tagged "Player"). Registered with NPC_Registery
// while enabled.
class TeamPlayer : public pl::Component {
 public:
  // The match hub, taken at the first frame.
  pl::Ref<GameManager> gameManager;
  // Anchors where the ball is held at the feet and for a header.
  pl::Ref<pl::Transform> ballPoint;
  pl::Ref<pl::Transform> headPoint;
  // Child whose box trigger (tag "followfootball") hands the chase to this player.
  pl::Ref<pl::GameObject> footballfollowTriggerObject;
  // What the last turning step aimed at.
  pl::Ref<pl::GameObject> lookAtObject;
  // Result of the last successful nearest-team-mate search (a collider's object); never
  // cleared.
  pl::Ref<pl::GameObject> nearestPlayer;
  // Label above the player that shows its shirt number.
  pl::Ref<pl::TextLabel> playerName_Text;
  // The ball, taken from the hub at the first frame.
  pl::Ref<pl::GameObject> football;
  // Aiming cameras for long, middle and short distance to the goal.
  pl::Ref<pl::VirtualCamera> farPlayerCam;
  pl::Ref<pl::VirtualCamera> midPlayerCam;
  pl::Ref<pl::VirtualCamera> closePlayerCam;
  // Turning rate factor: 20, 10 while turning with the ball, 20 again once play stops.
  float lookATSpeed = 20.f;
  // Animation playback speed, copied from the hub at the first frame.
  float playerAnimSpeed = 1.f;
  // The player's own animation controller, body and body collider.
  pl::Ref<pl::Animator> animator;
  pl::Ref<pl::Rigidbody> rb;
  pl::Ref<pl::CapsuleCollider> capsuleCollider;
  // Face the ball every frame.
  bool lookAtballBool = false;
  // A chest or leg reception was reported: choose a target next frame.
  bool searchPlayerBool = false;
  // Turning towards objectToFollow with the ball at the feet.
  bool LookAtGoalBool = false;
  // Inside the last 0.2 s turn close to the goal.
  bool startLookBool = false;
  // The target chosen at reception: the hub's Goal or a team-mate.
  pl::Ref<pl::GameObject> objectToFollow;
  // The rotation computed by the last turning step.
  pl::Quaternion targetRotation{1, 0, 0, 0};

  // Lifecycle: registry entry and the eight hub subscriptions while enabled; the first
  // frame detaches the player to the root and takes hub, ball, animator and collider.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  // The reception step (watch the ball, choose a target, turn with the ball).
  void Update() override;

  // ---- Hub events ---------------------------------------------------------------------
  // Freeze (kinematic body, animation speed 0) or release (speed back, watching 0.2 s later).
  void OnFreez(bool condition);
  // Watch the ball again and stop turning with it (scheduled after a release).
  void activelookatBallBoolFunc();
  // Clap on a goal; anger when the attempt fails.
  void onPlayerGoalFunc();
  void onPlayerDefeatFunc();
  // Moves the capsule's local centre to z = pos (−2 while holding the ball, 0 in play).
  void colliderZPos(float pos);
  // Follow trigger on or off; the last holder gets it back only 1 s later.
  void followFootballObjectTrigPlayerFunc(bool con);
  // Enables the follow trigger (scheduled).
  void waitToEnableCollider();
  // Sets the named animation trigger.
  void animteAnyPlayerAnimationFunc(std::string anim);
  // Deactivates the close, mid and far cameras, in that order.
  void disableAllVCamsFunc();
  // Beyond 30 from the goal: jog aside when wide of x ±10, stop 1.5 s later.
  void playersPassingMovementFunc();

  // ---- Called by the probe and the ball's contact rules -------------------------------
  // Sends the player for the ball: at once before the scene's first reception, else
  // after 0.5 s standing.
  void activePlayer();
  // A chest or legs reception: the scene's first stops play at once, later ones choose a
  // target next frame.
  void lookATCheckFunc();
  // A header: ball to the head anchor, the player at height −105.5, play stops.
  void headShotFunc();
  // Animation: run trigger; movement 0; follow trigger on or off.
  void runForwardAnimation();
  void idleAnimation();
  void followTrigerFunc(bool condition);
  // Entry points for scene wiring: the chest and legs volumes, the head volume.
  void onchestTriggerFunc();
  void onLegtriggerFunc();
  void onHeadTriggerFunc();
  // Movement float 1 (jog forward), 2 (jog backward), 0.
  void jogForwardFunc();
  void jogBackwardFunc();
  void randomAnimation();

  // ---- Turning, holding and the stop of play ------------------------------------------
  // One turning step towards `target` (horizontal, lookATSpeed × frame time).
  void lookAtFunc(pl::GameObject& target);
  // Moves the ball half way to the feet anchor.
  void updateBallPosFunc();
  // The nearest team-mate nearer the goal than this player (capsule of radius 60 towards
  // the goal), else the earlier choice, else the goal.
  pl::GameObject& nearestPlayerFunc();
  // Ball to the feet, kick trigger, stop of play.
  void kickshotFunc();
  // Starts the last 0.2 s turn near the goal.
  void updateGoalLooKAtFunc();
  // Ends the last turn: stop of play.
  void wait();
  // Stops play for the user's next path (freeze, camera, path input, triggers off).
  void readyToshotFunc();
  // Chooses the far (≥ 61), mid (≥ 16.5) or close camera by distance to goal, and frames
  // all three for a narrow screen.
  void assignCamFunc();
  // What an aiming camera keeps in view on a narrow screen: the ball and this player
  // whatever else must give, then the goal mouth and the keeper.
  void frameAimCamera(pl::VirtualCamera& cam) const;
  // Kick and header triggers; movement 3 (jog left), 4 (jog right), 0 (stop).
  void kickAnimation();
  void headAnimation();
  void jogleftFunc();
  void jogrightFunc();
  void stopFunc();
  // Draws a shirt number 1..11 into the label.
  void playerNumFunc();

 private:
  void receptionStep();
  void setMovement(float value);
  void trigger(const std::string& name);
  void setFollowTrigger(bool on);
  float goalDistance() const;
  std::vector<pl::Collider*> overlap_;  // capacity kept between searches
  // His number is off while the user aims from behind him (seen from his own camera it
  // would float between the camera and the goal); it comes back when play resumes.
  void showNumber(bool on);
  bool numberHidden_ = false;
  // With the ball at his feet, he sets himself so that it lies ahead of his right boot.
  void stepBesideBall();
};

}  // namespace game
