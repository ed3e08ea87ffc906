// The renderer's shaders also build as OpenGL ES 3.0 (the phone build's dialect), checked
// on an ES 3.0 context when the driver offers one.
#include "engine/render/gl/gl_program.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace {

// Compiles the renderer's programs in their ES 3.0 form on a real context, which a small hidden
// window exists only to carry. The order matters: context first, then the GL functions loaded
// through SDL's lookup, then the programs. Without a display or such a context the test skips
// instead of failing.
void* procAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

TEST(EsShadersTest, EveryProgramBuildsAsEs300) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
  // Attributes are global to SDL and read when the window and context are created, so they are
  // cleared and set before both.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* w = SDL_CreateWindow("es", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext ctx = w ? SDL_GL_CreateContext(w) : nullptr;
  if (!ctx) {
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "no OpenGL ES 3.0 context: " << SDL_GetError();
  }
  const char* missing = nullptr;
  ASSERT_TRUE(pl::gl::Load(&procAddress, &missing)) << missing;
  std::string error;
  EXPECT_TRUE(pl::gl::CheckAllPrograms(pl::gl::Dialect::Es300, &error)) << error;
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(w);
  SDL_GL_ResetAttributes();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
