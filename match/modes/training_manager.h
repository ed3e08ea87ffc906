// One training layout: its trainers (one per goal attempt, in order), the ball spot and
// the hand hint of each attempt. Places an attempt and shows or hides its hint.
#pragma once

#include "platform/engine.h"

#include <vector>

namespace game {

// Invariant kept by the scene: footballTransformList and handImg hold at least as many
// entries as trainingNpcList; attempt i uses entry i of each. Trainers stay inactive
// until their attempt is placed.
class TrainingManager : public pl::Component {
 public:
  // One trainer per attempt; the count is the number of goals the level asks for.
  std::vector<pl::Ref<pl::GameObject>> trainingNpcList;
  // One ball spot per attempt: the ball takes the object's position and rotation.
  std::vector<pl::Ref<pl::GameObject>> footballTransformList;
  // One hand hint per attempt (shows where to start drawing).
  std::vector<pl::Ref<pl::GameObject>> handImg;

  // Places attempt i: moves the hub's ball to spot i, turns trainer i on and shows hint
  // i one second later. An index outside the lists stops the step with an error line.
  void setTrainersPositionsFunc(int i);
  // Shows the hint of the attempt now placed (scheduled 1 s after the placement).
  void waitFunc();
  // Hides every hint of the layout, and again every 2 s until the scene goes.
  void falseHandsPointerFunc();

  // The attempt now shown.
  int attempt() const { return num; }

 private:
  int num = 0;
};

}  // namespace game
