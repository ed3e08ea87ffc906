// The menu's backdrop: the match ground (pitch, goals, stands with their crowd, boards and
// floodlights) in daylight, seen from high over the pitch by a camera that drifts slowly
// round it, behind the menu's panels. Used by the menu scene's builder.
#pragma once

#include "platform/engine.h"

namespace pl::scenes {

// Appends the steps that make the backdrop's meshes and pictures, once per program
// (thread-safe: the menu's background load runs them on its worker).
void AddMenuBackdropSteps(PrepareSteps& steps);

// Builds the backdrop in the scene being built: light, camera and ground, the pitch in
// the stored pitch colour.
void BuildMenuBackdrop();

}  // namespace pl::scenes
