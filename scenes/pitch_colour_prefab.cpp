#include "scenes/pitch_colour_prefab.h"

namespace pl::scenes {

GameObject& BuildPitchColourPanel(Transform& canvas) {
  GameObject& panel = GameObject::Create("groundColour_Panel", &canvas);
  panel.SetActive(false);
  return panel;
}

}  // namespace pl::scenes
