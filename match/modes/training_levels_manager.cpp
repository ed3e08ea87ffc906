/*
 * Sets up a training attempt and, separately, reads training layouts from a data file. The set-up
 * picks the layout by the stored index, resets the class-wide counters only when no level is in
 * progress, then prepares keeper, score, speeds and positions before asking the hub to start the
 * round. Those counters outlive the scene, so a later load carries on from the current goal count.
 * The loader checks each entry as it goes and returns plain data; the first error it throws
 * abandons the whole load.
 */
#include "match/modes/training_levels_manager.h"

#include "base/pref_keys.h"
#include "match/game_manager.h"
#include "match/modes/training_manager.h"
#include "match/players/goalkeeper.h"
#include "match/screen/gameplay_ui_manager.h"
#include "platform/data_files.h"
#include "platform/prefs.h"

#include <cmath>

namespace game {
using namespace pl;

void TrainingLevelsManager::trainingManagerfunc() {
  // A stored index beyond the layouts of this build falls back to the first layout.
  trainingLvlNum = PlayerPrefs::GetIndex(prefs::kTrainingLvlNum, 0, static_cast<int>(trainingManagersList.size()));
  TrainingManager& layout = *trainingManagersList.at(static_cast<std::size_t>(trainingLvlNum));
  GameManager& gm = *GameManager::instance;

  if (!GameManager::startNewMatchBool) {
    GameManager::startNewMatchBool = true;
    GameManager::crntGoalNum = 0;
    // One goal per entry of trainingNpcList: with three entries the level needs 3 goals, and the
    // goal counts 0, 1 and 2 select the positions in turn.
    GameManager::totalGoals = static_cast<int>(layout.trainingNpcList.size());
    GameManager::playersAnimatorSpeed = gm.play.startStep;
  }
  goalkeeper::levelSkill = gm.play.keeper;
  gm.playerAnimSpeed = 1.f;
  GamePlay_UIManager::Instance->goalsTextFunc(GameManager::crntGoalNum);
  gm.setAnimatorSpeedFunc();
  layout.setTrainersPositionsFunc(GameManager::crntGoalNum);
  // Comes last because the hub puts the probe at the ball 0.25 s later; the positions must be set
  // by then.
  gm.startRoundFunc();
}

// Relies on the index stored by trainingManagerfunc; lineDraw calls this when a path is released
// in training.
void TrainingLevelsManager::disableHandfunc() {
  trainingManagersList.at(static_cast<std::size_t>(trainingLvlNum))->falseHandsPointerFunc();
}

namespace {

constexpr const char* kFile = "training.json";
constexpr double kPitchHalfWidth = 68;
constexpr double kPitchHalfLength = 105;

Vector2 pitchPoint(const nlohmann::json& obj, const std::string& field) {
  // The full path serves error messages, and its last part is the key:
  // "layouts[0].attempts[1].ball" looks up "ball". Without a dot, rfind gives npos, npos + 1 wraps
  // to 0 and the whole string is the key.
  auto it = obj.find(field.substr(field.rfind('.') + 1));
  if (it == obj.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    throw DataFileError(kFile, field, "expected [x, z]");
  // The second number is a z on the pitch, although it is stored in the Vector2's y.
  return {CheckNumber((*it)[0], kFile, field + "[0] (x)", -kPitchHalfWidth, kPitchHalfWidth),
          CheckNumber((*it)[1], kFile, field + "[1] (z)", -kPitchHalfLength, kPitchHalfLength)};
}

const nlohmann::json& requireArray(const nlohmann::json& obj, const char* key, const std::string& field) {
  auto it = obj.find(key);
  if (it == obj.end()) throw DataFileError(kFile, field, "missing");
  if (!it->is_array()) throw DataFileError(kFile, field, "not an array");
  return *it;
}

float optionalAngle(const nlohmann::json& obj, const std::string& field) {
  auto it = obj.find(field.substr(field.rfind('.') + 1));
  // A missing angle means 0, but a present one of another type is an error.
  if (it == obj.end()) return 0.f;
  if (!it->is_number()) throw DataFileError(kFile, field, "expected a number of degrees");
  return CheckNumber(*it, kFile, field, -kMaxDataAngle, kMaxDataAngle);
}

}  // namespace

std::vector<TrainingLayoutData> TrainingLevelsManager::LoadLayouts() {
  const nlohmann::json doc = LoadDataFile(kFile);
  if (!doc.is_object()) throw DataFileError(kFile, "(top)", "expected an object");
  const nlohmann::json& layouts = requireArray(doc, "layouts", "layouts");
  if (layouts.empty()) throw DataFileError(kFile, "layouts", "at least one layout is needed");

  std::vector<TrainingLayoutData> out;
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    const std::string at = "layouts[" + std::to_string(i) + "]";
    const nlohmann::json& l = layouts[i];
    if (!l.is_object()) throw DataFileError(kFile, at, "expected an object");
    TrainingLayoutData layout;
    if (auto n = l.find("name"); n != l.end() && n->is_string()) layout.name = n->get<std::string>();
    const nlohmann::json& attempts = requireArray(l, "attempts", at + ".attempts");
    if (attempts.empty() || attempts.size() > 4)
      throw DataFileError(kFile, at + ".attempts", "one to four attempts are needed");
    for (std::size_t j = 0; j < attempts.size(); ++j) {
      const std::string aat = at + ".attempts[" + std::to_string(j) + "]";
      const nlohmann::json& a = attempts[j];
      if (!a.is_object()) throw DataFileError(kFile, aat, "expected an object");
      TrainingAttemptData d;
      d.trainer = pitchPoint(a, aat + ".trainer");
      d.ball = pitchPoint(a, aat + ".ball");
      d.ballYaw = optionalAngle(a, aat + ".ballYaw");
      d.hint = pitchPoint(a, aat + ".hint");
      layout.attempts.push_back(d);
    }
    out.push_back(std::move(layout));
  }
  return out;
}

}  // namespace game
