// The widget gallery played by scripts through the real runner, headless: clicks by
// name reach the visible elements, and clicks on hidden or scrolled-away ones fail the
// script.
#include "app/options.h"
#include "app/runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace pl::testing {
namespace {

struct Outcome {
  int exitCode;
  std::string log;
};

Outcome runScript(const std::string& name, const std::string& script) {
  const std::string dir = ::testing::TempDir();
  const std::string scriptPath = dir + "/" + name + ".script", logPath = dir + "/" + name + ".log";
  std::ofstream(scriptPath) << script;
  app::Options o;
  o.headless = true;
  o.script = scriptPath;
  o.prefsMemory = true;
  o.ads = "off";
  o.logFile = logPath;
  Outcome out{app::Run(o), ""};
  std::ifstream in(logPath);
  std::stringstream ss;
  ss << in.rdbuf();
  out.log = ss.str();
  return out;
}

TEST(GalleryScriptTest, ClicksByNameReachTheVisibleWidgets) {
  const Outcome r = runScript("gallery_ok", R"(scene 10
until "gallery: ready" 2
click star2
frames 1
expect "gallery: rated 2"
click avatar3
frames 1
expect "gallery: avatar 3"
click lockedBtn
frames 1
expect-not "clicked lockedBtn"
click level5
frames 1
expect "gallery: clicked level5"
expect-ui missOrOutTxt "GOAL"
)");
  EXPECT_EQ(r.exitCode, 0) << r.log;
}

TEST(GalleryScriptTest, ClickOnAScrolledAwayOrMissingElementFailsTheScript) {
  EXPECT_EQ(runScript("gallery_scrolled", "scene 10\nframes 2\nclick level12\n").exitCode, 1);
  EXPECT_EQ(runScript("gallery_missing", "scene 10\nframes 2\nclick noSuchBtn\n").exitCode, 1);
}

}  // namespace
}  // namespace pl::testing
