// Text forms used in the players' diagnostic lines: numbers in their shortest exact
// decimal form ("0.75", "1", "-12.5") and objects by name ("null" when unset).
#pragma once

#include "platform/engine.h"
#include "platform/float_text.h"

#include <string>
#include <string_view>

namespace game {

// Shortest decimal text that reads back as the same float (short enough to stay within
// the string, so a line built of these allocates nothing).
inline std::string NumText(float v) { return pl::FloatText(v); }
inline std::string NumText(int v) { return std::to_string(v); }

// Name of an object, or "null" when the reference is unset or its object is gone; valid
// while the object lives (use it within the line being logged).
inline std::string_view NameText(const pl::GameObject* g) { return g ? std::string_view(g->name) : "null"; }
inline std::string_view NameText(const pl::Ref<pl::GameObject>& g) { return NameText(g.get()); }

}  // namespace game
