#include "platform/float_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pl {

namespace detail {

// Shortest round trip: the fewest significant digits (1 to 9) whose %e form reads back
// as `v`; then the fixed or the scientific spelling of those digits, whichever is
// shorter (fixed on a tie), as std::to_chars does.
std::string FloatTextPortable(float v) {
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  char sci[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(v));
    if (std::strtof(sci, nullptr) == v) break;
  }
  // Split "-d.ddde+XX" into sign, digits and exponent.
  std::string s(sci);
  std::string sign;
  if (s[0] == '-') {
    sign = "-";
    s.erase(0, 1);
  }
  const std::size_t e = s.find('e');
  std::string mantissa = s.substr(0, e);
  const int exponent = std::atoi(s.c_str() + e + 1);
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  // Scientific: d[.ddd]e±XX with at least two exponent digits.
  std::string scientific = digits.substr(0, 1);
  if (digits.size() > 1) scientific += "." + digits.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += exp;

  // Fixed: the digits placed around the decimal point.
  std::string fixed;
  const int n = static_cast<int>(digits.size());
  if (exponent < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (exponent + 1 >= n) {
    // A whole number is written out exactly (as long as the digits-and-zeros spelling).
    char whole[64];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(v)));
    fixed = whole;
  } else {
    fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
  }
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

const char* ReadFloatPortable(const char* first, const char* last, float* out) {
  // from_chars accepts a sign only as '-', and no space or "0x" before the digits.
  const char* p = first;
  if (p < last && *p == '-') ++p;
  if (p >= last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' ||
                     *p == 'I' || *p == 'n' || *p == 'N'))
    return nullptr;
  if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    *out = 0;  // from_chars reads the "0" and stops at the 'x'
    return p + 1;
  }
  char buf[128];
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(last - first), sizeof buf - 1);
  std::memcpy(buf, first, n);
  buf[n] = 0;
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(buf, &end);
  if (end == buf || errno == ERANGE) return nullptr;  // from_chars: out of range
  *out = v;
  return first + (end - buf);
}

}  // namespace detail

std::string FloatText(float v) {
#if defined(__cpp_lib_to_chars) || (defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE >= 11)
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
#else
  return detail::FloatTextPortable(v);
#endif
}

const char* ReadFloat(const char* first, const char* last, float* out) {
#if defined(__cpp_lib_to_chars) || (defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE >= 11)
  float v = 0;
  auto res = std::from_chars(first, last, v);
  if (res.ec != std::errc()) return nullptr;
  *out = v;
  return res.ptr;
#else
  return detail::ReadFloatPortable(first, last, out);
#endif
}

}  // namespace pl
