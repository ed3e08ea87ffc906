// The UI components' own behaviour: rectangle maths, value rules of sliders, input
// fields and scroll views, and keeping each object's part cache current.
#include "engine/text/font.h"
#include "engine/ui/ui_internal.h"
#include "platform/input.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace pl {
namespace {

// The part list cached on the RectTransform depends on which components are active, so components
// call this when enabled or disabled and the next parts() call rebuilds it.
void markParts(const Component& c) {
  if (RectTransform* rt = ui::RectOf(c.gameObject())) rt->MarkPartsDirty();
  ui::LayoutChanged();
}

// Byte length of the UTF-8 sequence starting with `c`.
std::size_t seqLen(unsigned char c) {
  // An invalid lead byte or a stray continuation byte counts as length 1, so a scan still moves
  // forward.
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 1;
}

// Cuts UTF-8 text to at most `limit` code points (0: no limit).
std::string cutToLimit(std::string s, int limit) {
  if (limit <= 0) return s;
  std::size_t i = 0;
  int n = 0;
  while (i < s.size() && n < limit) {
    // The step is capped at the bytes left, so a sequence broken off at the end cannot carry `i`
    // past the string.
    i += std::min(seqLen(static_cast<unsigned char>(s[i])), s.size() - i);
    ++n;
  }
  s.resize(i);
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Layout maths

namespace ui {

RectTransform* RectOf(const GameObject& g) {
  const auto& comps = g.components();
  if (comps.empty()) return nullptr;
  const Component& first = *comps.front();
  if (typeid(first) == typeid(RectTransform)) return static_cast<RectTransform*>(comps.front().get());
  return g.GetComponent<RectTransform>();
}

RectTransform* ParentRect(const RectTransform& rt) {
  for (Transform* p = rt.transform().parent(); p; p = p->parent())
    if (RectTransform* r = RectOf(p->gameObject())) return r;
  return nullptr;
}

float reservedFor(const Canvas* canvas) {
  if (canvas && !canvas->keepToSafeArea) return 0.f;
  const float h = static_cast<float>(Input::screenHeight());
  // Never more than half the screen: a layout always has room.
  return std::clamp(Ui::reservedBottom(), 0.f, h * 0.5f);
}

bool PortraitScreen() { return Input::screenHeight() > Input::screenWidth(); }

Placement RootPlacement(const Canvas* canvas) {
  const float s = canvas ? canvas->scaleFactor() : 1.f;
  const float reserved = reservedFor(canvas);
  Placement p;
  // Sizes are in canvas units, pixels divided by the scale, and the reserved strip is taken from
  // the bottom as an offset. A screen 1080 high with 80 reserved at scale 2 is 500 units tall, and
  // its top maps to 500 * 2 + 80 = 1080.
  p.local = {0, 0, static_cast<float>(Input::screenWidth()) / s,
             (static_cast<float>(Input::screenHeight()) - reserved) / s};
  p.toScreen = {s, s, 0, reserved};
  return p;
}

Placement PlaceChild(const RectTransform& rt, const Placement& parent, float extraScale) {
  const Rect& P = parent.local;
  // On a screen taller than wide an element may have a placement of its own.
  const bool turned = rt.portrait && PortraitScreen();
  const Vector2 anchorMin = turned ? rt.portrait->anchorMin : rt.anchorMin;
  const Vector2 anchorMax = turned ? rt.portrait->anchorMax : rt.anchorMax;
  const Vector2 pivot = turned ? rt.portrait->pivot : rt.pivot;
  const Vector2 anchoredPosition = turned ? rt.portrait->anchoredPosition : rt.anchoredPosition;
  const Vector2 sizeDelta = turned ? rt.portrait->sizeDelta : rt.sizeDelta;
  // Anchors are fractions of the parent's rectangle. sizeDelta is the whole size when the two
  // anchors meet and a difference from the anchored span when they are apart: in a parent 200
  // wide, anchors 0 and 1 with sizeDelta -20 and a centred pivot give a width of 180 starting at
  // 10.
  const float ax0 = P.x + anchorMin.x * P.width, ax1 = P.x + anchorMax.x * P.width;
  const float ay0 = P.y + anchorMin.y * P.height, ay1 = P.y + anchorMax.y * P.height;
  const Vector2 size{ax1 - ax0 + sizeDelta.x, ay1 - ay0 + sizeDelta.y};
  const Vector2 piv{ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x,
                    ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y};
  Placement out;
  out.local = {piv.x - size.x * pivot.x, piv.y - size.y * pivot.y, size.x, size.y};
  float fit = 1.f;
  // The margin counts on both sides: 380 wide with margin 10 in a parent of 300 gives 300 / 400 =
  // 0.75. The leading 1 in the minimum means that fitting never enlarges an element.
  if (rt.shrinkToFit && size.x > 0 && size.y > 0)
    fit = std::min({1.f, P.width / (size.x + 2 * rt.fitMargin), P.height / (size.y + 2 * rt.fitMargin)});
  const Vector3& ls3 = rt.transform().localScale();
  const float lx = ls3.x * extraScale * fit, ly = ls3.y * extraScale * fit;
  const UiAffine& A = parent.toScreen;
  // Scaling is about the pivot: the offset makes up for what the local scale takes off the pivot's
  // distance. With parent scale 2 and offset 0, pivot 50 and local scale 0.5 give scale 1 and
  // offset 50, so the pivot stays at pixel 100.
  out.toScreen = {A.sx * lx, A.sy * ly, A.tx + A.sx * piv.x * (1 - lx), A.ty + A.sy * piv.y * (1 - ly)};
  return out;
}

namespace {
bool isRootCanvas(const RectTransform& rt, const Canvas*& canvas) {
  canvas = rt.GetComponent<Canvas>();
  if (!canvas) return false;
  for (Transform* p = rt.transform().parent(); p; p = p->parent())
    if (p->gameObject().GetComponent<Canvas>()) return false;
  return true;
}
}  // namespace

// Recurses up to the root canvas and places each level on the way back, so the cost grows with
// depth. An element with no rect above it and no canvas of its own is placed on the bare screen at
// scale 1.
Placement PlacementOf(const RectTransform& rt) {
  const Canvas* canvas = nullptr;
  if (isRootCanvas(rt, canvas)) return RootPlacement(canvas);
  RectTransform* parent = ParentRect(rt);
  return PlaceChild(rt, parent ? PlacementOf(*parent) : RootPlacement(nullptr));
}

int ActiveRectChildren(const RectTransform& rt) {
  int n = 0;
  const Transform& t = rt.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    const GameObject& g = t.GetChild(i).gameObject();
    // Must count by the same test that ArrangeGrid uses to skip children, or the fitted height
    // would not match the rows placed.
    if (g.activeSelf() && !g.destroyed() && RectOf(g)) ++n;
  }
  return n;
}

void FitGridHeight(GridLayout& grid, RectTransform& rt, const Placement& parent) {
  if (!grid.fitHeight) return;
  const int cols = std::max(1, grid.columns);
  const int n = ActiveRectChildren(rt);
  // Rounds up, so 7 children in 3 columns make (7 + 2) / 3 = 3 rows; with cells 40 high and
  // spacing 10 that is 3 * 40 + 2 * 10 = 140 before padding.
  const int rows = (n + cols - 1) / cols;
  const float h = grid.padding.y + grid.padding.w + rows * grid.cellSize.y +
                  static_cast<float>(std::max(0, rows - 1)) * grid.spacing.y;
  const float span = parent.local.height * (rt.anchorMax.y - rt.anchorMin.y);
  // PlaceChild adds the anchored span back to sizeDelta, so it is taken off here.
  rt.sizeDelta.y = h - span;
}

void ArrangeGrid(GridLayout& grid, RectTransform& rt, const Placement& self) {
  const int cols = std::max(1, grid.columns);
  const Vector2 cell = grid.cellSize, sp = grid.spacing;
  float offX = 0;
  if (grid.centerRows) {
    const float avail = self.local.width - grid.padding.x - grid.padding.z;
    const float used = cols * cell.x + (cols - 1) * sp.x;
    // Centring uses the full column count, so a short last row starts at the same left edge as the
    // others. With 400 available, three cells of 100 and spacing 10 use 320 and shift by 40; a
    // grid too wide stays at the left padding.
    offX = std::max(0.f, (avail - used) * 0.5f);
  }
  const Transform& t = rt.transform();
  // Numbers only the children that are placed, so hidden ones leave no gap.
  int i = 0;
  for (int k = 0; k < t.childCount(); ++k) {
    GameObject& g = t.GetChild(k).gameObject();
    if (!g.activeSelf() || g.destroyed()) continue;
    RectTransform* c = RectOf(g);
    if (!c) continue;
    const int row = i / cols, col = i % cols;
    ++i;
    const float x = grid.padding.x + offX + col * (cell.x + sp.x) + cell.x * 0.5f;
    c->pivot = {0.5f, 0.5f};
    c->sizeDelta = cell;
    if (grid.startAtBottom) {
      c->anchorMin = c->anchorMax = {0, 0};
      c->anchoredPosition = {x, grid.padding.y + row * (cell.y + sp.y) + cell.y * 0.5f};
    } else {
      c->anchorMin = c->anchorMax = {0, 1};
      c->anchoredPosition = {x, -(grid.padding.w + row * (cell.y + sp.y) + cell.y * 0.5f)};
    }
  }
}

}  // namespace ui

// ---------------------------------------------------------------------------------------
// Canvas

float Canvas::scaleFactor() const {
  const float w = static_cast<float>(std::max(1, Input::screenWidth()));
  const float h = std::max(1.f, static_cast<float>(Input::screenHeight()) - ui::reservedFor(this));
  float rw = std::max(1.f, referenceResolution.x), rh = std::max(1.f, referenceResolution.y);
  // A landscape layout on a screen taller than wide scales to the short side: its height
  // in canvas units becomes the width, so texts keep their size on a phone held upright.
  if (scaleMode == ScaleMode::Expand && ui::PortraitScreen() && rw > rh) std::swap(rw, rh);
  float s;
  if (scaleMode == ScaleMode::Expand) {
    // The smaller ratio lets the whole reference area fit. With nothing reserved, a 1920 x 1080
    // reference on a 1080 x 2400 screen is swapped to 1080 x 1920 and gives min(1, 1.25) = 1.
    s = std::min(w / rw, h / rh);
  } else {
    const float m = Math::Clamp01(matchWidthOrHeight);
    // Blends in log space, so doubling on one axis and halving on the other cancel out: ratios 2
    // and 0.5 at m = 0.5 give 2^0 = 1, where a plain average would give 1.25.
    s = std::exp2(std::log2(w / rw) * (1 - m) + std::log2(h / rh) * m);
  }
  // RootPlacement divides by this value, so it must not reach zero.
  return s > 1e-4f ? s : 1e-4f;
}

Vector2 Canvas::size() const {
  const ui::Placement p = ui::RootPlacement(this);
  return {p.local.width, p.local.height};
}

void Canvas::OnEnable() {
  markParts(*this);
  ui::CanvasEnabled(*this, true);
}
void Canvas::OnDisable() {
  markParts(*this);
  ui::CanvasEnabled(*this, false);
}

// ---------------------------------------------------------------------------------------
// RectTransform

// The part cache is made with the element (at a scene's build), so that the first layout
// of an element shown later in play allocates nothing.
RectTransform::RectTransform() : parts_(std::make_unique<Parts>()) { parts_->graphics.reserve(4); }
RectTransform::~RectTransform() = default;

// The pointers handed out are borrowed from the object's components and are current only until the
// next enable or disable, so fetch them anew rather than store them.
RectTransform::Parts& RectTransform::parts() const {
  if (!parts_) parts_ = std::make_unique<Parts>();
  if (!partsDirty_) return *parts_;
  partsDirty_ = false;
  Parts& p = *parts_;
  p.graphics.clear();
  p.selectable = nullptr;
  p.scroll = nullptr;
  p.pointer = nullptr;
  p.grid = nullptr;
  p.group = nullptr;
  p.mask = nullptr;
  p.canvas = nullptr;
  for (const auto& up : gameObject().components()) {
    Component* c = up.get();
    if (!c->inUpdateList()) continue;  // disabled, inactive or being destroyed
    // Graphics are all kept, in component order, which is also their drawing order. For the other
    // kinds the first component wins, and one that fits several kinds counts only as the first
    // match in this chain.
    if (auto* g = dynamic_cast<Graphic*>(c)) p.graphics.push_back(g);
    else if (auto* s = dynamic_cast<Selectable*>(c)) p.selectable = p.selectable ? p.selectable : s;
    else if (auto* sr = dynamic_cast<ScrollRect*>(c)) p.scroll = p.scroll ? p.scroll : sr;
    else if (auto* pe = dynamic_cast<PointerEvents*>(c)) p.pointer = p.pointer ? p.pointer : pe;
    else if (auto* gl = dynamic_cast<GridLayout*>(c)) p.grid = p.grid ? p.grid : gl;
    else if (auto* cg = dynamic_cast<CanvasGroup*>(c)) p.group = p.group ? p.group : cg;
    else if (auto* m = dynamic_cast<RectMask*>(c)) p.mask = p.mask ? p.mask : m;
    else if (auto* cv = dynamic_cast<Canvas*>(c)) p.canvas = p.canvas ? p.canvas : cv;
  }
  return p;
}

void RectTransform::OnEnable() {
  partsDirty_ = true;
  ui::LayoutChanged();
}
void RectTransform::OnDisable() {
  partsDirty_ = true;
  ui::LayoutChanged();
}

Rect RectTransform::rect() const {
  const ui::Placement p = ui::PlacementOf(*this);
  return {-p.local.width * pivot.x, -p.local.height * pivot.y, p.local.width, p.local.height};
}

Rect RectTransform::screenRect() const {
  const ui::Placement p = ui::PlacementOf(*this);
  return p.toScreen.Apply(p.local);
}

Vector2 RectTransform::position() const {
  const ui::Placement p = ui::PlacementOf(*this);
  return p.toScreen.Apply(Vector2{p.local.x + p.local.width * pivot.x, p.local.y + p.local.height * pivot.y});
}

void RectTransform::SetPosition(Vector2 screenPixels) {
  RectTransform* parent = ui::ParentRect(*this);
  const ui::Placement pp = parent ? ui::PlacementOf(*parent) : ui::RootPlacement(nullptr);
  const Vector2 now = position();
  // anchoredPosition is in the parent's units, so the pixel difference is divided by the parent's
  // scale: 30 pixels at scale 2 move it by 15. A scale near zero is replaced by 1 to avoid
  // dividing by it.
  const float sx = std::abs(pp.toScreen.sx) > 1e-6f ? pp.toScreen.sx : 1.f;
  const float sy = std::abs(pp.toScreen.sy) > 1e-6f ? pp.toScreen.sy : 1.f;
  anchoredPosition.x += (screenPixels.x - now.x) / sx;
  anchoredPosition.y += (screenPixels.y - now.y) / sy;
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

void RectTransform::SetAnchored(Vector2 anchor, Vector2 position, Vector2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  // Does not stop at the first hit, so the outermost canvas wins over nested ones.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
  return found;
}

// ---------------------------------------------------------------------------------------
// Small components that only keep the part cache current

void GridLayout::OnEnable() { markParts(*this); }
void GridLayout::OnDisable() { markParts(*this); }
void CanvasGroup::OnEnable() { markParts(*this); }
void CanvasGroup::OnDisable() { markParts(*this); }
void RectMask::OnEnable() { markParts(*this); }
void RectMask::OnDisable() { markParts(*this); }
void PointerEvents::OnEnable() { markParts(*this); }
void PointerEvents::OnDisable() { markParts(*this); }
void Graphic::OnEnable() { markParts(*this); }
void Graphic::OnDisable() { markParts(*this); }

// ---------------------------------------------------------------------------------------
// Image and Text

void Image::SetNativeSize() {
  if (!sprite.image) return;
  if (RectTransform* rt = ui::RectOf(gameObject()))
    rt->sizeDelta = {static_cast<float>(sprite.image->width), static_cast<float>(sprite.image->height)};
}

Text::Text() { raycastTarget = false; }
Text::~Text() = default;

Text::Baked& Text::baked() const {
  if (!baked_) baked_ = std::make_unique<Baked>();
  return *baked_;
}

Vector2 Text::preferredSize() const {
  text::TextDesc d;
  d.text = text_;
  d.face = bold ? text::FontFace::Bold : text::FontFace::Regular;
  d.pixelSize = std::max(1, fontSize);
  d.lineSpacing = lineSpacing;
  d.outline = static_cast<int>(std::lround(outlineWidth));
  if (wrap)
    if (RectTransform* rt = ui::RectOf(gameObject())) d.wrapWidth = static_cast<int>(rt->rect().width);
  const text::TextMetrics m = text::Measure(d);
  return {static_cast<float>(m.width), static_cast<float>(m.height)};
}

// ---------------------------------------------------------------------------------------
// Selectable, Slider, InputField

void Selectable::OnEnable() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  markParts(*this);
}

void Selectable::OnDisable() {
  // Pointer state and tint are reset because the object can be hidden in the middle of a press;
  // white leaves the graphic's own colour unchanged.
  pressed_ = hovered_ = false;
  if (Graphic* g = targetGraphic.get()) g->tint = {1, 1, 1, 1};
  markParts(*this);
}

float Slider::clampValue(float v) const {
  // Accepts a range given in reverse. NaN is mapped to the lower end, because it does not equal
  // itself and SetValue would report a change on every call.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = Math::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  const float nv = clampValue(v);
  // Compared after clamping, so pushing past the end is silent: at 10 of 10, SetValue(12) does
  // nothing. The value is stored before the event, so a listener reads the new one and can set
  // that same value without looping.
  if (nv == value_) return;
  value_ = nv;
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = clampValue(v); }

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.f;
  // Works for a reversed range too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  return Math::Clamp01((clampValue(value_) - minValue) / (maxValue - minValue));
}

namespace {
void refreshField(InputField& f, const std::string& text) {
  if (Text* t = f.textComponent.get()) t->SetText(text);
  if (Graphic* p = f.placeholder.get()) p->SetEnabled(text.empty());
}
}  // namespace

void InputField::SetText(std::string s) {
  s = cutToLimit(std::move(s), characterLimit);
  if (s == text_) return;
  text_ = std::move(s);
  refreshField(*this, text_);
  onValueChanged.Invoke(text_);
}

void InputField::ApplyTyping(std::string_view typed, bool backspace) {
  // Backspace acts on the old text before the typed characters are added, and both end in one
  // change event; a backspace followed by the same character again raises none.
  std::string next = text_;
  if (backspace && !next.empty()) {
    // Steps back over continuation bytes to the lead byte, so "é" (C3 A9) goes as a whole.
    std::size_t i = next.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(next[i]) & 0xC0) == 0x80) --i;
    next.resize(i);
  }
  int count = text::CountCodepoints(next);
  for (std::size_t i = 0; i < typed.size();) {
    const auto c = static_cast<unsigned char>(typed[i]);
    const std::size_t n = std::min(seqLen(c), typed.size() - i);
    std::string_view seq = typed.substr(i, n);
    i += n;
    // Control characters (C0, DEL and C1) are never typed into the text.
    if (n == 1 && (c < 0x20 || c == 0x7F)) continue;
    if (n == 2 && c == 0xC2 && static_cast<unsigned char>(seq[1]) < 0xA0) continue;
    if (n == 1 && c >= 0x80) continue;  // stray continuation byte
    if (characterLimit > 0 && count >= characterLimit) break;
    next.append(seq);
    ++count;
  }
  if (next == text_) return;
  text_ = std::move(next);
  refreshField(*this, text_);
  onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() { ui::Focus(*this); }
void InputField::DeactivateInputField() { ui::Unfocus(*this); }

void InputField::OnEnable() {
  Selectable::OnEnable();
  refreshField(*this, text_);
}

void InputField::OnDisable() {
  ui::Unfocus(*this);
  Selectable::OnDisable();
}

// ---------------------------------------------------------------------------------------
// ScrollRect

namespace {
const RectTransform* viewportOf(const ScrollRect& s) {
  if (RectTransform* v = s.viewport.get()) return v;
  return ui::RectOf(s.gameObject());
}
}  // namespace

// Screen y points up, so 0 shows the bottom of the content and 1 its top. With a viewport 200 high
// and content 500 high, content whose bottom lies 150 below the viewport's gives 150 / 300 = 0.5.
// The result is not clamped, so content moved past an end reads below 0 or above 1.
float ScrollRect::verticalNormalizedPosition() const {
  const RectTransform* v = viewportOf(*this);
  const RectTransform* c = content.get();
  if (!v || !c) return 0.f;
  const Rect V = v->screenRect(), C = c->screenRect();
  const float hidden = C.height - V.height;
  if (hidden <= 1e-3f) return 0.f;
  return (V.y - C.y) / hidden;
}

void ScrollRect::SetVerticalNormalizedPosition(float n) {
  const RectTransform* v = viewportOf(*this);
  RectTransform* c = content.get();
  if (!v || !c) return;
  n = Math::Clamp01(std::isnan(n) ? 0.f : n);
  const Rect V = v->screenRect(), C = c->screenRect();
  const float hidden = C.height - V.height;
  // Content that fits sits with its top at the viewport's top.
  const float targetY = hidden <= 1e-3f ? V.yMax() - C.height : V.y - n * hidden;
  RectTransform* parent = ui::ParentRect(*c);
  const ui::Placement pp = parent ? ui::PlacementOf(*parent) : ui::RootPlacement(nullptr);
  const float sy = std::abs(pp.toScreen.sy) > 1e-6f ? pp.toScreen.sy : 1.f;
  // Inverse of the getter: the content moves by the pixel difference between its present and
  // wanted bottom, converted to the parent's units. Only y changes.
  c->anchoredPosition.y += (targetY - C.y) / sy;
}

void ScrollRect::OnEnable() { markParts(*this); }
void ScrollRect::OnDisable() { markParts(*this); }

}  // namespace pl
