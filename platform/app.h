// The application: opening a web address, quitting, the target frame rate and the
// device's memory.
#pragma once

#include <string_view>

namespace pl {

struct Application {
  // Opens an http or https address in the user's browser, without waiting. Any other
  // address is refused with a warning line. True when the browser launcher started.
  static bool OpenURL(std::string_view url);
  // Asks the runner to stop after the current frame.
  static void Quit();
  // True once Quit was called (read by the runner).
  static bool quitRequested();
  // Frames per second the runner aims for; -1 (default) lets the platform decide.
  static inline int targetFrameRate = -1;
};

struct Handheld {
  // A short vibration where the device and the browser allow it (a phone's browser);
  // nothing elsewhere.
  static void Vibrate();
};

struct SystemInfo {
  // Physical memory of the device in megabytes (MiB); 0 when it cannot be read.
  static int systemMemorySize();
};

}  // namespace pl
