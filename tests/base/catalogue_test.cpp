// The level catalogue: the designers' file as shipped, the checks that stop start-up on
// a malformed file, and the unlocked and won tests of a record.
#include "engine/prefs/prefs_store.h"
#include "base/level_catalogue.h"
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace game {
namespace {

using nlohmann::json;

// Checks the real data files against each other, so an edit to levels.json, training.json or
// short_layouts.json can fail here without any code change. Each level's number must equal its
// position, and its two preference keys are built from that number: level 7 uses lp7 and lu7.
TEST(LevelCatalogueTest, ShippedFileIsAPlayableCatalogue) {
  const auto levels = LoadLevelCatalogue();
  ASSERT_GE(levels.size(), 20u);
  const std::size_t layouts = pl::LoadDataFile("training.json").at("layouts").size();
  const std::size_t shortLayouts = pl::LoadDataFile("short_layouts.json").at("layouts").size();
  int trainingCount = 0, shortCount = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const LevelRecord& r = levels[i];
    EXPECT_EQ(r.lvlNum, static_cast<int>(i));
    EXPECT_EQ(r.levelPlayedPrefs, "lp" + std::to_string(i));
    EXPECT_EQ(r.levelUnlockPrefs, "lu" + std::to_string(i));
    EXPECT_FALSE(r.description.empty()) << "level " << i;
    if (r.traingLvlBool) {
      ++trainingCount;
      // The cast to an unsigned type also catches a negative layout number, which would turn into
      // a huge value and fail the comparison.
      EXPECT_LT(static_cast<std::size_t>(r.trainingLvlNum), layouts) << "level " << i;
    }
    // Training levels are left out even if their short flag is set, so a level is counted once at
    // most and the sum at the end stays meaningful.
    if (!r.traingLvlBool && r.tournamentShortLvlBool) {
      ++shortCount;
      EXPECT_LT(static_cast<std::size_t>(r.tournamentShortLvlNum), shortLayouts) << "level " << i;
    }
  }
  // The first level is open on a fresh install; both kinds and both match lengths occur.
  EXPECT_TRUE(levels[0].unlockByDefault);
  EXPECT_GT(trainingCount, 0);
  EXPECT_GT(shortCount, 0);
  // A strict comparison: at least one level must be neither training nor short, which makes it a
  // full match.
  EXPECT_LT(trainingCount + shortCount, static_cast<int>(levels.size()));
}

// The builders below give valid parts, which the malformed cases then spoil one at a time. Values
// must stay inside the parser's ranges, such as 0.25 to 3 for diveSpeed.
json Keeper() { return {{"reaction", 0.4}, {"diveSpeed", 1.0}, {"reach", 1.0}, {"guess", 2.0}}; }
json TrainingPlay() { return {{"startStep", 1}, {"keeper", Keeper()}}; }
// Adds what a full match needs beyond a training play: goals, opponentSpeed and formations. The
// inner {0, 2} becomes a JSON array, because its elements are not pairs that start with a string.
json MatchPlay() {
  return {{"startStep", 2}, {"opponentSpeed", 1.1}, {"goals", 3}, {"formations", {0, 2}}, {"keeper", Keeper()}};
}

// Builds a catalogue that parses: n training levels, with level 7 replaced by a full match and
// level 0 unlocked. Use at least 8 for n, since writing to index 7 of a shorter JSON array fills
// the gap with nulls: 5 would give eight entries with nulls at 5 and 6.
json Catalogue(int n) {
  json doc;
  doc["levels"] = json::array();
  for (int i = 0; i < n; ++i)
    doc["levels"].push_back({{"kind", "training"}, {"trainingLvlNum", 0}, {"description", "d"}, {"play", TrainingPlay()}});
  doc["levels"][7] = {{"kind", "tournament"}, {"description", "full"}, {"play", MatchPlay()}};
  // A catalogue with no open level is rejected, so each test that expects a successful parse
  // relies on this line.
  doc["levels"][0]["unlockByDefault"] = true;
  return doc;
}

// Each case makes one change to a valid catalogue and expects an error that names the spoiled
// field by its path. Indices are chosen for their kind: cases about goals, opponent speed or
// formations spoil level 7, the only full match in the base document.
TEST(LevelCatalogueTest, MalformedEntriesNameTheirField) {
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* message;
  };
  // The cases for level 5 replace the entry with one that has no play either, so they also require
  // that the short match fields are reported although play is missing. The first case removes one
  // of 20 levels, leaving 19, just under the minimum.
  const Case cases[] = {
      {"too few", [](json& d) { d["levels"].erase(d["levels"].size() - 1); }, "levels: needs at least 20 levels"},
      {"no list", [](json& d) { d.erase("levels"); }, "levels"},
      {"entry not an object", [](json& d) { d["levels"][3] = 5; }, "levels[3]: expected an object"},
      {"unknown kind", [](json& d) { d["levels"][2]["kind"] = "cup"; }, "levels[2].kind"},
      {"training without layout", [](json& d) { d["levels"][4].erase("trainingLvlNum"); },
       "levels[4].trainingLvlNum: missing"},
      {"negative layout", [](json& d) { d["levels"][4]["trainingLvlNum"] = -1; }, "levels[4].trainingLvlNum"},
      {"fractional layout", [](json& d) { d["levels"][4]["trainingLvlNum"] = 1.5; }, "levels[4].trainingLvlNum"},
      {"short without layout",
       [](json& d) { d["levels"][5] = {{"kind", "tournament"}, {"short", true}, {"description", "d"}}; },
       "levels[5].tournamentShortLvlNum: missing"},
      {"short not a bool",
       [](json& d) { d["levels"][5] = {{"kind", "tournament"}, {"short", 1}, {"description", "d"}}; },
       "levels[5].short"},
      {"no description", [](json& d) { d["levels"][6].erase("description"); }, "levels[6].description"},
      {"nothing open", [](json& d) { d["levels"][0].erase("unlockByDefault"); }, "no level is unlocked by default"},
      // What makes a level itself.
      {"no play", [](json& d) { d["levels"][3].erase("play"); }, "levels[3].play: missing"},
      {"play not an object", [](json& d) { d["levels"][3]["play"] = 2; }, "levels[3].play: expected an object"},
      {"no keeper", [](json& d) { d["levels"][3]["play"].erase("keeper"); }, "levels[3].play.keeper: missing"},
      {"keeper field missing", [](json& d) { d["levels"][3]["play"]["keeper"].erase("reach"); },
       "levels[3].play.keeper.reach: missing"},
      {"wrong type", [](json& d) { d["levels"][3]["play"]["keeper"]["reaction"] = "quick"; },
       "levels[3].play.keeper.reaction: not a number"},
      {"negative speed", [](json& d) { d["levels"][3]["play"]["keeper"]["diveSpeed"] = -1.0; },
       "levels[3].play.keeper.diveSpeed: -1 is outside 0.25 to 3"},
      {"not a number", [](json& d) { d["levels"][3]["play"]["keeper"]["guess"] = std::nan(""); },
       "levels[3].play.keeper.guess: nan is outside"},
      {"step beyond the table", [](json& d) { d["levels"][3]["play"]["startStep"] = 4; },
       "levels[3].play.startStep: must be a whole number from 1 to 3"},
      {"fractional step", [](json& d) { d["levels"][3]["play"]["startStep"] = 1.5; },
       "levels[3].play.startStep: must be a whole number"},
      {"full match without goals", [](json& d) { d["levels"][7]["play"].erase("goals"); },
       "levels[7].play.goals: missing"},
      {"negative opponent speed", [](json& d) { d["levels"][7]["play"]["opponentSpeed"] = -0.5; },
       "levels[7].play.opponentSpeed"},
      {"no formations", [](json& d) { d["levels"][7]["play"]["formations"] = json::array(); },
       "levels[7].play.formations: at least one"},
      {"bad formation", [](json& d) { d["levels"][7]["play"]["formations"][1] = -2; },
       "levels[7].play.formations[1]"},
      {"wall without jumps", [](json& d) { d["levels"][3]["play"]["wall"] = {{"distance", 18.3}, {"height", 1.0}}; },
       "levels[3].play.wall.jumps: missing"},
      {"ball off the pitch", [](json& d) { d["levels"][3]["play"]["ball"] = {0, 140}; },
       "levels[3].play.ball: off the pitch"},
  };
  for (const Case& c : cases) {
    // A fresh document for each case keeps one spoiled field from leaking into the next.
    json doc = Catalogue(20);
    // Parsing the unspoiled document first proves that the error caught below comes from the
    // change. If the base itself stops parsing, the assertion ends the test at once.
    ASSERT_NO_THROW(ParseLevelCatalogue(doc)) << c.what;
    c.spoil(doc);
    try {
      ParseLevelCatalogue(doc);
      // Reached only when the parser did not throw. The failure is recorded and the loop goes on
      // to the remaining cases.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const pl::DataFileError& e) {
      const std::string what = e.what();
      // Searching backwards from position 0 can match only at the start, so this is a prefix test:
      // the message has to begin with the file's name.
      EXPECT_EQ(what.rfind("data/levels.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << c.what << ": " << what;
    }
  }
}

TEST(LevelCatalogueTest, TournamentRecordsCarryTheirMatchLength) {
  json doc = Catalogue(20);
  doc["levels"][1] = {{"kind", "tournament"}, {"description", "full"}, {"play", MatchPlay()}};
  // A short match passes with the training play, so goals and formations are not demanded of it.
  // Its layout number 3 is accepted here without any layout count, since the upper bound is
  // checked separately by CheckLevelReferences.
  doc["levels"][2] = {{"kind", "tournament"}, {"short", true}, {"tournamentShortLvlNum", 3}, {"description", "s"},
                      {"play", TrainingPlay()}};
  const auto levels = ParseLevelCatalogue(doc);
  EXPECT_FALSE(levels[1].traingLvlBool);
  EXPECT_FALSE(levels[1].tournamentShortLvlBool);
  EXPECT_FALSE(levels[2].traingLvlBool);
  EXPECT_TRUE(levels[2].tournamentShortLvlBool);
  EXPECT_EQ(levels[2].tournamentShortLvlNum, 3);
  // The full match's play: what the drivers apply.
  EXPECT_EQ(levels[1].play.startStep, 2);
  EXPECT_EQ(levels[1].play.goals, 3);
  EXPECT_EQ(levels[1].play.formations, (std::vector<int>{0, 2}));
  // The file's number 1.1 is read as a double and has no exact binary form, so it is compared as a
  // float with a small tolerance.
  EXPECT_FLOAT_EQ(levels[1].play.opponentSpeed, 1.1f);
  EXPECT_FLOAT_EQ(levels[1].play.keeper.reaction, 0.4f);
  EXPECT_FALSE(levels[2].play.wall.has_value());
}

// Parsing alone cannot tell whether a layout or formation number exists, so this second check
// takes the three counts. A number is valid when it is below its count: the full match names
// formations 0 and 2, which fit a count of 3 but not of 2.
TEST(LevelCatalogueTest, ReferencesBeyondTheLayoutsNameTheirField) {
  auto levels = ParseLevelCatalogue(Catalogue(20));
  EXPECT_NO_THROW(CheckLevelReferences(levels, 1, 1, 3));
  // The records are captured by reference, so the change made to level 4 further down is seen by
  // the next call.
  auto expectFails = [&](std::size_t training, std::size_t shorts, std::size_t formations, const char* message) {
    try {
      CheckLevelReferences(levels, training, shorts, formations);
      ADD_FAILURE() << message << ": accepted";
    } catch (const pl::DataFileError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  };
  // With two formations only 0 and 1 exist. The match's second entry is 2, hence the index 1 in
  // the expected path.
  expectFails(1, 1, 2, "levels[7].play.formations[1]: no such formation");
  // One training layout means only number 0 is valid, so 5 must be refused. Formations go back to
  // 3 in the next call to leave this as the sole bad reference.
  levels[4].trainingLvlNum = 5;
  expectFails(1, 1, 3, "levels[4].trainingLvlNum: no such training layout");
}

// Two ways to be open: the default flag, whatever the key holds, or a stored value of exactly 1.
TEST(LevelCatalogueTest, UnlockedByDefaultOrByAnUnlockKeyOfExactlyOne) {
  pl::ScopedPrefsStore store;
  LevelRecord open;
  open.unlockByDefault = true;
  open.levelUnlockPrefs = "lu0";
  open.levelPlayedPrefs = "lp0";
  LevelRecord closed;
  closed.levelUnlockPrefs = "lu1";
  closed.levelPlayedPrefs = "lp1";

  EXPECT_TRUE(open.unlock());
  EXPECT_FALSE(closed.unlock());
  pl::PlayerPrefs::SetInt("lu0", 0);  // nothing writes it, but it would not lock the level
  // A value of 2 tells an exact comparison from a test for nonzero, which would wrongly open the
  // level.
  pl::PlayerPrefs::SetInt("lu1", 2);
  EXPECT_TRUE(open.unlock());
  EXPECT_FALSE(closed.unlock());
  pl::PlayerPrefs::SetInt("lu1", 1);
  EXPECT_TRUE(closed.unlock());

  // The unlock key is already 1 here, so this also shows that unlocking a level does not mark it
  // as played.
  EXPECT_FALSE(closed.played());
  pl::PlayerPrefs::SetInt("lp1", 1);
  EXPECT_TRUE(closed.played());
}

}  // namespace
}  // namespace game
