// The performance overlay: its read-outs, the frame-rate sampling cadence on game time,
// the average every 10 s, and what a disable and a re-enable do.
#include "engine/render/render_registry.h"
#include "platform/app.h"
#include "platform/render.h"
#include "tools/in_game_profiler.h"
#include "tools_fixture.h"

#include <cmath>

namespace game::testing {
using namespace pl;
namespace {

// 1/128 s frames: exact in binary, 128 frames per second (a sample every 13 frames).
constexpr float kFrame = 1.f / 128.f;

class ProfilerTest : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    Application::targetFrameRate = -1;
    SetStats({});
    panel = &GameObject::Create("profilerPanel", &canvas->transform());
    panel->SetActive(false);  // wired first, enabled by the test
    profiler = &panel->AddComponent<InGameProfiler>();
    profiler->text_RAM = &Label("text_RAM", "RAM: --");
    profiler->text_FPS = &Label("text_FPS", "FPS: --");
    profiler->text_AverageFPS = &Label("text_AverageFPS", "Avg FPS: --");
    profiler->text_Batches = &Label("text_Batches", "Batches: --");
    profiler->text_Verts = &Label("text_Verts", "Verts: --");
    profiler->text_Tries = &Label("text_Tries", "Tries: --");
    profiler->text_SetPass = &Label("text_SetPass", "SetPass: --");
  }
  void TearDown() override {
    SetStats({});
    Application::targetFrameRate = -1;
    ToolsTest::TearDown();
  }
  Text& Label(const char* name, const char* text) { return Ui::CreateText(name, panel->transform(), text); }
  static void SetStats(RenderStats s) { render::RenderRegistry::Get().lastFrame = s; }
  // Runs frames until `seconds` of game time have passed at the current time scale.
  static void Run(float realSeconds) { Frames(static_cast<int>(std::lround(realSeconds / kFrame)), kFrame); }

  GameObject* panel = nullptr;
  InGameProfiler* profiler = nullptr;
};

TEST_F(ProfilerTest, ShowsTheRenderersCountsAndTheFrameRate) {
  SetStats({.batches = 42, .setPassCalls = 7, .vertices = 123456, .triangles = 41152});
  panel->SetActive(true);
  EXPECT_EQ(Application::targetFrameRate, 60);
  Run(0.25f);
  EXPECT_EQ(profiler->text_FPS->text(), "FPS: 128");
  EXPECT_EQ(profiler->text_Batches->text(), "Batches: 42");
  EXPECT_EQ(profiler->text_Verts->text(), "Verts: 123456");
  EXPECT_EQ(profiler->text_Tries->text(), "Tries: 41152");
  EXPECT_EQ(profiler->text_SetPass->text(), "SetPass: 7");
  EXPECT_EQ(profiler->text_RAM->text(), InGameProfiler::RamText(SystemInfo::systemMemorySize()));
  EXPECT_FLOAT_EQ(profiler->drawCalls, 42.f);
  EXPECT_FLOAT_EQ(profiler->vertsCount, 123456.f);
  EXPECT_FLOAT_EQ(profiler->trisCount, 41152.f);
  EXPECT_FLOAT_EQ(profiler->setPassCalls, 7.f);

  // A change of the counts shows in the next frame.
  SetStats({.batches = 3, .setPassCalls = 1, .vertices = 24, .triangles = 12});
  Frames(1, kFrame);
  EXPECT_EQ(profiler->text_Batches->text(), "Batches: 3");
  EXPECT_EQ(profiler->text_Tries->text(), "Tries: 12");
}

TEST_F(ProfilerTest, MemoryIsShownInWholeGigabytes) {
  const std::pair<int, const char*> cases[] = {
      {3072, "RAM: 3 GB"}, {1536, "RAM: 2 GB"}, {1535, "RAM: 1 GB"}, {16000, "RAM: 16 GB"}, {0, "RAM: 0 GB"},
  };
  for (const auto& [mb, text] : cases) EXPECT_EQ(InGameProfiler::RamText(mb), text) << mb;
}

TEST_F(ProfilerTest, FrameRateRoundsHalvesToEvenAndTheAverageHalvesAway) {
  panel->SetActive(true);
  struct Case {
    float value;
    const char* fps;
    const char* average;
  };
  const Case cases[] = {
      {59.5f, "FPS: 60", "Avg FPS: 60"}, {58.5f, "FPS: 58", "Avg FPS: 59"},
      {60.4f, "FPS: 60", "Avg FPS: 60"}, {0.5f, "FPS: 0", "Avg FPS: 1"},
  };
  for (const Case& c : cases) {
    profiler->fps = c.value;
    profiler->Update();
    EXPECT_EQ(profiler->text_FPS->text(), c.fps) << c.value;
    profiler->fpsSUM = c.value * 4;
    profiler->totalSamples = 4;
    profiler->UpdateAverageFPS();
    EXPECT_EQ(profiler->text_AverageFPS->text(), c.average) << c.value;
    EXPECT_FLOAT_EQ(profiler->avgFPS, c.value);
    EXPECT_EQ(profiler->totalSamples, 0);
    EXPECT_FLOAT_EQ(profiler->fpsSUM, 0.f);
  }
}

TEST_F(ProfilerTest, AnAverageOverNoSamplesKeepsTheLastOne) {
  panel->SetActive(true);
  profiler->fpsSUM = 300.f;
  profiler->totalSamples = 5;
  profiler->UpdateAverageFPS();
  profiler->UpdateAverageFPS();
  EXPECT_EQ(profiler->text_AverageFPS->text(), "Avg FPS: 60");
  EXPECT_FLOAT_EQ(profiler->avgFPS, 60.f);
}

TEST_F(ProfilerTest, SamplesTenTimesPerGameSecondAndAveragesEveryTenSeconds) {
  panel->SetActive(true);
  Run(1.f);
  // 0.1 s waits end on the first 1/128 s frame at or past them: a wait every 13 frames,
  // ending at frames 13, 26, ..., 117. The first wait began before any frame had a
  // duration, so it adds no sample: 8 in the first second.
  EXPECT_EQ(profiler->totalSamples, 8);
  Run(8.9f);  // game time 9.9
  EXPECT_EQ(profiler->text_AverageFPS->text(), "Avg FPS: --");
  const int beforeAverage = profiler->totalSamples;
  EXPECT_GE(beforeAverage, 95);
  EXPECT_LE(beforeAverage, 100);
  Run(0.2f);  // past 10 s: averaged and a new period begun
  EXPECT_EQ(profiler->text_AverageFPS->text(), "Avg FPS: 128");
  EXPECT_LE(profiler->totalSamples, 2);

  // At double speed the next average comes after 5 s of real time. Frames are 1/64 s of
  // game time now, so a wait takes 7 of them (0.109 s): about 89 samples in 9.7 s.
  Time::timeScale = 2.f;
  Run(4.8f);
  EXPECT_GE(profiler->totalSamples, 85);
  EXPECT_LE(profiler->totalSamples, 92);
  Run(0.2f);
  EXPECT_LE(profiler->totalSamples, 2);
}

TEST_F(ProfilerTest, FrozenGameTimeTakesNoSamplesAndComputesNoAverage) {
  panel->SetActive(true);
  Run(0.5f);
  const int samples = profiler->totalSamples;
  Time::timeScale = 0.f;
  Run(25.f);
  EXPECT_EQ(profiler->totalSamples, samples);
  EXPECT_EQ(profiler->text_AverageFPS->text(), "Avg FPS: --");
  // The read-outs of the current frame still update.
  SetStats({.batches = 9});
  Frames(1, kFrame);
  EXPECT_EQ(profiler->text_Batches->text(), "Batches: 9");
}

TEST_F(ProfilerTest, ADisableReleasesTheRecordersAndStopsSampling) {
  panel->SetActive(true);
  SetStats({.batches = 5, .setPassCalls = 2, .vertices = 30, .triangles = 10});
  Run(0.5f);
  profiler->SetEnabled(false);
  EXPECT_FALSE(profiler->setPassCallsRecorder.valid());
  EXPECT_FALSE(profiler->drawCallsRecorder.valid());
  EXPECT_FALSE(profiler->verticesRecorder.valid());
  EXPECT_FALSE(profiler->trisRecorder.valid());
  const int samples = profiler->totalSamples;
  Run(1.f);
  EXPECT_EQ(profiler->totalSamples, samples);

  // Disabled read-outs stay as they were even when updated by hand.
  SetStats({.batches = 6});
  profiler->Update();
  EXPECT_EQ(profiler->text_Batches->text(), "Batches: 5");

  profiler->SetEnabled(true);
  EXPECT_TRUE(profiler->drawCallsRecorder.valid());
  Run(0.5f);
  EXPECT_GT(profiler->totalSamples, samples);
  EXPECT_EQ(profiler->text_Batches->text(), "Batches: 6");
}

TEST_F(ProfilerTest, AReEnabledOverlayStillAveragesOncePerPeriod) {
  panel->SetActive(true);
  Run(1.f);
  profiler->SetEnabled(false);
  profiler->SetEnabled(true);  // game time 1: a second schedule would average at 11, 21, ...
  Run(9.1f);                   // 10.1: the average of the first start
  EXPECT_EQ(profiler->text_AverageFPS->text(), "Avg FPS: 128");
  Run(1.5f);  // 11.6
  EXPECT_GE(profiler->totalSamples, 14);
}

TEST_F(ProfilerTest, MissingLabelsAreSkipped) {
  profiler->text_FPS = nullptr;
  profiler->text_Verts = nullptr;
  profiler->text_RAM = nullptr;
  SetStats({.batches = 4, .vertices = 8});
  panel->SetActive(true);
  ::testing::internal::CaptureStderr();
  Run(0.2f);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(profiler->text_Batches->text(), "Batches: 4");
  EXPECT_FLOAT_EQ(profiler->vertsCount, 8.f);
}

}  // namespace
}  // namespace game::testing
