// The links of the build settings: the shipped file, and every malformed links object
// stopping start-up with the field at fault.
#include "menu/links.h"
#include "platform/data_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace pl::testing {
namespace {

// These tests put a build_settings.json in a folder of their own, point PITCHLINE_DATA at it and
// compare what MenuLinks::Load returns, or the exact text of the DataFileError it throws. SetUp
// keeps the variable's former value and TearDown puts it back, so a test body may redirect it
// again, as the first one does to reach the data folder of the source tree.
class LinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process: CTest runs these tests side by side.
    dir_ = std::filesystem::path(::testing::TempDir()) / ("pl_menu_links_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    // The value has to be copied before setenv runs, because the pointer from getenv may no longer
    // be valid afterwards.
    if (const char* old = std::getenv("PITCHLINE_DATA")) previous_ = old;
    setenv("PITCHLINE_DATA", dir_.c_str(), 1);
  }
  void TearDown() override {
    // An empty previous_ stands for a variable that was unset, so it is removed again and not left
    // behind as an empty text.
    if (previous_.empty()) unsetenv("PITCHLINE_DATA");
    else setenv("PITCHLINE_DATA", previous_.c_str(), 1);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // reads it, and opening it truncates the file of the previous case.
  void Write(const std::string& text) { std::ofstream(dir_ / "build_settings.json") << text; }

  std::filesystem::path dir_;
  std::string previous_;
};

TEST_F(LinksTest, TheShippedFileLoads) {
  const char* src = std::getenv("PL_SOURCE_DIR");
  // Without this stop a null pointer would go into the std::string below, which is undefined
  // behaviour.
  ASSERT_TRUE(src);
  setenv("PITCHLINE_DATA", (std::string(src) + "/data").c_str(), 1);
  const game::MenuLinks links = game::MenuLinks::Load();
  EXPECT_EQ(links.privacyPolicy.rfind("https://", 0), 0u);
  EXPECT_FALSE(links.moreGames.empty());
  EXPECT_FALSE(links.storePage.empty());
}

TEST_F(LinksTest, MalformedLinksNameTheField) {
  // Two valid fields without the surrounding braces: a case either closes the object here, leaving
  // storePage out, or appends a bad storePage.
  const std::string good = R"("privacyPolicy": "https://a.example/p", "moreGames": "http://a.example/g")";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {R"({"ads": {}})", "data/build_settings.json: links: missing"},
      {R"({"links": []})", "data/build_settings.json: links: expected an object"},
      {"{\"links\": {" + good + "}}", "data/build_settings.json: links.storePage: missing"},
      {"{\"links\": {" + good + R"(, "storePage": 3}})", "data/build_settings.json: links.storePage: not a text"},
      {"{\"links\": {" + good + R"(, "storePage": "ftp://a.example"}})",
       "data/build_settings.json: links.storePage: must be an http or https address"},
      {"{\"links\": {" + good + R"(, "storePage": "https://"}})",
       "data/build_settings.json: links.storePage: must be an http or https address"},
      {"{\"links\": {" + good + R"(, "storePage": "https://a.example/x y"}})",
       "data/build_settings.json: links.storePage: must be an http or https address"},
  };
  for (const auto& c : cases) {
    Write(c.text);
    try {
      game::MenuLinks::Load();
      // This failure is not fatal, so the remaining cases still run after one text is wrongly
      // accepted.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const DataFileError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
  }
  // The same two fields load once storePage is well formed, so the refusals above were due to
  // storePage alone.
  Write("{\"links\": {" + good + R"(, "storePage": "https://a.example/s"}})");
  EXPECT_EQ(game::MenuLinks::Load().storePage, "https://a.example/s");
}

}  // namespace
}  // namespace pl::testing
