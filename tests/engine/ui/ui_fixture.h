// A clean engine with one canvas and helpers that press the pointer through real frames.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/ui_draw_list.h"
#include "platform/input.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

namespace pl::testing {

// The engine and the input feed outlive a test, so both are reset before and after each one. The
// canvas is created last in the set-up, because an engine reset clears the scene.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    InputFeed::Reset();
    SetScreen(1280, 720);
    canvas = &Ui::CreateCanvas("canvas");
  }
  void TearDown() override {
    Engine::Get().Reset();
    InputFeed::Reset();
  }
  static void SetScreen(int w, int h) {
    InputFeed::SetScreenSize(w, h);
    InputFeed::Poll();
  }
  static void Frame() { Engine::Get().Frame(1.f / 60.f); }
  static void Down(Vector2 p) {
    InputFeed::SetPointer(true, p.x, p.y);
    Frame();
  }
  // Keeps the pointer pressed, so a call after Down is a drag.
  static void Move(Vector2 p) {
    InputFeed::SetPointer(true, p.x, p.y);
    Frame();
  }
  static void Up(Vector2 p) {
    InputFeed::SetPointer(false, p.x, p.y);
    Frame();
  }
  // Takes two frames, so that the press and the release each get a frame of their own.
  static void Tap(Vector2 p) {
    Down(p);
    Up(p);
  }
  static Vector2 Centre(const Component& c) {
    return c.gameObject().GetComponent<RectTransform>()->screenRect().center();
  }
  Transform& root() { return canvas->transform(); }

  GameObject* canvas = nullptr;
};

}  // namespace pl::testing
