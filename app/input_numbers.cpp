/*
 * Picks the integer or the real parser by kind and returns either result as a double.
 */
#include "app/input_numbers.h"

#include "platform/checked_number.h"

#include <cstdint>

namespace pl::app {

std::optional<double> ParseInputNumber(std::string_view token, const NumberKind& kind, std::string* problem) {
  if (kind.whole) {
    // Exact both ways: whole kinds stay within 4294967295, far below 2^53.
    const auto v = ParseInteger(token, static_cast<std::int64_t>(kind.lo), static_cast<std::int64_t>(kind.hi), problem);
    if (!v) return std::nullopt;
    return static_cast<double>(*v);
  }
  return ParseNumber(token, kind.lo, kind.hi, problem);
}

double CheckedInputNumber(std::string_view token, const NumberKind& kind) {
  std::string problem;
  // Throws std::bad_optional_access for a token that was never accepted.
  return ParseInputNumber(token, kind, &problem).value();
}

}  // namespace pl::app
