// The menu's backdrop: the match ground (pitch, goals, stands with their crowd, boards and
// floodlights) in daylight, seen from high over the pitch by a camera that drifts slowly
// round it, behind the menu's panels. Used by the menu scene's builder.
#pragma once

namespace pl::scenes {

// Makes the backdrop's meshes and pictures once per program (thread-safe: the menu's
// background load calls it on its worker).
void PrepareMenuBackdrop();

// Builds the backdrop in the scene being built: light, camera and ground, the pitch in
// the stored pitch colour.
void BuildMenuBackdrop();

}  // namespace pl::scenes
