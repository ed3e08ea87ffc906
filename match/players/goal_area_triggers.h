// Small components on the volumes and obstacles around the goal. Each reacts to one kind
// of contact and calls the goalkeeper (through goalkeeper::instance) or the match hub
// (through GameManager::instance). None keeps state of its own.
#pragma once

#include "platform/engine.h"

namespace pl {
class Collider;
struct Collision;
}  // namespace pl

namespace game {

// On a trigger volume in front of the goal: the first team-mate (tag "Player") to enter
// it in a full-length match speeds the goalkeeper's animations up by 0.15, once per
// scene load, and the volume's parent object (if any) is switched off.
class goalkeeperSpeedUpTrigger : public pl::Component {
 public:
  // Added to the goalkeeper's animator speed.
  static constexpr float kSpeedUp = 0.15f;
  void OnTriggerEnter(pl::Collider& other) override;
};

// On the goal's outer boundary volume: the ball entering makes the goalkeeper run out;
// the goalkeeper entering makes him walk back.
class goalouterboundary : public pl::Component {
 public:
  void OnTriggerEnter(pl::Collider& other) override;
};

// On the volume at the goalkeeper's left (+x side of the mouth): the ball entering forces
// the left dive and stops him turning towards the ball.
class leftdive : public pl::Component {
 public:
  void OnTriggerEnter(pl::Collider& other) override;
};

// The same at his right (−x side).
class rightdive : public pl::Component {
 public:
  void OnTriggerEnter(pl::Collider& other) override;
};

// On a solid obstacle (a defensive wall): the ball striking it ends the attempt through
// the hub's black panel and scene reset. Touching only a trigger of it does nothing.
class StandingObstacles : public pl::Component {
 public:
  void OnCollisionEnter(const pl::Collision& collision) override;
};

// On a wall man of a free kick whose wall jumps: as the user releases a path (the hub's
// playersPassMovement) he leaps kWallJumpHeight and lands kWallJumpTime later.
class wallJump : public pl::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void jumpFunc();
};
inline constexpr float kWallJumpHeight = 0.9f;
inline constexpr float kWallJumpTime = 0.7f;

// Marks the middle of the goal mouth in the scene; no behaviour.
class midGoalBoundaryTrigger : public pl::Component {};

}  // namespace game
