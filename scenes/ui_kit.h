// The scene-building kit for texts and buttons: one place for how a scene's labels and
// captioned buttons look and where they stand. A style names what differs from a plain
// element; what it leaves unset keeps the element's own default.
#pragma once

#include "content/ui_art/ui_art.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <optional>
#include <string>

namespace pl::scenes {

// Places an element by its centre, `pos` away from the anchor point, `box` large.
RectTransform& PlaceCentred(Component& element, Vector2 anchor, Vector2 pos, Vector2 box);

// How a label looks and stands.
struct TextStyle {
  Color color{1, 1, 1, 1};
  bool bold = false;
  // Outline width in pixels (0: none) and its colour.
  float outlineWidth = 0.f;
  Color outlineColor{0, 0, 0, 1};
  bool oneLine = false;       // no wrapping inside the rectangle
  bool passTouches = false;   // touches go through to what lies below
  bool centred = false;       // pivot at its centre rather than at the anchor
  std::optional<TextAnchor> alignment;
};

// Bold white with a dark outline `width` pixels wide and `alpha` opaque, readable over
// the pitch.
inline TextStyle OutlinedText(float width, float alpha) {
  return {.bold = true, .outlineWidth = width, .outlineColor = {0, 0, 0, alpha}};
}
inline TextStyle HudText() { return OutlinedText(2.f, 0.8f); }
// The heavier outline of the match screen's banners and captions.
inline TextStyle BannerText() { return OutlinedText(2.5f, 0.85f); }
// Bold in `color`.
inline TextStyle BoldText(Color color) { return {.color = color, .bold = true}; }
// On one line, letting touches through (menus and start-up cards).
inline TextStyle CardText(Color color, bool centred) {
  return {.color = color, .oneLine = true, .passTouches = true, .centred = centred};
}

// A text of `size` pixels under `parent`, anchored at `anchor`, `pos` away from it and
// `box` large. Lives as long as its object.
Text& Label(const std::string& name, Transform& parent, std::string text, int size, const TextStyle& style,
            Vector2 anchor, Vector2 pos, Vector2 box);

// How a captioned button looks.
struct ButtonStyle {
  std::optional<float> pressedScale;  // the button's scale while held
  bool boldCaption = false;
  float outlineWidth = 0.f;  // caption outline in pixels (0: none) and its colour
  Color outlineColor{0, 0, 0, 1};
  // The caption shrinks to fit and sits above the button's lip.
  bool fittedCaption = false;
  bool centred = false;  // pivot at its centre rather than at the anchor
};

// The match screens' buttons: shrink a little when held, bold caption, light outline.
inline ButtonStyle MatchButton() {
  return {.pressedScale = 0.94f, .boldCaption = true, .outlineWidth = 1.5f, .outlineColor = {0, 0, 0, 0.45f}};
}
// The menus' buttons: bold caption that fits above the lip.
inline ButtonStyle MenuButton() {
  return {.pressedScale = 0.95f, .boldCaption = true, .outlineWidth = 2.f, .outlineColor = {0, 0, 0, 0.35f},
          .fittedCaption = true, .centred = true};
}

// A button with the art's sprite in `colour` and `caption` in `fontSize` pixels, anchored
// at `anchor`, `pos` away from it and `size` large.
Button& TextButton(const std::string& name, Transform& parent, ui_art::ButtonColor colour, const std::string& caption,
                   int fontSize, const ButtonStyle& style, Vector2 anchor, Vector2 pos, Vector2 size);

}  // namespace pl::scenes
