#include "scenes/level_selection_prefab.h"

namespace pl::scenes {

GameObject& BuildLevelSelectionPanel(Transform& canvas) {
  GameObject& panel = GameObject::Create("levelSelection_Panel", &canvas);
  panel.SetActive(false);
  return panel;
}

}  // namespace pl::scenes
