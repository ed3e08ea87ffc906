/*
 * Turns a JSON data file into the six animation speeds, and throws on the first bad field rather
 * than falling back to the defaults.
 */
#include "match/my_scriptable_object.h"

#include "platform/data_files.h"

#include <cmath>
#include <string>

namespace game {
using namespace pl;

MyScriptableObject MyScriptableObject::Load(std::string_view file) {
  const nlohmann::json doc = pl::LoadDataFile(file);
  if (!doc.is_object()) throw pl::DataFileError(file, "(top level)", "expected an object");
  auto speed = [&](const char* field) {
    // Animation playback speeds: a stop or a run backwards would freeze or break play.
    const float v = pl::RequireNumber(doc, file, field, 0, 10);
    // The range given above starts at 0, so a speed of exactly 0 is turned away here.
    if (v <= 0.f) throw pl::DataFileError(file, field, "must be above 0 and at most 10");
    return v;
  };
  // A throw above or below leaves the caller without a half-filled table.
  MyScriptableObject t;
  t.EasyPlayerSpeed = speed("EasyPlayerSpeed");
  t.EasyOpponentSpeed = speed("EasyOpponentSpeed");
  t.MediumPlayerSpeed = speed("MediumPlayerSpeed");
  t.MediumOpponentSpeed = speed("MediumOpponentSpeed");
  t.HardPlayerSpeed = speed("HardPlayerSpeed");
  t.HardOpponentSpeed = speed("HardOpponentSpeed");
  return t;
}

}  // namespace game
