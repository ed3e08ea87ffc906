// Building helpers: canvases and ready-made widgets with their usual children.
#include "engine/ui/ui_internal.h"

namespace pl {
namespace {

// Common first step of the builders: a child object that already has its RectTransform, so callers
// can set the layout before adding other components.
RectTransform& element(std::string name, Transform& parent) {
  GameObject& g = GameObject::Create(std::move(name), &parent);
  return g.AddComponent<RectTransform>();
}

// Adds an Image and switches it to Sliced when the sprite has a picture and any positive border,
// so that its corners are not stretched with the widget. Otherwise the type is left as it was.
Image& imageOn(GameObject& g, const Sprite& sprite, Color color) {
  Image& im = g.AddComponent<Image>();
  im.sprite = sprite;
  im.color = color;
  const Vector4 b = sprite.border;
  if (sprite.image && (b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0)) im.type = Image::Type::Sliced;
  return im;
}

}  // namespace

// The object is created without a parent, so the canvas starts as the root of its own tree.
GameObject& Ui::CreateCanvas(std::string name, Vector2 referenceResolution, int sortingOrder) {
  GameObject& g = GameObject::Create(std::move(name));
  g.AddComponent<RectTransform>().Stretch();
  Canvas& c = g.AddComponent<Canvas>();
  c.referenceResolution = referenceResolution;
  c.sortingOrder = sortingOrder;
  return g;
}

RectTransform& Ui::CreateElement(std::string name, Transform& parent) { return element(std::move(name), parent); }

Image& Ui::CreateImage(std::string name, Transform& parent, const Sprite& sprite, Color color) {
  RectTransform& rt = element(std::move(name), parent);
  return imageOn(rt.gameObject(), sprite, color);
}

Text& Ui::CreateText(std::string name, Transform& parent, std::string text, int fontSize, Color color) {
  RectTransform& rt = element(std::move(name), parent);
  // The starting height follows the font: size 20 gives an element 300 wide and 30 high.
  rt.sizeDelta = {300, static_cast<float>(fontSize) * 1.5f};
  Text& t = rt.gameObject().AddComponent<Text>();
  t.SetText(std::move(text));
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

Button& Ui::CreateButton(std::string name, Transform& parent, const Sprite& sprite, std::string label, int fontSize) {
  RectTransform& rt = element(std::move(name), parent);
  rt.sizeDelta = {240, 80};
  Image& im = imageOn(rt.gameObject(), sprite, {1, 1, 1, 1});
  Button& b = rt.gameObject().AddComponent<Button>();
  b.targetGraphic = &im;
  b.pressedScale = 0.95f;
  // An empty label creates no Text child, which suits buttons that show only a picture.
  if (!label.empty()) {
    Text& t = CreateText("Text", rt.transform(), std::move(label), fontSize);
    ui::RectOf(t.gameObject())->Stretch();
    t.bold = true;
    // The label may shrink to half its font size but the lower limit is at least 8: 40 may go down
    // to 20, 12 only to 8. Wrapping is off, so it shrinks instead of breaking into lines.
    t.bestFit = true;
    t.minSize = std::max(8, fontSize / 2);
    t.wrap = false;
  }
  return b;
}

Slider& Ui::CreateSlider(std::string name, Transform& parent, const Sprite& background, const Sprite& fill,
                         const Sprite& handle) {
  RectTransform& rt = element(std::move(name), parent);
  rt.sizeDelta = {400, 36};
  Slider& s = rt.gameObject().AddComponent<Slider>();
  // Without a sprite the bar and its fill get plain colours that tell them apart.
  Image& bg = CreateImage("Background", rt.transform(), background, background ? Color{1, 1, 1, 1} : Color{0.2f, 0.2f, 0.25f, 1});
  ui::RectOf(bg.gameObject())->Stretch();
  RectTransform& area = element("Fill Area", rt.transform());
  area.Stretch();
  Image& f = CreateImage("Fill", area.transform(), fill, fill ? Color{1, 1, 1, 1} : Color{0.3f, 0.8f, 0.3f, 1});
  RectTransform& frt = *ui::RectOf(f.gameObject());
  // The fill starts with no width. UiSystem::visit sets anchorMax.x to the slider's value on each
  // layout, and the zero sizeDelta adds nothing to that share of the area.
  frt.anchorMin = {0, 0};
  frt.anchorMax = {0, 1};
  frt.pivot = {0, 0.5f};
  frt.sizeDelta = {0, 0};
  // The pointer passes through the fill to the background, which belongs to the same slider.
  f.raycastTarget = false;
  RectTransform& slide = element("Handle Slide Area", rt.transform());
  slide.Stretch();
  Image& h = CreateImage("Handle", slide.transform(), handle, {1, 1, 1, 1});
  RectTransform& hrt = *ui::RectOf(h.gameObject());
  // Both x anchors follow the value during layout, so the handle travels as a point along its
  // parent. UiSystem::dragSlider measures the pointer against that same parent, so the two must
  // stay together.
  hrt.anchorMin = {0, 0};
  hrt.anchorMax = {0, 1};
  hrt.sizeDelta = {52, 16};
  h.preserveAspect = true;
  s.fillRect = &frt;
  s.handleRect = &hrt;
  s.targetGraphic = &h;
  return s;
}

ScrollRect& Ui::CreateScrollView(std::string name, Transform& parent, const Sprite& background) {
  RectTransform& rt = element(std::move(name), parent);
  rt.sizeDelta = {400, 400};
  if (background) imageOn(rt.gameObject(), background, {1, 1, 1, 1});
  ScrollRect& s = rt.gameObject().AddComponent<ScrollRect>();
  RectTransform& vp = element("Viewport", rt.transform());
  vp.Stretch();
  // The mask clips the viewport's children, not the viewport's own picture.
  vp.gameObject().AddComponent<RectMask>();
  // Invisible, but takes the pointer so that a drag anywhere in the view scrolls it.
  vp.gameObject().AddComponent<Image>().color = {1, 1, 1, 0};
  RectTransform& content = element("Content", vp.transform());
  // The content spans the viewport's width and hangs from its top edge, with the pivot at its own
  // top. A change of height therefore grows it downwards and leaves the scroll start in place.
  content.anchorMin = {0, 1};
  content.anchorMax = {1, 1};
  content.pivot = {0.5f, 1};
  content.anchoredPosition = {0, 0};
  content.sizeDelta = {0, 400};
  s.viewport = &vp;
  s.content = &content;
  return s;
}

InputField& Ui::CreateInputField(std::string name, Transform& parent, const Sprite& background, std::string placeholder,
                                 int fontSize) {
  RectTransform& rt = element(std::move(name), parent);
  rt.sizeDelta = {420, static_cast<float>(fontSize) * 2.f};
  Image& bg = imageOn(rt.gameObject(), background, {1, 1, 1, 1});
  InputField& f = rt.gameObject().AddComponent<InputField>();
  f.targetGraphic = &bg;
  // Placeholder and text get the same inset, font size and alignment, so typed text appears where
  // the hint stood.
  Text& ph = CreateText("Placeholder", rt.transform(), std::move(placeholder), fontSize, {0.55f, 0.58f, 0.65f, 1});
  RectTransform& prt = *ui::RectOf(ph.gameObject());
  prt.Stretch();
  prt.sizeDelta = {-36, 0};
  ph.alignment = TextAnchor::MiddleLeft;
  ph.wrap = false;
  Text& t = CreateText("Text", rt.transform(), "", fontSize, {0.12f, 0.14f, 0.2f, 1});
  RectTransform& trt = *ui::RectOf(t.gameObject());
  trt.Stretch();
  // Makes the text 36 units narrower than the field, which keeps it off the frame.
  trt.sizeDelta = {-36, 0};
  t.alignment = TextAnchor::MiddleLeft;
  t.wrap = false;
  // The draw-list builder finds the text that gets the caret through this link.
  f.textComponent = &t;
  f.placeholder = &ph;
  return f;
}

// Places an object in one call and adds the RectTransform if it has none, so it also works on
// plain objects.
RectTransform& Ui::Place(GameObject& g, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
  RectTransform* rt = ui::RectOf(g);
  if (!rt) rt = &g.AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  // With a single anchor point the pivot is the same point: anchor (1,1) and position (-10,-10)
  // put the top right corner 10 units inside the parent's. With spread anchors the pivot is the
  // centre.
  rt->pivot = anchorMin == anchorMax ? anchorMin : Vector2{0.5f, 0.5f};
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return *rt;
}

RectTransform& Ui::Place(Component& c, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
  return Place(c.gameObject(), anchorMin, anchorMax, position, size);
}

}  // namespace pl
