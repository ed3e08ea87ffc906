// An outfield opponent: faces the ball, chases it when picked as the chaser, and when the
// ball strikes its body takes it, turns away and after a short random delay clears it out
// of play ("OUT"). Its travel comes from its running animation, never from code.
#pragma once

#include "platform/engine.h"

#include <string>

namespace pl {
class Animator;
class Rigidbody;
class TextLabel;
}  // namespace pl

namespace game {

class GameManager;

// On the root object of an opponent (tagged "AI"). Registered with NPC_Registery while
// enabled.
class opponentPlayerAI : public pl::Component {
 public:
  // The match hub, taken at the first frame.
  pl::Ref<GameManager> gameManager;
  // The opponent's own animation controller and body, found at the first frame.
  pl::Ref<pl::Animator> animator;
  pl::Ref<pl::Rigidbody> rb;
  // Turning rate factor (fraction of the turn per second).
  float lookAtSpeed = 10.f;
  // Animation playback speed, copied from the hub at the first frame.
  float opponentAnimSpeed = 1.f;
  // Face the ball every frame.
  bool lookAtballBool = true;
  // This opponent holds the ball (it follows ballPoint every frame).
  bool ballChildBool = false;
  // Child whose box trigger (tag "followfootball") hands the chase to this opponent.
  pl::Ref<pl::GameObject> footballfollowTriggerObject;
  // The ball object, taken from the hub at the first frame.
  pl::Ref<pl::GameObject> football;
  // Where a captured ball is held.
  pl::Ref<pl::Transform> ballPoint;
  // Label above the opponent that shows its shirt number.
  pl::Ref<pl::TextLabel> opponentName_Text;

  // Lifecycle: registry entry and the five hub subscriptions while enabled; the first
  // frame detaches the opponent to the root and takes hub, ball, animator and body.
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  // Faces the ball while watching; holds a captured ball at ballPoint.
  void Update() override;

  // Freeze (kinematic, speed 0, stop watching) or release (speed back, watching at once).
  void OnFreez(bool condition);
  // Anger when the user scores; clap when the user's attempt fails.
  void onPlayerGoalFunc();
  void onPlayerDefeatFunc();
  // Sets the named trigger unless this opponent is the current chaser.
  void animteAnyOpponentAnimationFunc(std::string anim);
  // Follow trigger on or off; the last chaser gets it back only 1 s later.
  void followFootballObjectTrigPlayerFunc(bool con);
  // Re-enables the follow-trigger box (scheduled 1 s after a hand-back).
  void waitToEnableCollider();
  // Enables or disables the follow-trigger box.
  void followTrigerFunc(bool condition);
  // Starts the chase: log line, then the running trigger.
  void activeOpponentAIFunc();
  void runAnimFunc();
  // Stops chasing: the idle trigger.
  void randomAnimation();
  void opponentIdleAnimFunc();
  // The tackle: turn away by a drawn fraction p and clear the ball p seconds later.
  void tackelAndOutFunc();
  // The clearance: kicks the ball out of play unless it was taken back meanwhile.
  void throwBallFunc();
  // What the ball's contact rules do on a body hit, as one call for scene wiring.
  void footballCollisionFunc();
  // One turning step towards the ball.
  void lookAtBallFunc();
  // Draws a shirt number 1..11 into the label.
  void playerNumFunc();

  // The delay drawn by the last tackle, seconds (0 before any).
  float lastTackleDelay() const { return tackleDelay_; }

 private:
  void trigger(const std::string& name);
  void setFollowTrigger(bool on);
  float tackleDelay_ = 0.f;
};

}  // namespace game
