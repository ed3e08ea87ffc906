// Frames as the player sees them, and clips made of them: a sink that receives each
// drawn frame (window runs only), and a writer of animated images (animated WebP) that
// scales the frames down and encodes them.
#pragma once

#include "platform/image_data.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace pl {

// The drawn frames, handed over at frame step 9 right after drawing (row 0 at the top).
struct FrameCapture {
  // True when drawn frames can be read (a window renderer is running; headless: false).
  static bool available();
  // From the next frame drawn on, calls `sink` with every frame until Stop; replaces an
  // earlier sink. The image is reused between calls: copy what must be kept.
  static void Start(std::function<void(const ImageData&)> sink);
  static void Stop();
  // True while a sink is set.
  static bool running();
};

// An animated image file built frame by frame, written by Finish.
class ClipWriter {
 public:
  ClipWriter();
  ~ClipWriter();
  ClipWriter(const ClipWriter&) = delete;
  ClipWriter& operator=(const ClipWriter&) = delete;

  // True when this build can write clips.
  static bool supported();
  // File name ending of the clips written (".webp"), and their media type.
  static const char* extension();
  static const char* mimeType();

  // Starts a clip `width` pixels wide (the height follows the first frame's shape) to be
  // written to `path`. The file is created at once, so a path that cannot be written
  // fails here: false with the reason in `error`.
  bool Open(const std::string& path, int width, std::string* error);
  // Adds a frame shown for `durationMs` milliseconds, scaled down to the clip's width.
  // False once the clip is not open or the encoder refused the frame.
  bool Add(const ImageData& frame, int durationMs);
  // Encodes and writes the file; its size in `bytes`. False with the reason in `error`.
  bool Finish(std::size_t* bytes, std::string* error);
  // Drops the clip without writing it (removes the file Open created).
  void Cancel();
  // Frames added, and the clip's size in pixels (0 before the first frame).
  int frames() const;
  int width() const;
  int height() const;
  bool open() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pl
