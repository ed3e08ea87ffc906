// The advertising part of the build settings (data/build_settings.json):
//   { "ads": { "environment": "test", "adTime": 30 } }
#pragma once

#include <string_view>

namespace game {

// Plain value read once when the ad service is created.
struct AdsBuildSettings {
  // SDK environment: true for "test", false for "release".
  bool testBuild = true;
  // Least game time in seconds between an interstitial's close and the next one (>= 0).
  float adTime = 30.f;

  // Reads data/`file`. Throws pl::DataFileError naming the field at fault when the file
  // is missing or unparsable, "ads" is not an object, "ads.environment" is not "test" or
  // "release", or "ads.adTime" is not a number of 0 or more.
  static AdsBuildSettings Load(std::string_view file = "build_settings.json");
};

}  // namespace game
