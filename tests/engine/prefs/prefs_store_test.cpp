// The SQLite store: values and kinds, persistence, crash safety, damaged files and
// unwritable locations.
#include "engine/prefs/prefs_store.h"
#include "tests/engine/prefs/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>

namespace pl {
namespace {

using test::TempDir;

TEST(PrefsStoreTest, ValuesKeepTheirKindAndOtherKindsReadAbsent) {
  auto store = PrefsStore::OpenMemory();
  EXPECT_TRUE(store->inMemory());
  EXPECT_FALSE(store->GetInt("lvlNum"));
  EXPECT_FALSE(store->KindOf("lvlNum"));

  ASSERT_TRUE(store->SetInt("lvlNum", 3));
  ASSERT_TRUE(store->SetFloat("soundVol", 0.35f));
  ASSERT_TRUE(store->SetText("playername", "Ana"));
  EXPECT_EQ(store->GetInt("lvlNum"), 3);
  EXPECT_EQ(store->GetFloat("soundVol"), 0.35f);
  EXPECT_EQ(store->GetText("playername"), "Ana");
  EXPECT_EQ(store->KindOf("soundVol"), PrefsStore::Kind::Float);

  // Another kind under the key reads as absent.
  EXPECT_FALSE(store->GetFloat("lvlNum"));
  EXPECT_FALSE(store->GetText("lvlNum"));
  EXPECT_FALSE(store->GetInt("soundVol"));
  EXPECT_FALSE(store->GetInt("playername"));

  // A write of another kind replaces the value and its kind.
  ASSERT_TRUE(store->SetText("lvlNum", "7"));
  EXPECT_FALSE(store->GetInt("lvlNum"));
  EXPECT_EQ(store->GetText("lvlNum"), "7");
  EXPECT_EQ(store->size(), 3);

  ASSERT_TRUE(store->Delete("lvlNum"));
  EXPECT_FALSE(store->KindOf("lvlNum"));
  EXPECT_TRUE(store->Delete("never-there"));
  EXPECT_EQ(store->size(), 2);
}

// Values that tend to break a store: extremes, exact float bits, SQL in keys and values,
// embedded quotes and NULs, empty texts (present, not absent), non-ASCII text.
TEST(PrefsStoreTest, AwkwardValuesSurviveAReopen) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  const std::string nul("a\0b", 3);
  {
    auto store = PrefsStore::Open(path);
    ASSERT_FALSE(store->inMemory());
    store->SetInt("min", INT_MIN);
    store->SetInt("max", INT_MAX);
    store->SetFloat("tenth", 0.1f);
    store->SetFloat("neg", -1.5e-7f);
    store->SetText("sql", "'); DROP TABLE prefs; --");
    store->SetText("x' OR '1'='1", "key with quotes");
    store->SetText("empty", "");
    store->SetText("nul", nul);
    store->SetText("name", "Jos\xC3\xA9 \xE2\x9A\xBD");
    store->SetInt("", 5);
  }
  auto store = PrefsStore::Open(path);
  EXPECT_EQ(store->GetInt("min"), INT_MIN);
  EXPECT_EQ(store->GetInt("max"), INT_MAX);
  EXPECT_EQ(store->GetFloat("tenth"), 0.1f);
  EXPECT_EQ(store->GetFloat("neg"), -1.5e-7f);
  EXPECT_EQ(store->GetText("sql"), "'); DROP TABLE prefs; --");
  EXPECT_EQ(store->GetText("x' OR '1'='1"), "key with quotes");
  EXPECT_FALSE(store->GetText("x"));
  EXPECT_EQ(store->GetText("empty"), "");
  EXPECT_EQ(store->GetText("nul"), nul);
  EXPECT_EQ(store->GetText("name"), "Jos\xC3\xA9 \xE2\x9A\xBD");
  EXPECT_EQ(store->GetInt(""), 5);
  EXPECT_EQ(store->size(), 10);
}

TEST(PrefsStoreTest, UsesWalAndOneRowPerKeyWithItsKind) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  {
    auto store = PrefsStore::Open(path);
    store->SetInt("lvlNum", 1);
    store->SetInt("lvlNum", 2);
    store->SetFloat("soundVol", 1.f);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  auto one = [&](const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    std::string out;
    if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return out;
  };
  EXPECT_EQ(one("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(one("SELECT count(*) FROM prefs"), "2");
  EXPECT_EQ(one("SELECT kind || ':' || value FROM prefs WHERE key = 'lvlNum'"), "0:2");
  sqlite3_close(db);
}

TEST(PrefsStoreTest, DefaultPathFollowsXdgDataHomeThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

  ::setenv("XDG_DATA_HOME", "/data/x", 1);
  EXPECT_EQ(PrefsStore::DefaultPath(), "/data/x/pitchline/prefs.db");
  ::setenv("XDG_DATA_HOME", "", 1);  // empty counts as unset
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(PrefsStore::DefaultPath(), "/home/u/.local/share/pitchline/prefs.db");

  oldXdg ? ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

TEST(PrefsStoreTest, CreatesMissingDirectories) {
  TempDir dir;
  const std::string path = dir.file("a/b/pitchline/prefs.db");
  testing::internal::CaptureStderr();
  auto store = PrefsStore::Open(path);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(store->inMemory());
  EXPECT_TRUE(std::filesystem::exists(path));
}

// A writer killed in the middle of a burst: every write it reported as done is there
// when the store is opened again, and the file opens cleanly.
TEST(PrefsStoreTest, WriterKilledMidBurstLeavesEveryCommittedValue) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  PrefsStore::Open(path)->SetText("before", "kept");

  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    auto store = PrefsStore::Open(path);
    for (int i = 0;; ++i) {
      store->SetInt("k" + std::to_string(i), i);
      store->SetText("t" + std::to_string(i % 50), std::string(100 + i % 900, 'x'));
      if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
    }
  }
  ::close(fds[1]);
  int last = -1, i = 0;
  while (last < 400 && ::read(fds[0], &i, sizeof i) == sizeof i) last = i;
  ::kill(child, SIGKILL);
  while (::read(fds[0], &i, sizeof i) == sizeof i) last = i;  // reports written before death
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(last, 400);

  testing::internal::CaptureStderr();
  auto store = PrefsStore::Open(path);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_FALSE(store->inMemory());
  EXPECT_EQ(store->GetText("before"), "kept");
  int missing = 0;
  for (int k = 0; k <= last; ++k) missing += store->GetInt("k" + std::to_string(k)) == k ? 0 : 1;
  EXPECT_EQ(missing, 0) << "of " << last + 1 << " committed writes";
}

// A file that is not a database, and a database with a damaged page: each is moved to
// the next free ".corrupt-<n>" with a warning, and a fresh, writable store starts.
TEST(PrefsStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  const std::string garbage(8192, '\x5a');
  test::writeFile(path, garbage);

  testing::internal::CaptureStderr();
  auto store = PrefsStore::Open(path);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("warning: prefs: " + path + " is damaged"), std::string::npos) << err;
  EXPECT_NE(err.find("moved to " + path + ".corrupt-1"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(test::readFile(path + ".corrupt-1"), garbage);
  ASSERT_FALSE(store->inMemory());
  EXPECT_EQ(store->size(), 0);
  for (int k = 0; k < 200; ++k) store->SetText("filler" + std::to_string(k), std::string(300, 'f'));
  store.reset();

  // Now damage the b-tree pages of a real store (header left intact).
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096 + 16);
    const std::string junk(4096 * 3, '\x7f');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  std::filesystem::remove(path + "-wal");
  std::filesystem::remove(path + "-shm");
  testing::internal::CaptureStderr();
  store = PrefsStore::Open(path);
  const std::string err2 = testing::internal::GetCapturedStderr();
  EXPECT_NE(err2.find("moved to " + path + ".corrupt-2"), std::string::npos) << err2;
  EXPECT_TRUE(std::filesystem::exists(path + ".corrupt-1"));
  ASSERT_FALSE(store->inMemory());
  EXPECT_EQ(store->size(), 0);
  ASSERT_TRUE(store->SetInt("lvlNum", 4));
  store.reset();
  EXPECT_EQ(PrefsStore::Open(path)->GetInt("lvlNum"), 4);
}

// A location that cannot be created (its parent is a regular file): the store lives in
// memory with one warning and works for the run.
TEST(PrefsStoreTest, UnwritableLocationFallsBackToMemory) {
  TempDir dir;
  test::writeFile(dir.file("blocker"), "a file, not a directory");
  const std::string path = dir.file("blocker/pitchline/prefs.db");

  testing::internal::CaptureStderr();
  auto store = PrefsStore::Open(path);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("warning: prefs: cannot write " + path), std::string::npos) << err;
  EXPECT_NE(err.find("kept in memory"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  ASSERT_TRUE(store->inMemory());
  ASSERT_TRUE(store->SetInt("lvlNum", 2));
  EXPECT_EQ(store->GetInt("lvlNum"), 2);
}

// A database another program left under that name with its own "prefs" table is not
// ours: it is moved aside rather than written into.
TEST(PrefsStoreTest, ForeignTableIsMovedAside) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs (name TEXT)", nullptr, nullptr, nullptr);
  sqlite3_close(db);

  testing::internal::CaptureStderr();
  auto store = PrefsStore::Open(path);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("corrupt-1"), std::string::npos) << err;
  ASSERT_FALSE(store->inMemory());
  EXPECT_TRUE(store->SetInt("a", 1));
}

}  // namespace
}  // namespace pl
