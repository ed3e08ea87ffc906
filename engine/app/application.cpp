/*
 * Opens web links, holds the quit request, vibrates the device and reports memory size. A link is
 * first checked for an http or https scheme and a host, then goes to window.open in the browser
 * or, elsewhere, to a launcher process started with the address as its last argument. The launcher
 * command and the quit flag are process-wide state, each kept in a function-local static.
 */
#include "engine/app/url_launcher.h"
#include "platform/app.h"
#include "platform/engine.h"

#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#ifdef __EMSCRIPTEN__
// In the browser a link opens in a new tab, cut off from the game's page.
EM_JS(int, pl_open_link, (const char* url), {
  try {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
  } catch (e) {
    return 0;
  }
});
#else
extern char** environ;
#endif

namespace pl {

namespace {

std::vector<std::string>& launcher() {
  static std::vector<std::string> cmd{"xdg-open"};
  return cmd;
}

std::atomic<bool>& quitFlag() {
  static std::atomic<bool> flag{false};
  return flag;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The address as it may appear in a log line: control characters shown as '?'.
std::string printable(std::string_view url) {
  // Cut to 200 bytes so that a huge address cannot flood the log.
  std::string out(url.substr(0, 200));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

}  // namespace

void SetUrlLauncher(std::vector<std::string> command) {
  launcher() = command.empty() ? std::vector<std::string>{"xdg-open"} : std::move(command);
}

const std::vector<std::string>& UrlLauncher() { return launcher(); }

bool IsOpenableUrl(std::string_view url) {
  std::size_t rest = 0;
  if (startsWithNoCase(url, "https://")) rest = 8;
  else if (startsWithNoCase(url, "http://")) rest = 7;
  else return false;
  if (rest >= url.size() || url[rest] == '/') return false;  // no host
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

bool Application::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    Debug::LogWarning("refused to open \"" + printable(url) + "\": only http and https addresses are opened");
    return false;
  }
#ifdef __EMSCRIPTEN__
  // "noopener" makes window.open return null even when the tab opened, so only a thrown
  // error is reported.
  if (!pl_open_link(std::string(url).c_str())) {
    Debug::LogWarning("cannot open \"" + printable(url) + "\": the browser refused");
    return false;
  }
  return true;
#else
  // A copy, so that appending the address leaves the configured command unchanged.
  std::vector<std::string> args = launcher();
  args.emplace_back(url);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // These pointers go into the strings of `args`, which must not be changed or resized until the
  // spawn call has returned.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawnp returns the error number instead of setting errno, hence strerror(rc) below.
  const int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    Debug::LogWarning("cannot open \"" + printable(url) + "\": " + args[0] + ": " + std::strerror(rc));
    return false;
  }
  // The launcher returns quickly; reap it off the main thread so no zombie is left.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait before the child ends, so EINTR tries again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
#endif
}

#ifdef __EMSCRIPTEN__
EM_JS(void, pl_vibrate, (int ms), {
  if (navigator.vibrate) navigator.vibrate(ms);
});
void Handheld::Vibrate() { pl_vibrate(80); }
#else
void Handheld::Vibrate() {}
#endif

void Application::Quit() { quitFlag() = true; }
bool Application::quitRequested() { return quitFlag(); }
void ResetQuitRequest() { quitFlag() = false; }

// Total memory in MiB, or 0 when neither source gives it. The MemTotal line counts in kB: 8388608
// becomes 8192.
int SystemInfo::systemMemorySize() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    long long kb = 0;
    if (std::sscanf(line.c_str(), "MemTotal: %lld kB", &kb) == 1 && kb > 0)
      return static_cast<int>(kb / 1024);
  }
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, since pages times page size can overflow a 32-bit long.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

}  // namespace pl
