// The command line of the pitchline program.
#pragma once

#include <optional>
#include <string>

namespace pl::app {

struct Options {
  bool headless = false;
  std::string script;       // --script FILE
  bool autoplay = false;
  std::optional<unsigned> seed;
  std::optional<int> scene;
  std::optional<float> dt;  // headless frame duration
  std::string prefsPath;    // --prefs PATH
  bool prefsMemory = false;
  std::string ads = "sim";  // off | sim | sim-nofill
  std::string logFile;
  bool logGameTime = false;  // --log-game-time
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::string screenshot;   // --screenshot FILE
  float screenshotAt = 1.f; // --at SECONDS
  std::string clip;         // --clip FILE: where the first replay shown is kept
  std::string quality;      // --quality auto|low|high (empty: the stored choice)
  bool profiler = false;    // --profiler: the performance overlay shown from the start
};

// Parses argv. Returns nothing when the program should exit with `*exitCode` (0 after
// --help or --version, 2 after printing the usage for bad options).
std::optional<Options> ParseOptions(int argc, char** argv, int* exitCode);

}  // namespace pl::app
