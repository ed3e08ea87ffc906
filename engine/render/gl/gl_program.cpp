/*
 * Builds GL programs from shader bodies that carry no version line. Each body is compiled behind
 * the header of the chosen dialect, then the two are linked; a failure at either stage frees what
 * was made, writes the log and yields 0. The caller owns the returned program.
 */
#include "engine/render/gl/gl_program.h"

#include "engine/render/gl/gl_shaders.h"

namespace pl::gl {

namespace {

const char* header(Dialect d) {
  return d == Dialect::Es300 ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

GLuint compile(GLenum kind, const char* body, Dialect dialect, std::string* error) {
  // GLSL wants the version directive first, so a body must not bring its own.
  const char* sources[] = {header(dialect), body};
  GLuint s = CreateShader(kind);
  ShaderSource(s, 2, sources, nullptr);
  CompileShader(s);
  GLint ok = 0;
  GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Longer logs are cut to fit.
    char log[1024] = {};
    GetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, Dialect dialect, std::string* error) {
  GLuint v = compile(GL_VERTEX_SHADER, vertexBody, dialect, error);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, fragmentBody, dialect, error);
  if (!f) {
    DeleteShader(v);
    return 0;
  }
  GLuint p = CreateProgram();
  AttachShader(p, v);
  AttachShader(p, f);
  LinkProgram(p);
  // The shaders stay attached, so GL frees them together with the program.
  DeleteShader(v);
  DeleteShader(f);
  GLint ok = 0;
  GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    GetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("link: ") + log;
    DeleteProgram(p);
    return 0;
  }
  return p;
}

// Stops at the first pair that fails, leaving its log in error.
bool CheckAllPrograms(Dialect dialect, std::string* error) {
  const char* pairs[][2] = {{shaders::kSurfaceVs, shaders::kSurfaceFs},
                            {shaders::kSpriteVs, shaders::kSpriteFs},
                            {shaders::kSkyVs, shaders::kSkyFs}};
  for (auto& p : pairs) {
    GLuint id = BuildProgram(p[0], p[1], dialect, error);
    if (!id) return false;
    DeleteProgram(id);
  }
  return true;
}

}  // namespace pl::gl
