// Compiling and linking the renderer's GLSL programs for desktop GL 3.3 core or
// OpenGL ES 3.0 (the same sources; only the version lines differ).
#pragma once

#include "engine/render/gl/gl_api.h"

#include <string>

namespace pl::gl {

enum class Dialect { Desktop330, Es300 };

// Links a program from vertex and fragment bodies; 0 with the compiler's log in `error`.
// Needs loaded functions and a current context.
GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, Dialect dialect, std::string* error);

// Links every program of the renderer once and deletes them again: true when all build.
bool CheckAllPrograms(Dialect dialect, std::string* error);

}  // namespace pl::gl
