/*
 * Builds a scene's labels and captioned buttons by creating the element, placing it with equal
 * minimum and maximum anchors, then applying only what its style sets, so unset options keep the
 * element's own defaults.
 */
#include "scenes/ui_kit.h"

#include <utility>

namespace pl::scenes {

RectTransform& PlaceCentred(Component& element, Vector2 anchor, Vector2 pos, Vector2 box) {
  RectTransform& rt = Ui::Place(element, anchor, anchor, pos, box);
  rt.pivot = {0.5f, 0.5f};
  return rt;
}

Text& Label(const std::string& name, Transform& parent, std::string text, int size, const TextStyle& style,
            Vector2 anchor, Vector2 pos, Vector2 box) {
  Text& t = Ui::CreateText(name, parent, std::move(text), size, style.color);
  if (style.centred)
    PlaceCentred(t, anchor, pos, box);
  else
    Ui::Place(t, anchor, anchor, pos, box);
  // Flags are only ever switched on: a false in the style leaves the created text's value alone
  // rather than clearing it.
  if (style.bold) t.bold = true;
  if (style.outlineWidth > 0) {
    t.outlineWidth = style.outlineWidth;
    t.outlineColor = style.outlineColor;
  }
  if (style.oneLine) t.wrap = false;
  if (style.passTouches) t.raycastTarget = false;
  if (style.alignment) t.alignment = *style.alignment;
  return t;
}

Button& TextButton(const std::string& name, Transform& parent, ui_art::ButtonColor colour, const std::string& caption,
                   int fontSize, const ButtonStyle& style, Vector2 anchor, Vector2 pos, Vector2 size) {
  Button& b = Ui::CreateButton(name, parent, ui_art::ButtonSprite(colour), caption, fontSize);
  if (style.centred)
    PlaceCentred(b, anchor, pos, size);
  else
    Ui::Place(b, anchor, anchor, pos, size);
  if (style.pressedScale) b.pressedScale = *style.pressedScale;
  // The caption is looked up by its child name, "Text"; if no such child is found, caption styling
  // is skipped and the button is still returned.
  if (Transform* child = b.transform().Find("Text")) {
    Text& t = *child->gameObject().GetComponent<Text>();
    if (style.boldCaption) t.bold = true;
    if (style.outlineWidth > 0) {
      t.outlineWidth = style.outlineWidth;
      t.outlineColor = style.outlineColor;
    }
    if (style.fittedCaption) {
      t.bestFit = true;
      // Anchored to opposite corners, the caption follows the button's size and the last pair is
      // added to it: a 200 by 80 button gives a 176 by 66 caption.
      Ui::Place(t, {0, 0}, {1, 1}, {0, 3}, {-24, -14});  // above the button's lip
    }
  }
  return b;
}

}  // namespace pl::scenes
