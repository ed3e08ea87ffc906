// Floats as the shortest decimal text that reads back as the same value ("0.75", "1",
// "-12.5", "1e+20"): the form the game's diagnostic lines use, identical on every target.
#pragma once

#include <string>

namespace pl {

std::string FloatText(float v);

namespace detail {
// The same text built from printf and strtof, for standard libraries without a float
// std::to_chars (exposed for tests, which compare it with to_chars).
std::string FloatTextPortable(float v);
}  // namespace detail

}  // namespace pl
