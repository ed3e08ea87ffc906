// What makes a level play as itself, read from the "play" object of its entry in
// data/levels.json and applied by the mode drivers at the start of every attempt:
//
//   "play": { "startStep": 1, "opponentSpeed": 1.0, "goals": 2, "formations": [1, 4],
//             "keeper": { "reaction": 0.5, "diveSpeed": 0.9, "reach": 1.0, "guess": 2.5 },
//             "wall": { "distance": 18.3, "height": 1.0, "jumps": false },
//             "ball": [0, 83] }
//
// startStep and keeper are asked of every level; opponentSpeed, goals and formations of
// every full match; wall and ball are optional and used by short matches only.
#pragma once

#include "platform/data_files.h"
#include "platform/math.h"
#include "base/keeper_skill.h"

#include <optional>
#include <string_view>
#include <vector>

namespace game {

// The defensive wall of a free kick, as the level wants it.
struct WallPlay {
  // Distance of the wall's middle from the ball, world units.
  float distance = 18.3f;
  // Height of the wall men as a share of a player's height.
  float height = 1.f;
  // The wall jumps as the ball is kicked.
  bool jumps = false;
};

struct LevelPlay {
  // Difficulty step (1 easy, 2 medium, 3 hard) the level starts at.
  int startStep = 1;
  // Multiplier of the difficulty table's opponent speeds.
  float opponentSpeed = 1.f;
  // Full match: goals needed to win; 0 (a level that is not a full match, played as one
  // by a developer's run) draws 2 or 3 at every attempt.
  int goals = 0;
  // Full match: indices of the formations that may be drawn (never empty for a full match).
  std::vector<int> formations;
  // The goalkeeper.
  KeeperSkill keeper;
  // Short match with a wall: where and how it stands.
  std::optional<WallPlay> wall;
  // Short match: the ball's spot (x, z) in place of the layout's own.
  std::optional<pl::Vector2> ball;
};

// Largest difficulty step.
inline constexpr int kMaxDifficultyStep = 3;

// Reads the "play" object of level `index` (entry `entry` of the catalogue) of a level
// of the given kind. Throws pl::DataFileError naming "levels[i].play.<field>": a field
// missing, of the wrong type, not finite or out of its range (a speed of 0 or less).
LevelPlay ParseLevelPlay(const nlohmann::json& entry, std::string_view file, std::size_t index, bool training,
                         bool shortMatch);

}  // namespace game
