// A clean engine with the real start-up and menu scenes registered, an in-memory
// preference store, a recording advertising SDK, a harmless link opener, the game log
// captured, and a stand-in gameplay scene (index 2) that loads at once.
#pragma once

#include "engine/app/url_launcher.h"
#include "engine/ads/ads_backends.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "menu/ui_manager.h"
#include "menu/ui_sound_manager.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "tests/support/clean_engine.h"
#include "tests/support/fake_sdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pl::testing {

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartCleanEngine();
    SetLogObserver([this](std::string_view l) { lines.emplace_back(l); });
    prefs_.emplace();
    auto sdk = std::make_unique<FakeAdsSdk>();
    sdk->initialized = true;
    fake = sdk.get();
    ads_.emplace(std::move(sdk));
    // "true" ignores the address it is given: nothing is opened.
    SetUrlLauncher({"true"});
    ResetQuitRequest();
    Time::timeScale = 1.f;
    game::UIManager::activeLvlSelectionBool = false;
    game::UI_SoundManager::ResetForNewProcess();
    holdGameplayLoad() = false;
    SceneManager::Register(2, {"stand-in gameplay",
                               [] {
                                 while (holdGameplayLoad()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                               },
                               [] { Debug::Log("stand-in: gameplay"); }});
  }
  void TearDown() override {
    holdGameplayLoad() = false;
    Engine::Get().Reset();
    InputFeed::Reset();
    SetLogObserver(nullptr);
    SetLogEcho(true);
    SetUrlLauncher({});
    ResetQuitRequest();
    Time::timeScale = 1.f;
    ads_.reset();
    prefs_.reset();
  }

  // While true, a background load of the stand-in gameplay scene stays at progress 0.
  static std::atomic<bool>& holdGameplayLoad() {
    static std::atomic<bool> hold{false};
    return hold;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(1.f / 60.f);
  }
  static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

  // Loads scene `index` now and runs one frame (start steps).
  static void Load(int index) {
    SceneManager::LoadScene(index);
    Frames(1);
  }
  // Clicks the visible element `name` (the click lands during the next frame).
  static void Click(const std::string& name) {
    std::string why;
    ASSERT_TRUE(Ui::Click(name, &why)) << name << ": " << why;
    Frames(1);
  }
  static bool Visible(const std::string& name) { return Ui::FindVisible(name) != nullptr; }
  template <class T>
  static T& Get(const std::string& name) {
    GameObject* g = Ui::FindVisible(name);
    if (!g) g = GameObject::Find(name);
    if (!g) throw std::runtime_error("no object " + name);
    T* c = g->GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + name);
    return *c;
  }

  int Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  int Calls(std::string_view call) const { return static_cast<int>(std::count(fake->calls.begin(), fake->calls.end(), call)); }

  std::vector<std::string> lines;
  FakeAdsSdk* fake = nullptr;

 private:
  std::optional<ScopedPrefsStore> prefs_;
  std::optional<ScopedAdsSdk> ads_;
};

}  // namespace pl::testing
