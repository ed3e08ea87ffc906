// Opening addresses (through a recording launcher, never a browser), quitting and the
// device memory.
#include "engine/app/url_launcher.h"
#include "platform/app.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace pl {
namespace {

namespace fs = std::filesystem;

// A launcher that writes each argument it gets on its own line to "<script>.out".
class RecordingLauncherTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, hence a writable string, which afterwards holds the real
    // directory name.
    std::string tmpl = (fs::temp_directory_path() / "pl-app-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    script_ = dir_ + "/launcher";
    // The arguments go to a .tmp file that is then renamed, so once ".out" exists it is complete
    // and received() can't read half of it. The temporary stream closes the script at the end of
    // this statement, before it is run.
    std::ofstream(script_) << "#!/bin/sh\n"
                              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
                              "mv \"$0.tmp\" \"$0.out\"\n";
    ::chmod(script_.c_str(), 0755);
    SetUrlLauncher({script_});
  }
  void TearDown() override {
    // The launcher setting outlives the test, so the default is put back before the script is
    // deleted.
    SetUrlLauncher({});
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // What the launcher received, waiting up to 5 s for it to run; "" if it never did.
  std::string received(std::chrono::milliseconds wait = std::chrono::milliseconds(5000)) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!fs::exists(script_ + ".out") && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // If the file never appeared, the stream fails to open and the result is an empty string.
    std::ifstream in(script_ + ".out");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string dir_, script_;
};

// ${IFS} stands in for blanks, since an address with a real space would be refused before reaching
// the launcher.
TEST_F(RecordingLauncherTest, AddressReachesTheLauncherAsOneUninterpretedArgument) {
  // Shell syntax in an address stays text: nothing is expanded, substituted or run.
  const std::string url = "https://example.org/a?b=1;touch${IFS}" + dir_ + "/pwned&c=$(touch${IFS}" + dir_ +
                          "/pwned2)|`id`'\"";
  testing::internal::CaptureStderr();
  EXPECT_TRUE(Application::OpenURL(url));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // This also waits for the script to finish writing; checking for the two files any earlier could
  // pass merely because nothing had run yet.
  EXPECT_EQ(received(), url + "\n");
  EXPECT_FALSE(fs::exists(dir_ + "/pwned"));
  EXPECT_FALSE(fs::exists(dir_ + "/pwned2"));
}

TEST_F(RecordingLauncherTest, LauncherArgumentsComeFirst) {
  SetUrlLauncher({script_, "--new-window"});
  // The scheme is matched without regard to case, and the address is handed on as written, after
  // the configured arguments.
  EXPECT_TRUE(Application::OpenURL("HTTP://Example.org"));
  EXPECT_EQ(received(), "--new-window\nHTTP://Example.org\n");
}

TEST_F(RecordingLauncherTest, OnlyHttpAndHttpsAddressesAreOpened) {
  // Besides other schemes, the list covers missing hosts, a leading blank or dash, embedded blanks
  // and line breaks, and a scheme that merely begins with "http".
  const char* refused[] = {
      "", "example.org", "ftp://example.org", "file:///etc/passwd", "javascript:alert(1)",
      "mailto:a@example.org", "http://", "https:///path", "http:example.org", " https://example.org",
      "-https://example.org", "https://example.org/a b", "https://example.org/\nrm", "httpx://example.org",
  };
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Application::OpenURL(url));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("warning: refused to open \"", 0), 0u) << err;
    // The one newline is the warning's own; the address containing "\n" would otherwise give two.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;  // control characters masked
  }
  // One short wait after the loop covers all the refused addresses, as a launch by any of them
  // would leave the file behind.
  EXPECT_EQ(received(std::chrono::milliseconds(300)), "");
  EXPECT_TRUE(IsOpenableUrl("http://a"));
  EXPECT_TRUE(IsOpenableUrl("https://play.example.org/store/apps/details?id=x"));
}

TEST(ApplicationTest, MissingLauncherIsAWarningNotACrash) {
  SetUrlLauncher({"/nonexistent/launcher"});
  testing::internal::CaptureStderr();
  // The failed start has to be known before OpenURL returns, not just later in a child process.
  EXPECT_FALSE(Application::OpenURL("https://example.org"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("warning: cannot open \"https://example.org\": /nonexistent/launcher", 0), 0u) << err;
  // An empty list brings back the default command, which also cleans up for later tests, as no
  // fixture does it here.
  SetUrlLauncher({});
  EXPECT_EQ(UrlLauncher(), std::vector<std::string>{"xdg-open"});
}

TEST(ApplicationTest, QuitSetsTheFlagTheRunnerReads) {
  // The flag is shared by the whole process, so it is cleared before the check and again after it.
  ResetQuitRequest();
  EXPECT_FALSE(Application::quitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
  ResetQuitRequest();
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(Application::targetFrameRate, -1);
}

TEST(SystemInfoTest, MemoryIsTheMachinesInMegabytes) {
  // Widening before the multiplication keeps the byte count from overflowing where long has 32
  // bits: 4194304 pages of 4096 bytes are 16 GiB, giving 16384.
  const long long fromSysconf =
      static_cast<long long>(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGESIZE) / (1024 * 1024);
  const int mb = SystemInfo::systemMemorySize();
  EXPECT_GT(mb, 0);
  // One percent plus 1 MB of slack: for 16384 MB that is 163 + 1 = 164.
  EXPECT_NEAR(mb, fromSysconf, fromSysconf / 100 + 1);
}

}  // namespace
}  // namespace pl
