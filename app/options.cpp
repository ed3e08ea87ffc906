/*
 * Turns argv into an Options value with CLI11. Most options are bound straight to their field, so
 * an absent one leaves the default from the header. Numbers checked by the shared parser go into
 * locals first and are copied over only when given, which keeps "not given" apart from a given
 * default. Help, version and bad options end here with an exit code; a normal parse leaves the
 * caller's code alone.
 */
#include "app/options.h"

#include "app/input_numbers.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#ifndef PL_VERSION
#define PL_VERSION "0.0.0"
#endif

namespace pl::app {

namespace {

// A CLI11 check that runs the option's text through the shared number parser.
CLI::Validator numberOf(const NumberKind& kind) {
  // The kind is captured by copy because the check runs later, inside parse().
  return CLI::Validator(
      [kind](std::string& text) -> std::string {
        std::string problem;
        // CLI11 takes an empty string as accepted and other text as the error to show.
        return ParseInputNumber(text, kind, &problem) ? "" : problem;
      },
      "");
}

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, int* exitCode) {
  Options o;
  CLI::App cli{"Pitchline: draw the ball's path, beat the keeper.", "pitchline"};
  bool version = false;
  float dt = 0, at = 0;
  unsigned seed = 0;
  int scene = 0;
  cli.add_flag("--headless", o.headless, "Run without a window or sound (default: a window where there is a display)");
  cli.add_option("--script", o.script, "Play a script (see README)")->check(CLI::ExistingFile);
  cli.add_flag("--autoplay", o.autoplay, "Let the bot play");
  // The check sees the raw text before CLI11 converts it, so 4294967296 is refused by range and
  // never reaches the unsigned.
  auto* seedOpt = cli.add_option("--seed", seed, "Random seed (default 1)")->check(numberOf(kSeed));
  auto* sceneOpt = cli.add_option("--scene", scene, "First scene index: 0 start-up, 1 menu, 2 gameplay (default 0)")
                       ->check(numberOf(kSceneIndex));
  auto* dtOpt = cli.add_option("--dt", dt, "Seconds per frame when headless, 0.0001 to 1 (default 1/60)")
                    ->check(numberOf(kFrameSeconds));
  auto* prefs = cli.add_option("--prefs", o.prefsPath, "Preference store file (default $XDG_DATA_HOME/pitchline/prefs.db, else ~/.local/share/pitchline/prefs.db)");
  auto* mem = cli.add_flag("--prefs-memory", o.prefsMemory, "Keep preferences in memory only (default: stored in the file)");
  // Naming a store file and asking for memory only contradict each other, so giving both is a
  // parse error.
  prefs->excludes(mem);
  cli.add_option("--ads", o.ads, "Advertising backend: off, sim (a simulated ad network) or sim-nofill (every load fails) (default sim)")->check(CLI::IsMember({"off", "sim", "sim-nofill"}));
  auto* logOpt = cli.add_option("--log", o.logFile, "Write the game log to FILE instead of stdout (default stdout)");
  cli.add_flag("--log-game-time", o.logGameTime, "Begin each line of the --log file with the game time")->needs(logOpt);
  auto* w = cli.add_option("--width", o.width, "Window width in pixels (default 1280)")->check(CLI::Range(64, 16384));
  auto* h = cli.add_option("--height", o.height, "Window height in pixels (default 720)")->check(CLI::Range(64, 16384));
  (void)w;
  (void)h;
  cli.add_flag("--fullscreen", o.fullscreen, "Fullscreen window (default: windowed)");
  auto* shot = cli.add_option("--screenshot", o.screenshot, "Save a PNG of the frame at --at seconds, then exit");
  auto* atOpt = cli.add_option("--at", at, "Seconds into the run for --screenshot (default 1)")->check(numberOf(kRunSeconds));
  // A time without a picture to take is refused as a usage error.
  atOpt->needs(shot);
  cli.add_option("--clip", o.clip, "Keep the first goal replay shown as an animated image (window runs)");
  cli.add_option("--quality", o.quality, "Drawing quality, kept for later runs: auto, low or high (default: the stored choice, else auto)")
      ->check(CLI::IsMember({"auto", "low", "high"}));
  cli.add_flag("--profiler", o.profiler, "Show the performance overlay from the start (F3 shows or hides it; default: hidden)");
  cli.add_flag("--version", version, "Print the version");
  // CallForHelp derives from ParseError, so it has to be caught first; otherwise --help would
  // print as an error and exit with 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    *exitCode = 0;
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    std::cerr << "pitchline: " << e.what() << "\n\n" << cli.help();
    *exitCode = 2;
    return std::nullopt;
  }
  // Reached only after a clean parse, so --version beside a bad option still exits with 2.
  if (version) {
    std::cout << "pitchline " << PL_VERSION << "\n";
    *exitCode = 0;
    return std::nullopt;
  }
  // An option pointer tests true when it appeared on the command line, so "--seed 0" sets the seed
  // to 0 while no --seed leaves it empty.
  if (*seedOpt) o.seed = seed;
  if (*sceneOpt) o.scene = scene;
  if (*dtOpt) o.dt = dt;
  if (*atOpt) o.screenshotAt = at;
  return o;
}

}  // namespace pl::app
