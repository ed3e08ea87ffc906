// A clean engine for the developer tools' tests: a 1280×720 screen with one canvas, an
// empty task list, the game log captured line by line, and frames of a chosen duration.
#pragma once

#include "engine/core/engine.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "tools/task_handler.h"
#include "tests/support/clean_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace game::testing {


class ToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pl::testing::StartCleanEngine();
    TaskHandler::tasks.clear();
    pl::SetLogObserver([this](std::string_view l) { log.emplace_back(l); });
    canvas = &pl::Ui::CreateCanvas("canvas");
  }
  void TearDown() override {
    pl::Engine::Get().Reset();
    pl::InputFeed::Reset();
    TaskHandler::tasks.clear();
    pl::SetLogObserver(nullptr);
    pl::SetLogEcho(true);
  }
  static void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) pl::Engine::Get().Frame(dt);
  }
  int LogCount(std::string_view text) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(),
                                           [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }

  pl::GameObject* canvas = nullptr;
  std::vector<std::string> log;
};

}  // namespace game::testing
