// The numbers the command line and scripts accept, one range per kind, and the one
// parser both use. A refusal names the accepted range and quotes at most a short
// excerpt of the token.
#pragma once

#include "engine/backends/headless/headless_backend.h"

#include <optional>
#include <string>
#include <string_view>

namespace pl::app {

// One kind of number: its range, and whether it must be whole.
struct NumberKind {
  double lo;
  double hi;
  bool whole;
};

// Seconds of one frame: finite and long enough that time visibly moves on.
inline constexpr NumberKind kFrameSeconds{kMinFrameDelta, kMaxFrameDelta, false};
// Seconds that `wait`, `until`, `move` and `--at` may run: up to a day of frames.
inline constexpr NumberKind kRunSeconds{0, 86400, false};
// Frames one `frames` command may run.
inline constexpr NumberKind kFrameCount{0, 10'000'000, true};
// A random seed: 32 bits.
inline constexpr NumberKind kSeed{0, 4294967295.0, true};
// A scene index.
inline constexpr NumberKind kSceneIndex{0, 2147483647.0, true};
// A level number as the player sees it (1 is the first level); the catalogue's own
// length is checked once the data files are read.
inline constexpr NumberKind kLevelNumber{1, 100000, true};
// A stored integer preference: 32-bit signed.
inline constexpr NumberKind kPrefInt{-2147483648.0, 2147483647.0, true};
// A stored float preference: any finite float.
inline constexpr NumberKind kPrefFloat{-3.4028234663852886e38, 3.4028234663852886e38, false};
// A pixel on the screen, origin top left (may lie off the window).
inline constexpr NumberKind kScreenPixel{-100000, 100000, false};
// A pitch coordinate in world units (the pitch spans ±68 by ±105).
inline constexpr NumberKind kPitchCoordinate{-10000, 10000, false};

// `token` read as a number of `kind`; nothing (with `*problem` set) when it is not one.
std::optional<double> ParseInputNumber(std::string_view token, const NumberKind& kind, std::string* problem);
// The value of a token that ParseInputNumber has already accepted for `kind`.
double CheckedInputNumber(std::string_view token, const NumberKind& kind);

}  // namespace pl::app
