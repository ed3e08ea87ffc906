#include "platform/checked_number.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace pl {

namespace {

std::string quoted(std::string_view token) { return "'" + Excerpt(token) + "'"; }

// Shortest readable form of a bound or a value: "%g" keeps it to a few digits.
std::string shortNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

}  // namespace

std::string Excerpt(std::string_view token) {
  constexpr std::size_t kMax = 40;
  std::string out;
  for (std::size_t i = 0; i < token.size() && i < kMax; ++i) {
    const auto c = static_cast<unsigned char>(token[i]);
    out += c < 0x20 || c >= 0x7f ? '?' : static_cast<char>(c);
  }
  if (token.size() > kMax) out += "...";
  return out;
}

std::string RangeText(double lo, double hi) { return shortNumber(lo) + " to " + shortNumber(hi); }

std::string RangeText(std::int64_t lo, std::int64_t hi) { return std::to_string(lo) + " to " + std::to_string(hi); }

std::optional<double> CheckNumber(double value, double lo, double hi, std::string* problem) {
  if (std::isfinite(value) && value >= lo && value <= hi) return value;
  *problem = shortNumber(value) + " is outside " + RangeText(lo, hi);
  return std::nullopt;
}

std::optional<double> ParseNumber(std::string_view token, double lo, double hi, std::string* problem) {
  // strtod wants a terminated string; a token longer than any number is refused first.
  if (token.empty() || token.size() > 64) {
    *problem = quoted(token) + " is not a number";
    return std::nullopt;
  }
  const std::string s(token);
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  const bool rangeError = errno == ERANGE;
  // Words such as "nan", "inf" and hexadecimal forms are not numbers a person types here.
  const bool plain = s.find_first_not_of("0123456789+-.eE") == std::string::npos;
  if (!plain || end != s.c_str() + s.size()) {
    *problem = quoted(token) + " is not a number";
    return std::nullopt;
  }
  // Overflow gives ±HUGE_VAL, underflow a value of tiny magnitude: both fail the range
  // test below unless the range really holds them.
  if (!std::isfinite(v) || v < lo || v > hi) {
    *problem = quoted(token) + " is outside " + RangeText(lo, hi);
    return std::nullopt;
  }
  // Every number the program keeps is a float: a value too near zero to be one would
  // silently become 0 (or lose its precision) on the way.
  if (rangeError || (v != 0 && std::abs(v) < kFloatMinNormal)) {
    *problem = quoted(token) + " is too near zero (the smallest size other than 0 is 1.2e-38)";
    return std::nullopt;
  }
  return v;
}

std::optional<std::int64_t> ParseInteger(std::string_view token, std::int64_t lo, std::int64_t hi,
                                         std::string* problem) {
  std::int64_t v = 0;
  const char* first = token.data();
  const char* last = token.data() + token.size();
  if (!token.empty() && token[0] == '+') ++first;  // "+3" is as plain as "3"
  const auto [p, ec] = std::from_chars(first, last, v);
  if (token.empty() || p != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    *problem = quoted(token) + " is not a whole number";
    return std::nullopt;
  }
  if (ec == std::errc::result_out_of_range || v < lo || v > hi) {
    *problem = quoted(token) + " is outside " + RangeText(lo, hi);
    return std::nullopt;
  }
  return v;
}

}  // namespace pl
