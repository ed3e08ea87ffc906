// Animated WebP clips through libwebp's animation encoder (libwebpmux). Frames are scaled
// down by averaging the source pixels each clip pixel covers, then encoded lossy; the
// encoder keeps only what changed between frames, so a clip of a few hundred frames
// stays at a few megabytes.
#include "platform/capture.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#if PL_HAVE_WEBP
#include <webp/encode.h>
#include <webp/mux.h>
#endif

namespace pl {

namespace {

// Averages the source pixels under each destination pixel (both RGBA, rows from the top).
// (Unused in a build without libwebp.)
[[maybe_unused]] void ScaleDown(const ImageData& src, int w, int h, std::vector<std::uint8_t>& out) {
  out.resize(static_cast<std::size_t>(w) * h * 4);
  // Each box ends where the next begins, so no source pixel is skipped or counted twice when
  // shrinking: 10 columns into 4 give 0-1, 2-4, 5-6 and 7-9. The lower limit of one pixel keeps a
  // box from being empty when the destination is larger than the source.
  const double sx = static_cast<double>(src.width) / w, sy = static_cast<double>(src.height) / h;
  for (int y = 0; y < h; ++y) {
    const int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, std::min(src.height, static_cast<int>((y + 1) * sy)));
    for (int x = 0; x < w; ++x) {
      const int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, std::min(src.width, static_cast<int>((x + 1) * sx)));
      unsigned sum[4] = {0, 0, 0, 0};
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
          const std::uint8_t* p = src.pixel(xx, yy);
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      std::uint8_t* d = &out[(static_cast<std::size_t>(y) * w + x) * 4];
      // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives 2, where plain
      // division gives 1.
      for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
    }
  }
}

}  // namespace

// State of one clip. It can be open without an encoder, because the encoder needs the size of the
// first frame; until then width is only the requested limit.
struct ClipWriter::Impl {
  std::string path;
  int width = 0;
  int height = 0;
  int frames = 0;
  // Start time of the next frame, and so also the end time of the last one when Finish() runs.
  int timestampMs = 0;
  bool open = false;
  std::vector<std::uint8_t> scaled;
#if PL_HAVE_WEBP
  WebPAnimEncoder* encoder = nullptr;
  WebPConfig config{};
  ~Impl() { drop(); }
  // Clearing the pointer makes a second call harmless, as when the destructor follows Finish() or
  // Cancel().
  void drop() {
    if (encoder) WebPAnimEncoderDelete(encoder);
    encoder = nullptr;
  }
#endif
};

ClipWriter::ClipWriter() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
ClipWriter::~ClipWriter() = default;

bool ClipWriter::supported() { return PL_HAVE_WEBP != 0; }
const char* ClipWriter::extension() { return ".webp"; }
const char* ClipWriter::mimeType() { return "image/webp"; }
int ClipWriter::frames() const { return impl_->frames; }
int ClipWriter::width() const { return impl_->frames ? impl_->width : 0; }
int ClipWriter::height() const { return impl_->height; }
bool ClipWriter::open() const { return impl_->open; }

// An unfinished clip is cancelled first and its file removed, even if this call then fails. An
// existing file at the path is emptied straight away. On failure the reason goes to error, which
// must not be null.
bool ClipWriter::Open(const std::string& path, int width, std::string* error) {
  Cancel();
  if (!supported()) {
    *error = "this build cannot write clips";
    return false;
  }
  if (path.empty()) {
    *error = "no file name";
    return false;
  }
  // Created now, so that an unwritable place is reported before any frame is taken.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *error = std::strerror(errno);
    return false;
  }
  std::fclose(f);
  // A fresh Impl resets the frame count, the clock and the encoder together.
  impl_ = std::make_unique<Impl>();
  impl_->path = path;
  impl_->width = std::max(16, width);
  impl_->open = true;
  return true;
}

// Returns false when the frame was not taken; the clip stays open and its clock does not advance.
bool ClipWriter::Add(const ImageData& frame, int durationMs) {
  Impl& c = *impl_;
  if (!c.open || frame.width <= 0 || frame.height <= 0) return false;
#if PL_HAVE_WEBP
  // The first frame fixes the clip's size for good; later frames of another size are scaled to it.
  if (!c.encoder) {
    c.width = std::min(c.width, frame.width);
    // Keeps the aspect ratio and rounds down to an even height: width 482 from a 1280x720 frame
    // gives 271.1, then 271, then 270.
    c.height = std::max(2, static_cast<int>(std::lround(static_cast<double>(c.width) * frame.height / frame.width)) & ~1);
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) return false;
    options.anim_params.loop_count = 0;  // loops for ever
    options.allow_mixed = 0;
    c.encoder = WebPAnimEncoderNew(c.width, c.height, &options);
    if (!c.encoder || !WebPConfigInit(&c.config)) return false;
    c.config.quality = 62.f;
    c.config.method = 2;  // quick: frames arrive while the replay plays
  }
  ScaleDown(frame, c.width, c.height, c.scaled);
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) return false;
  picture.width = c.width;
  picture.height = c.height;
  // Must be set before the import, which otherwise converts the pixels to YUV.
  picture.use_argb = 1;
  bool ok = WebPPictureImportRGBA(&picture, c.scaled.data(), c.width * 4) &&
            WebPAnimEncoderAdd(c.encoder, &picture, c.timestampMs, &c.config);
  WebPPictureFree(&picture);
  if (!ok) return false;
  // At least 1 ms per frame keeps the timestamps rising. Two frames of 40 ms start at 0 and 40 and
  // leave the clock at 80.
  c.timestampMs += std::max(1, durationMs);
  ++c.frames;
  return true;
#else
  (void)durationMs;
  return false;
#endif
}

// Closes the clip whatever the outcome, so another Open() is needed before more frames. bytes
// stays 0 unless the whole file was written.
bool ClipWriter::Finish(std::size_t* bytes, std::string* error) {
  Impl& c = *impl_;
  *bytes = 0;
  if (!c.open) {
    *error = "no clip was started";
    return false;
  }
  c.open = false;
#if PL_HAVE_WEBP
  if (!c.encoder || c.frames == 0) {
    std::remove(c.path.c_str());
    *error = "no frame was taken";
    return false;
  }
  WebPData data;
  WebPDataInit(&data);
  // The null frame marks the end of the animation and gives the last frame its duration; it has to
  // come before assembling.
  const bool assembled = WebPAnimEncoderAdd(c.encoder, nullptr, c.timestampMs, nullptr) &&
                         WebPAnimEncoderAssemble(c.encoder, &data);
  c.drop();
  if (!assembled) {
    std::remove(c.path.c_str());
    *error = "the encoder failed";
    return false;
  }
  std::FILE* f = std::fopen(c.path.c_str(), "wb");
  // A short write counts as failure, and so does a failing fclose(), since buffered data may reach
  // the disk only then.
  bool written = f && std::fwrite(data.bytes, 1, data.size, f) == data.size;
  if (f && std::fclose(f) != 0) written = false;
  if (!written) *error = std::strerror(errno);
  else *bytes = data.size;
  WebPDataClear(&data);
  return written;
#else
  *error = "this build cannot write clips";
  return false;
#endif
}

// Does nothing once Finish() has run, so a finished clip's file survives the Cancel() at the start
// of the next Open().
void ClipWriter::Cancel() {
  Impl& c = *impl_;
  if (!c.open) return;
  c.open = false;
#if PL_HAVE_WEBP
  c.drop();
#endif
  std::remove(c.path.c_str());
}

}  // namespace pl
