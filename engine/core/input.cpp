// Input state: what the backend fed during the last frame becomes this frame's state
// at step 1.
#include "platform/input.h"

#include <array>
#include <string>

namespace pl {

namespace {
constexpr std::size_t kKeys = 16;

struct InputState {
  // Applied state (read by the game this frame).
  bool held = false, pressed = false, released = false;
  Vector2 position{0, 0};
  float axisX = 0;
  std::array<bool, kKeys> keyHeld{}, keyDown{};
  std::string text;
  Vector2 scroll{0, 0};
  int width = 1280, height = 720;

  // Queued by the backend since the last poll.
  bool qHeld = false;
  bool qPressed = false, qReleased = false;
  Vector2 qPosition{0, 0};
  Vector2 lastPosition{0, 0};
  std::array<bool, kKeys> qKeyHeld{}, qKeyDown{};
  std::string qText;
  Vector2 qScroll{0, 0};
};

InputState& S() {
  static InputState s;
  return s;
}

std::size_t keyIndex(KeyCode k) {
  const auto i = static_cast<std::size_t>(k);
  return i < kKeys ? i : 0;
}
}  // namespace

bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().pressed; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().released; }
Vector3 Input::mousePosition() { return {S().position.x, S().position.y, 0.f}; }
float Input::GetAxis(std::string_view axisName) { return axisName == "Mouse X" ? S().axisX : 0.f; }
bool Input::GetKeyDown(KeyCode key) { return S().keyDown[keyIndex(key)]; }
bool Input::GetKey(KeyCode key) { return S().keyHeld[keyIndex(key)]; }
const std::string& Input::inputString() { return S().text; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }
int Input::screenWidth() { return S().width; }
int Input::screenHeight() { return S().height; }

void InputFeed::SetPointer(bool down, float x, float y) {
  auto& s = S();
  if (down && !s.qHeld) s.qPressed = true;
  if (!down && s.qHeld) s.qReleased = true;
  s.qHeld = down;
  s.qPosition = {x, y};
}

void InputFeed::MovePointer(float x, float y) { S().qPosition = {x, y}; }

void InputFeed::PressKey(KeyCode key) {
  auto& s = S();
  if (!s.qKeyHeld[keyIndex(key)]) s.qKeyDown[keyIndex(key)] = true;
  s.qKeyHeld[keyIndex(key)] = true;
}

void InputFeed::ReleaseKey(KeyCode key) { S().qKeyHeld[keyIndex(key)] = false; }

void InputFeed::TapKey(KeyCode key) {
  auto& s = S();
  s.qKeyDown[keyIndex(key)] = true;
}

void InputFeed::AddText(std::string_view utf8) { S().qText.append(utf8); }

void InputFeed::AddScroll(float dx, float dy) {
  S().qScroll.x += dx;
  S().qScroll.y += dy;
}

void InputFeed::SetScreenSize(int width, int height) {
  auto& s = S();
  s.width = width > 0 ? width : 1;
  s.height = height > 0 ? height : 1;
}

bool InputFeed::pointerHeld() { return S().qHeld; }

void InputFeed::Poll() {
  auto& s = S();
  // A press and release queued within one frame still read as pressed and released.
  s.pressed = s.qPressed;
  s.released = s.qReleased;
  s.held = s.qHeld || (s.qPressed && s.qReleased && !s.held);
  // A press starts a fresh gesture (a touch may begin anywhere): its jump from the last
  // known position is not movement.
  s.axisX = s.qPressed ? 0.f : (s.qPosition.x - s.lastPosition.x) * 0.1f;
  s.lastPosition = s.qPosition;
  s.position = s.qPosition;
  s.keyHeld = s.qKeyHeld;
  s.keyDown = s.qKeyDown;
  s.text.swap(s.qText);
  s.qText.clear();
  s.scroll = s.qScroll;
  s.qPressed = s.qReleased = false;
  s.qKeyDown = {};
  s.qScroll = {0, 0};
}

void InputFeed::Reset() {
  auto& s = S();
  const int w = s.width, h = s.height;
  s = InputState{};
  s.width = w;
  s.height = h;
}

}  // namespace pl
