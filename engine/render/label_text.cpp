#include "engine/render/label_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace pl::render {

namespace {

constexpr const char* kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

struct FontCache {
  bool ready = false;
  bool failed = false;
  std::map<int, TTF_Font*> fonts;
  ~FontCache() {
    for (auto& [size, f] : fonts) TTF_CloseFont(f);
    if (ready) TTF_Quit();
  }
  TTF_Font* font(int size) {
    if (failed) return nullptr;
    if (!ready) {
      if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        failed = true;
        return nullptr;
      }
      ready = true;
    }
    if (auto it = fonts.find(size); it != fonts.end()) return it->second;
    for (const char* path : kFontPaths) {
      if (TTF_Font* f = TTF_OpenFont(path, size)) {
        fonts[size] = f;
        return f;
      }
    }
    failed = true;
    return nullptr;
  }
};

FontCache& cache() {
  static FontCache c;
  return c;
}

}  // namespace

bool RasterizeLabel(std::string_view utf8, int pixelSize, ImageData& out) {
  out = ImageData();
  if (utf8.empty()) return false;
  TTF_Font* font = cache().font(pixelSize < 4 ? 4 : (pixelSize > 256 ? 256 : pixelSize));
  if (!font) return false;
  const std::string text(utf8);
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
  SDL_FreeSurface(s);
  if (!rgba) return false;
  out = ImageData(rgba->w, rgba->h);
  out.repeat = false;
  out.name = "label";
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
    std::memcpy(out.pixel(0, y), src, static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace pl::render
