#include "engine/backends/sdl/sdl_backend.h"

#include "engine/backends/sdl/sdl_mixer_device.h"
#include "engine/render/gl/gl_api.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/ui.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The page's hidden text field (page.js) follows the game's wish for text: focused, it
// raises a phone's on-screen keyboard; blurred, it lets it go.
EM_JS(void, pl_page_text_input, (int on), { if (Module.plTextInput) Module.plTextInput(!!on); });
// Moves up to `size` bytes of the text the page's field collected into `buf` (whole
// characters only) and returns how many; the rest waits for the next call.
EM_JS(int, pl_page_take_text, (char* buf, int size), {
  const pending = Module.plPendingText || "";
  if (!pending) return 0;
  const done = new TextEncoder().encodeInto(pending, HEAPU8.subarray(buf, buf + size));
  Module.plPendingText = pending.substring(done.read);
  return done.written;
});
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace pl {

struct SdlBackend::Impl {
  SdlBackendConfig config;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::string glVersion;
  bool software = false;
  int width = 0, height = 0;  // drawable pixels
  float pixelScale = 1;        // drawable pixels per window unit (mouse events use units)
  Uint64 lastDelta = 0;    // counter at the previous FrameDelta
  Uint64 lastPresent = 0;  // counter at the previous Present
  Uint64 frameStart = 0;   // counter at the start of the frame's PumpEvents
  double workMs = 0;       // the last frame's work
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  bool quit = false;
  bool mouseDown = false;
  bool textWanted = false;  // what the page was last told about text input

  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  void refreshSize() {
    SDL_GL_GetDrawableSize(window, &width, &height);
    int units = 0, unitsHigh = 0;
    SDL_GetWindowSize(window, &units, &unitsHigh);
    pixelScale = units > 0 ? static_cast<float>(width) / static_cast<float>(units) : 1.f;
    InputFeed::SetScreenSize(width, height);
  }
};

namespace {

// The context the renderer needs: OpenGL 3.3 core on the desktop; in the browser
// OpenGL ES 3.0 (WebGL 2), whose shader dialect the renderer also speaks.
#ifdef __EMSCRIPTEN__
constexpr int kProfile = SDL_GL_CONTEXT_PROFILE_ES;
constexpr int kMinimumGl = 30;
constexpr const char* kGlName = "OpenGL ES 3.0 (WebGL 2)";
#else
constexpr int kProfile = SDL_GL_CONTEXT_PROFILE_CORE;
constexpr int kMinimumGl = 33;
constexpr const char* kGlName = "OpenGL 3.3 core";
#endif

bool mapKey(SDL_Keycode k, KeyCode& out) {
  switch (k) {
    case SDLK_SPACE: out = KeyCode::Space; return true;
    case SDLK_ESCAPE: out = KeyCode::Escape; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = KeyCode::Return; return true;
    case SDLK_BACKSPACE: out = KeyCode::Backspace; return true;
    case SDLK_LEFT: out = KeyCode::Left; return true;
    case SDLK_RIGHT: out = KeyCode::Right; return true;
    case SDLK_UP: out = KeyCode::Up; return true;
    case SDLK_DOWN: out = KeyCode::Down; return true;
    case SDLK_TAB: out = KeyCode::Tab; return true;
    case SDLK_DELETE: out = KeyCode::Delete; return true;
    case SDLK_p: out = KeyCode::P; return true;
    case SDLK_r: out = KeyCode::R; return true;
    case SDLK_F3: out = KeyCode::F3; return true;
    case SDLK_AC_BACK: out = KeyCode::Back; return true;  // a phone's (or the page's) back
    default: return false;
  }
}

SDL_Window* openWindow(const SdlBackendConfig& c) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kProfile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kMinimumGl / 10);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kMinimumGl % 10);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
#ifdef __EMSCRIPTEN__
  // The page sizes the canvas; it is drawn at the device's pixel ratio (which the page
  // caps for speed).
  flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  if (c.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c.width, c.height, flags);
}

}  // namespace

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlBackend::~SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendConfig& config, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return std::unique_ptr<SdlBackend>();
  };
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches are read as touches
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(std::string("no display available: ") + SDL_GetError());
  // SDL falls back to an invisible off-screen driver when there is no display; a window
  // nobody can see is no window, unless that driver was asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !config.allowOffscreen && !std::getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail("no display available");
  }

  auto impl = std::make_unique<Impl>();
  impl->config = config;
  impl->config.width = std::max(64, config.width);
  impl->config.height = std::max(64, config.height);
  // One sample per pixel: the renderer multisamples its own off-screen 3D image when the
  // drawing quality asks for it, so the UI is drawn on the window as it is.
  impl->window = openWindow(impl->config);
  if (!impl->window) return fail(std::string("cannot open a window with ") + kGlName + ": " + SDL_GetError());
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->window || !impl->context) return fail(std::string(kGlName) + " is not available: " + SDL_GetError());
  int major = 0, minor = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
  if (major * 10 + minor < kMinimumGl) return fail(std::string(kGlName) + " is not available");
  using GetString = const unsigned char* (*)(unsigned int);
  if (auto gs = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
    const unsigned char* v = gs(GL_VERSION);
    const unsigned char* r = gs(GL_RENDERER);
    impl->glVersion = std::string(v ? reinterpret_cast<const char*>(v) : "?") + " / " + (r ? reinterpret_cast<const char*>(r) : "?");
    const std::string renderer = r ? reinterpret_cast<const char*>(r) : "";
    impl->software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                     renderer.find("SwiftShader") != std::string::npos;
  }
  SDL_GL_SetSwapInterval(0);  // paced here, not by the display
  SDL_StartTextInput();
  impl->refreshSize();
  return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

std::unique_ptr<Renderer> SdlBackend::CreateRenderer(std::string* error) {
  // GL calls act on the calling thread's current context, so it is bound before the renderer
  // initialises.
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  auto r = CreateGlRenderer();
  std::string why;
  if (!r->Initialize(&why)) {
    if (error) *error = why;
    return nullptr;
  }
  return r;
}

std::unique_ptr<AudioDevice> SdlBackend::CreateAudioDevice() {
  std::string why;
  auto d = CreateSdlMixerDevice(&why);
  if (!d) std::fprintf(stderr, "warning: no audio device (%s): sound is off\n", why.c_str());
  return d;
}

bool SdlBackend::PumpEvents() {
  Impl& s = *impl_;
  s.frameStart = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
  // The page hears only of a change, never every frame.
  if (const bool wants = Ui::WantsTextInput(); wants != s.textWanted) {
    s.textWanted = wants;
    pl_page_text_input(wants ? 1 : 0);
  }
#endif
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: s.quit = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) s.refreshSize();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || s.fingerDown) break;
        s.mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
        InputFeed::SetPointer(s.mouseDown, static_cast<float>(e.button.x) * s.pixelScale,
                              static_cast<float>(s.height) - static_cast<float>(e.button.y) * s.pixelScale);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || s.fingerDown) break;
        InputFeed::MovePointer(static_cast<float>(e.motion.x) * s.pixelScale,
                               static_cast<float>(s.height) - static_cast<float>(e.motion.y) * s.pixelScale);
        break;
      case SDL_MOUSEWHEEL:
        InputFeed::AddScroll(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // The first finger down is the primary pointer until it lifts.
        const float x = e.tfinger.x * static_cast<float>(s.width);
        const float y = (1.f - e.tfinger.y) * static_cast<float>(s.height);
        if (e.type == SDL_FINGERDOWN && !s.fingerDown && !s.mouseDown) {
          s.fingerDown = true;
          s.finger = e.tfinger.fingerId;
          InputFeed::SetPointer(true, x, y);
        } else if (s.fingerDown && e.tfinger.fingerId == s.finger) {
          if (e.type == SDL_FINGERUP) {
            s.fingerDown = false;
            InputFeed::SetPointer(false, x, y);
          } else {
            InputFeed::MovePointer(x, y);
          }
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        KeyCode k;
        if (!mapKey(e.key.keysym.sym, k)) break;
        if (e.type == SDL_KEYDOWN) {
          if (!e.key.repeat) InputFeed::PressKey(k);
        } else {
          InputFeed::ReleaseKey(k);
        }
        break;
      }
      case SDL_TEXTINPUT: InputFeed::AddText(e.text.text); break;
      default: break;
    }
  }
  return !s.quit;
}

float SdlBackend::FrameDelta() {
  const Uint64 now = SDL_GetPerformanceCounter();
  const Uint64 prev = impl_->lastDelta;
  impl_->lastDelta = now;
  if (prev == 0) return 1.f / 60.f;
  const double dt = static_cast<double>(now - prev) / static_cast<double>(SDL_GetPerformanceFrequency());
  // The floor of 0.1 ms keeps the step above zero, and the cap stops a long stall from reaching
  // the game as one huge step.
  return static_cast<float>(std::clamp(dt, 1e-4, 0.25));
}

void SdlBackend::Present() {
  Impl& s = *impl_;
  SDL_GL_SwapWindow(s.window);
  const Uint64 swapped = SDL_GetPerformanceCounter();
  if (s.frameStart != 0)
    s.workMs = static_cast<double>(swapped - s.frameStart) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
#ifdef __EMSCRIPTEN__
  // The browser paces the frames; waiting here would only stall the page.
  return;
#endif
  const int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : s.config.targetFps;
  const Uint64 freq = SDL_GetPerformanceFrequency();
  if (fps > 0 && s.lastPresent != 0) {
    const Uint64 period = freq / static_cast<Uint64>(fps);
    const Uint64 due = s.lastPresent + period;
    Uint64 now = SDL_GetPerformanceCounter();
    if (now < due) {
      const Uint32 ms = static_cast<Uint32>((due - now) * 1000 / freq);
      if (ms > 1) SDL_Delay(ms - 1);
      while ((now = SDL_GetPerformanceCounter()) < due) {
      }
    }
    // Behind by more than a frame: start counting afresh rather than racing to catch up.
    s.lastPresent = now > due + period ? now : due;
  } else {
    s.lastPresent = SDL_GetPerformanceCounter();
  }
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
  if (!gl::ReadPixels) return false;  // no renderer created yet
  Impl& s = *impl_;
  ImageData img(s.width, s.height);
  std::vector<std::uint8_t> rows(img.rgba.size());
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  // The back buffer holds the drawn frame only until the swap, hence the call before Present.
  gl::ReadBuffer(GL_BACK);
  gl::ReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const std::size_t stride = static_cast<std::size_t>(s.width) * 4;
  // GL returns the bottom row first, while the image starts at the top: with 720 rows, row 0 is
  // copied from row 719.
  for (int y = 0; y < s.height; ++y)
    std::memcpy(img.pixel(0, y), &rows[static_cast<std::size_t>(s.height - 1 - y) * stride], stride);
  // Alpha left over from blending would make parts of the picture transparent, so it is forced to
  // opaque.
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return WritePng(img, path);
}

int SdlBackend::width() const { return impl_->width; }
int SdlBackend::height() const { return impl_->height; }
const std::string& SdlBackend::glVersion() const { return impl_->glVersion; }
bool SdlBackend::softwareRenderer() const { return impl_->software; }

double SdlBackend::lastFrameWorkMs() const { return impl_->workMs; }

}  // namespace pl

#ifdef __EMSCRIPTEN__
// The page calls this for the browser's or the phone's back gesture: it arrives as the
// AC Back key, like a phone's back button.
extern "C" EMSCRIPTEN_KEEPALIVE void pl_web_back() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_AC_BACK;
  e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

// The page's text field typed something (Module.plPendingText): it joins the text the
// game reads this frame, like SDL's text events.
extern "C" EMSCRIPTEN_KEEPALIVE void pl_web_text() {
  char buf[256];
  int n = 0;
  while ((n = pl_page_take_text(buf, static_cast<int>(sizeof buf))) > 0)
    pl::InputFeed::AddText(std::string_view(buf, static_cast<std::size_t>(n)));
}

// The page's text field was asked to erase (0) or to end the line (1) by a keyboard that
// sends no key codes for them.
extern "C" EMSCRIPTEN_KEEPALIVE void pl_web_text_key(int which) {
  pl::InputFeed::TapKey(which == 0 ? pl::KeyCode::Backspace : pl::KeyCode::Return);
}
#endif
