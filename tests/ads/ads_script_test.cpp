// The ads test scene played by scripts through the real runner, headless, with the
// backend installed the way the runner's --ads option does.
#include "app/options.h"
#include "app/runner.h"
#include "scenes/ads_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace pl::testing {
namespace {

// Plays scene scripts headless through app::Run and judges each by its exit code, with the log
// text attached to a failure. run() makes the whole trip: it installs the backend, fills in the
// options, runs, then reads the log back. One script comes from the source tree, the other is
// written to the temporary folder first.
struct Outcome {
  int exitCode;
  std::string log;
};

Outcome run(const std::string& name, const std::string& scriptPath, const std::string& backend) {
  const std::string logPath = ::testing::TempDir() + "/" + name + ".log";
  scenes::InstallAdsBackend(backend);
  app::Options o;
  o.headless = true;
  o.script = scriptPath;
  o.prefsMemory = true;
  o.ads = backend;
  o.logFile = logPath;
  // The log is opened only after Run returns; if it cannot be opened the text stays empty and the
  // exit code still decides.
  Outcome out{app::Run(o), ""};
  std::ifstream in(logPath);
  std::stringstream ss;
  ss << in.rdbuf();
  out.log = ss.str();
  return out;
}

std::string sourceDir() {
  const char* dir = std::getenv("PL_SOURCE_DIR");
  // With the variable unset, paths are relative to the working directory.
  return dir ? dir : ".";
}

TEST(AdsScriptTest, TheSimulatedNetworkPlaysThroughTheTestScene) {
  const Outcome r = run("ads_sim", sourceDir() + "/tests/scripts/ads_test_scene.pl-script", "sim");
  EXPECT_EQ(r.exitCode, 0) << r.log;
}

TEST(AdsScriptTest, NoFillLogsEveryFailedLoad) {
  const std::string path = ::testing::TempDir() + "/ads_nofill.pl-script";
  // The unnamed stream closes at the end of this statement, so the script is complete on disk
  // before run() plays it.
  std::ofstream(path) << R"(scene 13
until "QX>> Initialization succeeded." 2
until "QX>> The reward ad load error:204:no fill" 2
until "QX>> The interstitial ad load error:204:no fill" 2
click interstitialBtn
until "Inter Ad Called" 1
until "QX>> The interstitial ad load error:204:no fill" 2
click rewardedBtn
until "The reward ad has not been loaded." 1
until "QX>> The reward ad load error:204:no fill" 2
click bannerBtn
until "QX>> The banner show error, the error code = 204,error message = no fill" 2
expect-not "The reward ad earned."
)";
  const Outcome r = run("ads_nofill", path, "sim-nofill");
  EXPECT_EQ(r.exitCode, 0) << r.log;
}

}  // namespace
}  // namespace pl::testing
