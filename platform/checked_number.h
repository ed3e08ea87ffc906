// Range checks for numbers that come from outside the program (command line, scripts,
// data files, stored preferences). Every check accepts only finite values inside a
// closed range and explains a refusal in words that name the accepted range and quote
// at most a short excerpt of the offending text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pl {

// At most 40 characters of `token`, control bytes shown as '?', with "..." when cut.
std::string Excerpt(std::string_view token);

// A closed range written for people: "0.0001 to 1", "0 to 4294967295".
std::string RangeText(double lo, double hi);
std::string RangeText(std::int64_t lo, std::int64_t hi);

// The whole of `token` as a finite decimal number inside [lo, hi] that a float can hold
// (0, or a size of at least kFloatMinNormal). On failure returns nothing and sets
// `*problem` ("'abc' is not a number", "'1e-40' is outside 0.0001 to 1").
std::optional<double> ParseNumber(std::string_view token, double lo, double hi, std::string* problem);

// The whole of `token` as a whole number inside [lo, hi]; as ParseNumber otherwise.
std::optional<std::int64_t> ParseInteger(std::string_view token, std::int64_t lo, std::int64_t hi,
                                         std::string* problem);

// `value` when it is finite and inside [lo, hi], else nothing with `*problem` set
// ("1e+308 is outside -360 to 360").
std::optional<double> CheckNumber(double value, double lo, double hi, std::string* problem);

// Largest magnitude a float holds; a double beyond it cannot be narrowed.
inline constexpr double kFloatMax = 3.4028234663852886e38;
// Smallest magnitude other than 0 that a float holds at full precision.
inline constexpr double kFloatMinNormal = 1.1754943508222875e-38;

}  // namespace pl
