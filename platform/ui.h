// The retained user interface: canvases, rectangle layout, images, texts, buttons,
// sliders, input fields, scroll views and pointer events, living in the scene graph.
// Showing or hiding a panel is GameObject::SetActive on its object; the enable and
// disable steps of the components on it run as for any component.
//
// Coordinates. A Canvas covers the whole screen. Layout is done in canvas units: the
// screen in pixels divided by the canvas' scale factor, which it derives from its
// reference resolution so that one layout holds from a 16:9 window to a tall phone.
// Positions are x right, y up, origin at the bottom left (as in platform/input.h).
//
// Every UI object carries a RectTransform. Its rectangle is placed inside the rectangle
// of its nearest ancestor RectTransform: the anchors pick a sub-rectangle of the parent
// (fractions 0..1), the size delta grows it, the anchored position moves the pivot away
// from the anchors' reference point. The object's Transform local scale (x, y) scales
// the element and its children about its pivot; the Transform's position and rotation are
// not used by the UI. A plain object (no RectTransform) inside a canvas passes its
// parent's rectangle on to its children.
//
// Drawing order follows the hierarchy: a parent before its children, children in order,
// so later siblings draw on top. Canvases draw by sortingOrder, then creation order.
//
// Pointer handling runs at the start of each frame, after input is polled: the topmost
// visible, active element whose graphic is a raycast target and that lies under the
// pointer is hit; the event then goes to the nearest handler on it or its ancestors
// (Button, Slider, InputField, ScrollRect, PointerEvents). Inactive elements, disabled
// components and elements clipped away by a scroll view never receive anything.
// Listeners run inside the engine's error guard.
//
//   GameObject& canvas = Ui::CreateCanvas("gamePlayUI");
//   Button& pause = Ui::CreateButton("pauseBtn", canvas.transform(), icon, "");
//   Ui::Place(pause, {1, 1}, {1, 1}, {-60, -60}, {96, 96});
//   pause.onClick.AddListener(this, &GamePlay_UIManager::pauseBtnFunc);
#pragma once

#include "platform/engine.h"
#include "platform/math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pl {

struct ImageData;
class RectTransform;
class Graphic;
class Image;
class Text;
class Button;
class Slider;
class InputField;
class ScrollRect;
class PointerEvents;
class GridLayout;
class CanvasGroup;
class RectMask;
class Tween;

// An axis-aligned rectangle: x, y of the bottom-left corner, width and height.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // True when the point lies inside (edges included).
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

// A picture for an Image: a shared image (RGBA, row 0 at the top) plus the borders, in
// the image's pixels, that a sliced Image keeps unstretched (left, bottom, right, top).
// Copying shares the pixels. An empty Sprite (no image) draws as a plain colour.
struct Sprite {
  std::shared_ptr<const ImageData> image;
  Vector4 border{0, 0, 0, 0};  // left, bottom, right, top in image pixels
  std::string name;            // for diagnostics ("star_gold")
  explicit operator bool() const { return image != nullptr; }
  bool operator==(const Sprite& o) const { return image == o.image && border == o.border; }
};

// Nine positions of text (or anything) inside a rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// ---------------------------------------------------------------------------------------
// Canvas and layout

// Root of a screen overlay. Put it on an object with no UI ancestor; its RectTransform
// always covers the whole screen. Created with Ui::CreateCanvas.
class Canvas : public Component {
 public:
  enum class ScaleMode {
    Expand,              // the reference rectangle always fits: min(width, height ratio); on a
                         // screen taller than wide a landscape reference is turned upright
    MatchWidthOrHeight,  // blend of the width and height ratios by matchWidthOrHeight
  };
  // Layout size in canvas units the screens were designed for.
  Vector2 referenceResolution{1280, 720};
  ScaleMode scaleMode = ScaleMode::Expand;
  // MatchWidthOrHeight: 0 by width ratio, 1 by height ratio, between blended
  // logarithmically.
  float matchWidthOrHeight = 0.5f;
  // Higher draws later (on top) and is hit first.
  int sortingOrder = 0;
  // True: the canvas lays out in the safe area, above the strip reserved at the bottom of
  // the screen (Ui::SetReservedBottom), and scales so that its reference fits there.
  // False: it covers the whole screen (overlays such as the advertisement itself).
  bool keepToSafeArea = true;
  // False: drawn on the screen but left out of the frames FrameCapture hands over, for a
  // sign meant for the player alone (one that says a clip is being recorded). While a
  // capture runs such canvases are drawn over all the others.
  bool shownInCaptures = true;

  // Pixels per canvas unit for the current screen size.
  float scaleFactor() const;
  // Canvas size in canvas units (screen pixels / scaleFactor).
  Vector2 size() const;

  void OnEnable() override;
  void OnDisable() override;
};

// Rectangle placement of a UI element inside its parent's rectangle (see the file
// comment). Values are canvas units; anchors and pivot are fractions of a rectangle.
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  // Point of the rectangle that the anchored position places (0,0 bottom left).
  Vector2 pivot{0.5f, 0.5f};
  // Offset of the pivot from the anchors' reference point.
  Vector2 anchoredPosition{0, 0};
  // Size added to the anchors' span (the size itself when both anchors coincide).
  Vector2 sizeDelta{100, 100};
  // True: the element (and everything in it) is scaled down uniformly about its pivot
  // when its rectangle, with fitMargin on every side, is wider or taller than its
  // parent's (a card on a narrow phone screen). Never scaled up.
  bool shrinkToFit = false;
  float fitMargin = 0.f;

  // A placement used instead of the five fields above while the screen is taller than
  // wide (a phone held upright). Tweens of those fields do not move it.
  struct Placement {
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0}, sizeDelta{100, 100};
  };
  std::optional<Placement> portrait;

  // The rectangle in the element's own space, relative to its pivot (canvas units,
  // before scale). Computed now from the current hierarchy.
  Rect rect() const;
  // The rectangle on screen in pixels (origin bottom left), scale included. Computed now.
  Rect screenRect() const;
  // The pivot's screen position in pixels.
  Vector2 position() const;
  // Moves the element so that its pivot sits at `screenPixels` (changes anchoredPosition).
  void SetPosition(Vector2 screenPixels);
  // Fills the parent: anchors 0..1, no size delta, centred.
  void Stretch();
  // Anchors both to `anchor`, pivot there too, at `position` with `size`.
  void SetAnchored(Vector2 anchor, Vector2 position, Vector2 size);
  // The canvas this element belongs to, or nullptr when it is under none.
  Canvas* canvas() const;

  void OnEnable() override;
  void OnDisable() override;

  RectTransform();
  // Internal: the UI components on this object, rebuilt when they change.
  struct Parts;
  Parts& parts() const;
  void MarkPartsDirty() { partsDirty_ = true; }
  ~RectTransform() override;

 private:
  mutable std::unique_ptr<Parts> parts_;
  mutable bool partsDirty_ = true;
};

// Lays out the active children of its object in a grid, row by row from the top left:
// `columns` per row, each cell `cellSize`, `spacing` apart, inside `padding`. With
// fitHeight the object's height (sizeDelta.y) grows to hold every row (scroll content).
class GridLayout : public Component {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  // left, bottom, right, top in canvas units.
  Vector4 padding{0, 0, 0, 0};
  // Cells per row (at least 1); 1 makes a vertical list.
  int columns = 1;
  // True: rows start at the bottom instead of the top.
  bool startAtBottom = false;
  // True: centre the grid's columns horizontally in the rectangle (else from the left).
  bool centerRows = true;
  bool fitHeight = true;

  void OnEnable() override;
  void OnDisable() override;
};

// Clips the element's descendants to its rectangle: outside it they are neither drawn
// nor hit (a scroll view's viewport carries one).
class RectMask : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

// Fades and blocks a whole subtree: its alpha multiplies every graphic below; with
// blocksRaycasts false nothing below can be hit; with interactable false no button,
// slider or input field below reacts.
class CanvasGroup : public Component {
 public:
  float alpha = 1.f;
  bool blocksRaycasts = true;
  bool interactable = true;

  void OnEnable() override;
  void OnDisable() override;
};

// ---------------------------------------------------------------------------------------
// Graphics

// Base of what draws: a colour and whether it takes part in hit testing.
class Graphic : public Component {
 public:
  // Multiplies the picture (or is the colour of a picture-less element).
  Color color{1, 1, 1, 1};
  // True: the element can be hit by the pointer.
  bool raycastTarget = true;

  void OnEnable() override;
  void OnDisable() override;

  // Internal: tint set by a Button or other control (multiplies color).
  Color tint{1, 1, 1, 1};
};

// A picture or a plain colour in the element's rectangle.
class Image : public Graphic {
 public:
  enum class Type {
    Simple,  // stretched (or fitted with preserveAspect)
    Sliced,  // corners kept at their size, edges and centre stretched (sprite.border)
    Filled,  // only a part is drawn, by fillMethod and fillAmount
  };
  enum class FillMethod {
    Horizontal,  // from the left edge (fillOrigin 0) or the right edge (1)
    Vertical,    // from the bottom (0) or the top (1)
    Radial360,   // a pie about the centre, from fillOrigin 0 bottom, 1 right, 2 top, 3 left
  };

  // The picture; empty draws `color` as a flat rectangle.
  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Part drawn when Filled, 0..1 (clamped when drawn).
  float fillAmount = 1.f;
  int fillOrigin = 0;
  // Radial fill turns clockwise (true) or anticlockwise.
  bool fillClockwise = true;
  // Simple and Filled: keep the picture's aspect, fitted and centred in the rectangle.
  bool preserveAspect = false;
  // Sliced: sprite pixels per canvas unit for the borders (2 halves them on screen).
  float pixelsPerUnit = 1.f;

  // Sets the picture (same as assigning `sprite`).
  void SetSprite(const Sprite& s) { sprite = s; }
  // Sets the size delta to the picture's pixel size.
  void SetNativeSize();
};

// A text label drawn with DejaVu Sans (regular or bold), rasterized at screen
// resolution so that it stays crisp. Words wrap inside the rectangle; lines that do not
// fit overflow it vertically unless bestFit shrinks the size.
class Text : public Graphic {
 public:
  Text();  // not a raycast target by default
  // The string shown (UTF-8).
  const std::string& text() const { return text_; }
  void SetText(std::string s) { text_ = std::move(s); }

  // Font (em) size in canvas units; a line is about 1.17 of it.
  int fontSize = 32;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // Wrap words at the rectangle's width (false: one line per '\n').
  bool wrap = true;
  // Shrink down to minSize (never grow) until the text fits the rectangle.
  bool bestFit = false;
  int minSize = 10;
  // Outline width in canvas units (0: none) and its colour.
  float outlineWidth = 0.f;
  Color outlineColor{0, 0, 0, 1};
  // Multiplier of the distance between lines.
  float lineSpacing = 1.f;

  // Size of the text as laid out now, in canvas units (width of the widest line).
  Vector2 preferredSize() const;

  // Internal: the rasterized text, refreshed when drawn.
  struct Baked;
  Baked& baked() const;
  ~Text() override;

 private:
  std::string text_;
  mutable std::unique_ptr<Baked> baked_;
};

// ---------------------------------------------------------------------------------------
// Controls

// Tints of a control's target graphic by state.
struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// Base of the controls that react to the pointer.
class Selectable : public Component {
 public:
  // False: the control ignores the pointer and shows the disabled tint.
  bool interactable = true;
  // The graphic tinted by state (by default the Image on this object).
  Ref<Graphic> targetGraphic;
  ColorBlock colors;
  // Scale of the element while pressed (1: none).
  float pressedScale = 1.f;

  // True while the pointer that pressed it is held down over it.
  bool isPressed() const { return pressed_ && hovered_; }

  void OnEnable() override;
  void OnDisable() override;

  // Internal, set by the UI system.
  bool pressed_ = false;
  bool hovered_ = false;
};

// A pressable control. onClick fires when the pointer goes down and up again on it.
class Button : public Selectable {
 public:
  // Listeners run when the button is clicked (pressed and released over it).
  Event<> onClick;
};

// A value in a range chosen by dragging along the element. The fill rectangle's right
// anchor and the handle's anchors follow the value.
class Slider : public Selectable {
 public:
  float minValue = 0.f;
  float maxValue = 1.f;
  // Round the value to whole numbers.
  bool wholeNumbers = false;
  // Stretched from the left to the value (optional).
  Ref<RectTransform> fillRect;
  // Placed at the value (optional).
  Ref<RectTransform> handleRect;
  // Fires once per change of value, with the new value.
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Sets the value (clamped, rounded when wholeNumbers); fires onValueChanged if changed.
  void SetValue(float v);
  // Sets the value without firing onValueChanged.
  void SetValueWithoutNotify(float v);
  // The value as a fraction 0..1 of the range.
  float normalizedValue() const;
  void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

 private:
  float clampValue(float v) const;
  float value_ = 0.f;
};

// A one-line text entry. Pressing it focuses it; typed characters (SDL text input)
// append at the end up to characterLimit; Backspace deletes the last character; Return,
// Escape, Back or a press elsewhere ends the edit and fires onEndEdit.
class InputField : public Selectable {
 public:
  // Shows the text (required for anything to be seen).
  Ref<Text> textComponent;
  // Shown while the text is empty (optional).
  Ref<Graphic> placeholder;
  // Most characters (Unicode code points) the text may hold; 0: no limit.
  int characterLimit = 0;
  // Colour of the blinking caret.
  Color caretColor{0.1f, 0.1f, 0.1f, 1};
  // Fires after every change of the text while editing.
  Event<const std::string&> onValueChanged;
  // Fires when editing ends.
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Replaces the text (cut to characterLimit); fires onValueChanged if it changed.
  void SetText(std::string s);
  // True while focused for typing.
  bool isFocused() const { return focused_; }
  // Focus or unfocus by code.
  void ActivateInputField();
  void DeactivateInputField();

  void OnEnable() override;
  void OnDisable() override;

  // Internal, used by the UI system: applies this frame's typing.
  void ApplyTyping(std::string_view typed, bool backspace);
  bool focused_ = false;

 private:
  std::string text_;
};

// A view onto a larger `content` rectangle that the user drags or wheels. Elements of
// the content outside the viewport are clipped away (neither drawn nor hit).
class ScrollRect : public Component {
 public:
  Ref<RectTransform> content;
  // The visible window; this object's RectTransform when unset.
  Ref<RectTransform> viewport;
  // False: the content does not move (scrolling is vertical only).
  bool vertical = true;
  // Canvas units per wheel notch.
  float scrollSensitivity = 40.f;
  // Fires with the vertical normalized position after a drag or wheel changed it.
  Event<float> onValueChanged;

  // 0: the bottom end of the content is shown, 1: its top end. 0 when it fits.
  float verticalNormalizedPosition() const;
  // Moves the content so that the position (clamped to 0..1) is shown.
  void SetVerticalNormalizedPosition(float n);

  void OnEnable() override;
  void OnDisable() override;
};

// Pointer-down and pointer-up events of an element. Up goes to the element that
// received the down, wherever the pointer is released. The argument is the pointer's
// screen position in pixels.
class PointerEvents : public Component {
 public:
  Event<Vector2> onPointerDown;
  Event<Vector2> onPointerUp;

  void OnEnable() override;
  void OnDisable() override;
};

// ---------------------------------------------------------------------------------------
// Queries, the script player's click and building helpers

struct Ui {
  // The active UI element (object under an enabled canvas, active in the hierarchy) of
  // this name, or nullptr; with several, the topmost drawn one. Searches: not per frame.
  static GameObject* FindVisible(std::string_view name);
  // Queues a press and a release at the centre of the visible element `name`; they take
  // effect during the next frame's input step. False with the reason in `error` ("no UI
  // element of that name", "the element is hidden", "covered by NAME", ...) when the
  // element is missing, hidden, clipped away or covered by another element there.
  static bool Click(std::string_view name, std::string* error);
  // The centre, in screen pixels, of the visible element `name` when a press there would
  // reach it (the checks of Click); false with the reason in `error` otherwise.
  static bool PressPoint(std::string_view name, Vector2* point, std::string* error);
  // The element that the pointer would hit at a screen position now (after the last
  // layout), or nullptr.
  static GameObject* HitTest(Vector2 screenPixels);
  // True when the pointer is over a raycast-target element (at the last frame's input).
  static bool IsPointerOverUi();
  // True while an input field is focused (a backend starts SDL text input).
  static bool WantsTextInput();
  // True in a frame whose Escape or Back press ended a text edit: that press was the
  // field's, and the game leaves it alone.
  static bool BackEndedEdit();
  // Reserves a strip of `pixels` at the bottom of the screen that something drawn over
  // the game covers (the advertising banner); 0 releases it. Canvases that keep to the
  // safe area lay out above it from the next layout on.
  static void SetReservedBottom(float pixels);
  // The strip reserved now, in pixels (0 when none).
  static float reservedBottom();
  // Lays every canvas out now (the engine does it each frame before handling the
  // pointer and before drawing).
  static void LayoutNow();

  // A root object with a Canvas and a full-screen RectTransform.
  static GameObject& CreateCanvas(std::string name, Vector2 referenceResolution = {1280, 720},
                                  int sortingOrder = 0);
  // An object with a RectTransform under `parent`, centred, 100×100.
  static RectTransform& CreateElement(std::string name, Transform& parent);
  // An Image element (plain `color` when `sprite` is empty; Sliced when it has borders).
  static Image& CreateImage(std::string name, Transform& parent, const Sprite& sprite = {},
                            Color color = {1, 1, 1, 1});
  // A Text element filling nothing in particular: set its rectangle with Place.
  static Text& CreateText(std::string name, Transform& parent, std::string text, int fontSize = 32,
                          Color color = {1, 1, 1, 1});
  // A Button with an Image (`sprite`) and, when `label` is not empty, a child Text
  // "Text" filling it.
  static Button& CreateButton(std::string name, Transform& parent, const Sprite& sprite,
                              std::string label, int fontSize = 32);
  // A horizontal Slider: background, a "Fill Area/Fill" image and a "Handle" image.
  static Slider& CreateSlider(std::string name, Transform& parent, const Sprite& background,
                              const Sprite& fill, const Sprite& handle);
  // A vertical ScrollRect with a "Viewport" and a "Content" child stretched across it
  // and anchored at its top (add a GridLayout to the content for a list).
  static ScrollRect& CreateScrollView(std::string name, Transform& parent, const Sprite& background = {});
  // An InputField with a background image, a "Text" child and a "Placeholder" child.
  static InputField& CreateInputField(std::string name, Transform& parent, const Sprite& background,
                                      std::string placeholder, int fontSize = 32);
  // Sets an element's anchors (pivot at the same point when both anchors coincide),
  // anchored position and size delta.
  static RectTransform& Place(Component& element, Vector2 anchorMin, Vector2 anchorMax,
                              Vector2 position, Vector2 size);
  static RectTransform& Place(GameObject& element, Vector2 anchorMin, Vector2 anchorMax,
                              Vector2 position, Vector2 size);
};

// Tweens of UI values (see platform/tween.h): game time, default ease, keyed by the
// component so that Tweens::Pause(&image) pauses them; they die with the component.
struct UiTweens {
  // Image fill amount to `end`.
  static Tween FillAmount(Image& image, float end, float duration);
  // Slider value to `end` (value-change listeners fire on each change).
  static Tween Value(Slider& slider, float end, float duration);
  // Scroll view's vertical normalized position to `end`.
  static Tween VerticalNormalizedPosition(ScrollRect& scroll, float end, float duration);
};

}  // namespace pl
