// Locating and parsing the designer data files.
#include "platform/data_files.h"

#include "platform/checked_number.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#ifndef PL_SOURCE_DATA_DIR
#define PL_SOURCE_DATA_DIR "data"
#endif

namespace pl {

namespace fs = std::filesystem;

// Tries three places in order: a non-empty environment variable, a "data" directory beside the
// executable, then the path compiled in. The variable's value is returned without a look at the
// disk, so a wrong one shows up only when LoadDataFile fails to open a file there.
std::string DataDirectory() {
  if (const char* env = std::getenv("PITCHLINE_DATA"); env && *env) return env;
  char exe[4096];
  // readlink writes no terminator, so one byte of the buffer is held back for it. A failure gives
  // -1 and falls through to the compiled-in path.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = 0;
    const fs::path beside = fs::path(exe).parent_path() / "data";
    if (fs::is_directory(beside)) return beside.string();
  }
  return PL_SOURCE_DATA_DIR;
}

nlohmann::json LoadDataFile(std::string_view file) {
  const fs::path path = fs::path(DataDirectory()) / std::string(file);
  std::ifstream in(path);
  if (!in) throw DataFileError(file, "(file)", "cannot be read from " + path.string());
  try {
    // The out_of_range handler must stay ahead of the general one, which is its base class and
    // would otherwise catch it first.
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::out_of_range&) {
    // The parser's only range error: a number beyond a double ("1e400").
    throw DataFileError(file, "(syntax)", "a number is beyond the range of a double");
  } catch (const nlohmann::json::exception& e) {
    // The parser's message quotes the token it stopped at, which may be long.
    std::string what = e.what();
    if (what.size() > 160) what = what.substr(0, 160) + "...";
    throw DataFileError(file, "(syntax)", what);
  }
}

float CheckNumber(const nlohmann::json& v, std::string_view file, std::string_view field, double lo, double hi) {
  if (!v.is_number()) throw DataFileError(file, field, "not a number");
  std::string problem;
  // The range is tested on the double, before the narrowing to float below.
  const auto d = pl::CheckNumber(v.get<double>(), lo, hi, &problem);
  if (!d) throw DataFileError(file, field, problem);
  return static_cast<float>(*d);
}

int CheckWholeNumber(const nlohmann::json& v, std::string_view file, std::string_view field, int lo, int hi) {
  if (!v.is_number()) throw DataFileError(file, field, "not a number");
  const double d = v.get<double>();
  // Accepts 3.0 but not 3.5. The bounds must be tested before the cast, because converting a
  // double that does not fit an int is undefined.
  if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi)
    throw DataFileError(file, field, "must be a whole number from " + RangeText(std::int64_t{lo}, std::int64_t{hi}));
  return static_cast<int>(d);
}

float RequireNumber(const nlohmann::json& obj, std::string_view file, std::string_view field, double lo, double hi) {
  // Only the part after the last dot is the key: "orbit.speed" looks up "speed" in `obj`, which
  // must already be the inner object, while errors show the whole path.
  const std::string key(field.substr(field.rfind('.') == std::string_view::npos ? 0 : field.rfind('.') + 1));
  if (!obj.is_object() || !obj.contains(key)) throw DataFileError(file, field, "missing");
  return CheckNumber(obj[key], file, field, lo, hi);
}

float RequireNumber(const nlohmann::json& obj, std::string_view file, std::string_view field) {
  return RequireNumber(obj, file, field, -kFloatMax, kFloatMax);
}

bool RequireBool(const nlohmann::json& obj, std::string_view file, std::string_view field) {
  const std::string key(field.substr(field.rfind('.') == std::string_view::npos ? 0 : field.rfind('.') + 1));
  if (!obj.is_object() || !obj.contains(key)) throw DataFileError(file, field, "missing");
  // Numbers are not converted, so 0 or 1 is refused.
  if (!obj[key].is_boolean()) throw DataFileError(file, field, "not true or false");
  return obj[key].get<bool>();
}

// Here `field` is the key as it stands, dots included. The result refers into `obj`, which must
// outlive it; an empty array passes.
const nlohmann::json& RequireArray(const nlohmann::json& obj, std::string_view file, std::string_view field) {
  const std::string key(field);
  if (!obj.is_object() || !obj.contains(key)) throw DataFileError(file, field, "missing");
  if (!obj[key].is_array()) throw DataFileError(file, field, "not an array");
  return obj[key];
}

}  // namespace pl
