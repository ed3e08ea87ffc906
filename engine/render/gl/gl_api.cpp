/*
 * Fills the function pointers declared in gl_api.h by asking the given lookup for each gl-prefixed
 * name in list order, stopping at the first one not found.
 */
#include "engine/render/gl/gl_api.h"

namespace pl::gl {

bool Load(void* (*getProc)(const char*), const char** missing) {
#define PL_GL_LOAD(type, name)                                 \
  name = reinterpret_cast<type>(getProc("gl" #name));          \
  if (!name) {                                                 \
    if (missing) *missing = "gl" #name;                        \
    return false;                                              \
  }
  PL_GL_FUNCTIONS(PL_GL_LOAD)
#undef PL_GL_LOAD
  return true;
}

}  // namespace pl::gl
