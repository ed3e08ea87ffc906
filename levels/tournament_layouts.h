// The designers' placements of a tournament match: the full-match formations
// (data/formations.json) and the short-match layouts (data/short_layouts.json). Points
// are pitch points (x, z) at pitch height; the scene turns them into spot objects.
#pragma once

#include "platform/data_files.h"
#include "platform/math.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// A player's or the ball's place on the pitch, with an optional heading in degrees about
// up (0 faces the attacked goal). Plain value.
struct PitchSpot {
  pl::Vector2 point{0, 0};  // x, z in world units
  std::optional<float> heading;
};

// One formation: a spot for each team-mate and each opponent, in the order of the
// scene's list of moved players, and the ball's spot.
struct FormationData {
  std::string name;                  // for the designers (may be empty)
  PitchSpot ball;                    // the ball's spot; its heading turns the ball
  std::vector<PitchSpot> team;       // teamPlayer1.. in order
  std::vector<PitchSpot> opponents;  // opponent1.. in order
};

// One short-match layout: the ball's spot, the team-mates, the opponents and the
// defensive-wall mannequins that the layout holds.
struct ShortLayoutData {
  std::string name;                  // for the designers (may be empty)
  PitchSpot ball;                    // the ball's spot; its heading turns the ball
  std::vector<PitchSpot> team;       // at least one; the nearest collects the ball
  std::vector<PitchSpot> opponents;  // may be empty
  std::vector<PitchSpot> wall;       // defensive-wall mannequins; may be empty
};

// z of the goalkeeper's speed-up line (34 units out from the attacked goal's line): the
// team-mates of a formation start short of it so that the keeper is sped up only by an
// attack that carries the ball there.
inline constexpr float kKeeperSpeedUpLineZ = 71.f;

// Reads data/formations.json. Throws pl::DataFileError naming the field at fault.
std::vector<FormationData> LoadFormations();
// Reads data/short_layouts.json. Throws pl::DataFileError naming the field at fault.
std::vector<ShortLayoutData> LoadShortLayouts();

// The checks of the two loaders on a parsed document (the loaders' whole work once the
// file is read). Rules: at least one entry; every point two numbers (and an optional
// heading) on the pitch; every formation with as many team-mates and opponents as the
// first, its team-mates short of the speed-up line; every layout with a team-mate; in
// each, the team-mate nearest the ball strictly nearer than every opponent (the receiver
// reaches the ball first).
std::vector<FormationData> ParseFormations(const nlohmann::json& doc);
std::vector<ShortLayoutData> ParseShortLayouts(const nlohmann::json& doc);

}  // namespace game
