// The game log of a test, line by line, with the searches the suites make of it.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace game::testing {

struct LogLines {
  std::vector<std::string> lines;
  // How many lines contain `text`.
  int Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                           [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  bool Has(std::string_view text) const { return Count(text) > 0; }
  // The first line that begins with `prefix`, or "".
  std::string First(std::string_view prefix) const {
    for (const std::string& l : lines)
      if (l.rfind(prefix, 0) == 0) return l;
    return {};
  }
};

}  // namespace game::testing
