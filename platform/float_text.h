// Floats as the shortest decimal text that reads back as the same value ("0.75", "1",
// "-12.5", "1e+20"): the form the game's diagnostic lines use, identical on every target.
#pragma once

#include <string>

namespace pl {

std::string FloatText(float v);

// Reads a float at the start of [first, last) as std::from_chars does (no leading space,
// no '+', no hexadecimal): returns the end of what was read, or nullptr when nothing was.
const char* ReadFloat(const char* first, const char* last, float* out);

namespace detail {
// The same text built from printf and strtof, for standard libraries without a float
// std::to_chars (exposed for tests, which compare it with to_chars).
std::string FloatTextPortable(float v);
// ReadFloat built from strtof.
const char* ReadFloatPortable(const char* first, const char* last, float* out);
}  // namespace detail

}  // namespace pl
