// The window backend's event pump: SDL's top-left pixel origin becomes the input API's
// bottom-left one; the first touch is the primary pointer; keys, text and quit.
#include "gl_fixture.h"

#include <SDL.h>

#include <cstring>

using namespace pl;
using namespace pl::testing;

namespace {

class InputPumpTest : public GlRenderTest {
 protected:
  void SetUp() override {
    GlRenderTest::SetUp();
    if (IsSkipped()) return;
    // The display's own events (the pointer entering the window) go first.
    SDL_Delay(50);
    Backend()->PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Engine::Get().Frame(1.f / 60.f);
  }
  void Pump() {
    ASSERT_TRUE(Backend()->PumpEvents());
    Engine::Get().Frame(1.f / 60.f);  // step 1 applies what was fed
  }
  static void Push(SDL_Event e) { SDL_PushEvent(&e); }
  static SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
};

TEST_F(InputPumpTest, MouseAndFirstTouchDriveThePointerFromTheBottomLeft) {
  const float h = static_cast<float>(Backend()->height());
  const float w = static_cast<float>(Backend()->width());
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  Pump();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(10, h - 20, 0));
  Push(Mouse(SDL_MOUSEMOTION, 30, 0));
  Pump();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(30, h, 0));
  Push(Mouse(SDL_MOUSEBUTTONUP, 30, 0));
  Pump();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // The first finger leads; a second finger is ignored until the first lifts.
  Push(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  Pump();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(0.25f * w, 0.75f * h, 0));
  Push(Finger(SDL_FINGERMOTION, 8, 0.5f, 0.5f));
  Push(Finger(SDL_FINGERUP, 8, 0.5f, 0.5f));
  Pump();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(0.25f * w, 0.75f * h, 0));
  Push(Finger(SDL_FINGERUP, 7, 0.5f, 0.f));
  Pump();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(0.5f * w, h, 0));
}

TEST_F(InputPumpTest, KeysTextAndQuit) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  Push(key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "Ab");
  Push(text);
  Pump();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_EQ(Input::inputString(), "Ab");
  key.type = SDL_KEYUP;
  Push(key);
  Pump();
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(Backend()->PumpEvents());
  // The window is closed for good: reopen for the suites that follow.
  OpenWindow(320, 240);
}

}  // namespace
