// The formations and short layouts as the designers write them: the shipped files, and
// the faults that stop start-up.
#include "levels/tournament_layouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace game {
using pl::DataFileError;
namespace {

TEST(TournamentDataTest, TheShippedFilesHoldEnoughFormationsAndLayouts) {
  const std::vector<FormationData> formations = LoadFormations();
  // ParseFormations requires equal spot counts across formations, but not five of them; that
  // number is checked only here, for the shipped data.
  ASSERT_GE(formations.size(), 4u);
  for (const FormationData& f : formations) {
    EXPECT_EQ(f.team.size(), 5u) << f.name;
    EXPECT_EQ(f.opponents.size(), 5u) << f.name;
  }
  EXPECT_GE(LoadShortLayouts().size(), 4u);
}

// A small valid formation that the fault cases spoil one field at a time. Its nearest team-mate
// stands 6 from the ball (z 24 against 30) and its opponent about 22.8, so the team reaches the
// ball first.
nlohmann::json Formation() {
  return nlohmann::json::parse(R"({"ball": [0, 30], "team": [[0, 24], [-20, 40, 10]], "opponents": [[-6, 52]]})");
}

TEST(TournamentDataTest, FormationFaultsNameTheirField) {
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> spoil;
    // Part of the expected error text; it may leave out the file name.
    const char* message;
  };
  // Formation 0 sets the spot counts, so the count faults are planted in formation 1. The opponent
  // moved to (0, 33) is 3 from the ball and beats the team-mate at 6. The spot at z 71 lies
  // exactly on the line, which shows that the limit itself is refused.
  const Case cases[] = {
      {"no formations", [](nlohmann::json& d) { d["formations"] = nlohmann::json::array(); },
       "data/formations.json: formations: at least one entry is needed"},
      {"ball missing", [](nlohmann::json& d) { d["formations"][1].erase("ball"); },
       "data/formations.json: formations[1].ball: missing"},
      {"point of one number", [](nlohmann::json& d) { d["formations"][0]["team"][1] = {3}; },
       "formations[0].team[1]: expected [x, z] or [x, z, heading]"},
      {"point off the pitch", [](nlohmann::json& d) { d["formations"][1]["opponents"][0] = {70, 10}; },
       "formations[1].opponents[0][0] (x): 70 is outside -68 to 68"},
      {"a team-mate short", [](nlohmann::json& d) { d["formations"][1]["team"].erase(1); },
       "formations[1].team: 1 spots where formation 0 has 2"},
      {"an opponent extra", [](nlohmann::json& d) { d["formations"][1]["opponents"].push_back({0, 90}); },
       "formations[1].opponents: 2 spots where formation 0 has 1"},
      {"beyond the speed-up line", [](nlohmann::json& d) { d["formations"][0]["team"][1] = {-20, 71}; },
       "formations[0].team[1]: at or beyond the goalkeeper's speed-up line (z 71)"},
      {"an opponent first to the ball", [](nlohmann::json& d) { d["formations"][1]["opponents"][0] = {0, 33}; },
       "formations[1].opponents[0]: as near the ball as the nearest team-mate"},
      {"ball yaw not a number", [](nlohmann::json& d) { d["formations"][0]["ballYaw"] = "left"; },
       "formations[0].ballYaw: expected a number of degrees"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The JSON library reads the outer braces as an object, since their entry is a pair led by a
    // string, and the two formations as an array.
    nlohmann::json doc = {{"formations", {Formation(), Formation()}}};
    // The document must parse before it is spoiled, or the error caught below could have another
    // cause.
    ASSERT_NO_THROW(ParseFormations(doc));
    c.spoil(doc);
    try {
      ParseFormations(doc);
      // Reached only when the parser did not throw.
      ADD_FAILURE() << "accepted";
    } catch (const DataFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(TournamentDataTest, ShortLayoutsReadTheirWallAndNeedAReceiver) {
  nlohmann::json doc = nlohmann::json::parse(R"({"layouts": [
    {"ball": [-10, 74], "ballYaw": 12, "team": [[-13, 68]], "wall": [[-6, 92], [-5, 91.6, 200]]}]})");
  const std::vector<ShortLayoutData> layouts = ParseShortLayouts(doc);
  ASSERT_EQ(layouts.size(), 1u);
  EXPECT_EQ(layouts[0].wall.size(), 2u);
  // A point of two numbers leaves its heading unset rather than 0, so the two can be told apart.
  EXPECT_FALSE(layouts[0].wall[0].heading.has_value());
  EXPECT_FLOAT_EQ(layouts[0].wall[1].heading.value_or(0), 200.f);
  // The ball has its yaw in a separate ballYaw field, which ends up in the same heading member as
  // the third number of a point.
  EXPECT_FLOAT_EQ(layouts[0].ball.heading.value_or(0), 12.f);
  EXPECT_TRUE(layouts[0].opponents.empty());

  doc["layouts"][0]["team"] = nlohmann::json::array();
  EXPECT_THROW(
      {
        try {
          ParseShortLayouts(doc);
        } catch (const DataFileError& e) {
          // Unlike the formation cases, this compares the whole message, file name included.
          EXPECT_STREQ(e.what(), "data/short_layouts.json: layouts[0].team: at least one team-mate is needed");
          // Passes the error on to EXPECT_THROW, which would otherwise see no exception and fail.
          throw;
        }
      },
      DataFileError);
}

}  // namespace
}  // namespace game
