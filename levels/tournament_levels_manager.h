// The tournament mode of the gameplay scene. This minimal driver puts the ball on its
// spot, draws the goal count, applies the difficulty step and starts the attempt, so a
// tournament scene can be played end to end.
#pragma once

#include "platform/engine.h"

namespace game {
using namespace pl;

// One per gameplay scene, held by the hub as tournamentLevelsManager.
class TournamentLevelsManager : public Component {
 public:
  // Where the ball is put at the start of every attempt (unset: where the scene put it).
  Ref<Transform> ballSpot;
  // Turned on when play starts (the players of both teams).
  Ref<GameObject> npcContainer;

  // Starts a new match or continues the one in progress (the hub calls it when the
  // scene starts in tournament mode).
  void matchManagerFunc();
  // Sets the goal count and places the attempt.
  void setMatchThingsFunc();
  // Turns the players on and starts the attempt (scheduled 0.25 s after the placement).
  void startMatchFunc();
};

}  // namespace game
