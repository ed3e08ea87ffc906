/*
 * Keeps typed preferences in a SQLite table, either in a file or in memory. Opening a file runs
 * through tryOpen, whose status decides the next step: use the connection, move the file aside and
 * try once more, or copy what is readable into a memory database. The connection then goes to a
 * PrefsStore, which prepares its four statements once and reuses them for every call. Because they
 * are shared, each method binds, steps and then resets its statement before returning, copying out
 * any result first.
 */
#include "engine/prefs/prefs_store.h"

#include "platform/engine.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace pl {

namespace fs = std::filesystem;

namespace {

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Outcome of one attempt to open the file as a store.
enum class OpenStatus { Ok, Corrupt, Unwritable };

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
    // SQLite usually hands out a handle even when opening fails. It holds the message and still
    // has to be closed, which fail() does.
    std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // A file that exists but cannot be read is treated like a corrupt one.
    const bool unreadable = ::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), R_OK) != 0;
    OpenResult r = fail(db, rc, why);
    // The open error itself is not a corruption code, so fail() reports Unwritable. Overriding it
    // sends Open() down the path that renames the file and starts a new one.
    if (unreadable) r.status = OpenStatus::Corrupt;
    return r;
  }
  sqlite3_extended_result_codes(db, 1);
  // Waits up to 2000 ms for a lock held by another connection. If it is still busy after that, the
  // status is Unwritable, so a file in use falls back to memory and is not moved aside.
  sqlite3_busy_timeout(db, 2000);
  // SQLite may grant a read-only connection to a write-protected file although read-write was
  // requested, so a successful open is not enough.
  if (sqlite3_db_readonly(db, "main") == 1) return fail(db, SQLITE_READONLY, "the file is read-only");

  std::string mode;
  if ((rc = execOne(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(db, rc, sqlite3_errmsg(db));
  std::string check;
  if ((rc = execOne(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(db, rc, sqlite3_errmsg(db));
  // Damage is reported as result rows while the statement itself succeeds, so the text has to be
  // compared as well as the return code.
  if (check != "ok") return fail(db, SQLITE_CORRUPT, "integrity check: " + check);
  if ((rc = execOne(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(db, rc, sqlite3_errmsg(db));
  if ((rc = execOne(db, kSchema)) != SQLITE_OK) return fail(db, rc, sqlite3_errmsg(db));
  // A table of that name from some other program: not ours to overwrite.
  sqlite3_stmt* probe = nullptr;
  // CREATE TABLE IF NOT EXISTS accepts an existing table whatever its columns are. Preparing this
  // query makes SQLite resolve the three names, so it fails on a different layout without reading
  // a row. The NOTADB code passed below makes Open() move the file aside.
  rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs LIMIT 0", -1, &probe, nullptr);
  sqlite3_finalize(probe);
  if (rc != SQLITE_OK) return fail(db, SQLITE_NOTADB, "not a preference store");
  // Take the write lock once so that an unwritable location shows now, not on the
  // first write.
  if ((rc = execOne(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(db, rc, sqlite3_errmsg(db));
  if ((rc = execOne(db, "COMMIT")) != SQLITE_OK) return fail(db, rc, sqlite3_errmsg(db));
  OpenResult ok;
  ok.db = db;
  return ok;
}

// Moves a broken database (and any journal files beside it) to the first free
// "<path>.corrupt-<n>". Returns the new name, or "" when the move failed.
std::string moveAside(const std::string& path) {
  std::error_code ec;
  std::string aside;
  // If "prefs.db.corrupt-1" is taken, n becomes 2. The "-wal" name is tested too, since a rename
  // would replace a leftover file there.
  for (int n = 1;; ++n) {
    aside = path + ".corrupt-" + std::to_string(n);
    if (!fs::exists(aside, ec) && !fs::exists(aside + "-wal", ec)) break;
  }
  fs::rename(path, aside, ec);
  if (ec) return "";
  // A WAL file can hold commits not yet in the main file, so it travels with the database under
  // the matching name. One that cannot be renamed is removed, so the fresh database does not start
  // beside a journal of the old one.
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    if (fs::exists(path + side, ec)) {
      fs::rename(path + side, aside + side, ec);
      if (ec) fs::remove(path + side, ec);
    }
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

// Copies what a store that cannot be written still holds into `mem`, so that progress
// stays visible for the run. Best effort: a failure leaves `mem` empty.
void copyReadable(const std::string& path, sqlite3* mem) {
  if (::access(path.c_str(), R_OK) != 0) return;
  sqlite3* src = nullptr;
  if (sqlite3_open_v2(path.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // A backup replaces the whole content of `mem`, including the table openMemoryDb() created.
    // The -1 copies all pages in a single step.
    if (sqlite3_backup* b = sqlite3_backup_init(mem, "main", src, "main")) {
      sqlite3_backup_step(b, -1);
      sqlite3_backup_finish(b);
    }
  }
  sqlite3_close_v2(src);
  // The copy may have brought a foreign schema: make sure ours is there.
  execOne(mem, kSchema);
}

}  // namespace

struct PrefsStore::Statements {
  Stmt get, set, del, count;
};

PrefsStore::PrefsStore(sqlite3* db, std::string path)
    : db_(db), path_(std::move(path)), stmts_(std::make_unique<Statements>()) {
  auto prep = [&](const char* sql) {
    sqlite3_stmt* s = nullptr;
    // The persistent flag tells SQLite that these statements are kept for a long time and reused.
    sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    return Stmt(s);
  };
  stmts_->get = prep("SELECT kind, value FROM prefs WHERE key = ?1");
  // One statement both inserts and replaces. Kind and value change together, so SetInt followed by
  // SetText on the same key leaves a single row with kind 2.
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
  // Shared fallback for each failure below. The store gets an empty path, so inMemory() is true
  // and later writes do not reach the file.
  auto inMemory = [&](const std::string& why) {
    Debug::LogWarning("prefs: cannot write " + path + " (" + why +
                      "); settings and progress are kept in memory for this run only");
    sqlite3* mem = openMemoryDb();
    copyReadable(path, mem);
    return std::unique_ptr<PrefsStore>(new PrefsStore(mem, ""));
  };

  std::error_code ec;
  const fs::path dir = fs::path(path).parent_path();
  // A bare file name has no parent path, and there is then no directory to create.
  if (!dir.empty()) {
    fs::create_directories(dir, ec);
    if (ec) return inMemory(ec.message());
  }
  OpenResult r = tryOpen(path);
  if (r.status == OpenStatus::Corrupt) {
    const std::string aside = moveAside(path);
    // With the damaged file still in place, a fresh store cannot start at this path.
    if (aside.empty()) return inMemory("cannot move the damaged file aside: " + r.reason);
    Debug::LogWarning("prefs: " + path + " is damaged (" + r.reason + "); moved to " + aside +
                      ", starting a fresh store");
    // Only one retry: if the new file fails as well, even as Corrupt, the check below falls back
    // to memory.
    r = tryOpen(path);
  }
  if (r.status != OpenStatus::Ok) return inMemory(r.reason);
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
  // The kind must match exactly, with no conversion: a key written by SetFloat yields nothing
  // here.
  if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == static_cast<int>(Kind::Int))
    v = static_cast<int>(sqlite3_column_int64(s, 1));
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return v;
}

std::optional<float> PrefsStore::GetFloat(std::string_view key) const {
  sqlite3_stmt* s = stmts_->get.get();
  bindText(s, 1, key);
  std::optional<float> v;
  // A finite float widens to double exactly, so the narrowing returns the value that was stored.
  if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == static_cast<int>(Kind::Float))
    v = static_cast<float>(sqlite3_column_double(s, 1));
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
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

// `value` must point to the type that `kind` names: int, float or std::string_view. The three
// setters pass the address of their own parameter, which outlives the step.
bool PrefsStore::write(std::string_view key, Kind kind, const void* value) {
  sqlite3_stmt* s = stmts_->set.get();
  bindText(s, 1, key);
  sqlite3_bind_int(s, 2, static_cast<int>(kind));
  switch (kind) {
    case Kind::Int: sqlite3_bind_int64(s, 3, *static_cast<const int*>(value)); break;
    case Kind::Float: sqlite3_bind_double(s, 3, *static_cast<const float*>(value)); break;
    case Kind::Text: bindText(s, 3, *static_cast<const std::string_view*>(value)); break;
  }
  // Outside an explicit transaction, this step also commits. The code is saved because the
  // statement is reset before the result is examined, leaving it ready for the next write even
  // after a failure.
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (rc != SQLITE_DONE) {
    Debug::LogWarning("prefs: cannot store \"" + std::string(key) + "\": " + sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

bool PrefsStore::SetInt(std::string_view key, int value) { return write(key, Kind::Int, &value); }
bool PrefsStore::SetFloat(std::string_view key, float value) { return write(key, Kind::Float, &value); }
bool PrefsStore::SetText(std::string_view key, std::string_view value) { return write(key, Kind::Text, &value); }

bool PrefsStore::Delete(std::string_view key) {
  sqlite3_stmt* s = stmts_->del.get();
  bindText(s, 1, key);
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  // Deleting an absent key also ends in SQLITE_DONE, so it returns true.
  if (rc != SQLITE_DONE) {
    Debug::LogWarning("prefs: cannot delete \"" + std::string(key) + "\": " + sqlite3_errmsg(db_));
    return false;
  }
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
