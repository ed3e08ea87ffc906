/*
 * Turns the two JSON documents of placements into checked structs, or throws on the first broken
 * rule. Each parser walks its list in order and, for each entry, reads the ball, then the players,
 * then applies the rules that compare them. Reader does the shared work: it carries the file name
 * for errors and extends a field path as it descends, so a failure points at one place in the
 * data.
 */
#include "levels/tournament_layouts.h"

#include <cmath>
#include <limits>

namespace game {
using namespace pl;
namespace {

// The pitch is centred on the origin, so x runs from -68 to 68 and z from -105 to 105.
constexpr double kHalfWidth = 68;
constexpr double kHalfLength = 105;

class Reader {
 public:
  explicit Reader(const char* file) : file_(file) {}

  // Never returns, and the checks rely on it: ball, for instance, dereferences its iterator right
  // after the test for a missing field.
  [[noreturn]] void fail(const std::string& field, const std::string& problem) const {
    throw DataFileError(file_, field, problem);
  }

  const nlohmann::json& array(const nlohmann::json& obj, const char* key, const std::string& field,
                              bool required) const {
    // Static because the function returns a reference: a local empty array would be gone before
    // spots could read it.
    static const nlohmann::json kEmpty = nlohmann::json::array();
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) fail(field, "missing");
      return kEmpty;
    }
    if (!it->is_array()) fail(field, "not an array");
    return *it;
  }

  PitchSpot spot(const nlohmann::json& v, const std::string& field) const {
    if (!v.is_array() || v.size() < 2 || v.size() > 3)
      fail(field, "expected [x, z] or [x, z, heading]");
    for (const auto& n : v)
      if (!n.is_number()) fail(field, "expected [x, z] or [x, z, heading]");
    PitchSpot s;
    s.point = {CheckNumber(v[0], file_, field + "[0] (x)", -kHalfWidth, kHalfWidth),
               CheckNumber(v[1], file_, field + "[1] (z)", -kHalfLength, kHalfLength)};
    if (v.size() == 3) s.heading = CheckNumber(v[2], file_, field + "[2] (heading)", -kMaxDataAngle, kMaxDataAngle);
    return s;
  }

  PitchSpot ball(const nlohmann::json& obj, const std::string& at) const {
    auto it = obj.find("ball");
    if (it == obj.end()) fail(at + ".ball", "missing");
    PitchSpot s = spot(*it, at + ".ball");
    // ballYaw wins over a third number in ball: [0, 10, 90] with ballYaw 45 gives heading 45, and
    // without ballYaw it stays 90.
    if (auto y = obj.find("ballYaw"); y != obj.end()) {
      if (!y->is_number()) fail(at + ".ballYaw", "expected a number of degrees");
      s.heading = CheckNumber(*y, file_, at + ".ballYaw", -kMaxDataAngle, kMaxDataAngle);
    }
    return s;
  }

  std::vector<PitchSpot> spots(const nlohmann::json& obj, const char* key, const std::string& at,
                               bool required) const {
    const std::string field = at + "." + key;
    const nlohmann::json& list = array(obj, key, field, required);
    std::vector<PitchSpot> out;
    // The path grows by level: at "formations[2]" and key "team" give "formations[2].team[3]" for
    // the fourth spot, and spot adds "[0] (x)" for its first number.
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(spot(list[i], field + "[" + std::to_string(i) + "]"));
    return out;
  }

  const nlohmann::json& entries(const nlohmann::json& doc, const char* key) const {
    if (!doc.is_object()) fail("(top)", "expected an object");
    const nlohmann::json& list = array(doc, key, key, true);
    if (list.empty()) fail(key, "at least one entry is needed");
    return list;
  }

  // The receiver must be the team-mate nearest the ball and strictly nearer than every
  // opponent, or an opponent reaches the ball first and clears it.
  void receiverFirst(const PitchSpot& ball, const std::vector<PitchSpot>& team,
                     const std::vector<PitchSpot>& opponents, const std::string& at) const {
    // Starts at infinity, so with an empty team any opponent would fail; both parsers reject an
    // empty team first. With the nearest team-mate at 5, an opponent at 5 fails and one at 5.1
    // passes.
    float mate = std::numeric_limits<float>::infinity();
    for (const PitchSpot& s : team) mate = std::min(mate, glm::distance(s.point, ball.point));
    for (std::size_t i = 0; i < opponents.size(); ++i)
      if (glm::distance(opponents[i].point, ball.point) <= mate)
        fail(at + ".opponents[" + std::to_string(i) + "]", "as near the ball as the nearest team-mate");
  }

 private:
  const char* file_;
};

}  // namespace

std::vector<FormationData> ParseFormations(const nlohmann::json& doc) {
  const Reader r("formations.json");
  const nlohmann::json& list = r.entries(doc, "formations");
  std::vector<FormationData> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = "formations[" + std::to_string(i) + "]";
    const nlohmann::json& f = list[i];
    if (!f.is_object()) r.fail(at, "expected an object");
    FormationData d;
    // A missing or non-text name is no error; it stays empty.
    if (auto n = f.find("name"); n != f.end() && n->is_string()) d.name = n->get<std::string>();
    d.ball = r.ball(f, at);
    d.team = r.spots(f, "team", at, true);
    d.opponents = r.spots(f, "opponents", at, true);
    if (d.team.empty()) r.fail(at + ".team", "at least one team-mate is needed");
    if (i > 0) {
      // Every formation moves the same players.
      if (d.team.size() != out[0].team.size())
        r.fail(at + ".team", std::to_string(d.team.size()) + " spots where formation 0 has " +
                                 std::to_string(out[0].team.size()));
      if (d.opponents.size() != out[0].opponents.size())
        r.fail(at + ".opponents", std::to_string(d.opponents.size()) + " spots where formation 0 has " +
                                      std::to_string(out[0].opponents.size()));
    }
    // point.y holds the pitch z here, so a team-mate at z 70.9 passes and one at 71 fails.
    for (std::size_t k = 0; k < d.team.size(); ++k)
      if (d.team[k].point.y >= kKeeperSpeedUpLineZ)
        r.fail(at + ".team[" + std::to_string(k) + "]", "at or beyond the goalkeeper's speed-up line (z 71)");
    r.receiverFirst(d.ball, d.team, d.opponents, at);
    out.push_back(std::move(d));
  }
  return out;
}

// Unlike formations, layouts may differ from each other in their player counts, and no speed-up
// line check applies.
std::vector<ShortLayoutData> ParseShortLayouts(const nlohmann::json& doc) {
  const Reader r("short_layouts.json");
  const nlohmann::json& list = r.entries(doc, "layouts");
  std::vector<ShortLayoutData> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = "layouts[" + std::to_string(i) + "]";
    const nlohmann::json& l = list[i];
    if (!l.is_object()) r.fail(at, "expected an object");
    ShortLayoutData d;
    if (auto n = l.find("name"); n != l.end() && n->is_string()) d.name = n->get<std::string>();
    d.ball = r.ball(l, at);
    d.team = r.spots(l, "team", at, true);
    // An absent list reads as empty, but one that is present must still be an array of valid
    // spots.
    d.opponents = r.spots(l, "opponents", at, false);
    d.wall = r.spots(l, "wall", at, false);
    if (d.team.empty()) r.fail(at + ".team", "at least one team-mate is needed");
    r.receiverFirst(d.ball, d.team, d.opponents, at);
    out.push_back(std::move(d));
  }
  return out;
}

// The temporary document lives until the parse returns, and the result holds its own values, so
// nothing refers back to it.
std::vector<FormationData> LoadFormations() { return ParseFormations(LoadDataFile("formations.json")); }

std::vector<ShortLayoutData> LoadShortLayouts() { return ParseShortLayouts(LoadDataFile("short_layouts.json")); }

}  // namespace game
