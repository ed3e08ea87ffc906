// The difficulty table: animation playback speeds of team-mates and opponents for the
// three difficulty steps, read from data/difficulty.json.
#pragma once

#include <string_view>

namespace game {

// Six speeds, in the order of the data file. Plain value; copied into the hub.
struct MyScriptableObject {
  float EasyPlayerSpeed = 1.f;
  float EasyOpponentSpeed = 1.f;
  float MediumPlayerSpeed = 1.f;
  float MediumOpponentSpeed = 1.f;
  float HardPlayerSpeed = 1.f;
  float HardOpponentSpeed = 1.f;

  // Reads data/`file`. Throws pl::DataFileError naming the field at fault when the file
  // is missing, unparsable, lacks one of the six numbers, or holds a speed that is not
  // positive or above 10.
  static MyScriptableObject Load(std::string_view file = "difficulty.json");
};

}  // namespace game
