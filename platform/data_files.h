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

// Folder holding the data files: $PITCHLINE_DATA, else data/ beside the executable, else
// the source tree's data/.
std::string DataDirectory();
// Parses data/`file`; throws DataFileError when it is missing or not valid JSON.
nlohmann::json LoadDataFile(std::string_view file);
// Reads a required number field of `obj`; throws DataFileError naming `field`.
float RequireNumber(const nlohmann::json& obj, std::string_view file, std::string_view field);
// Reads a required array field of `obj`; throws DataFileError naming `field`.
const nlohmann::json& RequireArray(const nlohmann::json& obj, std::string_view file, std::string_view field);

}  // namespace pl
