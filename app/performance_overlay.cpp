/*
 * Builds a canvas that outlives scene loads and fills its text with the figures of recent frames.
 * Update runs each frame, handles the key and counts time towards the next rewrite; SetShown and
 * Update both lead to refresh, which writes the text.
 */
#include "app/performance_overlay.h"

#include "engine/core/alloc_counter.h"
#include "engine/render/quality_governor.h"
#include "platform/input.h"
#include "platform/render.h"

#include <cstdio>

namespace pl::app {

void PerformanceOverlay::Update() {
  // Taken even while hidden, so that the difference spans one frame and not the whole hidden time
  // when the panel appears. The first Update counts from zero.
  const long long allocs = alloc::ThisThread();
  frameAllocs_ = allocs - lastAllocs_;
  lastAllocs_ = allocs;
  if (Input::GetKeyDown(KeyCode::F3)) SetShown(!shown());
  if (!shown()) return;
  // Real time, so the read-out keeps its pace when game time is slowed; at 60 frames a second it
  // is rewritten about every 15 frames.
  sinceRefresh_ += Time::unscaledDeltaTime;
  if (sinceRefresh_ >= kRefreshSeconds) refresh();
}

void PerformanceOverlay::SetShown(bool on) {
  if (GameObject* p = panel.get()) p->SetActive(on);
  sinceRefresh_ = kRefreshSeconds;  // a shown read-out is current at once
  if (on) refresh();
}

bool PerformanceOverlay::shown() const {
  const GameObject* p = panel.get();
  return p && p->activeSelf();
}

void PerformanceOverlay::refresh() {
  // Reset before the null check, so a missing text is looked for again only after the next
  // interval.
  sinceRefresh_ = 0;
  Text* t = readout.get();
  if (!t) return;
  const RenderStats& st = RenderStats::LastFrame();
  char line[256];
  std::snprintf(line, sizeof line,
                "frame %.1f ms  work %.1f ms\ndraw calls %d  triangles %d\nrender scale %.2f  samples %d  %s\n"
                "allocations %lld",
                static_cast<double>(Time::unscaledDeltaTime) * 1000.0, render::Governor().lastWorkMs(), st.batches,
                st.triangles, static_cast<double>(st.renderScale), st.samples, RenderQuality::Word(RenderQuality::level()),
                frameAllocs_);
  t->SetText(line);
}

PerformanceOverlay& InstallPerformanceOverlay(bool shown) {
  GameObject& canvas = Ui::CreateCanvas("performanceOverlay", {1280, 720}, 1000);
  GameObject::DontDestroyOnLoad(canvas);
  auto& overlay = canvas.AddComponent<PerformanceOverlay>();
  Image& panel = Ui::CreateImage("performancePanel", canvas.transform(), {}, Color(0, 0, 0, 0.6f));
  // The bottom-left corner, clear of the score, the pause button and the logo on top.
  Ui::Place(panel, {0, 0}, {0, 0}, {8, 8}, {430, 118});
  // With the pivot in its own lower left corner, the panel grows up and right from (8, 8).
  panel.GetComponent<RectTransform>()->pivot = {0, 0};
  panel.raycastTarget = false;
  Text& text = Ui::CreateText("performanceTxt", panel.transform(), "", 18, Color(1, 1, 1, 1));
  // Stretched over the panel less a margin: 414 by 106 units.
  Ui::Place(text, {0, 0}, {1, 1}, {0, 0}, {-16, -12});
  text.alignment = TextAnchor::UpperLeft;
  text.wrap = false;
  text.raycastTarget = false;
  overlay.panel = &panel.gameObject();
  overlay.readout = &text;
  // Comes after both references are set, since SetShown skips a null panel and refresh a null
  // text.
  overlay.SetShown(shown);
  return overlay;
}

}  // namespace pl::app
