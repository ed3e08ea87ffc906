// Locating and parsing the designer data files.
#include "platform/data_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#ifndef PL_SOURCE_DATA_DIR
// Fallback for builds that don't define it; being relative, it depends on the working directory.
#define PL_SOURCE_DATA_DIR "data"
#endif

namespace pl {

namespace fs = std::filesystem;

// A non-empty environment variable wins without a check that the directory exists, then a `data`
// directory beside the executable, then the built-in path.
std::string DataDirectory() {
  if (const char* env = std::getenv("PITCHLINE_DATA"); env && *env) return env;
  char exe[4096];
  // readlink adds no terminator, so one byte is held back for the zero written below.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = 0;
    const fs::path beside = fs::path(exe).parent_path() / "data";
    if (fs::is_directory(beside)) return beside.string();
  }
  return PL_SOURCE_DATA_DIR;
}

// An unreadable file and a syntax error both surface as DataFileError, so callers have one type to
// catch.
nlohmann::json LoadDataFile(std::string_view file) {
  const fs::path path = fs::path(DataDirectory()) / std::string(file);
  std::ifstream in(path);
  if (!in) throw DataFileError(file, "(file)", "cannot be read from " + path.string());
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw DataFileError(file, "(syntax)", e.what());
  }
}

float RequireNumber(const nlohmann::json& obj, std::string_view file, std::string_view field) {
  const std::string key(field);
  if (!obj.is_object() || !obj.contains(key)) throw DataFileError(file, field, "missing");
  if (!obj[key].is_number()) throw DataFileError(file, field, "not a number");
  return obj[key].get<float>();
}

// The result points into `obj`, which must outlive it; a temporary passed here would leave it
// dangling.
const nlohmann::json& RequireArray(const nlohmann::json& obj, std::string_view file, std::string_view field) {
  const std::string key(field);
  if (!obj.is_object() || !obj.contains(key)) throw DataFileError(file, field, "missing");
  if (!obj[key].is_array()) throw DataFileError(file, field, "not an array");
  return obj[key];
}

}  // namespace pl
