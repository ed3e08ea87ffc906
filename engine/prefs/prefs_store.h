// The store behind PlayerPrefs: one SQLite database with one row per key (its kind and
// value), in WAL mode, each write committed as its own transaction. Keys and values are
// always bound as statement parameters.
//
// Opening never fails, and the player's file is never lost:
//  - a corrupt file (or a foreign database) is moved aside with its journals as
//    "<path>.corrupt-<n>" and a fresh store starts;
//  - a file that may not be read is left in place and the run starts empty in memory;
//  - a location that cannot be written (read-only, full) and a store written by a newer
//    build (PRAGMA user_version above ours) are read into memory, read-only (immutable
//    where the WAL index cannot be made), and the run's changes stay in memory;
//  - a file that stops taking writes during the run keeps what it holds, and the run
//    goes on in memory from a copy of it.
// Each case writes one warning line to stderr naming the file and the reason. Nothing
// ever deletes a file.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;

namespace pl {

class PrefsStore {
 public:
  // Kind of a stored value.
  enum class Kind { Int = 0, Float = 1, Text = 2 };

  // Opens (or creates) the database at `path`, creating missing directories.
  static std::unique_ptr<PrefsStore> Open(const std::string& path);
  // A store that lives in memory for this run only.
  static std::unique_ptr<PrefsStore> OpenMemory();
  // Opens DefaultPath().
  static std::unique_ptr<PrefsStore> OpenDefault();
  // $XDG_DATA_HOME/pitchline/prefs.db, else ~/.local/share/pitchline/prefs.db.
  static std::string DefaultPath();

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Value of `key` when it holds that kind, else nothing. A stored number that the type
  // cannot hold (an integer beyond 32 bits, a finite number beyond a float's range)
  // reads as nothing, with one warning per key.
  std::optional<int> GetInt(std::string_view key) const;
  std::optional<float> GetFloat(std::string_view key) const;
  std::optional<std::string> GetText(std::string_view key) const;
  // Kind of the value under `key`, or nothing when absent.
  std::optional<Kind> KindOf(std::string_view key) const;

  // Writes `key` (replacing a value of any kind); committed before returning. False
  // (with a warning line) when the database refused the write.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetText(std::string_view key, std::string_view value);
  // Removes `key`; true when the database accepted the deletion.
  bool Delete(std::string_view key);

  // True for a store kept in memory (asked for, or fallen back to).
  bool inMemory() const { return path_.empty(); }
  // File of the database ("" in memory).
  const std::string& path() const { return path_; }
  // Number of keys stored.
  int size() const;

 private:
  struct Statements;
  PrefsStore(sqlite3* db, std::string path);
  bool write(std::string_view key, Kind kind, const void* value);
  void prepare();
  // Continues in memory from a copy of the file's rows; false when they cannot be read.
  bool switchToMemory(const std::string& why);
  void unusable(std::string_view key, const std::string& why) const;
  void committed() const;

  sqlite3* db_ = nullptr;
  std::string path_;
  std::unique_ptr<Statements> stmts_;
  mutable std::set<std::string> warned_;  // keys whose unusable value was reported
};

// Called after every write or deletion a store backed by a file has committed (the web
// target copies its file system to the browser's storage then). Empty: no call.
void SetPrefsCommitObserver(std::function<void()> observer);

// Installs the store PlayerPrefs reads and writes (nullptr: a fresh in-memory store on
// next use); returns the previous one. The lead's main() installs the real store; tests
// swap in their own.
std::unique_ptr<PrefsStore> SetPlayerPrefsStore(std::unique_ptr<PrefsStore> store);
// The store PlayerPrefs uses (an in-memory one is made when none was installed).
PrefsStore& PlayerPrefsStore();

// For tests: installs `store` (a fresh in-memory one by default) for this scope and
// puts the previous store back at its end.
class ScopedPrefsStore {
 public:
  explicit ScopedPrefsStore(std::unique_ptr<PrefsStore> store = PrefsStore::OpenMemory())
      : previous_(SetPlayerPrefsStore(std::move(store))) {}
  ~ScopedPrefsStore() { SetPlayerPrefsStore(std::move(previous_)); }
  ScopedPrefsStore(const ScopedPrefsStore&) = delete;
  ScopedPrefsStore& operator=(const ScopedPrefsStore&) = delete;

 private:
  std::unique_ptr<PrefsStore> previous_;
};

}  // namespace pl
