/*
 * Turns UTF-8 text into images through SDL_ttf, either as whole blocks or as an atlas of single
 * glyphs. A shared FontLibrary opens each face on demand and caches it; Measure, Render and
 * BuildGlyphAtlas hold its lock for their whole run. Measure and Render go through the same layout
 * step, so the measured size is the drawn size. Drawing gathers coverage in float buffers first
 * and turns it into RGBA bytes at the end.
 */
#include "engine/text/font.h"

#include "platform/engine.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace pl::text {
namespace {

// The trailing slash is needed, since the file name is appended directly.
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kRegularFile = "DejaVuSans.ttf";
constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

// The font library and the opened faces, by (face, size, outline).
class FontLibrary {
 public:
  static FontLibrary& Get() {
    static FontLibrary lib;
    return lib;
  }
  // Held by callers for as long as they use a returned face, not just for the lookup. It is not
  // recursive, and Available takes it itself, so Available must not be called with it held.
  std::mutex mutex;

  // The face at a size and outline, or nullptr when unavailable. Call with the lock held.
  TTF_Font* Font(FontFace face, int size, int outline) {
    if (!init()) return nullptr;
    auto key = std::make_tuple(static_cast<int>(face), size, outline);
    // A failed open is cached as nullptr too, so it is not tried again. Entries stay until the
    // library is destroyed, one for each face, size and outline asked for.
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::string path = std::string(kFontDir) + (face == FontFace::Bold ? kBoldFile : kRegularFile);
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) {
      warnOnce(std::string("cannot open font ") + path + ": " + TTF_GetError());
    } else {
      TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
      // The outline is a state of the opened face, which is why it is part of the key: the plain
      // face of the same size stays unoutlined.
      if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    fonts_[key] = f;
    return f;
  }
  bool Available() {
    std::lock_guard lock(mutex);
    return Font(FontFace::Regular, 16, 0) != nullptr && Font(FontFace::Bold, 16, 0) != nullptr;
  }

  ~FontLibrary() {
    // Faces must be closed before TTF_Quit shuts the library down.
    for (auto& [k, f] : fonts_)
      if (f) TTF_CloseFont(f);
    if (initialised_) TTF_Quit();
  }

 private:
  bool init() {
    if (initTried_) return initialised_;
    initTried_ = true;
    initialised_ = TTF_Init() == 0;
    if (!initialised_) warnOnce(std::string("text: TTF_Init failed: ") + TTF_GetError());
    return initialised_;
  }
  void warnOnce(const std::string& line) {
    // One flag covers both kinds of failure, so after the first warning later ones are silent.
    if (warned_) return;
    warned_ = true;
    Debug::LogWarning(line);
  }
  std::map<std::tuple<int, int, int>, TTF_Font*> fonts_;
  bool initTried_ = false;
  bool initialised_ = false;
  bool warned_ = false;
};

int clampSize(int s) { return std::clamp(s, 1, 512); }
// Render and layout both clamp with this, so the margins drawn match the margins measured.
int clampOutline(int o) { return std::clamp(o, 0, 32); }

// A failed measurement also gives 0, which the wrapping code takes as a line that fits.
int lineWidth(TTF_Font* f, const std::string& s) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Byte length of the UTF-8 sequence starting with `c`.
std::size_t seqLen(unsigned char c) {
  // A stray continuation byte or an invalid lead byte counts as 1, so callers always move forward.
  // For example 0xE2 gives 3 and 0x82 gives 1.
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 1;
}

// Appends `word` to `lines`, breaking it between code points where it is wider than
// `width`; the last piece stays in `current` to receive the next words.
void breakLongWord(TTF_Font* f, const std::string& word, int width, std::vector<std::string>& lines,
                   std::string& current) {
  std::string piece;
  for (std::size_t i = 0; i < word.size();) {
    // Capped at the bytes left, for a sequence cut off at the end of the word.
    std::size_t n = std::min(seqLen(static_cast<unsigned char>(word[i])), word.size() - i);
    std::string next = piece + word.substr(i, n);
    // An empty piece takes its code point whatever the width, so each line gets at least one and
    // the loop ends even when a single glyph is too wide.
    if (!piece.empty() && lineWidth(f, next) > width) {
      lines.push_back(piece);
      piece = word.substr(i, n);
    } else {
      piece = std::move(next);
    }
    i += n;
  }
  current = piece;
}

// Splits the text into the lines it is drawn as.
std::vector<std::string> layoutLines(TTF_Font* f, std::string_view text, int wrapWidth) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The bound includes text.size() so that a final '\n' yields one more, empty line: "a\n" gives
  // "a" and "".
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view para = text.substr(start, end - start);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    // A paragraph that fits is kept as written; one that is wrapped loses its repeated, leading
    // and trailing spaces.
    if (wrapWidth <= 0 || lineWidth(f, std::string(para)) <= wrapWidth) {
      lines.emplace_back(para);
    } else {
      std::string current;
      std::size_t i = 0;
      // Fills lines greedily. If each character were 10 wide and wrapWidth 60, "aa bbb cccccccc"
      // would first gather "aa bbb" (60), push it when the next word does not fit, then break that
      // word into "cccccc" and a remaining "cc".
      while (i < para.size()) {
        std::size_t sp = para.find(' ', i);
        if (sp == std::string_view::npos) sp = para.size();
        std::string word(para.substr(i, sp - i));
        i = sp + 1;
        if (word.empty()) continue;
        std::string candidate = current.empty() ? word : current + " " + word;
        if (lineWidth(f, candidate) <= wrapWidth) {
          current = std::move(candidate);
        } else if (current.empty()) {
          breakLongWord(f, word, wrapWidth, lines, current);
        } else {
          lines.push_back(current);
          if (lineWidth(f, word) > wrapWidth) breakLongWord(f, word, wrapWidth, lines, current);
          else current = word;
        }
      }
      lines.push_back(current);
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  // A text that is only empty lines still counts them; an empty text has none.
  if (text.empty()) lines.clear();
  return lines;
}

// widths[i] belongs to lines[i] and leaves the outline out, while metrics includes it on both
// sides.
struct Layout {
  std::vector<std::string> lines;
  std::vector<int> widths;
  TextMetrics metrics;
  int lineSkip = 0;
  int fontHeight = 0;
};

Layout layout(TTF_Font* f, const TextDesc& d) {
  Layout l;
  int outline = clampOutline(d.outline);
  // The outline's two margins come off the wrap width: 100 with an outline of 3 wraps at 94. The
  // floor of 1 matters because 0 would turn wrapping off.
  l.lines = layoutLines(f, d.text, d.wrapWidth > 0 ? std::max(1, d.wrapWidth - 2 * outline) : 0);
  l.fontHeight = TTF_FontHeight(f);
  l.lineSkip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(f) * std::max(0.f, d.lineSpacing))));
  int maxW = 0;
  for (auto& s : l.lines) {
    l.widths.push_back(lineWidth(f, s));
    maxW = std::max(maxW, l.widths.back());
  }
  l.metrics.lineCount = static_cast<int>(l.lines.size());
  if (l.metrics.lineCount > 0) {
    l.metrics.width = maxW + 2 * outline;
    // The last line takes the full font height rather than a line skip: 3 lines with skip 38,
    // height 37 and outline 2 give 76 + 37 + 4 = 117.
    l.metrics.height = (l.metrics.lineCount - 1) * l.lineSkip + l.fontHeight + 2 * outline;
  }
  return l;
}

// Adds the alpha of a rendered surface into a coverage buffer at (ox, oy).
void blitCoverage(SDL_Surface* s, std::vector<float>& cov, int w, int h, int ox, int oy) {
  SDL_Surface* conv = s;
  // The loop below reads alpha as the top byte of a 32-bit pixel, so other formats are converted
  // first. The caller still owns `s`; just the converted copy is freed here.
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!conv) return;
  if (SDL_MUSTLOCK(conv)) SDL_LockSurface(conv);
  for (int y = 0; y < conv->h; ++y) {
    int ty = oy + y;
    if (ty < 0 || ty >= h) continue;
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(conv->pixels) + y * conv->pitch);
    for (int x = 0; x < conv->w; ++x) {
      int tx = ox + x;
      if (tx < 0 || tx >= w) continue;
      float a = static_cast<float>(row[x] >> 24) / 255.f;
      float& c = cov[static_cast<std::size_t>(ty) * w + tx];
      // Coverage adds up and stops at 1, so lines that overlap under tight spacing do not erase
      // each other: 0.7 and 0.5 give 1.
      c = std::min(1.f, c + a);
    }
  }
  if (SDL_MUSTLOCK(conv)) SDL_UnlockSurface(conv);
  if (conv != s) SDL_FreeSurface(conv);
}

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

bool FontsAvailable() { return FontLibrary::Get().Available(); }

TextMetrics Measure(const TextDesc& desc) {
  auto& lib = FontLibrary::Get();
  std::lock_guard lock(lib.mutex);
  TTF_Font* f = lib.Font(desc.face, clampSize(desc.pixelSize), 0);
  if (!f) return {};
  return layout(f, desc).metrics;
}

namespace {
// Atomic because Render counts before it takes the font lock and RenderCount reads without it.
// Calls that end in an empty image count too.
std::atomic<long long> gRenders{0};
}  // namespace

long long RenderCount() { return gRenders.load(std::memory_order_relaxed); }

ImageData Render(const TextDesc& desc, Color fill, Color outlineColor) {
  gRenders.fetch_add(1, std::memory_order_relaxed);
  auto& lib = FontLibrary::Get();
  std::lock_guard lock(lib.mutex);
  const int size = clampSize(desc.pixelSize);
  const int outline = clampOutline(desc.outline);
  TTF_Font* f = lib.Font(desc.face, size, 0);
  // When the outlined face cannot be opened, the text is drawn without its outline but keeps the
  // margins.
  TTF_Font* fo = outline > 0 ? lib.Font(desc.face, size, outline) : nullptr;
  Layout l = f ? layout(f, desc) : Layout{};
  const int w = std::max(1, l.metrics.width);
  const int h = std::max(1, l.metrics.height);
  ImageData img(w, h);
  img.repeat = false;
  img.name = "text";
  if (!f || l.lines.empty()) return img;

  std::vector<float> fillCov(static_cast<std::size_t>(w) * h, 0.f);
  std::vector<float> outCov(fo ? fillCov.size() : 0, 0.f);
  const SDL_Color white{255, 255, 255, 255};
  const int inner = w - 2 * outline;
  for (std::size_t i = 0; i < l.lines.size(); ++i) {
    if (l.lines[i].empty()) continue;
    int x = 0;
    if (desc.align == HAlign::Center) x = (inner - l.widths[i]) / 2;
    else if (desc.align == HAlign::Right) x = inner - l.widths[i];
    const int y = static_cast<int>(i) * l.lineSkip;
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, l.lines[i].c_str(), white)) {
      // The outlined face's surface reaches `outline` pixels further on each side, so the fill is
      // shifted by that much to sit in its middle.
      blitCoverage(s, fillCov, w, h, x + outline, y + outline);
      SDL_FreeSurface(s);
    }
    if (fo) {
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(fo, l.lines[i].c_str(), white)) {
        blitCoverage(s, outCov, w, h, x, y);
        SDL_FreeSurface(s);
      }
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t k = static_cast<std::size_t>(y) * w + x;
      const float af = fillCov[k] * fill.a;
      const float ao = fo ? outCov[k] * outlineColor.a : 0.f;
      // Fill is laid over outline. With af 0.25 and ao 0.5, a is 0.25 + 0.5 × 0.75 = 0.625;
      // dividing by it below gives colour shares of 0.4 and 0.6, which makes the alpha straight.
      const float a = af + ao * (1 - af);
      std::uint8_t* p = img.pixel(x, y);
      if (a <= 0) {
        // Transparent texels keep the fill colour so that filtering does not darken edges.
        p[0] = toByte(fill.r), p[1] = toByte(fill.g), p[2] = toByte(fill.b), p[3] = 0;
        continue;
      }
      p[0] = toByte((fill.r * af + outlineColor.r * ao * (1 - af)) / a);
      p[1] = toByte((fill.g * af + outlineColor.g * ao * (1 - af)) / a);
      p[2] = toByte((fill.b * af + outlineColor.b * ao * (1 - af)) / a);
      p[3] = toByte(a);
    }
  }
  return img;
}

const Glyph* GlyphAtlas::Find(char32_t codepoint) const {
  // Binary search, so glyphs must stay sorted by codepoint.
  auto it = std::lower_bound(glyphs.begin(), glyphs.end(), codepoint,
                             [](const Glyph& g, char32_t c) { return g.codepoint < c; });
  return (it != glyphs.end() && it->codepoint == codepoint) ? &*it : nullptr;
}

int GlyphAtlas::LineWidth(std::string_view utf8) const {
  int w = 0;
  // Characters the atlas lacks add no width.
  for (char32_t c : DecodeUtf8(utf8))
    if (const Glyph* g = Find(c)) w += g->advance;
  return w;
}

GlyphAtlas BuildGlyphAtlas(FontFace face, int pixelSize, std::string_view extra) {
  auto& lib = FontLibrary::Get();
  std::lock_guard lock(lib.mutex);
  GlyphAtlas atlas;
  atlas.pixelSize = clampSize(pixelSize);
  TTF_Font* f = lib.Font(face, atlas.pixelSize, 0);
  // Without a face the atlas has no glyphs, so Find gives nullptr and LineWidth gives 0.
  if (!f) {
    atlas.image = ImageData(1, 1);
    return atlas;
  }
  atlas.lineHeight = TTF_FontLineSkip(f);
  atlas.ascent = TTF_FontAscent(f);

  std::u32string cps;
  for (char32_t c = 32; c < 127; ++c) cps.push_back(c);
  for (char32_t c : DecodeUtf8(extra)) cps.push_back(c);
  // This order carries through pieces into atlas.glyphs, where Find depends on it. Characters of
  // `extra` that repeat or are already ASCII are dropped.
  std::sort(cps.begin(), cps.end());
  cps.erase(std::unique(cps.begin(), cps.end()), cps.end());

  struct Piece {
    Glyph g;
    std::vector<std::uint8_t> alpha;
  };
  std::vector<Piece> pieces;
  const SDL_Color white{255, 255, 255, 255};
  for (char32_t c : cps) {
    if (!TTF_GlyphIsProvided32(f, static_cast<Uint32>(c))) continue;
    Piece p;
    p.g.codepoint = c;
    int minx, maxx, miny, maxy, adv;
    if (TTF_GlyphMetrics32(f, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv) != 0) continue;
    p.g.advance = adv;
    if (SDL_Surface* s = TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(c), white)) {
      std::vector<float> cov(static_cast<std::size_t>(s->w) * s->h, 0.f);
      blitCoverage(s, cov, s->w, s->h, 0, 0);
      // The bounds start inverted, so a surface without ink, such as a space, leaves x1 below x0
      // and the glyph at zero size. Ink in columns 2 to 9 gives width 8 and bearingX 2.
      int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
      for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
          if (cov[static_cast<std::size_t>(y) * s->w + x] > 0) {
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
          }
      if (x1 >= x0) {
        p.g.width = x1 - x0 + 1;
        p.g.height = y1 - y0 + 1;
        p.g.bearingX = x0;
        p.g.top = y0;
        p.alpha.resize(static_cast<std::size_t>(p.g.width) * p.g.height);
        for (int y = 0; y < p.g.height; ++y)
          for (int x = 0; x < p.g.width; ++x)
            p.alpha[static_cast<std::size_t>(y) * p.g.width + x] =
                toByte(cov[static_cast<std::size_t>(y + y0) * s->w + x + x0]);
      }
      SDL_FreeSurface(s);
    }
    // Glyphs without an image are kept as well, since their advance still moves the pen.
    pieces.push_back(std::move(p));
  }

  // Shelf packing with one pixel of space around each glyph.
  int width = 128;
  int height = 0;
  // Every attempt places all glyphs again from the corner, doubling the width until they fit and
  // the image is no taller than wide.
  for (;;) {
    int x = 1, y = 1, row = 0;
    bool fits = true;
    for (auto& p : pieces) {
      if (p.g.width == 0) continue;
      if (p.g.width + 2 > width) { fits = false; break; }
      // Starts a new shelf below the tallest glyph of this one: at width 128 with x at 120, a
      // glyph 10 wide would need 131.
      if (x + p.g.width + 1 > width) x = 1, y += row + 1, row = 0;
      p.g.x = x, p.g.y = y;
      x += p.g.width + 1;
      row = std::max(row, p.g.height);
    }
    height = y + row + 1;
    if (fits && height <= width) break;
    width *= 2;
  }
  atlas.image = ImageData(width, height);
  atlas.image.repeat = false;
  atlas.image.name = "glyphs";
  for (auto& p : pieces) {
    for (int y = 0; y < p.g.height; ++y)
      for (int x = 0; x < p.g.width; ++x) {
        std::uint8_t* px = atlas.image.pixel(p.g.x + x, p.g.y + y);
        px[0] = px[1] = px[2] = 255;
        px[3] = p.alpha[static_cast<std::size_t>(y) * p.g.width + x];
      }
    atlas.glyphs.push_back(p.g);
  }
  // White, transparent background so that filtering keeps glyph edges white.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* px = atlas.image.pixel(x, y);
      px[0] = px[1] = px[2] = 255;
    }
  return atlas;
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = seqLen(c);
    char32_t cp = 0xFFFD;
    if (n == 1 && c < 0x80) {
      cp = c;
    } else if (n > 1 && i + n <= s.size()) {
      // Keeps the lead byte's payload bits, then each continuation byte adds six: E2 82 AC gives
      // 0x2, 0x82 and finally U+20AC.
      cp = c & (0xFF >> (n + 1));
      bool ok = true;
      for (std::size_t k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) { ok = false; break; }
        cp = (cp << 6) | (cc & 0x3F);
      }
      // Steps over the lead byte alone, so a valid character right after a broken sequence is
      // still decoded.
      if (!ok) { cp = 0xFFFD; n = 1; }
    } else {
      n = 1;
    }
    out.push_back(cp);
    i += n;
  }
  return out;
}

int CountCodepoints(std::string_view utf8) { return static_cast<int>(DecodeUtf8(utf8).size()); }

}  // namespace pl::text
