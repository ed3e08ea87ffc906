// Designer data files (data/*.json). A malformed file stops start-up: the runner prints
// the error's message "pitchline: data/FILE: <field>: <problem>" and exits with code 2.
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace pl {

// A data file that is missing, unparsable or has a bad field. what() reads
// "data/FILE: <field>: <problem>".
class DataFileError : public std::runtime_error {
 public:
  DataFileError(std::string_view file, std::string_view field, std::string_view problem)
      : std::runtime_error("data/" + std::string(file) + ": " + std::string(field) + ": " + std::string(problem)) {}
};

// Largest angle in degrees a data file may give (a heading or a yaw): one turn either way.
inline constexpr double kMaxDataAngle = 360;

// Folder holding the data files: $PITCHLINE_DATA, else data/ beside the executable, else
// the source tree's data/.
std::string DataDirectory();
// Parses data/`file`; throws DataFileError when it is missing or not valid JSON.
nlohmann::json LoadDataFile(std::string_view file);
// The number checks of every data file: a value must be a JSON number, finite and inside
// [lo, hi] (which must lie within a float's range), else DataFileError names the field
// and the accepted range. Values are narrowed to float only after the check.
//
// `v` as a number in [lo, hi].
float CheckNumber(const nlohmann::json& v, std::string_view file, std::string_view field, double lo, double hi);
// `v` as a whole number in [lo, hi].
int CheckWholeNumber(const nlohmann::json& v, std::string_view file, std::string_view field, int lo, int hi);
// The required member `field` of `obj` as a number in [lo, hi].
float RequireNumber(const nlohmann::json& obj, std::string_view file, std::string_view field, double lo, double hi);
// The required member `field` of `obj` as any number a float holds.
float RequireNumber(const nlohmann::json& obj, std::string_view file, std::string_view field);
// The required member `field` of `obj` (the text after the last '.') as true or false.
bool RequireBool(const nlohmann::json& obj, std::string_view file, std::string_view field);
// Reads a required array field of `obj`; throws DataFileError naming `field`.
const nlohmann::json& RequireArray(const nlohmann::json& obj, std::string_view file, std::string_view field);

}  // namespace pl
