// The list of start-up data checks.
#include "scenes/scene_registry.h"

#include <vector>

namespace pl::scenes {

namespace {
std::vector<std::function<void()>>& checks() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

DataCheckRegistrar::DataCheckRegistrar(std::function<void()> check) { checks().push_back(std::move(check)); }

void RunDataChecks() {
  for (auto& c : checks()) c();
}

}  // namespace pl::scenes
