// The advertising build settings: the shipped file, and every malformed file stopping
// start-up with the field at fault.
#include "ads/build_settings.h"
#include "platform/data_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

namespace pl::testing {
namespace {

// Points the data folder at a temporary one for the test.
class BuildSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process: CTest runs these tests side by side.
    dir_ = std::filesystem::path(::testing::TempDir()) / ("pl_ads_settings_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    // Copied before setenv replaces the variable, since the pointer from getenv may not outlive
    // that call.
    if (const char* old = std::getenv("PITCHLINE_DATA")) previous_ = old;
    setenv("PITCHLINE_DATA", dir_.c_str(), 1);
  }
  void TearDown() override {
    // An empty previous_ stands for "was not set", so a variable that was set but empty also ends
    // up unset.
    if (previous_.empty()) unsetenv("PITCHLINE_DATA");
    else setenv("PITCHLINE_DATA", previous_.c_str(), 1);
  }
  // The temporary stream closes at the end of the statement, so the text is on file before Load
  // reads it. Opening truncates, so a second Write replaces the first.
  void Write(const std::string& text) { std::ofstream(dir_ / "build_settings.json") << text; }

  std::filesystem::path dir_;
  std::string previous_;
};

TEST_F(BuildSettingsTest, TheShippedFileLoads) {
  const char* src = std::getenv("PL_SOURCE_DIR");
  ASSERT_TRUE(src);
  // Overrides the temporary folder chosen in SetUp; TearDown still puts back the value from before
  // the test.
  setenv("PITCHLINE_DATA", (std::string(src) + "/data").c_str(), 1);
  const game::AdsBuildSettings s = game::AdsBuildSettings::Load();
  // Only the lower bound is checked, so the shipped pause can be retuned without touching this
  // test.
  EXPECT_GE(s.adTime, 0.f);
}

TEST_F(BuildSettingsTest, ReadsTheEnvironmentAndThePause) {
  // The extra "links" object shows that keys outside "ads" do not stop the load.
  Write(R"({"links": {}, "ads": {"environment": "release", "adTime": 12.5}})");
  game::AdsBuildSettings s = game::AdsBuildSettings::Load();
  EXPECT_FALSE(s.testBuild);
  EXPECT_FLOAT_EQ(s.adTime, 12.5f);
  Write(R"({"ads": {"environment": "test", "adTime": 0}})");
  s = game::AdsBuildSettings::Load();
  EXPECT_TRUE(s.testBuild);
  EXPECT_FLOAT_EQ(s.adTime, 0.f);
}

TEST_F(BuildSettingsTest, AMalformedFileNamesTheFieldAtFault) {
  struct Case {
    const char* text;  // nullptr: no file
    const char* message;
  };
  // Entries with an "ads" object have one fault each, so the field named does not depend on the
  // order of the checks.
  const Case cases[] = {
      {nullptr, "data/build_settings.json: (file): cannot be read"},
      {"{\"ads\": ", "data/build_settings.json: (syntax): "},
      {"[]", "data/build_settings.json: (top level): expected an object"},
      {"{}", "data/build_settings.json: ads: missing"},
      {R"({"ads": 3})", "data/build_settings.json: ads: expected an object"},
      {R"({"ads": {"adTime": 30}})", "data/build_settings.json: ads.environment: missing"},
      {R"({"ads": {"environment": "Test", "adTime": 30}})",
       "data/build_settings.json: ads.environment: must be \"test\" or \"release\""},
      {R"({"ads": {"environment": true, "adTime": 30}})", "data/build_settings.json: ads.environment: must be"},
      {R"({"ads": {"environment": "test"}})", "data/build_settings.json: ads.adTime: missing"},
      {R"({"ads": {"environment": "test", "adTime": "30"}})", "data/build_settings.json: ads.adTime: not a number"},
      {R"({"ads": {"environment": "test", "adTime": -1}})", "data/build_settings.json: ads.adTime: -1 is outside 0 to 86400"},
  };
  for (const Case& c : cases) {
    // The folder is not emptied between tests, so a file left by an earlier one in this process
    // would spoil the "no file" case.
    std::filesystem::remove(dir_ / "build_settings.json");
    if (c.text) Write(c.text);
    try {
      game::AdsBuildSettings::Load();
      ADD_FAILURE() << "accepted: " << (c.text ? c.text : "(no file)");
    } catch (const DataFileError& e) {
      // rfind from position 0 can match only at the start, so each message is a prefix; the syntax
      // case stops before the parser's own wording.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace pl::testing
