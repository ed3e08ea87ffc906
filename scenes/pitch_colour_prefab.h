// The menu's pitch-colour panel: six colour tiles ("colour1" ... "colour6") with lock
// icons and selection marks, the button that offers a rewarded advertisement for a locked
// colour ("watchadButton") and the select button ("selectGroundBtn"); the scene adds the
// way to close it. Used by the menu scene's builder and the level-select developer scene.
#pragma once

#include "platform/engine.h"

namespace pl::scenes {

// Builds the panel under `canvas` (a UI canvas's transform) and returns its root object,
// named "groundColour_Panel", inactive; the caller shows it. The panel carries
// game::GroundColour. Owned by the scene.
GameObject& BuildPitchColourPanel(Transform& canvas);

}  // namespace pl::scenes
