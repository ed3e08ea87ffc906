// Runs the program: sets up the log, the preference store, the backend (window or
// headless) and the engine systems, then plays a script, the autoplay bot or the game.
#pragma once

#include "app/options.h"

namespace pl::app {

// Returns the process exit code.
int Run(const Options& options);

}  // namespace pl::app
