// An on-screen statistics panel for designers: the device's memory, the current and the
// average frame rate, and the renderer's per-frame counts of batches, vertices, triangles
// and shader-pass changes. Starting to sample caps the frame rate at 60.
//
// Frame-rate samples are taken every 0.1 s of game time (none while the time scale is
// 0); every 10 s of game time their mean becomes the average read-out. Labels are
// rewritten only when the number they show changes, so a steady frame allocates nothing.
#pragma once

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <array>
#include <string>
#include <string_view>

namespace game {

class InGameProfiler : public pl::Component {
 public:
  // ---- Scene-set read-outs (each may be left unset: that read-out is skipped) ------
  pl::Ref<pl::Text> text_RAM;         // "RAM: N GB", written at the first frame
  pl::Ref<pl::Text> text_FPS;         // "FPS: N", every frame
  pl::Ref<pl::Text> text_AverageFPS;  // "Avg FPS: N", every 10 s of game time
  pl::Ref<pl::Text> text_Batches;     // "Batches: N", every frame
  pl::Ref<pl::Text> text_Verts;       // "Verts: N", every frame
  pl::Ref<pl::Text> text_Tries;       // "Tries: N" (triangles), every frame
  pl::Ref<pl::Text> text_SetPass;     // "SetPass: N", every frame

  // ---- Working state ------------------------------------------------------------------
  // Sources of the per-frame counts; valid while the overlay is enabled.
  pl::RenderStatRecorder setPassCallsRecorder;
  pl::RenderStatRecorder drawCallsRecorder;
  pl::RenderStatRecorder verticesRecorder;
  pl::RenderStatRecorder trisRecorder;
  // The latest frame-rate sample (frames per second).
  float fps = 0.f;
  // Sum and count of the samples since the last average.
  float fpsSUM = 0.f;
  int totalSamples = 0;
  // The latest average (frames per second).
  float avgFPS = 0.f;
  // The latest recorded counts of the last completed frame.
  float setPassCalls = 0.f;
  float drawCalls = 0.f;
  float vertsCount = 0.f;
  float trisCount = 0.f;

  // Seconds of game time between frame-rate samples, and between average updates.
  static constexpr float kSampleInterval = 0.1f;
  static constexpr float kAveragePeriod = 10.f;

  // The memory read-out for a device of `systemMemoryMB` megabytes: "RAM: 3 GB".
  static std::string RamText(int systemMemoryMB);

  // Averages the samples since the last call into avgFPS and the average read-out, then
  // starts a new period. A period without samples leaves the average as it was.
  void UpdateAverageFPS();

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  // A label's last shown number, so that the label is rewritten only on a change.
  struct Shown {
    long long value = 0;
    bool set = false;
  };
  pl::Coroutine Sampling();
  void show(const pl::Ref<pl::Text>& label, std::string_view prefix, long long value, Shown& shown);

  pl::CoroutineHandle sampling_;
  bool averageScheduled_ = false;
  Shown shownFPS_, shownAverage_, shownBatches_, shownVerts_, shownTries_, shownSetPass_;
};

}  // namespace game
