// The store's fallbacks keep the player's data: in each case the values stay readable
// in the run (where the file can be read at all), the run's writes work, one warning
// names the file and the reason, and the file on disk is byte for byte what it was.
//
// Each case runs in a child process: permissions and file-size limits apply to it alone,
// and a root test run drops to an unprivileged user there, since root reads everything.
#include "engine/prefs/prefs_store.h"
#include "tests/engine/prefs/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace pl {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Runs `body` in a child (as an unprivileged user when the test runs as root) and
// returns what it reported: "" for success, else the first problem it found.
std::string InChild(const std::function<std::string()>& body) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipefd[0]);
    std::string result;
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) result = "cannot drop root";
    if (result.empty()) result = body();
    if (result.empty()) result = "ok";
    (void)!write(pipefd[1], result.data(), result.size());
    _exit(0);
  }
  close(pipefd[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (out == "ok") return "";
  return out.empty() ? "the child died" : out;
}

// A store at `path` holding the player's progress, closed cleanly (no -wal left).
void WriteProgress(const std::string& path) {
  auto store = PrefsStore::Open(path);
  store->SetInt("lvlNum", 7);
  store->SetText("playername", "Ada");
  store->SetFloat("soundVol", 0.25f);
}

// What a child checks: the progress is visible, a write works and reads back, and the
// warnings (stderr) hold `warning` exactly once.
std::string ProgressVisible(const std::string& path, const std::string& warning) {
  testing::internal::CaptureStderr();
  auto store = PrefsStore::Open(path);
  const bool wrote = store->SetInt("lvlNum", 8) && store->SetInt("lu8", 1);
  const std::string err = testing::internal::GetCapturedStderr();
  if (store->GetText("playername") != std::optional<std::string>("Ada")) return "the name is not visible";
  if (store->GetFloat("soundVol") != std::optional<float>(0.25f)) return "the volume is not visible";
  if (!wrote || store->GetInt("lvlNum") != std::optional<int>(8)) return "a write did not read back";
  if (err.find(warning) == std::string::npos) return "no warning \"" + warning + "\" in: " + err;
  if (std::count(err.begin(), err.end(), '\n') != 1) return "not one warning line: " + err;
  if (err.find(path) == std::string::npos) return "the warning does not name the file: " + err;
  return "";
}

// Every file in `dir` with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename()] = test::readFile(e.path());
  return files;
}

TEST(PrefsFallbacksTest, AnUnreadableFileIsLeftInPlaceAndTheRunGoesOnInMemory) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  WriteProgress(path);
  chmod(dir.path().c_str(), 0777);
  chmod(path.c_str(), 0);
  const auto before = Snapshot(dir.path());

  EXPECT_EQ(InChild([&]() -> std::string {
              testing::internal::CaptureStderr();
              auto store = PrefsStore::Open(path);
              const std::string err = testing::internal::GetCapturedStderr();
              if (!store->inMemory()) return "not in memory";
              if (!store->SetInt("lvlNum", 1) || store->GetInt("lvlNum") != std::optional<int>(1)) return "no write";
              if (err.find("warning: prefs: cannot read " + path) == std::string::npos) return "warning: " + err;
              if (err.find("left as it is") == std::string::npos) return "warning: " + err;
              return "";
            }),
            "");
  EXPECT_TRUE(Snapshot(dir.path()) == before) << "nothing moved aside, nothing written";
  chmod(path.c_str(), 0644);
  EXPECT_EQ(PrefsStore::Open(path)->GetInt("lvlNum"), 7);
}

TEST(PrefsFallbacksTest, AReadOnlyLocationIsReadAndTheRunsWritesStayInMemory) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  WriteProgress(path);
  ASSERT_FALSE(fs::exists(path + "-wal")) << "a clean close folds the WAL back";
  chmod(path.c_str(), 0644);
  chmod(dir.path().c_str(), 0555);  // no -wal or -shm can be made beside it
  const auto before = Snapshot(dir.path());

  EXPECT_EQ(InChild([&] { return ProgressVisible(path, "warning: prefs: cannot write " + path); }), "");
  EXPECT_TRUE(Snapshot(dir.path()) == before) << "the read-only folder changed";
  chmod(dir.path().c_str(), 0755);
}

TEST(PrefsFallbacksTest, AStoreFromANewerVersionIsReadButNeverWritten) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  WriteProgress(path);
  {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA user_version = 9", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  chmod(dir.path().c_str(), 0777);
  chmod(path.c_str(), 0666);
  const std::string before = test::readFile(path);

  EXPECT_EQ(InChild([&] { return ProgressVisible(path, "comes from a newer version of the game"); }), "");
  // Reading may leave an empty WAL and its index beside the file; the file itself and
  // its committed contents are as they were.
  EXPECT_TRUE(test::readFile(path) == before) << "the newer store was written";
  EXPECT_TRUE(!fs::exists(path + "-wal") || fs::file_size(path + "-wal") == 0);
}

TEST(PrefsFallbacksTest, ThisBuildRecordsItsSchemaVersion) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  WriteProgress(path);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 1);
  sqlite3_finalize(s);
  sqlite3_close(db);
}

// The disk fills during play (here: a file-size limit on the child): every value
// committed before stays in the file, the run goes on in memory, and it says so once.
TEST(PrefsFallbacksTest, AFullDiskDuringPlayKeepsEveryCommittedValue) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  WriteProgress(path);
  chmod(dir.path().c_str(), 0777);
  chmod(path.c_str(), 0666);

  std::string committed;  // the last key the file took, reported by the child
  const std::string result = InChild([&]() -> std::string {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    testing::internal::CaptureStderr();
    auto store = PrefsStore::Open(path);
    int k = 0;
    for (; k < 400 && !store->inMemory(); ++k)
      if (!store->SetText("note" + std::to_string(k), std::string(2000, 'x'))) return "a write was refused";
    for (int j = 0; j < 20; ++j) store->SetInt("extra" + std::to_string(j), j);
    const std::string err = testing::internal::GetCapturedStderr();
    if (!store->inMemory()) return "the file never filled up";
    if (store->GetText("playername") != std::optional<std::string>("Ada")) return "the name is lost in the run";
    if (store->GetText("note" + std::to_string(k - 1)) != std::optional<std::string>(std::string(2000, 'x')))
      return "the write that met the full disk is lost in the run";
    if (store->GetInt("extra19") != std::optional<int>(19)) return "later writes are lost in the run";
    if (std::count(err.begin(), err.end(), '\n') != 1) return "not one warning line: " + err;
    if (err.find("everything stored until now stays in the file") == std::string::npos) return "warning: " + err;
    // The child knows which writes the file took: all but the one that failed.
    return "last:" + std::to_string(k - 2);
  });
  ASSERT_EQ(result.rfind("last:", 0), 0u) << result;
  const int last = std::stoi(result.substr(5));
  ASSERT_GT(last, 0);

  auto store = PrefsStore::Open(path);
  ASSERT_FALSE(store->inMemory());
  EXPECT_EQ(store->GetInt("lvlNum"), 7);
  EXPECT_EQ(store->GetText("playername"), "Ada");
  for (int k = 0; k <= last; ++k) EXPECT_TRUE(store->GetText("note" + std::to_string(k))) << k;
  EXPECT_FALSE(store->GetInt("extra0")) << "writes after the switch stay in memory";
}

}  // namespace
}  // namespace pl
