/*
 * Reads the ads section of a JSON data file into a plain value. Each field is checked for
 * presence, type and range in that order, and the first fault throws with the field's dotted name.
 */
#include "ads/build_settings.h"

#include "platform/data_files.h"

#include <cmath>
#include <string>

namespace game {

AdsBuildSettings AdsBuildSettings::Load(std::string_view file) {
  const nlohmann::json doc = pl::LoadDataFile(file);
  if (!doc.is_object()) throw pl::DataFileError(file, "(top level)", "expected an object");
  if (!doc.contains("ads")) throw pl::DataFileError(file, "ads", "missing");
  // `doc` is const, and operator[] on a const object requires the key to exist, hence the contains
  // test first.
  const nlohmann::json& ads = doc["ads"];
  if (!ads.is_object()) throw pl::DataFileError(file, "ads", "expected an object");

  AdsBuildSettings s;
  if (!ads.contains("environment")) throw pl::DataFileError(file, "ads.environment", "missing");
  const nlohmann::json& env = ads["environment"];
  if (!env.is_string() || (env != "test" && env != "release"))
    throw pl::DataFileError(file, "ads.environment", "must be \"test\" or \"release\"");
  s.testBuild = env == "test";

  if (!ads.contains("adTime")) throw pl::DataFileError(file, "ads.adTime", "missing");
  if (!ads["adTime"].is_number()) throw pl::DataFileError(file, "ads.adTime", "not a number");
  const float adTime = ads["adTime"].get<float>();
  // A number too large for a float can become infinity, which passes the sign test but which the
  // pacing timer would never reach.
  if (!std::isfinite(adTime) || adTime < 0.f) throw pl::DataFileError(file, "ads.adTime", "must be 0 or more");
  s.adTime = adTime;
  return s;
}

}  // namespace game
