// A clean engine with an advertising SDK installed for the test, the game log captured
// with the thread each line was written on, and the ad service built as a scene does.
#pragma once

#include "ads/quorvex_sdk.h"
#include "engine/ads/ads_backends.h"
#include "engine/core/engine.h"
#include "platform/input.h"
#include "tests/support/clean_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pl::testing {

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartCleanEngine();
    SetLogObserver([this](std::string_view l) {
      lines.emplace_back(l);
      lineThreads.push_back(std::this_thread::get_id());
    });
  }
  void TearDown() override {
    Engine::Get().Reset();
    InputFeed::Reset();
    SetLogObserver(nullptr);
    SetLogEcho(true);
    sdk_.reset();
    // Whatever the SDK's threads did, the service wrote every line on the main thread.
    for (std::size_t i = 0; i < lineThreads.size(); ++i)
      EXPECT_EQ(lineThreads[i], mainThread) << "line written off the main thread: " << lines[i];
  }

  // Installs `sdk` for the rest of the test.
  void Install(std::unique_ptr<AdsSdk> sdk) { sdk_.emplace(std::move(sdk)); }

  // The ad service on a root object, with its designer values set before creation.
  static game::QuorvexSDK& Service(bool testBuild = true, float adTime = 30.f) {
    GameObject& go = GameObject::Create("QuorvexSDK");
    go.SetActive(false);
    auto& s = go.AddComponent<game::QuorvexSDK>();
    s.testBuild = testBuild;
    s.adTime = adTime;
    go.SetActive(true);
    return s;
  }

  static void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }
  static void Seconds(float s, float dt = 1.f / 60.f) { Frames(static_cast<int>(s / dt + 0.5f), dt); }

  // Number of captured lines equal to `line`.
  int Count(std::string_view line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), std::string(line)));
  }
  bool Has(std::string_view line) const { return Count(line) > 0; }
  // Index of the first line equal to `line`, or -1.
  int IndexOf(std::string_view line) const {
    auto it = std::find(lines.begin(), lines.end(), std::string(line));
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
  }

  std::vector<std::string> lines;
  std::vector<std::thread::id> lineThreads;
  const std::thread::id mainThread = std::this_thread::get_id();

 private:
  std::optional<ScopedAdsSdk> sdk_;
};

}  // namespace pl::testing
