// Text forms used in the players' diagnostic lines: numbers in their shortest exact
// decimal form ("0.75", "1", "-12.5") and objects by name ("null" when unset).
#pragma once

#include "platform/engine.h"
#include "platform/float_text.h"

#include <string>

namespace game {

// Shortest decimal text that reads back as the same float.
inline std::string NumText(float v) { return pl::FloatText(v); }
inline std::string NumText(int v) { return std::to_string(v); }

// Name of an object, or "null" when the reference is unset or its object is gone.
inline std::string NameText(const pl::GameObject* g) { return g ? g->name : std::string("null"); }
inline std::string NameText(const pl::Ref<pl::GameObject>& g) { return NameText(g.get()); }

}  // namespace game
