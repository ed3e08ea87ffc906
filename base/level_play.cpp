/*
 * Builds one level's play settings from its catalogue entry, checking values as they are read and
 * throwing at the first bad one. The level's kind decides what is demanded: opponent speed, goals
 * and formations are read for a full match alone and otherwise keep their defaults. Wall and ball
 * are read whenever present, whatever the kind.
 */
#include "base/level_play.h"

#include "base/pitch_geometry.h"
#include <cmath>
#include <string>

namespace game {
using namespace pl;

using pl::DataFileError;

namespace {
// The required member `field` (the text after its last '.') as a whole number.
int requireWhole(const nlohmann::json& obj, std::string_view file, const std::string& field, int lo, int hi) {
  // "levels[2].play.goals" is looked up as "goals". Without a dot, npos + 1 wraps to 0 and the
  // whole text is the name.
  auto it = obj.find(field.substr(field.rfind('.') + 1));
  if (it == obj.end()) throw DataFileError(file, field, "missing");
  return pl::CheckWholeNumber(*it, file, field, lo, hi);
}
}  // namespace

LevelPlay ParseLevelPlay(const nlohmann::json& entry, std::string_view file, std::size_t index, bool training,
                         bool shortMatch) {
  const std::string at = "levels[" + std::to_string(index) + "].play";
  auto it = entry.find("play");
  if (it == entry.end()) throw DataFileError(file, at, "missing");
  const nlohmann::json& p = *it;
  if (!p.is_object()) throw DataFileError(file, at, "expected an object");
  auto field = [&](const char* name) { return at + "." + name; };

  LevelPlay play;
  play.startStep = requireWhole(p, file, field("startStep"), 1, kMaxDifficultyStep);

  const std::string k = field("keeper");
  auto kit = p.find("keeper");
  if (kit == p.end()) throw DataFileError(file, k, "missing");
  if (!kit->is_object()) throw DataFileError(file, k, "expected an object");
  play.keeper.reaction = pl::RequireNumber(*kit, file, k + ".reaction", 0.05f, 2.f);
  play.keeper.diveSpeed = pl::RequireNumber(*kit, file, k + ".diveSpeed", 0.25f, 3.f);
  play.keeper.reach = pl::RequireNumber(*kit, file, k + ".reach", 0.25f, 2.f);
  play.keeper.guess = pl::RequireNumber(*kit, file, k + ".guess", 0.f, 10.f);

  if (!training && !shortMatch) {
    play.opponentSpeed = pl::RequireNumber(p, file, field("opponentSpeed"), 0.25f, 3.f);
    play.goals = requireWhole(p, file, field("goals"), 1, 5);
    const std::string f = field("formations");
    auto fl = p.find("formations");
    if (fl == p.end()) throw DataFileError(file, f, "missing");
    if (!fl->is_array()) throw DataFileError(file, f, "not an array");
    const nlohmann::json& list = *fl;
    // An empty list would leave a full match with no formation to draw.
    if (list.empty()) throw DataFileError(file, f, "at least one formation is needed");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const nlohmann::json& v = list[i];
      const std::string fi = f + "[" + std::to_string(i) + "]";
      // 1000 is a coarse limit; CheckLevelReferences applies the real number of formations.
      // Repeated indices are kept.
      play.formations.push_back(pl::CheckWholeNumber(v, file, fi, 0, 1000));
    }
  }

  // An absent wall leaves the optional empty, while a null one is present and throws.
  if (auto w = p.find("wall"); w != p.end()) {
    const std::string wa = field("wall");
    if (!w->is_object()) throw DataFileError(file, wa, "expected an object");
    WallPlay wall;
    wall.distance = pl::RequireNumber(*w, file, wa + ".distance", 4.f, 40.f);
    wall.height = pl::RequireNumber(*w, file, wa + ".height", 0.5f, 1.5f);
    wall.jumps = pl::RequireBool(*w, file, wa + ".jumps");
    play.wall = wall;
  }
  if (auto b = p.find("ball"); b != p.end()) {
    const std::string ba = field("ball");
    // The type and size tests come first, so the elements are indexed only when both exist.
    if (!b->is_array() || b->size() != 2 || !(*b)[0].is_number() || !(*b)[1].is_number())
      throw DataFileError(file, ba, "expected [x, z]");
    // The vector's y holds the pitch's z, hence the comparison with the half length below.
    const pl::Vector2 spot((*b)[0].get<float>(), (*b)[1].get<float>());
    // Finiteness is tested explicitly because NaN compares false with any limit and would pass. A
    // spot exactly on the boundary is accepted.
    if (!std::isfinite(spot.x) || !std::isfinite(spot.y) || std::abs(spot.x) > pitch::kHalfWidth || std::abs(spot.y) > pitch::kHalfLength)
      throw DataFileError(file, ba, "off the pitch");
    play.ball = spot;
  }
  return play;
}

}  // namespace game
