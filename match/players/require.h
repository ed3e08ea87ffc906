// Turning a looked-up pointer into a reference: a missing component throws
// MissingReference, which stops only the step that needed it.
#pragma once

#include "platform/engine.h"

#include <string>

namespace game {

// `*p`, or throws MissingReference naming `what` when p is null.
template <class T>
T& Need(T* p, const char* what) {
  if (!p) throw pl::MissingReference(std::string("missing ") + what);
  return *p;
}

}  // namespace game
