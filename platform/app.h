// The application: opening a web address, quitting, the target frame rate, the device's
// memory, and files handed to the player as downloads.
#pragma once

#include <string>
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

struct Downloads {
  // Hands a file the program has written to the player where the program's own file
  // system is out of the player's reach: in the browser the page offers it as a download
  // named as the file (of type `mimeType`) and the page's copy is removed. False on the
  // desktop, where the file already is where the player finds it, and when the browser
  // refused; the file then stays.
  static bool Offer(const std::string& path, std::string_view mimeType);
};

struct SystemInfo {
  // Physical memory of the device in megabytes (MiB); 0 when it cannot be read.
  static int systemMemorySize();
};

}  // namespace pl
