// The menu's level-selection panel: the scrolling list of level buttons built from the
// level catalogue (data/levels.json), the level card with its play and close buttons, and
// the panel's back button. Used by the menu scene's builder and the level-select
// developer scene.
#pragma once

#include "platform/engine.h"

namespace pl::scenes {

// Builds the panel under `canvas` (a UI canvas's transform) and returns its root object,
// named "levelSelection_Panel", inactive; the caller shows it. The panel carries
// game::UI_LevelSelection, which registers itself in UI_LevelSelection::instance when the
// panel is first activated. Owned by the scene; the catalogue it publishes outlives it.
GameObject& BuildLevelSelectionPanel(Transform& canvas);

}  // namespace pl::scenes
