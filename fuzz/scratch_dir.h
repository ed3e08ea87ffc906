// A scratch folder for one fuzz process: memory-backed where there is one (the targets
// write a file for every input, and the store syncs its commits), named for the process,
// and removed when the run ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace pl::fuzz {

inline const std::filesystem::path& ScratchDir(const char* name) {
  namespace fs = std::filesystem;
  static const fs::path dir = [name] {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / (std::string(name) + "-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  static const bool removedAtExit = [] {
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    });
    return true;
  }();
  (void)removedAtExit;
  return dir;
}

}  // namespace pl::fuzz
