// Pointer and keyboard input. The primary pointer is the first touch or the left mouse
// button. Screen positions are in pixels with the origin at the bottom left, y up.
#pragma once

#include "platform/math.h"

#include <string>
#include <string_view>

namespace pl {

// Keys the game and the UI read. Back is a phone's back gesture or button (SDL's AC Back).
enum class KeyCode { None, Space, Escape, Return, Backspace, Left, Right, Up, Down, Tab, Delete, P, R, Back, F3 };

struct Input {
  // Primary pointer held this frame (button 0; other buttons read false).
  static bool GetMouseButton(int button);
  // Primary pointer went down this frame.
  static bool GetMouseButtonDown(int button);
  // Primary pointer went up this frame.
  static bool GetMouseButtonUp(int button);
  // Pointer position in pixels (origin bottom left); z is 0.
  static Vector3 mousePosition();
  // Horizontal pointer movement this frame for "Mouse X" (pixels × 0.1, like a mouse
  // axis), 0 for unknown axis names.
  static float GetAxis(std::string_view axisName);
  // Key went down this frame.
  static bool GetKeyDown(KeyCode key);
  // Key held.
  static bool GetKey(KeyCode key);
  // Text typed this frame (printable characters only, UTF-8).
  static const std::string& inputString();
  // Mouse wheel movement this frame (y > 0 away from the user).
  static Vector2 mouseScrollDelta();
  // Screen size in pixels.
  static int screenWidth();
  static int screenHeight();
};

// What a backend (window, script, autoplay) tells the input system. Changes queue up
// and take effect at the next frame's step 1.
struct InputFeed {
  // Pointer state and position (pixels, origin bottom left).
  static void SetPointer(bool down, float x, float y);
  static void MovePointer(float x, float y);
  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  // Press and release within one frame.
  static void TapKey(KeyCode key);
  static void AddText(std::string_view utf8);
  static void AddScroll(float dx, float dy);
  static void SetScreenSize(int width, int height);
  // Applies the queued changes (frame step 1). Called by the engine.
  static void Poll();
  // Back to nothing pressed (tests).
  static void Reset();
  // True when the pointer's down/up were both queued within one frame.
  static bool pointerHeld();
};

}  // namespace pl
