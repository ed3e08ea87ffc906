// How Application::OpenURL starts the browser: a command (default "xdg-open") run
// with posix_spawnp and the address as its last argument, never through a shell. Tests
// point it at a harmless program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pl {

// Sets the launcher command (program and leading arguments); the address is appended.
// An empty vector restores the default {"xdg-open"}.
void SetUrlLauncher(std::vector<std::string> command);
// The current launcher command.
const std::vector<std::string>& UrlLauncher();

// True for an address OpenURL accepts: "http://" or "https://" (any case) followed by a
// host, with no spaces or control characters.
bool IsOpenableUrl(std::string_view url);

// Clears the quit request (tests and a restarted runner).
void ResetQuitRequest();

}  // namespace pl
