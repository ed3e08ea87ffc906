// A component that records its lifecycle callbacks into a shared journal.
#pragma once

#include "engine/core/engine.h"
#include "platform/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <string>
#include <vector>

namespace pl::testing {

// Turns engine callbacks into strings whose order tests can compare. Each Recorder appends its
// tag, a dot and the callback's name to one journal shared by every recorder, so order across
// components shows as well as order within one. EngineTest empties that journal before a test and
// steps the engine by equal frames.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void Update() override {
    if (recordUpdates) note("Update");
    // Runs after the note, so with recordUpdates on the journal shows this Update ahead of
    // whatever the hook causes.
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (recordUpdates) note("LateUpdate");
  }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }
  bool recordUpdates = true;
  std::function<void()> onUpdate;

 private:
  void note(const char* what) { Journal().push_back(tag_ + "." + what); }
  std::string tag_;
};

// Resets the engine before and after each test.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Journal().clear();
  }
  void TearDown() override { Engine::Get().Reset(); }
  static void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }
};

}  // namespace pl::testing
