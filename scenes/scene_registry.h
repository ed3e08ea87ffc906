// Scene builders register themselves by index at program start-up:
//   PL_SCENE(2, "gameplay", prepareFn, buildFn);
// Indices: 0 start-up, 1 menu, 2 gameplay; 9 and above are developer scenes (engine
// smoke test, widget gallery, render showcase, rig sheet, ads test, tools, spin launcher,
// level selection).
#pragma once

#include "platform/engine.h"

#include <functional>

namespace pl::scenes {

struct SceneRegistrar {
  SceneRegistrar(int index, SceneDefinition def) { SceneManager::Register(index, std::move(def)); }
};

// Indices of the developer scenes.
inline constexpr int kSmokeScene = 9;
inline constexpr int kGalleryScene = 10;
inline constexpr int kShowcaseScene = 11;
inline constexpr int kRigSheetScene = 12;
inline constexpr int kAdsTestScene = 13;
inline constexpr int kToolsScene = 14;
inline constexpr int kSpinLauncherScene = 15;
inline constexpr int kLevelSelectScene = 16;

}  // namespace pl::scenes

#define PL_SCENE_CAT2(a, b) a##b
#define PL_SCENE_CAT(a, b) PL_SCENE_CAT2(a, b)
#define PL_SCENE(index, name, prepare, build) \
  static ::pl::scenes::SceneRegistrar PL_SCENE_CAT(plSceneRegistrar_, __LINE__)(index, {name, prepare, build})

namespace pl::scenes {

// Start-up checks of the designer data files. Each registered check loads its file and
// throws pl::DataFileError when it is malformed; the runner then stops with exit code 2.
//   PL_DATA_CHECK([] { game::MyScriptableObject::Load(); });
struct DataCheckRegistrar {
  explicit DataCheckRegistrar(std::function<void()> check);
};
// Runs every registered check (throws the first DataFileError).
void RunDataChecks();

}  // namespace pl::scenes

#define PL_DATA_CHECK(fn) \
  static ::pl::scenes::DataCheckRegistrar PL_SCENE_CAT(plDataCheck_, __LINE__)(fn)
