// The level catalogue: the designers' file as shipped, the checks that stop start-up on
// a malformed file, and the unlocked and won tests of a record.
#include "engine/prefs/prefs_store.h"
#include "levels/level_catalogue.h"
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace game {
namespace {

using nlohmann::json;

TEST(LevelCatalogue, ShippedFileIsAPlayableCatalogue) {
  const auto levels = LoadLevelCatalogue();
  ASSERT_GE(levels.size(), 20u);
  // The layout counts come from the data files themselves, so the bounds below follow when layouts
  // are added or removed.
  const std::size_t layouts = pl::LoadDataFile("training.json").at("layouts").size();
  const std::size_t shortLayouts = pl::LoadDataFile("short_layouts.json").at("layouts").size();
  int trainingCount = 0, shortCount = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const LevelRecord& r = levels[i];
    // Number and preference keys both derive from the position in the file: entry 3 has number 3
    // and keys lp3 and lu3. Moving an entry therefore ties it to different saved progress.
    EXPECT_EQ(r.lvlNum, static_cast<int>(i));
    EXPECT_EQ(r.levelPlayedPrefs, "lp" + std::to_string(i));
    EXPECT_EQ(r.levelUnlockPrefs, "lu" + std::to_string(i));
    EXPECT_FALSE(r.description.empty()) << "level " << i;
    if (r.traingLvlBool) {
      ++trainingCount;
      // The cast turns a negative index into a huge value, so this one comparison checks both ends
      // of the range.
      EXPECT_LT(static_cast<std::size_t>(r.trainingLvlNum), layouts) << "level " << i;
    }
    // Training is ruled out first so that no level is counted twice; the sum at the end relies on
    // that.
    if (!r.traingLvlBool && r.tournamentShortLvlBool) {
      ++shortCount;
      EXPECT_LT(static_cast<std::size_t>(r.tournamentShortLvlNum), shortLayouts) << "level " << i;
    }
  }
  // The first level is open on a fresh install; both kinds and both match lengths occur.
  EXPECT_TRUE(levels[0].unlockByDefault);
  EXPECT_GT(trainingCount, 0);
  EXPECT_GT(shortCount, 0);
  // A strict comparison leaves at least one level that is neither training nor short, which is a
  // full-length match.
  EXPECT_LT(trainingCount + shortCount, static_cast<int>(levels.size()));
}

// Builds a document that parses when n is at least 20, the minimum the parser accepts. The tests
// then alter single entries of it.
json Catalogue(int n) {
  json doc;
  doc["levels"] = json::array();
  for (int i = 0; i < n; ++i)
    doc["levels"].push_back({{"kind", "training"}, {"trainingLvlNum", 0}, {"description", "d"}});
  // One open level is required, so replacing or stripping entry 0 makes the document invalid; the
  // "nothing open" case does just that.
  doc["levels"][0]["unlockByDefault"] = true;
  return doc;
}

TEST(LevelCatalogue, MalformedEntriesNameTheirField) {
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* message;
  };
  // Each case breaks one thing and gives the text the error must contain, with zero-based entry
  // positions. Values are not converted: 1.5 is refused as a layout number and 1 as a bool.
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
  };
  for (const Case& c : cases) {
    json doc = Catalogue(20);
    // Parsing the unspoilt document first shows that a later error comes from the spoiling alone.
    // The document is rebuilt for each case, so changes do not add up.
    ASSERT_NO_THROW(ParseLevelCatalogue(doc)) << c.what;
    c.spoil(doc);
    try {
      ParseLevelCatalogue(doc);
      // Reached only when the parser returns normally. An exception of another type is not caught
      // below and fails the test too.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const pl::DataFileError& e) {
      const std::string what = e.what();
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(what.rfind("data/levels.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << c.what << ": " << what;
    }
  }
}

TEST(LevelCatalogue, TournamentRecordsCarryTheirMatchLength) {
  json doc = Catalogue(20);
  // Without a "short" field the match is full length, and no layout number is needed. Entry 0 is
  // left alone because it holds the open level.
  doc["levels"][1] = {{"kind", "tournament"}, {"description", "full"}};
  doc["levels"][2] = {{"kind", "tournament"}, {"short", true}, {"tournamentShortLvlNum", 3}, {"description", "s"}};
  const auto levels = ParseLevelCatalogue(doc);
  EXPECT_FALSE(levels[1].traingLvlBool);
  EXPECT_FALSE(levels[1].tournamentShortLvlBool);
  EXPECT_FALSE(levels[2].traingLvlBool);
  EXPECT_TRUE(levels[2].tournamentShortLvlBool);
  EXPECT_EQ(levels[2].tournamentShortLvlNum, 3);
}

TEST(LevelCatalogue, UnlockedByDefaultOrByAnUnlockKeyOfExactlyOne) {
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
  // Any value other than 1 leaves the level locked, so 2 does not open it.
  pl::PlayerPrefs::SetInt("lu1", 2);
  EXPECT_TRUE(open.unlock());
  EXPECT_FALSE(closed.unlock());
  pl::PlayerPrefs::SetInt("lu1", 1);
  EXPECT_TRUE(closed.unlock());

  // Unlocking and winning use separate keys: lu1 is 1 by now, yet the level does not count as
  // played until lp1 is set.
  EXPECT_FALSE(closed.played());
  pl::PlayerPrefs::SetInt("lp1", 1);
  EXPECT_TRUE(closed.played());
}

}  // namespace
}  // namespace game
