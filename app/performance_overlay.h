// The performance overlay: a small read-out in the bottom-left corner of every scene with
// the frame's time and work, draw calls, triangles, the 3D render scale and samples, and
// the heap allocations of the last frame on the main thread (the GL driver's included). F3 shows or hides it (--profiler shows it from
// the start). It never paces the frame rate. Its object is kept across scene loads; the
// read-out is rewritten four times a second of real time, and costs nothing but the key
// check while hidden.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

namespace pl::app {

class PerformanceOverlay : public Component {
 public:
  static constexpr float kRefreshSeconds = 0.25f;
  Ref<GameObject> panel;
  Ref<Text> readout;

  void Update() override;
  // Shows or hides the read-out.
  void SetShown(bool shown);
  bool shown() const;

 private:
  void refresh();
  float sinceRefresh_ = kRefreshSeconds;
  long long lastAllocs_ = 0;
  long long frameAllocs_ = 0;
};

// Creates the overlay (kept across loads), shown or hidden.
PerformanceOverlay& InstallPerformanceOverlay(bool shown);

}  // namespace pl::app
