// PlayerPrefs, the game's view of the store: defaults, the six operations, key tests,
// checked index reads and swapping the store underneath.
#include "engine/prefs/prefs_store.h"
#include "platform/prefs.h"
#include "tests/engine/prefs/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>

namespace pl {
namespace {

class PlayerPrefsTest : public testing::Test {
 protected:
  ScopedPrefsStore store_;  // a fresh in-memory store for each test
};

TEST_F(PlayerPrefsTest, AbsentKeysReadTheirDefaults) {
  EXPECT_EQ(PlayerPrefs::GetInt("lvlNum"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("npa", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("soundVol"), 0.f);
  EXPECT_EQ(PlayerPrefs::GetFloat("soundVol", 0.5f), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("playername", "John"), "John");
  EXPECT_EQ(PlayerPrefs::GetString("playername"), "");
  EXPECT_FALSE(PlayerPrefs::HasKey("lvlNum"));
}

TEST_F(PlayerPrefsTest, SixOperationsKeyTestAndDelete) {
  PlayerPrefs::SetInt("lvlNum", 4);
  PlayerPrefs::SetFloat("soundVol", 0.75f);
  PlayerPrefs::SetString("playername", "Kai");
  EXPECT_EQ(PlayerPrefs::GetInt("lvlNum"), 4);
  EXPECT_EQ(PlayerPrefs::GetFloat("soundVol"), 0.75f);
  EXPECT_EQ(PlayerPrefs::GetString("playername", "John"), "Kai");
  EXPECT_TRUE(PlayerPrefs::HasKey("soundVol"));

  // Reading another kind gives the default: "npa" is written as text and read as an
  // integer by the consent check.
  PlayerPrefs::SetString("npa", "0");
  EXPECT_EQ(PlayerPrefs::GetInt("npa", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("lvlNum", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetFloat("lvlNum", 2.f), 2.f);

  // An empty text is a value, not an absent key.
  PlayerPrefs::SetString("playername", "");
  EXPECT_EQ(PlayerPrefs::GetString("playername", "John"), "");

  PlayerPrefs::DeleteKey("lvlNum");
  EXPECT_FALSE(PlayerPrefs::HasKey("lvlNum"));
  EXPECT_EQ(PlayerPrefs::GetInt("lvlNum", 9), 9);
  PlayerPrefs::DeleteKey("lvlNum");  // deleting an absent key is harmless
}

TEST_F(PlayerPrefsTest, IndexReadsFallBackWithOneWarningWhenOutOfRange) {
  struct Case {
    const char* name;
    bool store;
    int stored, def, count, expected;
    bool warns;
  };
  const Case cases[] = {
      {"absent", false, 0, 0, 20, 0, false},
      {"first", true, 0, 5, 20, 0, false},
      {"last", true, 19, 0, 20, 19, false},
      {"one past the end", true, 20, 0, 20, 0, true},
      {"negative", true, -1, 2, 3, 2, true},
      {"far off", true, 1000000, 1, 3, 1, true},
      {"empty list", true, 0, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::DeleteKey("groundColour");
    if (c.store) PlayerPrefs::SetInt("groundColour", c.stored);
    testing::internal::CaptureStderr();
    EXPECT_EQ(PlayerPrefs::GetIndex("groundColour", c.def, c.count), c.expected);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.warns ? 1 : 0) << err;
    if (c.warns) {
      EXPECT_EQ(err.rfind("warning: prefs: \"groundColour\" holds " + std::to_string(c.stored), 0), 0u) << err;
    }
  }
  // The stored value is left as it was.
  EXPECT_EQ(PlayerPrefs::GetInt("groundColour"), 0);
}

TEST_F(PlayerPrefsTest, ABadStoredValueIsReportedOnceHoweverOftenItIsRead) {
  auto warnings = [](int reads) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < reads; ++i) EXPECT_EQ(PlayerPrefs::GetIndex("playerImgNum", 0, 6), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    return std::count(err.begin(), err.end(), '\n');
  };
  PlayerPrefs::SetInt("playerImgNum", 99);
  EXPECT_EQ(warnings(3), 1);  // the menu, the profile and the top bar read it
  PlayerPrefs::SetInt("playerImgNum", -4);
  EXPECT_EQ(warnings(2), 1);  // another bad value is news
  ScopedPrefsStore another;
  PlayerPrefs::SetInt("playerImgNum", 99);
  EXPECT_EQ(warnings(1), 1);  // and so is the same value in another store
}

TEST_F(PlayerPrefsTest, RangedFloatReadsFallBackWithOneWarning) {
  struct Case {
    const char* name;
    float stored, expected;
    bool warns;
  };
  const Case cases[] = {
      {"inside", 0.5f, 0.5f, false},
      {"at the top", 1.f, 1.f, false},
      {"above", 3.f, 0.75f, true},
      {"below", -0.25f, 0.75f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::SetFloat("soundVol", c.stored);
    testing::internal::CaptureStderr();
    EXPECT_EQ(PlayerPrefs::GetFloatInRange("soundVol", 0.75f, 0.f, 1.f), c.expected);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.warns ? 1 : 0) << err;
    if (c.warns) {
      EXPECT_NE(err.find("outside 0 to 1; using 0.75"), std::string::npos) << err;
    }
  }
}

// Rows another program (or damage) left with numbers the game's types cannot hold read
// as absent, with one warning per key, instead of being cut or narrowed.
TEST(StoredNumbersTest, ValuesBeyondTheirTypeReadAsAbsent) {
  test::TempDir dir;
  const std::string path = dir.file("prefs.db");
  PrefsStore::Open(path).reset();
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db,
               "INSERT INTO prefs VALUES ('lvlNum', 0, 99999999999), ('low', 0, -2147483649),"
               " ('soundVol', 1, 1e300), ('inf', 1, 9e999), ('ok', 0, 2147483647), ('fine', 1, 0.5)",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ScopedPrefsStore scoped(PrefsStore::Open(path));
  testing::internal::CaptureStderr();
  EXPECT_EQ(PlayerPrefs::GetInt("lvlNum", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("lvlNum", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("low", 3), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("soundVol", 0.25f), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetFloat("inf", 0.25f), std::numeric_limits<float>::infinity()) << "a float holds it";
  EXPECT_EQ(PlayerPrefs::GetIndex("lvlNum", 2, 20), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("ok"), std::numeric_limits<int>::max());
  EXPECT_EQ(PlayerPrefs::GetFloat("fine"), 0.5f);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << "one warning per key\n" << err;
  EXPECT_NE(err.find("\"lvlNum\" holds a value that cannot be used (99999999999 does not fit a 32-bit integer)"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("\"soundVol\" holds a value that cannot be used (it is beyond a float's range)"), std::string::npos)
      << err;
}

TEST_F(PlayerPrefsTest, SwappedStoreIsWhatPlayerPrefsUses) {
  test::TempDir dir;
  const std::string path = dir.file("prefs.db");
  PlayerPrefs::SetInt("lvlNum", 1);  // goes to the in-memory store of SetUp
  auto memory = SetPlayerPrefsStore(PrefsStore::Open(path));
  EXPECT_EQ(PlayerPrefs::GetInt("lvlNum"), 0);
  PlayerPrefs::SetInt("lvlNum", 6);
  PlayerPrefs::SetString("playername", "Noa");
  EXPECT_EQ(memory->GetInt("lvlNum"), 1);

  SetPlayerPrefsStore(nullptr);  // closes the file; next use makes a fresh memory store
  EXPECT_EQ(PlayerPrefs::GetInt("lvlNum"), 0);
  EXPECT_TRUE(PlayerPrefsStore().inMemory());

  SetPlayerPrefsStore(PrefsStore::Open(path));
  EXPECT_EQ(PlayerPrefs::GetInt("lvlNum"), 6);
  EXPECT_EQ(PlayerPrefs::GetString("playername", "John"), "Noa");
}

}  // namespace
}  // namespace pl
