/*
 * Drives sliders, input fields and scroll views with simulated pointer, key and text input as well
 * as direct setter calls, then checks values, events and layout. Fed text and keys take effect in
 * the next Frame, so a frame runs between feeding and checking. Listeners collect what the
 * controls report in local variables, which lets the tests count events as well as compare final
 * values. Coordinates are pixels with y rising from the bottom, and the expected numbers follow
 * from the rectangles passed to Ui::Place.
 */
#include "ui_fixture.h"

#include <algorithm>

namespace pl::testing {
namespace {

using ControlsTest = UiTest;

TEST_F(ControlsTest, SliderDragFiresOneChangePerNewValue) {
  Slider& s = Ui::CreateSlider("soundSlider", root(), {}, {}, {});
  Ui::Place(s, {0, 0}, {0, 0}, {100, 100}, {400, 40});  // x from 100 to 500
  s.minValue = 0;
  s.maxValue = 10;
  s.wholeNumbers = true;
  // Starts the slider at 0 without an event, so the press at the left end brings no new value.
  s.SetValueWithoutNotify(0);
  std::vector<float> changes;
  s.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  Down({100, 120});  // at the left end: value stays 0, no change
  for (float x = 100; x <= 330; x += 5) Move({x, 120});  // 47 moves over values 0..6
  Move({330, 300});  // leaving the bar vertically keeps dragging
  Move({700, 300});  // past the right end: clamped to 10
  Up({700, 300});
  // A whole value spans 40 pixels, so x = 330 is 5.75 and rounds to 6. The jump to 700 goes
  // directly to 10: values skipped in one move get no event of their own.
  const std::vector<float> want{1, 2, 3, 4, 5, 6, 10};
  EXPECT_EQ(changes, want);
  EXPECT_EQ(s.value(), 10);
  // The fill follows the value.
  Frame();
  EXPECT_FLOAT_EQ(s.fillRect->anchorMax.x, 1.f);
}

TEST_F(ControlsTest, SliderValueRules) {
  Slider& s = Ui::CreateSlider("s", root(), {}, {}, {});
  int calls = 0;
  s.onValueChanged.AddListener([&](float) { ++calls; });
  s.SetValue(0.25f);
  s.SetValue(0.25f);  // unchanged: no event
  EXPECT_EQ(calls, 1);
  // The range is still the default 0 to 1, so 7 becomes 1.
  s.SetValue(7);  // clamped to the range
  EXPECT_EQ(s.value(), 1);
  // NaN fails every comparison, so a plain clamp could let it through; it has to end up as the
  // minimum, 0.
  s.SetValue(std::nanf(""));
  EXPECT_EQ(s.value(), 0);
  // Normalizing divides by the width of the range, which is zero here; the result must be 0 and
  // not NaN.
  s.minValue = s.maxValue = 3;  // empty range
  EXPECT_EQ(s.normalizedValue(), 0.f);
}

TEST_F(ControlsTest, InputFieldRespectsItsLimitAndIgnoresControlCharacters) {
  InputField& f = Ui::CreateInputField("nameInputfield", root(), {}, "Enter name");
  Ui::Place(f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 60});
  f.characterLimit = 6;
  std::vector<std::string> changes, ends;
  f.onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  f.onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  Frame();
  EXPECT_TRUE(f.placeholder->enabled());

  InputFeed::AddText("ab");  // typing before the field has focus goes nowhere
  Frame();
  EXPECT_EQ(f.text(), "");
  Tap({640, 360});
  ASSERT_TRUE(f.isFocused());
  EXPECT_TRUE(Ui::WantsTextInput());

  // Tab, 0x01, delete, carriage return and newline are all dropped. The newline in text does not
  // end the edit either: the field accepts more below without a new tap.
  InputFeed::AddText("a\tb\x01\x7f\r\n");
  Frame();
  EXPECT_EQ(f.text(), "ab");
  InputFeed::AddText("\xc3\xa9\xc2\x85z");  // é (one character), a C1 control, z
  Frame();
  EXPECT_EQ(f.text(), "ab\xc3\xa9z");
  // The field holds four characters in five bytes, so two of these five fit. A limit counted in
  // bytes would have let in just one.
  InputFeed::AddText("12345");
  Frame();
  EXPECT_EQ(f.text(), "ab\xc3\xa9z12");  // six characters
  InputFeed::TapKey(KeyCode::Backspace);
  Frame();
  EXPECT_EQ(f.text(), "ab\xc3\xa9z1");
  EXPECT_EQ(f.textComponent->text(), f.text());
  EXPECT_FALSE(f.placeholder->enabled());
  EXPECT_EQ(changes.back(), f.text());
  // One event per frame that changed the text, not per character: three for the accepted text and
  // one for the backspace.
  EXPECT_EQ(changes.size(), 4u);

  InputFeed::TapKey(KeyCode::Return);
  Frame();
  EXPECT_FALSE(f.isFocused());
  EXPECT_EQ(ends, std::vector<std::string>{"ab\xc3\xa9z1"});
  // Text set by code is cut to the limit too.
  f.SetText("abcdefgh");
  EXPECT_EQ(f.text(), "abcdef");
}

TEST_F(ControlsTest, PressingElsewhereOrHidingEndsTheEdit) {
  InputField& f = Ui::CreateInputField("field", root(), {}, "");
  Ui::Place(f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 60});
  int ends = 0;
  f.onEndEdit.AddListener([&](const std::string&) { ++ends; });
  Tap({640, 360});
  ASSERT_TRUE(f.isFocused());
  Tap({10, 10});
  EXPECT_FALSE(f.isFocused());
  EXPECT_EQ(ends, 1);
  // Takes focus without a pointer press. Hiding the object then ends the edit at once, with no
  // frame in between, and still reports it.
  f.ActivateInputField();
  f.gameObject().SetActive(false);
  EXPECT_FALSE(f.isFocused());
  EXPECT_EQ(ends, 2);
  EXPECT_FALSE(Ui::WantsTextInput());
}

// A view 200 pixels high over content 1000 high, with one button near each end. The hidden 800
// pixels are the full scroll range, on which the expected positions in these tests are based.
class ScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    view = &Ui::CreateScrollView("lvlScrollView", root());
    Ui::Place(*view, {0, 0}, {0, 0}, {100, 100}, {300, 200});  // y from 100 to 300
    view->content->sizeDelta = {0, 1000};
    top = &Ui::CreateButton("topBtn", view->content->transform(), {}, "");
    Ui::Place(*top, {0.5f, 1}, {0.5f, 1}, {0, -50}, {100, 60});
    bottom = &Ui::CreateButton("bottomBtn", view->content->transform(), {}, "");
    Ui::Place(*bottom, {0.5f, 0}, {0.5f, 0}, {0, 50}, {100, 60});
    // Lays the view out once, so that screen rectangles and hit tests are valid when a test
    // begins.
    Frame();
  }
  ScrollRect* view = nullptr;
  Button* top = nullptr;
  Button* bottom = nullptr;
};

TEST_F(ScrollTest, PositionZeroShowsTheBottomEndAndOneTheTop) {
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1.f, 1e-4f) << "content starts at its top";
  view->SetVerticalNormalizedPosition(0);
  // At position 0 the bottom edge of the content meets the bottom edge of the view, y = 100.
  const Rect content = view->content->screenRect();
  EXPECT_NEAR(content.y, 100.f, 1e-3f);
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0.f, 1e-4f);
  std::string error;
  EXPECT_TRUE(Ui::Click("bottomBtn", &error)) << error;
  EXPECT_FALSE(Ui::Click("topBtn", &error));
  EXPECT_EQ(error, "the element is scrolled out of its view");
  view->SetVerticalNormalizedPosition(0.5f);
  // Half of the hidden 800 lies below the view, which puts the content's lower edge at -300.
  EXPECT_NEAR(view->content->screenRect().y, 100.f - 400.f, 1e-3f);
  view->SetVerticalNormalizedPosition(3);  // clamped
  EXPECT_NEAR(view->content->screenRect().yMax(), 300.f, 1e-3f);
  EXPECT_TRUE(Ui::Click("topBtn", &error)) << error;
}

TEST_F(ScrollTest, ClippedElementsAreNeitherHitNorDrawn) {
  // The bottom button sits far below the viewport at the start.
  EXPECT_EQ(Ui::HitTest(Centre(*bottom)), nullptr);
  for (const UiVertex& v : FrameUiDrawList().vertices) {
    EXPECT_GE(v.y, 100.f - 1e-3f);
    EXPECT_LE(v.y, 300.f + 1e-3f);
  }
}

TEST_F(ScrollTest, DraggingScrollsAndCancelsTheButtonPress) {
  int clicks = 0;
  top->onClick.AddListener([&] { ++clicks; });
  std::vector<float> positions;
  view->onValueChanged.AddListener([&](float n) { positions.push_back(n); });
  const Vector2 start = Centre(*top);
  Down(start);
  // Two moves, so that the first event shows an unclamped step: 1 - 80 / 800 = 0.9.
  Move(start + Vector2{0, 80});
  Move(start + Vector2{0, 80 + 900});  // beyond the end: clamped at the bottom end
  Up(start + Vector2{0, 80 + 900});
  EXPECT_EQ(clicks, 0);
  ASSERT_FALSE(positions.empty());
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0.f, 1e-4f) << "dragging up 980 px passes the hidden 800";
  EXPECT_NEAR(positions.front(), 0.9f, 1e-4f);  // 80 of the hidden 800
  // Wheel up (away from the user) shows the upper part again.
  InputFeed::MovePointer(250, 200);
  InputFeed::AddScroll(0, 3);
  Frame();
  // Three wheel steps move the content down by 120 pixels from the bottom end, 40 for each step.
  EXPECT_NEAR(view->content->screenRect().y, 100.f - 120.f, 1e-3f);
}

}  // namespace
}  // namespace pl::testing
