// The training mode of the gameplay scene: picks the layout of the chosen training level
// ("trainingLvlNum"), keeps the level's goal count across the reloads of the scene and
// starts each attempt; hides the hand hint once the user has played the ball.
#pragma once

#include "platform/engine.h"

#include <string>
#include <vector>

namespace game {

class TrainingManager;

// One attempt of a training layout as the designers wrote it in data/training.json:
// pitch points (x, z) at pitch height.
struct TrainingAttemptData {
  // Where the trainer stands (it turns to face the ball by itself).
  pl::Vector2 trainer{0, 0};
  // Where the ball is put and its heading (degrees).
  pl::Vector2 ball{0, 0};
  float ballYaw = 0.f;
  // Where the hand hint points.
  pl::Vector2 hint{0, 0};
};

// One training layout: a name for the designers and one to four attempts.
struct TrainingLayoutData {
  std::string name;
  std::vector<TrainingAttemptData> attempts;
};

// One per gameplay scene, held by the hub as trainingLevelsManager.
class TrainingLevelsManager : public pl::Component {
 public:
  // The training layouts, indexed by the preference "trainingLvlNum".
  std::vector<pl::Ref<TrainingManager>> trainingManagersList;

  // Sets up and starts the current attempt (the hub calls it when the scene starts in
  // training mode).
  void trainingManagerfunc();
  // Hides the hand hints of the layout in use (the path input calls it at release).
  void disableHandfunc();

  // The layout in use in this scene.
  int layoutIndex() const { return trainingLvlNum; }

  // Reads data/training.json. Throws pl::DataFileError naming the field at fault when
  // the file is missing or malformed (no layouts, a layout without attempts or with more
  // than four, a point that is not two numbers, a point off the pitch).
  static std::vector<TrainingLayoutData> LoadLayouts();

 private:
  int trainingLvlNum = 0;
};

}  // namespace game
