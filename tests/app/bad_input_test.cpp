// Bad numbers on every way into the program (command line, script, data files): each
// ends with exit code 2 and a message that names the place, the field and the accepted
// range; none aborts, hangs or runs on with a value it cannot use.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string err;
};

std::string slurp(const fs::path& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Runs pitchline (with a time limit, so that a hang fails instead of stalling) and
// keeps its stderr.
Result RunPitchline(const std::string& args, const std::string& env = "") {
  const std::string err = ::testing::TempDir() + "pl_bad_" + std::to_string(getpid()) + ".err";
  const std::string cmd =
      env + " timeout 60 " + std::string(PITCHLINE_EXE) + " " + args + " >/dev/null 2>" + err;
  const int status = std::system(cmd.c_str());
  Result r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = slurp(err);
  return r;
}

std::string ScriptFile(const std::string& text) {
  static int n = 0;
  const std::string path =
      ::testing::TempDir() + "pl_bad_" + std::to_string(getpid()) + "_" + std::to_string(n++) + ".pl-script";
  std::ofstream(path) << text;
  return path;
}

TEST(BadInputTest, CommandLineNumbersAreCheckedForRangeAndFiniteness) {
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"--dt nan", "--dt: 'nan' is not a number"},
      {"--dt 1e39", "--dt: '1e39' is outside 0.0001 to 1"},
      {"--dt 1e-50", "--dt: '1e-50' is outside 0.0001 to 1"},
      {"--autoplay --dt nan", "--dt: 'nan' is not a number"},
      {"--dt inf", "--dt: 'inf' is not a number"},
      {"--seed 99999999999", "--seed: '99999999999' is outside 0 to 4294967295"},
      {"--scene -1", "--scene: '-1' is outside 0 to 2147483647"},
      {"--screenshot a.png --at nan", "--at: 'nan' is not a number"},
  };
  for (const auto& c : cases) {
    const Result r = RunPitchline(std::string("--headless --prefs-memory ") + c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\nstderr: " << r.err;
  }
}

TEST(BadInputTest, ScriptNumbersAreCheckedBeforeAnyFrameRuns) {
  struct Case {
    std::string script;
    std::string message;
  };
  const std::string huge(100'000'000, '7');
  const Case cases[] = {
      {"down screen\n", "script:1: down takes 3 arguments"},
      {"down pitch\n", "script:1: down takes 3 arguments"},
      {"down pitch 3\n", "script:1: down takes 3 arguments"},
      {"down screen 5\n", "script:1: down takes 3 arguments"},
      {"pref int lvlNum 99999999999\n", "script:1: pref: '99999999999' is outside -2147483648 to 2147483647"},
      {"scene 99999999999\n", "script:1: scene: '99999999999' is outside 0 to 2147483647"},
      {"pref float soundVol 1e-50\n", "script:1: pref: '1e-50' is too near zero"},
      {"pref float soundVol 1e39\n", "script:1: pref: '1e39' is outside -3.40282e+38 to 3.40282e+38"},
      {"dt 1e-40\n", "script:1: dt: '1e-40' is outside 0.0001 to 1"},
      {"scene 9\ndt 1e-30\nwait 1\n", "script:2: dt: '1e-30' is outside 0.0001 to 1"},
      {"dt nan\n", "script:1: dt: 'nan' is not a number"},
      {"wait 1e-400\n", "script:1: wait: '1e-400' is too near zero"},
      {"wait 1e9\n", "script:1: wait: '1e9' is outside 0 to 86400"},
      {"until \"x\" 1e-400\n", "script:1: until: '1e-400' is too near zero"},
      {"move screen 1 1 1e-40\n", "script:1: move: '1e-40' is too near zero"},
      {"move screen 1 1 1e30\n", "script:1: move: '1e30' is outside 0 to 86400"},
      {"down screen 1e-40 5\n", "script:1: down: '1e-40' is too near zero"},
      {"seed 4294967296\n", "script:1: seed: '4294967296' is outside 0 to 4294967295"},
      {"frames -1\n", "script:1: frames: '-1' is outside 0 to 10000000"},
      {"scene 9\nframes 1\nscene 77\n", "script:3: no scene with index 77"},
      // A long token is quoted only in part.
      {"frames " + huge + "\n", "script:1: frames: '" + std::string(40, '7') + "...' is outside"},
  };
  for (const auto& c : cases) {
    const Result r = RunPitchline("--headless --prefs-memory --script " + ScriptFile(c.script));
    const std::string shown = c.script.substr(0, 60);
    EXPECT_EQ(r.code, 2) << shown << "\n" << r.err.substr(0, 300);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << shown << "\nstderr: " << r.err.substr(0, 300);
    EXPECT_LT(r.err.size(), 400u) << shown;
  }
}

// A script's `level N` outside the catalogue stops before the store is opened: exit
// code 2, the line and the catalogue's range named, nothing written to the save.
TEST(BadInputTest, AScriptLevelOutsideTheCatalogueWritesNothing) {
  const fs::path store = fs::path(::testing::TempDir()) / ("pl_bad_level_" + std::to_string(getpid()) + ".db");
  fs::remove(store);
  for (const char* level : {"25", "1000"}) {
    const Result r = RunPitchline("--headless --prefs " + store.string() + " --script " +
                                  ScriptFile(std::string("level ") + level + "\nscene 2\nframes 2\n"));
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(std::string("script:1: level ") + level + " is not in the catalogue (levels 1 to 24)"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(store));
  }
  // Not a level number at all: refused while parsing.
  const Result r = RunPitchline("--headless --prefs-memory --script " + ScriptFile("level 0\n"));
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find("level"), std::string::npos) << r.err;
}

// Each data file with one value replaced: out of a double's range (the parser refuses
// it), or out of the field's range (the file's check refuses it before any narrowing).
// Start-up stops before the player's save is opened, so it stays as it was.
TEST(BadInputTest, DataFileNumbersOutOfRangeStopStartUpNamingTheField) {
  struct Case {
    const char* file;
    const char* from;
    const char* to;
    const char* message;
  };
  const Case cases[] = {
      {"build_settings.json", "\"adTime\": 30", "\"adTime\": 1e400",
       "data/build_settings.json: (syntax): a number is beyond the range of a double"},
      {"build_settings.json", "\"adTime\": 30", "\"adTime\": 1e300",
       "data/build_settings.json: ads.adTime: 1e+300 is outside 0 to 86400"},
      {"training.json", "\"ballYaw\": -6", "\"ballYaw\": 1e308",
       "data/training.json: layouts[1].attempts[1].ballYaw: 1e+308 is outside -360 to 360"},
      {"training.json", "\"ball\": [8, 74]", "\"ball\": [8, 1e39]",
       "data/training.json: layouts[1].attempts[1].ball[1] (z): 1e+39 is outside -105 to 105"},
      {"difficulty.json", "\"EasyPlayerSpeed\": 1.0", "\"EasyPlayerSpeed\": 1e39",
       "data/difficulty.json: EasyPlayerSpeed: 1e+39 is outside 0 to 10"},
      {"difficulty.json", "\"EasyPlayerSpeed\": 1.0", "\"EasyPlayerSpeed\": -1e400",
       "data/difficulty.json: (syntax): a number is beyond the range of a double"},
      {"formations.json", "\"ballYaw\": 15", "\"ballYaw\": 1e300",
       "data/formations.json: formations[1].ballYaw: 1e+300 is outside -360 to 360"},
      {"short_layouts.json", "\"ball\": [0, 83]", "\"ball\": [1e39, 83]",
       "data/short_layouts.json: layouts[0].ball[0] (x): 1e+39 is outside -68 to 68"},
      {"levels.json", "\"trainingLvlNum\": 0", "\"trainingLvlNum\": 5e9",
       "data/levels.json: levels[0].trainingLvlNum: must be a whole number from 0 to 1000000"},
      // What makes a level itself: a negative speed, a missing field, a wrong type, a
      // formation the scene does not have.
      {"levels.json", "\"diveSpeed\": 0.7", "\"diveSpeed\": -0.7",
       "data/levels.json: levels[0].play.keeper.diveSpeed: -0.7 is outside 0.25 to 3"},
      {"levels.json", "\"reach\": 0.7, ", "", "data/levels.json: levels[0].play.keeper.reach: missing"},
      {"levels.json", "\"startStep\": 1", "\"startStep\": \"easy\"",
       "data/levels.json: levels[0].play.startStep: not a number"},
      {"levels.json", "\"guess\": 6.0", "\"guess\": NaN", "data/levels.json: (syntax)"},
      {"levels.json", "\"formations\": [0, 4]", "\"formations\": [0, 99]",
       "data/levels.json: levels[4].play.formations[1]: no such formation"},
  };
  const fs::path source = fs::path(PL_SOURCE_DIR) / "data";
  const fs::path dir = fs::path(::testing::TempDir()) / ("pl_bad_data_" + std::to_string(getpid()));
  // A player's save on level 3: no bad file may change it.
  const fs::path store = fs::path(::testing::TempDir()) / ("pl_bad_data_" + std::to_string(getpid()) + ".db");
  fs::remove(store);
  ASSERT_EQ(RunPitchline("--headless --prefs " + store.string() + " --script " + ScriptFile("level 3\nscene 2\nframes 2\n"))
                .code,
            0);
  const std::string saved = slurp(store);
  ASSERT_FALSE(saved.empty());
  for (const auto& c : cases) {
    fs::remove_all(dir);
    fs::copy(source, dir);
    std::string text = slurp(dir / c.file);
    const auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.file << " no longer holds " << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    std::ofstream(dir / c.file, std::ios::trunc) << text;
    const Result r = RunPitchline("--headless --prefs " + store.string(), "PITCHLINE_DATA=" + dir.string());
    EXPECT_EQ(r.code, 2) << c.to << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.to << "\nstderr: " << r.err;
    EXPECT_EQ(slurp(store), saved) << c.to;
  }
  fs::remove_all(dir);
  fs::remove(store);
}

}  // namespace
