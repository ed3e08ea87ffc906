// Small pieces the prefabs build bodies from: a tagged child object and a trigger box.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

namespace pl::scenes {

// A child of `parent` named `name`, tagged `tag` (none when null), at `local` in the
// parent's space. Lives as long as its parent.
inline GameObject& TaggedChild(Transform& parent, const char* name, const char* tag, Vector3 local) {
  GameObject& g = GameObject::Create(name, &parent);
  if (tag) g.SetTag(tag);
  g.transform().SetLocalPosition(local);
  return g;
}

// A trigger box of `size` centred at `center` in `g`'s space.
inline BoxCollider& TriggerBox(GameObject& g, Vector3 size, Vector3 center = {0, 0, 0}) {
  auto& box = g.AddComponent<BoxCollider>();
  box.SetIsTrigger(true);
  box.SetSize(size);
  box.SetCenter(center);
  return box;
}

}  // namespace pl::scenes
