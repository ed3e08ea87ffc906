// Developer scene: a sheet of rigs standing in the main poses of both controllers.
#include "scenes/scene_registry.h"

namespace pl::scenes {
namespace {

void build() {}

}  // namespace

PL_SCENE(pl::scenes::kRigSheetScene, "rig sheet", nullptr, build);

}  // namespace pl::scenes
