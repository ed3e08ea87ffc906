#include "engine/prefs/prefs_store.h"

#include "platform/checked_number.h"
#include "platform/engine.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace pl {

namespace fs = std::filesystem;

namespace {

std::function<void()>& commitObserver() {
  static std::function<void()> observer;
  return observer;
}

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Schema of the stores this build writes (PRAGMA user_version). A store of a higher
// version comes from a newer build: it is read where it can be, and never written.
constexpr int kSchemaVersion = 1;

// Outcome of one attempt to open the file as a store.
enum class OpenStatus { Ok, Corrupt, Unwritable, Unreadable, Newer };

struct OpenResult {
  sqlite3* db = nullptr;
  OpenStatus status = OpenStatus::Ok;
  std::string reason;
};

// Extended codes carry the primary code in their low byte, and tryOpen turns them on. For example
// 267 (SQLITE_CORRUPT_VTAB) & 0xff gives 11, SQLITE_CORRUPT.
bool isCorruptCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Binds a text without copying; the caller steps the statement before `text` goes away.
// An empty view may carry a null pointer, which SQLite would bind as NULL.
int bindText(sqlite3_stmt* s, int index, std::string_view text) {
  return sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                           SQLITE_STATIC);
}

// Runs a statement that returns at most one text row; `out` gets its first column.
int execOne(sqlite3* db, const char* sql, std::string* out = nullptr) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  // Takes ownership before the error check, so every return path finalizes the statement; after a
  // failed prepare the pointer is null and nothing is finalized.
  Stmt s(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    // Keeps the first non-empty text and still steps to the end. An integrity check can report
    // several rows, and the first is enough for the warning.
    if (out && out->empty()) {
      const unsigned char* t = sqlite3_column_text(s.get(), 0);
      *out = t ? reinterpret_cast<const char*>(t) : "";
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// `reason` is taken by value because callers pass sqlite3_errmsg(db), whose buffer belongs to the
// connection closed here. The string must be complete before the close.
OpenResult fail(sqlite3* db, int rc, std::string reason) {
  sqlite3_close_v2(db);
  OpenResult r;
  r.status = isCorruptCode(rc) ? OpenStatus::Corrupt : OpenStatus::Unwritable;
  r.reason = std::move(reason);
  return r;
}

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID";

// Opens `path` read-write, switches to WAL, checks the file and makes sure a write goes
// through. Nothing here changes a stored value.
OpenResult tryOpen(const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    const int err = db ? sqlite3_system_errno(db) : 0;
    std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // A file that exists but may not be read is the player's, intact: it stays put.
    const bool exists = ::access(path.c_str(), F_OK) == 0;
    const bool unreadable = exists && (err == EACCES || err == EPERM || ::access(path.c_str(), R_OK) != 0);
    OpenResult r = fail(db, rc, unreadable ? std::string(std::strerror(err ? err : EACCES)) : why);
    if (unreadable) r.status = OpenStatus::Unreadable;
    return r;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  if (sqlite3_db_readonly(db, "main") == 1) return fail(db, SQLITE_READONLY, "the file is read-only");

  // The version comes first: a newer store is not touched, not even switched to WAL.
  std::string version;
  if ((rc = execOne(db, "PRAGMA user_version", &version)) != SQLITE_OK) return fail(db, rc, sqlite3_errmsg(db));
  const int storedVersion = std::atoi(version.c_str());
  if (storedVersion > kSchemaVersion) {
    OpenResult r = fail(db, SQLITE_OK, "its schema version is " + std::to_string(storedVersion) +
                                           ", this build writes " + std::to_string(kSchemaVersion));
    r.status = OpenStatus::Newer;
    return r;
  }

  std::string mode;
  if ((rc = execOne(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(db, rc, sqlite3_errmsg(db));
  std::string check;
  if ((rc = execOne(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(db, rc, sqlite3_errmsg(db));
  if (check != "ok") return fail(db, SQLITE_CORRUPT, "integrity check: " + check);
  if ((rc = execOne(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(db, rc, sqlite3_errmsg(db));
  if ((rc = execOne(db, kSchema)) != SQLITE_OK) return fail(db, rc, sqlite3_errmsg(db));
  // A table of that name from some other program: not ours to overwrite.
  sqlite3_stmt* probe = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs LIMIT 0", -1, &probe, nullptr);
  sqlite3_finalize(probe);
  if (rc != SQLITE_OK) return fail(db, SQLITE_NOTADB, "not a preference store");
  // Take the write lock once so that an unwritable location shows now, not on the
  // first write. The schema version is recorded in the same step.
  if ((rc = execOne(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(db, rc, sqlite3_errmsg(db));
  if (storedVersion < kSchemaVersion) {
    const std::string set = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
    if ((rc = execOne(db, set.c_str())) != SQLITE_OK) {
      execOne(db, "ROLLBACK");
      return fail(db, rc, sqlite3_errmsg(db));
    }
  }
  if ((rc = execOne(db, "COMMIT")) != SQLITE_OK) {
    execOne(db, "ROLLBACK");
    return fail(db, rc, sqlite3_errmsg(db));
  }
  OpenResult ok;
  ok.db = db;
  return ok;
}

// Moves a broken database and the journal files beside it to the first free
// "<path>.corrupt-<n>". The journals go first and the database last; when any move
// fails, the ones done are undone and "" is returned: nothing is ever deleted, and a
// journal never stays behind to be replayed into a fresh store.
std::string moveAside(const std::string& path) {
  std::error_code ec;
  std::string aside;
  for (int n = 1;; ++n) {
    aside = path + ".corrupt-" + std::to_string(n);
    if (!fs::exists(aside, ec) && !fs::exists(aside + "-wal", ec) && !fs::exists(aside + "-shm", ec) &&
        !fs::exists(aside + "-journal", ec))
      break;
  }
  std::vector<std::pair<std::string, std::string>> moved;
  auto undo = [&] {
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) fs::rename(it->second, it->first, ec);
    return std::string();
  };
  for (const char* side : {"-wal", "-shm", "-journal", ""}) {
    const std::string from = path + side;
    if (*side && !fs::exists(from, ec)) continue;
    fs::rename(from, aside + side, ec);
    if (ec) return undo();
    moved.emplace_back(from, aside + side);
  }
  return aside;
}

sqlite3* openMemoryDb() {
  sqlite3* db = nullptr;
  sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3_extended_result_codes(db, 1);
  execOne(db, kSchema);
  return db;
}

// Copies the rows of `src`'s prefs table into `mem` (which has ours). Rows that do not
// fit are skipped; the readers check kinds and ranges anyway.
bool copyRows(sqlite3* src, sqlite3* mem) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(src, "SELECT key, kind, value FROM prefs", -1, &raw, nullptr) != SQLITE_OK) return false;
  Stmt read(raw);
  sqlite3_prepare_v2(mem, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &raw, nullptr);
  Stmt insert(raw);
  int rc;
  execOne(mem, "BEGIN");
  while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
    if (sqlite3_column_type(read.get(), 0) == SQLITE_NULL) continue;
    for (int i = 0; i < 3; ++i) sqlite3_bind_value(insert.get(), i + 1, sqlite3_column_value(read.get(), i));
    sqlite3_step(insert.get());
    sqlite3_reset(insert.get());
  }
  execOne(mem, "COMMIT");
  return rc == SQLITE_DONE;
}

// `path` as an SQLite URI with `query` (a file name may hold '?', '#' or '%').
std::string fileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      uri += buf;
    }
  }
  return uri + "?" + query;
}

// Copies what a store that cannot be written still holds into `mem`, so that progress
// stays visible for the run. The file is opened read-only; where its WAL index cannot
// be made (a read-only folder), as immutable. False when nothing could be read.
bool copyReadable(const std::string& path, sqlite3* mem) {
  for (const bool immutable : {false, true}) {
    sqlite3* src = nullptr;
    const std::string name = immutable ? fileUri(path, "immutable=1") : path;
    const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
    bool copied = false;
    if (sqlite3_open_v2(name.c_str(), &src, flags, nullptr) == SQLITE_OK) copied = copyRows(src, mem);
    sqlite3_close_v2(src);
    if (copied) return true;
  }
  return false;
}

}  // namespace

struct PrefsStore::Statements {
  Stmt get, set, del, count;
};

PrefsStore::PrefsStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) { prepare(); }

void PrefsStore::prepare() {
  stmts_ = std::make_unique<Statements>();
  auto prep = [&](const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    return Stmt(s);
  };
  stmts_->get = prep("SELECT kind, value FROM prefs WHERE key = ?1");
  stmts_->set = prep(
      "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
  stmts_->del = prep("DELETE FROM prefs WHERE key = ?1");
  stmts_->count = prep("SELECT count(*) FROM prefs");
}

PrefsStore::~PrefsStore() {
  stmts_.reset();  // statements go before the connection
  sqlite3_close_v2(db_);
}

std::unique_ptr<PrefsStore> PrefsStore::OpenMemory() {
  return std::unique_ptr<PrefsStore>(new PrefsStore(openMemoryDb(), ""));
}

std::string PrefsStore::DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  fs::path base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    // An empty XDG_DATA_HOME counts as unset, and so does an empty HOME. With neither, the path is
    // relative to the working directory: ./.local/share/pitchline/prefs.db.
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : ".") / ".local" / "share";
  }
  return (base / "pitchline" / "prefs.db").string();
}

std::unique_ptr<PrefsStore> PrefsStore::OpenDefault() { return Open(DefaultPath()); }

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path) {
  if (path.empty() || path == ":memory:") return OpenMemory();
  // The file stays as it is; what it holds is read into memory where it can be, and the
  // run's changes stay there.
  auto inMemory = [&](const std::string& warning) {
    sqlite3* mem = openMemoryDb();
    copyReadable(path, mem);
    Debug::LogWarning(warning);
    return std::unique_ptr<PrefsStore>(new PrefsStore(mem, ""));
  };
  auto unwritable = [&](const std::string& why) {
    return inMemory("prefs: cannot write " + path + " (" + why +
                    "); the file is left as it is, and settings and progress are kept in memory for this run only");
  };

  std::error_code ec;
  const fs::path dir = fs::path(path).parent_path();
  if (!dir.empty()) {
    fs::create_directories(dir, ec);
    if (ec) return unwritable(ec.message());
  }
  OpenResult r = tryOpen(path);
  if (r.status == OpenStatus::Unreadable) {
    Debug::LogWarning("prefs: cannot read " + path + " (" + r.reason +
                      "); the file is left as it is, and settings and progress start empty in memory for this run");
    return OpenMemory();
  }
  if (r.status == OpenStatus::Newer)
    return inMemory("prefs: " + path + " comes from a newer version of the game (" + r.reason +
                    "); the file is left as it is, and changes are kept in memory for this run only");
  if (r.status == OpenStatus::Corrupt) {
    const std::string aside = moveAside(path);
    if (aside.empty()) return unwritable("cannot move the damaged file aside: " + r.reason);
    Debug::LogWarning("prefs: " + path + " is damaged (" + r.reason + "); moved to " + aside +
                      ", starting a fresh store");
    r = tryOpen(path);
  }
  if (r.status != OpenStatus::Ok) return unwritable(r.reason);
  return std::unique_ptr<PrefsStore>(new PrefsStore(r.db, path));
}

std::optional<PrefsStore::Kind> PrefsStore::KindOf(std::string_view key) const {
  sqlite3_stmt* s = stmts_->get.get();
  bindText(s, 1, key);
  std::optional<Kind> kind;
  if (sqlite3_step(s) == SQLITE_ROW) kind = static_cast<Kind>(sqlite3_column_int(s, 0));
  // Reset ends the read; a statement left on its row would keep a read transaction open. Clearing
  // the bindings drops the pointer into the caller's `key`, which was bound without a copy.
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return kind;
}

std::optional<int> PrefsStore::GetInt(std::string_view key) const {
  sqlite3_stmt* s = stmts_->get.get();
  bindText(s, 1, key);
  std::optional<int> v;
  std::optional<sqlite3_int64> stored;
  if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == static_cast<int>(Kind::Int))
    stored = sqlite3_column_int64(s, 1);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  // Another program (or a damaged row) may have left a value no int holds.
  if (stored && *stored >= INT_MIN && *stored <= INT_MAX) v = static_cast<int>(*stored);
  else if (stored) unusable(key, std::to_string(*stored) + " does not fit a 32-bit integer");
  return v;
}

std::optional<float> PrefsStore::GetFloat(std::string_view key) const {
  sqlite3_stmt* s = stmts_->get.get();
  bindText(s, 1, key);
  std::optional<float> v;
  std::optional<double> stored;
  if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == static_cast<int>(Kind::Float))
    stored = sqlite3_column_double(s, 1);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  // Narrowed only when a float holds it: a finite value beyond a float's range reads as
  // absent (infinities pass, and the readers' own range checks judge them).
  if (stored && !(std::isfinite(*stored) && std::abs(*stored) > kFloatMax)) v = static_cast<float>(*stored);
  else if (stored) unusable(key, "it is beyond a float's range");
  return v;
}

std::optional<std::string> PrefsStore::GetText(std::string_view key) const {
  sqlite3_stmt* s = stmts_->get.get();
  bindText(s, 1, key);
  std::optional<std::string> v;
  if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == static_cast<int>(Kind::Text)) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    // The byte count is asked for after the text, so it refers to the UTF-8 form, and it preserves
    // embedded zero bytes. The copy is needed because `t` is invalid after the reset.
    v = std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
  }
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return v;
}

bool PrefsStore::write(std::string_view key, Kind kind, const void* value) {
  sqlite3_stmt* s = stmts_->set.get();
  bindText(s, 1, key);
  sqlite3_bind_int(s, 2, static_cast<int>(kind));
  switch (kind) {
    case Kind::Int: sqlite3_bind_int64(s, 3, *static_cast<const int*>(value)); break;
    case Kind::Float: sqlite3_bind_double(s, 3, *static_cast<const float*>(value)); break;
    case Kind::Text: bindText(s, 3, *static_cast<const std::string_view*>(value)); break;
  }
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (rc == SQLITE_DONE) {
    committed();
    return true;
  }
  // The file stopped taking writes (a full disk, a failing or vanished device): what it
  // holds stays committed, and the run goes on in memory from a copy of it.
  if (!path_.empty() && switchToMemory(sqlite3_errmsg(db_))) return write(key, kind, value);
  Debug::LogWarning("prefs: cannot store \"" + std::string(key) + "\": " + sqlite3_errmsg(db_));
  return false;
}

void PrefsStore::unusable(std::string_view key, const std::string& why) const {
  // Once per key and run: a reader asking every frame must not flood the log.
  if (!warned_.insert(std::string(key)).second) return;
  Debug::LogWarning("prefs: \"" + Excerpt(key) + "\" holds a value that cannot be used (" + why +
                    "); reading it as absent");
}

bool PrefsStore::switchToMemory(const std::string& why) {
  sqlite3* mem = openMemoryDb();
  if (!copyRows(db_, mem)) {
    sqlite3_close_v2(mem);
    return false;
  }
  Debug::LogWarning("prefs: cannot write " + path_ + " (" + why +
                    "); everything stored until now stays in the file, and later changes are kept in memory "
                    "for this run only");
  stmts_.reset();
  sqlite3_close_v2(db_);
  db_ = mem;
  path_.clear();
  prepare();
  return true;
}

void PrefsStore::committed() const {
  if (!inMemory() && commitObserver()) commitObserver()();
}

void SetPrefsCommitObserver(std::function<void()> observer) { commitObserver() = std::move(observer); }

bool PrefsStore::SetInt(std::string_view key, int value) { return write(key, Kind::Int, &value); }
bool PrefsStore::SetFloat(std::string_view key, float value) { return write(key, Kind::Float, &value); }
bool PrefsStore::SetText(std::string_view key, std::string_view value) { return write(key, Kind::Text, &value); }

bool PrefsStore::Delete(std::string_view key) {
  sqlite3_stmt* s = stmts_->del.get();
  bindText(s, 1, key);
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (rc != SQLITE_DONE) {
    Debug::LogWarning("prefs: cannot delete \"" + std::string(key) + "\": " + sqlite3_errmsg(db_));
    return false;
  }
  committed();
  return true;
}

int PrefsStore::size() const {
  sqlite3_stmt* s = stmts_->count.get();
  int n = 0;
  // A count yields exactly one row, so `n` stays 0 only for an empty table or a failed step.
  if (sqlite3_step(s) == SQLITE_ROW) n = sqlite3_column_int(s, 0);
  sqlite3_reset(s);
  return n;
}

}  // namespace pl
