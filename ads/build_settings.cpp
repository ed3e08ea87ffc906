/*
 * Reads the advertising settings from a JSON data file, checking each level before going into it,
 * so the first bad field stops the load with an error that names it.
 */
#include "ads/build_settings.h"

#include "platform/data_files.h"

#include <cmath>
#include <string>

namespace game {
using namespace pl;

AdsBuildSettings AdsBuildSettings::Load(std::string_view file) {
  const nlohmann::json doc = pl::LoadDataFile(file);
  if (!doc.is_object()) throw pl::DataFileError(file, "(top level)", "expected an object");
  if (!doc.contains("ads")) throw pl::DataFileError(file, "ads", "missing");
  // The document is const, so indexing cannot add a missing key; the contains check above must
  // come first.
  const nlohmann::json& ads = doc["ads"];
  if (!ads.is_object()) throw pl::DataFileError(file, "ads", "expected an object");

  AdsBuildSettings s;
  if (!ads.contains("environment")) throw pl::DataFileError(file, "ads.environment", "missing");
  const nlohmann::json& env = ads["environment"];
  if (!env.is_string() || (env != "test" && env != "release"))
    throw pl::DataFileError(file, "ads.environment", "must be \"test\" or \"release\"");
  // Only the two accepted words get this far, so false here means "release".
  s.testBuild = env == "test";

  // Seconds between interstitials: up to a day.
  s.adTime = pl::RequireNumber(ads, file, "ads.adTime", 0, 86400);
  return s;
}

}  // namespace game
