// The pitchline program end to end: command line answers and scripts run headless in
// the smoke scene, checking exit codes and messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs pitchline with `args`; stdout and stderr are captured through temp files.
Result RunProgram(const std::string& args) {
  const std::string base = ::testing::TempDir() + "pl_prog_" + std::to_string(getpid());
  const std::string cmd = std::string(PITCHLINE_EXE) + " " + args + " >" + base + ".out 2>" + base + ".err";
  Result r;
  const int status = std::system(cmd.c_str());
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto slurp = [](const std::string& path) {
    std::ifstream f(path);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  };
  r.out = slurp(base + ".out");
  r.err = slurp(base + ".err");
  return r;
}

std::string WriteScript(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + name + std::to_string(getpid()) + ".pl-script";
  std::ofstream(path) << text;
  return path;
}

TEST(ProgramTest, HelpVersionAndBadOptions) {
  auto help = RunProgram("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--script"), std::string::npos);
  // Each option with a default says it; the ads backend defaults to the simulated network.
  for (const char* shown : {"Random seed (default 1)", "(default 1/60)", "(default sim)", "(default 1280)",
                            "(default 720)", "pitchline/prefs.db"})
    EXPECT_NE(help.out.find(shown), std::string::npos) << shown;
  auto version = RunProgram("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out.rfind("pitchline ", 0), 0u);
  for (const char* bad : {"--bogus", "--seed x", "--ads maybe", "--prefs a --prefs-memory", "--at 3"}) {
    auto r = RunProgram(bad);
    EXPECT_EQ(r.code, 2) << bad;
    EXPECT_NE(r.err.find("--script"), std::string::npos) << "usage printed for " << bad;
  }
}

TEST(ProgramTest, SmokeScriptRunsHeadlessAndExitsZero) {
  const auto path = WriteScript("smoke", R"(seed 7
scene 9
until "smoke: ready" 1
until "smoke: 2 s" 3
expect-ui smokeTxt "waiting"
click smokeBtn
frames 2
expect "smoke: clicked 1"
expect-ui smokeTxt "clicked 1"
expect-not "clicked 2"
down ball
up
frames 1
)");
  auto r = RunProgram("--headless --prefs-memory --script " + path);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("smoke: clicked 1"), std::string::npos);
}

TEST(ProgramTest, FailuresNameTheLineAndSetTheExitCode) {
  struct Case {
    const char* script;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"scene 9\nframes 2\nbogus\n", 2, "script:3: unknown command 'bogus'"},
      {"scene 9\nuntil \"never said\" 0.5\n", 1, "script:2: until \"never said\" timed out after 0.5 s"},
      {"scene 9\nframes 1\nexpect \"GOAL\"\n", 1, "script:3: expected a log line containing \"GOAL\""},
      {"scene 9\nframes 3\nexpect-not \"smoke: ready\"\n", 1, "script:3: unexpected log line"},
      {"scene 9\nframes 1\nclick hiddenBtn\n", 1, "script:3: click hiddenBtn"},
      {"scene 9\nframes 1\nclick noSuchBtn\n", 1, "script:3: click noSuchBtn"},
      {"scene 9\nframes 1\nexpect-pref lvlNum 4\n", 1, "script:3: preference \"lvlNum\" is not stored"},
      {"pref int lvlNum 3\nscene 9\nframes 1\nexpect-pref lvlNum 4\n", 1, "script:4: preference \"lvlNum\" is 3, expected 4"},
      {"pref int lvlNum 4\nscene 9\nframes 1\nexpect-pref lvlNum 4\n", 0, ""},
  };
  int i = 0;
  for (const auto& c : cases) {
    const auto path = WriteScript("case" + std::to_string(i++), c.script);
    auto r = RunProgram("--headless --prefs-memory --script " + path);
    EXPECT_EQ(r.code, c.code) << c.script << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << "\nstderr: " << r.err;
  }
}

TEST(ProgramTest, UnwritablePrefsLocationFallsBackToMemory) {
  const auto path = WriteScript("prefs", "pref int lvlNum 2\nscene 9\nframes 2\nexpect-pref lvlNum 2\n");
  auto r = RunProgram("--headless --prefs /proc/no/such/prefs.db --script " + path);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("warning"), std::string::npos) << r.err;
}

// The drawing quality: an unknown word is a malformed command line naming the accepted
// words; a word given is kept for later runs; a stored word that is none of them falls
// back to auto with one warning.
TEST(ProgramTest, QualityIsCheckedAndKept) {
  auto bad = RunProgram("--headless --prefs-memory --quality shiny");
  EXPECT_EQ(bad.code, 2);
  for (const char* word : {"auto", "low", "high"}) EXPECT_NE(bad.err.find(word), std::string::npos) << bad.err;

  const std::string db = ::testing::TempDir() + "pl_quality_" + std::to_string(getpid()) + ".db";
  std::remove(db.c_str());
  const auto run = WriteScript("quality", "scene 9\nframes 1\n");
  ASSERT_EQ(RunProgram("--headless --prefs " + db + " --quality low --script " + run).code, 0);
  const auto check = WriteScript("quality_kept", "scene 9\nframes 1\nexpect-pref quality low\n");
  auto kept = RunProgram("--headless --prefs " + db + " --script " + check);
  EXPECT_EQ(kept.code, 0) << kept.err;
  EXPECT_EQ(kept.err.find("quality"), std::string::npos) << kept.err;
  std::remove(db.c_str());

  const auto stored = WriteScript("quality_bad", "pref text quality shiny\nscene 9\nframes 1\n");
  auto fallback = RunProgram("--headless --prefs-memory --script " + stored);
  EXPECT_EQ(fallback.code, 0) << fallback.err;
  const std::string warning = "\"quality\" holds \"shiny\", not one of auto, low, high; using auto";
  const std::size_t at = fallback.err.find(warning);
  EXPECT_NE(at, std::string::npos) << fallback.err;
  EXPECT_EQ(fallback.err.find(warning, at + 1), std::string::npos) << "one warning line";
}

// SIGTERM or SIGINT while the simulated banner shows ends the run like a closed window:
// exit code 0 and the SDK's banner taken down before the UI it sits on (a sanitizer
// build reports a use after free or a race on stderr and fails the run otherwise).
TEST(ProgramTest, ASignalWithTheBannerUpEndsTheRunCleanly) {
  // Frames of 0.1 ms: the wait outlasts any test run, so only the signal ends it.
  const auto path = WriteScript("signal_banner", R"(scene 13
until "ads test: ready" 2
until "QX>> Initialization succeeded." 2
click bannerBtn
until "QX>> AdLoaded" 2
until "QX>> AdImpression" 1
dt 0.0001
wait 86400
)");
  const std::string base = ::testing::TempDir() + "pl_signal_" + std::to_string(getpid());
  for (const char* sig : {"TERM", "INT"}) {
    // The shell waits (at most 60 s) for the banner's impression in the log, which is
    // written line by line, then signals.
    const std::string cmd = "out=" + base + ".log; err=" + base + ".err; rm -f $out; " + PITCHLINE_EXE +
                            " --headless --prefs-memory --log $out --script " + path +
                            " 2>$err & pid=$!; i=0; "
                            "until grep -qs 'QX>> AdImpression' $out || [ $i -ge 600 ]; do sleep 0.1; i=$((i+1)); done; "
                            "kill -" + sig + " $pid; wait $pid";
    const int status = std::system(cmd.c_str());
    std::ifstream errFile(base + ".err");
    const std::string err((std::istreambuf_iterator<char>(errFile)), std::istreambuf_iterator<char>());
    std::ifstream outFile(base + ".log");
    const std::string out((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("QX>> AdImpression"), std::string::npos) << sig << ": the banner never showed\n" << err;
    ASSERT_TRUE(WIFEXITED(status)) << sig;
    EXPECT_EQ(WEXITSTATUS(status), 0) << sig << "\n" << err;
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << sig << "\n" << err;
  }
}

// The performance overlay: --profiler shows it from the first frame and it stays across
// a scene load; F3 hides it. (Its read-out changes every refresh, so the script's
// expectation fails on purpose and the failure shows what it read.)
TEST(ProgramTest, ThePerformanceOverlayShowsInEverySceneAndF3HidesIt) {
  const auto shown = WriteScript("overlay", R"(pref int isConsentBox 1
scene 0
until "start-up: loading the menu" 10
until "menu: music playing" 30
frames 2
expect-ui performanceTxt "?"
)");
  auto run = RunProgram("--headless --prefs-memory --profiler --script " + shown);
  EXPECT_EQ(run.code, 1) << run.err;
  for (const char* part : {"shows \"frame ", "draw calls ", "triangles ", "render scale ", "allocations "})
    EXPECT_NE(run.err.find(part), std::string::npos) << part << "\n" << run.err;

  const auto hidden = WriteScript("overlay_hidden", "scene 9\nframes 2\nkey f3\nframes 1\nexpect-ui performanceTxt \"?\"\n");
  auto off = RunProgram("--headless --prefs-memory --profiler --script " + hidden);
  EXPECT_EQ(off.code, 1);
  EXPECT_NE(off.err.find("no visible UI element \"performanceTxt\""), std::string::npos) << off.err;
}

}  // namespace

namespace {

// The demo crosses start-up, menu and several matches (background scene loads included).
TEST(ProgramTest, HeadlessRunsRepeatToTheByteForASeed) {
  const auto a = RunProgram("--headless --prefs-memory --seed 11");
  const auto b = RunProgram("--headless --prefs-memory --seed 11");
  ASSERT_EQ(a.code, 0) << a.err;
  EXPECT_FALSE(a.out.empty());
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out.find("autoplay: "), std::string::npos);
  EXPECT_NE(a.out.find("total goal : "), std::string::npos) << "the bot plays a match";
}

}  // namespace
