/*
 * Start stores the renderer's material and Update shifts its texture offset each frame, so without
 * a stored material Update does nothing and the boards stand still.
 */
#include "levels/team_kits_boards.h"

namespace game {
using namespace pl;

void sideBoundariesAnimation::Start() {
  MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!renderer) throw MissingReference("the boards carry no mesh renderer");
  renderer->material();  // makes the renderer's own copy
  sideBoundariesMaterial = renderer->sharedMaterial();
}

void sideBoundariesAnimation::Update() {
  if (Material* m = sideBoundariesMaterial.get()) m->mainTextureOffset.x += Time::deltaTime * kScrollSpeed;
}

}  // namespace game
