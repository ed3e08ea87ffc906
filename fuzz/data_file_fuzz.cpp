// Fuzzes the loader of one data file (PL_FUZZ_DATA_FILE): the bytes become the file, read
// through the real LoadDataFile and the file's own checks. A malformed file must end in
// pl::DataFileError and nothing else: any other exception, a crash or undefined
// behaviour is a finding.
#include "ads/build_settings.h"
#include "base/level_catalogue.h"
#include "fuzz/scratch_dir.h"
#include "levels/tournament_layouts.h"
#include "match/modes/training_levels_manager.h"
#include "match/my_scriptable_object.h"
#include "menu/links.h"
#include "platform/data_files.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

std::filesystem::path& dataFile() {
  static std::filesystem::path path;
  return path;
}

void load(std::string_view file) {
  if (file == "levels.json") game::LoadLevelCatalogue();
  else if (file == "training.json") game::TrainingLevelsManager::LoadLayouts();
  else if (file == "formations.json") game::LoadFormations();
  else if (file == "short_layouts.json") game::LoadShortLayouts();
  else if (file == "difficulty.json") game::MyScriptableObject::Load();
  else if (file == "build_settings.json") {
    game::AdsBuildSettings::Load();
    game::MenuLinks::Load();
  } else {
    std::abort();  // a target for a file nobody loads
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path& dir = pl::fuzz::ScratchDir("pl-fuzz-data");
  setenv("PITCHLINE_DATA", dir.c_str(), 1);
  dataFile() = dir / PL_FUZZ_DATA_FILE;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(dataFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    load(PL_FUZZ_DATA_FILE);
  } catch (const pl::DataFileError&) {
    // The expected answer to a malformed file.
  }
  return 0;
}
