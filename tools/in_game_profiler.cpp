#include "tools/in_game_profiler.h"

#include "platform/app.h"
#include "platform/math.h"

#include <charconv>
#include <cstring>

namespace game {
using namespace pl;

namespace {
// Room for the longest prefix and a 64-bit number.
using TextBuffer = std::array<char, 48>;

// Writes prefix + value into `buf`; returns the text's length.
std::size_t Format(TextBuffer& buf, std::string_view prefix, long long value) {
  std::memcpy(buf.data(), prefix.data(), prefix.size());
  auto res = std::to_chars(buf.data() + prefix.size(), buf.data() + buf.size(), value);
  return static_cast<std::size_t>(res.ptr - buf.data());
}
}  // namespace

std::string InGameProfiler::RamText(int systemMemoryMB) {
  const float gigabytes = static_cast<float>(systemMemoryMB) * 0.0009765625f;
  return "RAM: " + std::to_string(Math::RoundHalfAway(gigabytes)) + " GB";
}

void InGameProfiler::OnEnable() {
  setPassCallsRecorder = RenderStatRecorder::StartNew("SetPass Calls Count");
  drawCallsRecorder = RenderStatRecorder::StartNew("Batches Count");
  verticesRecorder = RenderStatRecorder::StartNew("Vertices Count");
  trisRecorder = RenderStatRecorder::StartNew("Triangles Count");
  sampling_ = StartCoroutine(Sampling(), "InGameProfiler.Sampling");
}

Coroutine InGameProfiler::Sampling() {
  // The average is scheduled by the first start only: scheduled calls outlive a disable,
  // so a re-enabled overlay would otherwise average twice per period.
  if (!averageScheduled_) {
    InvokeRepeating(&InGameProfiler::UpdateAverageFPS, kAveragePeriod, kAveragePeriod);
    averageScheduled_ = true;
  }
  Application::targetFrameRate = 60;
  for (;;) {
    // A frame of no duration (a start before the first frame) has no rate: the last
    // sample stays shown and nothing is added to the average.
    const bool measured = Time::unscaledDeltaTime > 0.f;
    if (measured) fps = 1.f / Time::unscaledDeltaTime;
    co_await WaitForSeconds{kSampleInterval};
    if (!measured) continue;
    fpsSUM += fps;
    totalSamples += 1;
  }
}

void InGameProfiler::Start() {
  if (Text* label = text_RAM.get()) label->SetText(RamText(SystemInfo::systemMemorySize()));
}

void InGameProfiler::Update() {
  show(text_FPS, "FPS: ", Math::RoundHalfEven(fps), shownFPS_);
  if (drawCallsRecorder.valid()) {
    const long long v = drawCallsRecorder.lastValue();
    drawCalls = static_cast<float>(v);
    show(text_Batches, "Batches: ", v, shownBatches_);
  }
  if (verticesRecorder.valid()) {
    const long long v = verticesRecorder.lastValue();
    vertsCount = static_cast<float>(v);
    show(text_Verts, "Verts: ", v, shownVerts_);
  }
  if (trisRecorder.valid()) {
    const long long v = trisRecorder.lastValue();
    trisCount = static_cast<float>(v);
    show(text_Tries, "Tries: ", v, shownTries_);
  }
  if (setPassCallsRecorder.valid()) {
    const long long v = setPassCallsRecorder.lastValue();
    setPassCalls = static_cast<float>(v);
    show(text_SetPass, "SetPass: ", v, shownSetPass_);
  }
}

void InGameProfiler::UpdateAverageFPS() {
  if (totalSamples > 0) {
    avgFPS = fpsSUM / static_cast<float>(totalSamples);
    show(text_AverageFPS, "Avg FPS: ", Math::RoundHalfAway(avgFPS), shownAverage_);
  }
  totalSamples = 0;
  fpsSUM = 0.f;
}

void InGameProfiler::OnDisable() {
  trisRecorder.Release();
  verticesRecorder.Release();
  drawCallsRecorder.Release();
  setPassCallsRecorder.Release();
  StopCoroutine(sampling_);
  sampling_ = {};
}

void InGameProfiler::show(const Ref<Text>& label, std::string_view prefix, long long value, Shown& shown) {
  Text* text = label.get();
  if (!text || (shown.set && shown.value == value)) return;
  TextBuffer buf;
  text->SetText(std::string(buf.data(), Format(buf, prefix, value)));
  shown = {value, true};
}

}  // namespace game
