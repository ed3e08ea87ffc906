// Fuzzes the stored-preference readers. Either the bytes are the database file itself
// (damaged, foreign or truncated stores), or they describe rows written straight into a
// store with SQL (any kind number, any SQLite value type under a key), as another
// program or an older build might have left them. The store then opens and every read
// answers: a crash, an exception or undefined behaviour is a finding.
#include "engine/prefs/prefs_store.h"
#include "fuzz/scratch_dir.h"
#include "platform/prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const char* const kKeys[] = {"lvlNum", "match", "soundVol", "playername", "groundColour", "npa", "lu3", ""};
constexpr std::size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

struct Bytes {
  const std::uint8_t* p;
  std::size_t left;
  std::uint8_t byte() {
    if (!left) return 0;
    --left;
    return *p++;
  }
  std::uint64_t word() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | byte();
    return v;
  }
};

void writeRows(const std::string& path, Bytes in) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, ?2, ?3)", -1, &s, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  while (in.left) {
    sqlite3_bind_text(s, 1, kKeys[in.byte() % kKeyCount], -1, SQLITE_STATIC);
    sqlite3_bind_int(s, 2, static_cast<int>(in.byte()) - 2);  // mostly 0..2, sometimes not
    const std::uint8_t type = in.byte() % 4;
    if (type == 0) {
      sqlite3_bind_int64(s, 3, static_cast<sqlite3_int64>(in.word()));
    } else if (type == 1) {
      const std::uint64_t bits = in.word();
      double d;
      std::memcpy(&d, &bits, sizeof d);
      sqlite3_bind_double(s, 3, d);
    } else if (type == 2) {
      std::string text;
      for (std::uint8_t n = in.byte(); n && in.left; --n) text += static_cast<char>(in.byte());
      sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(s, 3);
    }
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(s);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = pl::fuzz::ScratchDir("pl-fuzz-prefs");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "prefs.db").string();
  Bytes in{data, size};
  if (in.byte() % 2) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(in.p), static_cast<std::streamsize>(in.left));
  } else {
    writeRows(path, in);
  }
  pl::ScopedPrefsStore scoped(pl::PrefsStore::Open(path));
  for (const char* key : kKeys) {
    (void)pl::PlayerPrefs::GetInt(key, -1);
    (void)pl::PlayerPrefs::GetFloat(key, 0.5f);
    (void)pl::PlayerPrefs::GetString(key, "John");
    (void)pl::PlayerPrefs::GetIndex(key, 0, 7);
    (void)pl::PlayerPrefs::HasKey(key);
  }
  // Writes go somewhere (the file or memory) and read back.
  pl::PlayerPrefs::SetInt("lvlNum", 4);
  if (pl::PlayerPrefs::GetInt("lvlNum") != 4) __builtin_trap();
  return 0;
}
