/*
 * Turns the enabled canvases into one flat list of nodes and answers the pointer, the wheel and
 * typing from that list. Layout walks each root canvas depth first, so a parent sits before its
 * children in nodes_ and later nodes lie over earlier ones; hit tests therefore search from the
 * back. BeginFrame lays out or refreshes the group switches, then handles pointer, wheel and
 * typing in that order; RenderStep lays out again and builds the draw list. Listeners called on
 * the way may clear or rebuild nodes_, so node indices must not be kept across an Invoke.
 */
#include "engine/ui/ui_system.h"

#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace pl {
namespace {

// Compared with the horizontal plus the vertical distance, and strictly: 6 across and 5 down (11)
// starts a drag, 5 and 5 (10) does not.
constexpr float kDragThreshold = 10.f;  // pixels before a press becomes a scroll drag

// Rectangles that do not meet give a size of zero instead of a negative one: spans 0..10 and
// 20..30 yield x = 20, width max(0, 10 - 20) = 0.
Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// A canvas below another one is not laid out by itself; visit reaches it as an ordinary element of
// the outer tree, so it would otherwise appear twice.
bool isRoot(const Canvas& c) {
  for (Transform* p = c.transform().parent(); p; p = p->parent())
    if (p->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

// Equal sorting orders fall back to the creation sequence, so the result does not depend on the
// order in which canvases were enabled.
bool drawsBefore(const Canvas* a, const Canvas* b) {
  if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
  return a->creationSeq() < b->creationSeq();
}

// The order of the tests is the priority. A pressed element shows its pressed colour only while
// the pointer is also over it, so sliding off returns it to normal before the release.
Color stateTint(const Selectable& s, bool groupInteractable) {
  if (!s.interactable || !groupInteractable) return s.colors.disabled;
  if (s.pressed_ && s.hovered_) return s.colors.pressed;
  if (s.hovered_) return s.colors.highlighted;
  return s.colors.normal;
}

}  // namespace

namespace ui {
void CanvasEnabled(Canvas& c, bool on) {
  if (on) UiSystem::Get().AddCanvas(c);
  else UiSystem::Get().RemoveCanvas(c);
}
void Focus(InputField& f) { UiSystem::Get().Focus(f); }
void LayoutChanged() { UiSystem::Get().MarkLayoutDirty(); }
void Unfocus(InputField& f) { UiSystem::Get().Unfocus(f); }
}  // namespace ui

UiSystem& UiSystem::Get() {
  static UiSystem system;
  return system;
}

UiSystem::UiSystem() {
  canvases_.reserve(16);
  roots_.reserve(16);
  nodes_.reserve(256);
  Engine::Get().AddSystem(this, SystemOrder::Ui);
}

UiSystem::~UiSystem() { Engine::Get().RemoveSystem(this); }

void UiSystem::AddCanvas(Canvas& c) {
  // Enabling a canvas twice must not list it twice, or its whole tree would be laid out and drawn
  // double.
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
  layoutDirty_ = true;
}

void UiSystem::RemoveCanvas(Canvas& c) {
  std::erase(canvases_, &c);
  std::erase(roots_, &c);
  // Nodes may point into the canvas' objects; they are rebuilt before the next use.
  nodes_.clear();
  layoutDirty_ = true;
}

// The canvas list is kept, since canvases leave it through RemoveCanvas. With the nodes gone,
// HitTest returns -1 until the next layout.
void UiSystem::SceneUnloaded() {
  clearPointer();
  nodes_.clear();
  layoutDirty_ = true;
}

void UiSystem::Reset() {
  clearPointer();
  // Drops the focus without going through Unfocus, so no onEndEdit listener runs during a reset.
  focus_.reset();
  nodes_.clear();
  roots_.clear();
  canvases_.clear();
  overUi_ = false;
  reservedBottom_ = 0.f;
  layoutDirty_ = true;
}

// The pressed and hovered flags live on the components, so they are lowered before the references
// are dropped; otherwise an element would keep its pressed look. The text focus is not pointer
// state and stays.
void UiSystem::clearPointer() {
  if (Selectable* s = pressed_.get()) s->pressed_ = false;
  if (Selectable* s = hovered_.get()) s->hovered_ = false;
  pressed_.reset();
  pressedEvents_.reset();
  pressedScroll_.reset();
  hovered_.reset();
  dragging_ = false;
  clickCancelled_ = false;
}

// ---------------------------------------------------------------------------------------
// Layout

void UiSystem::Layout() {
  ++layouts_;
  // Cleared before the walk, so a change reported while visiting still leads to a fresh layout in
  // the next BeginFrame.
  layoutDirty_ = false;
  laidOutWidth_ = Input::screenWidth();
  laidOutHeight_ = Input::screenHeight();
  nodes_.clear();
  roots_.clear();
  for (Canvas* c : canvases_) {
    if (!isRoot(*c)) continue;
    // Insertion sort: stable and free of allocation.
    auto it = roots_.begin();
    while (it != roots_.end() && !drawsBefore(c, *it)) ++it;
    roots_.insert(it, c);
  }
  for (Canvas* c : roots_) {
    clip_ = {};
    hasClip_ = false;
    alpha_ = 1;
    blocks_ = true;
    interactable_ = true;
    pressScale_ = 1;
    // Set once per root and not saved by visit, because the whole tree below a root shares it.
    captured_ = c->shownInCaptures;
    visit(c->gameObject(), -1, ui::RootPlacement(c), c);
  }
}

// Adds g and its subtree to nodes_ in drawing order. rootCanvas is set just for the call from
// Layout, where parentPlacement is already the element's own placement; for the others it is the
// parent's and the element is placed inside it.
void UiSystem::visit(GameObject& g, int parent, const ui::Placement& parentPlacement, const Canvas* rootCanvas) {
  RectTransform* rt = ui::RectOf(g);
  if (!rt) {
    // A plain object in the UI tree passes its parent's rectangle on to its children.
    Transform& t = g.transform();
    // The children receive the same parent index too, so the parent links in nodes_ skip plain
    // objects.
    for (int i = 0; i < t.childCount(); ++i) {
      GameObject& child = t.GetChild(i).gameObject();
      if (child.activeSelf() && !child.destroyed()) visit(child, parent, parentPlacement, nullptr);
    }
    return;
  }
  RectTransform::Parts& parts = rt->parts();

  ui::Placement pl;
  float extra = 1.f;
  if (rootCanvas) {
    pl = parentPlacement;
  } else {
    if (parts.grid) ui::FitGridHeight(*parts.grid, *rt, parentPlacement);
    if (parts.selectable && parts.selectable->isPressed()) extra = parts.selectable->pressedScale;
    pl = ui::PlaceChild(*rt, parentPlacement, extra);
  }

  // Context of this subtree (restored on the way out).
  const Rect savedClip = clip_;
  const bool savedHasClip = hasClip_;
  const float savedAlpha = alpha_;
  const bool savedBlocks = blocks_, savedInteractable = interactable_;
  const float savedPressScale = pressScale_;
  pressScale_ *= extra;
  // Applied before the node is filled, so a group affects its own element as well. Alphas multiply
  // (0.5 inside 0.5 gives 0.25) and the switches are and-ed, so an inner group cannot re-enable
  // what an outer one turned off.
  if (CanvasGroup* cg = parts.group) {
    alpha_ *= Math::Clamp01(cg->alpha);
    blocks_ = blocks_ && cg->blocksRaycasts;
    interactable_ = interactable_ && cg->interactable;
  }

  ui::Node n;
  n.rt = rt;
  n.go = &g;
  n.parent = parent;
  n.placement = pl;
  n.screen = pl.toScreen.Apply(pl.local);
  n.clip = clip_;
  n.hasClip = hasClip_;
  n.alpha = alpha_;
  n.blocks = blocks_;
  n.interactable = interactable_;
  n.captured = captured_;
  n.pressScale = pressScale_;
  n.bounds = n.screen;
  // An index is kept rather than a reference, because the recursive visits push to nodes_ and may
  // move its storage.
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back(n);

  // Done after the node was stored, so a mask clips its descendants but not its own graphics.
  // Nested masks narrow: 0..100 and 50..200 leave 50..100.
  if (parts.mask) {
    clip_ = hasClip_ ? intersect(clip_, n.screen) : n.screen;
    hasClip_ = true;
  }
  if (Selectable* s = parts.selectable) {
    if (Graphic* tg = s->targetGraphic.get()) tg->tint = stateTint(*s, interactable_);
    // The anchors are written before the children are visited, so a fill or handle below the
    // slider is placed from the current value in this same layout. At 0.25 the fill spans 0..0.25
    // and both handle anchors are 0.25.
    if (auto* slider = dynamic_cast<Slider*>(s)) {
      const float v = slider->normalizedValue();
      if (RectTransform* f = slider->fillRect.get()) f->anchorMin.x = 0, f->anchorMax.x = v;
      if (RectTransform* h = slider->handleRect.get()) h->anchorMin.x = h->anchorMax.x = v;
    }
  }
  if (parts.grid) ui::ArrangeGrid(*parts.grid, *rt, pl);

  Transform& t = g.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i).gameObject();
    if (!child.activeSelf() || child.destroyed()) continue;
    visit(child, index, pl, nullptr);
  }
  ui::Node& self = nodes_[static_cast<std::size_t>(index)];
  self.end = static_cast<int>(nodes_.size());
  // By now the children have merged their bounds into this node, so passing them on covers the
  // whole subtree. A parent at 0..100 with a child at 80..130 gets 0..130; clipping is not
  // considered.
  if (parent >= 0) {  // the parent's subtree holds this one
    Rect& b = nodes_[static_cast<std::size_t>(parent)].bounds;
    const float x0 = std::min(b.x, self.bounds.x), y0 = std::min(b.y, self.bounds.y);
    const float x1 = std::max(b.xMax(), self.bounds.xMax()), y1 = std::max(b.yMax(), self.bounds.yMax());
    b = {x0, y0, x1 - x0, y1 - y0};
  }

  clip_ = savedClip;
  hasClip_ = savedHasClip;
  alpha_ = savedAlpha;
  blocks_ = savedBlocks;
  interactable_ = savedInteractable;
  pressScale_ = savedPressScale;
}

// The pointer meets the rectangles that were drawn, but whether an element takes it is
// read now: the canvas groups' switches are walked down the kept nodes again.
void UiSystem::refreshGroups() {
  // One forward pass is enough: a parent comes before its children, so its switches are already
  // fresh when they read them. Alpha and rectangles keep their values from the last layout.
  for (ui::Node& n : nodes_) {
    const bool root = n.parent < 0;
    const ui::Node* up = root ? nullptr : &nodes_[static_cast<std::size_t>(n.parent)];
    n.blocks = root || up->blocks;
    n.interactable = root || up->interactable;
    if (const CanvasGroup* cg = n.rt->parts().group) {
      n.blocks = n.blocks && cg->blocksRaycasts;
      n.interactable = n.interactable && cg->interactable;
    }
  }
}

// Searches from the topmost node down. An element takes the pointer through a graphic marked as
// raycast target; one without is passed through. Interactable is not asked here, so a disabled
// button still covers what lies below it.
int UiSystem::HitTest(Vector2 p) const {
  for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
    const ui::Node& n = nodes_[static_cast<std::size_t>(i)];
    if (!n.blocks || !n.screen.Contains(p)) continue;
    if (n.hasClip && !n.clip.Contains(p)) continue;
    for (Graphic* g : n.rt->parts().graphics)
      if (g->raycastTarget) return i;
  }
  return -1;
}

// ---------------------------------------------------------------------------------------
// Pointer, wheel and typing

void UiSystem::BeginFrame() {
  editEndedByKey_ = false;
  if (layoutDirty_ || !UiDrawListWanted() || laidOutWidth_ != Input::screenWidth() ||
      laidOutHeight_ != Input::screenHeight())
    Layout();
  else
    refreshGroups();
  // Pointer before typing: a click that moves the focus sends this frame's characters to the newly
  // focused field.
  handlePointer();
  handleWheel();
  handleTyping();
}

void UiSystem::RenderStep() {
  if (!UiDrawListWanted()) return;
  Layout();
  ui::BuildDrawList(nodes_, FrameUiDrawList(), focus_.get());
}

namespace {
// The nearest node at or above `i` whose parts have a non-null `member`.
template <class T>
T* nearestPart(const std::vector<ui::Node>& nodes, int i, T* RectTransform::Parts::*member) {
  // Starts with the node itself, so a press on a label inside a button finds the button.
  for (; i >= 0; i = nodes[static_cast<std::size_t>(i)].parent)
    if (T* p = nodes[static_cast<std::size_t>(i)].rt->parts().*member) return p;
  return nullptr;
}
}  // namespace

void UiSystem::handlePointer() {
  const Vector3 m = Input::mousePosition();
  const Vector2 pos{m.x, m.y};
  const bool down = Input::GetMouseButtonDown(0);
  const bool up = Input::GetMouseButtonUp(0);
  const bool held = Input::GetMouseButton(0);

  int hit = HitTest(pos);
  overUi_ = hit >= 0;

  // Hover (desktop highlight).
  Selectable* hoverNow = hit >= 0 ? nearestPart(nodes_, hit, &RectTransform::Parts::selectable) : nullptr;
  if (hovered_.get() != hoverNow) {
    if (Selectable* old = hovered_.get()) old->hovered_ = false;
    hovered_ = hoverNow;
  }
  if (hoverNow) hoverNow->hovered_ = true;

  if (down) {
    // This also drops the hover, which is why it is set again right after.
    clearPointer();
    hovered_ = hoverNow;
    if (hoverNow) hoverNow->hovered_ = true;
    pressPos_ = lastPos_ = pos;
    // Look everything up before any listener runs (they may change the layout).
    Selectable* sel = nullptr;
    ScrollRect* scroll = nullptr;
    PointerEvents* pe = nullptr;
    bool groupOk = false;
    if (hit >= 0) {
      sel = nearestPart(nodes_, hit, &RectTransform::Parts::selectable);
      scroll = nearestPart(nodes_, hit, &RectTransform::Parts::scroll);
      pe = nearestPart(nodes_, hit, &RectTransform::Parts::pointer);
      groupOk = nodes_[static_cast<std::size_t>(hit)].interactable;
    }
    // A press on empty space or on another element leaves field null or different, which ends the
    // current edit; pressing the focused field again keeps it.
    InputField* field = dynamic_cast<InputField*>(sel);
    if (InputField* f = focus_.get(); f && f != field) Unfocus(*f);
    // A disabled element is not pressed, yet the scroll view and the pointer events found above it
    // still take part.
    if (sel && sel->interactable && groupOk) {
      pressed_ = sel;
      sel->pressed_ = true;
    }
    pressedScroll_ = scroll;
    pressedEvents_ = pe;
    if (pe) pe->onPointerDown.Invoke(pos);
    // Read from pressed_ again, since the listener may have cleared it, for instance by unloading
    // the scene. The slider jumps to the pointer at once, without waiting for a move.
    if (auto* slider = dynamic_cast<Slider*>(pressed_.get())) dragSlider(*slider, pos);
  } else if (held) {
    Selectable* sel = pressed_.get();
    auto* slider = dynamic_cast<Slider*>(sel);
    // A pressed slider takes the drag for itself, so a scroll view around it does not move.
    if (slider) {
      dragSlider(*slider, pos);
    } else if (ScrollRect* sr = pressedScroll_.get()) {
      if (!dragging_ && std::abs(pos.y - pressPos_.y) + std::abs(pos.x - pressPos_.x) > kDragThreshold) {
        dragging_ = true;
        // Holds until the release, so returning to the button after scrolling does not click it.
        clickCancelled_ = true;
        if (sel) sel->pressed_ = false;
      }
      if (dragging_ && sr->vertical && pos.y != lastPos_.y) {
        RectTransform* c = sr->content.get();
        RectTransform* parent = c ? ui::ParentRect(*c) : nullptr;
        // Pointer movement is in pixels but the content moves in its parent's units: 10 pixels at
        // sy = 2 are 5 units. The sign of sy is kept, and a scale near zero is replaced by 1 to
        // avoid a huge jump.
        const float sy = parent ? ui::PlacementOf(*parent).toScreen.sy : 1.f;
        scrollBy(*sr, (pos.y - lastPos_.y) / (std::abs(sy) > 1e-6f ? sy : 1.f));
      }
    }
    if (sel) sel->hovered_ = hoverNow == sel;
    lastPos_ = pos;
  }

  // Not an else branch, so a press and a release arriving in the same frame still make a click.
  if (up) {
    // Listeners may change the layout (and clear the nodes): look up first.
    Selectable* under = hit >= 0 ? nearestPart(nodes_, hit, &RectTransform::Parts::selectable) : nullptr;
    if (PointerEvents* pe = pressedEvents_.get()) pe->onPointerUp.Invoke(pos);
    Selectable* sel = pressed_.get();
    // A click needs the release over the element that was pressed, no scroll drag in between, and
    // an element still enabled after the onPointerUp listener has run.
    if (sel && !clickCancelled_ && under == sel && sel->interactable && sel->isActiveAndEnabled()) {
      sel->pressed_ = false;
      if (auto* b = dynamic_cast<Button*>(sel)) b->onClick.Invoke();
      else if (auto* f = dynamic_cast<InputField*>(sel)) Focus(*f);
    }
    if (Selectable* s = pressed_.get()) s->pressed_ = false;
    pressed_.reset();
    pressedEvents_.reset();
    pressedScroll_.reset();
    dragging_ = false;
    clickCancelled_ = false;
  }
}

// Measures along the parent of the handle, or of the fill, because their anchors are fractions of
// that rectangle. With the area at x = 100 and 200 wide, a pointer at 150 gives 0.25 and one at
// 400 is clamped to 1.
void UiSystem::dragSlider(Slider& s, Vector2 p) {
  const RectTransform* area = nullptr;
  if (RectTransform* h = s.handleRect.get()) area = ui::ParentRect(*h);
  else if (RectTransform* f = s.fillRect.get()) area = ui::ParentRect(*f);
  if (!area) area = ui::RectOf(s.gameObject());
  if (!area) return;
  const Rect r = area->screenRect();
  if (r.width <= 0) return;
  s.SetNormalizedValue(Math::Clamp01((p.x - r.x) / r.width));
}

void UiSystem::scrollBy(ScrollRect& s, float dyUnits) {
  RectTransform* c = s.content.get();
  if (!c || !s.vertical) return;
  c->anchoredPosition.y += dyUnits;
  // Clamped before the event, so listeners get the final position. They are called even when the
  // clamp undid the whole move.
  clampScroll(s);
  s.onValueChanged.Invoke(s.verticalNormalizedPosition());
}

void UiSystem::clampScroll(ScrollRect& s) {
  const float n = s.verticalNormalizedPosition();
  const RectTransform* v = s.viewport.get() ? s.viewport.get() : ui::RectOf(s.gameObject());
  const RectTransform* c = s.content.get();
  if (!v || !c) return;
  // Content no taller than the viewport is pinned on each call, with a small tolerance for
  // rounding; taller content is corrected just when it has left 0..1.
  const bool fits = c->screenRect().height <= v->screenRect().height + 1e-3f;
  if (fits || n < 0 || n > 1) s.SetVerticalNormalizedPosition(Math::Clamp01(n));
}

void UiSystem::handleWheel() {
  const Vector2 wheel = Input::mouseScrollDelta();
  if (wheel.y == 0) return;
  const Vector3 m = Input::mousePosition();
  // Tested anew, because pointer listeners may have changed the nodes since handlePointer.
  const int hit = HitTest({m.x, m.y});
  if (hit < 0) return;
  if (ScrollRect* sr = nearestPart(nodes_, hit, &RectTransform::Parts::scroll))
    scrollBy(*sr, -wheel.y * sr->scrollSensitivity);
}

void UiSystem::handleTyping() {
  InputField* f = focus_.get();
  if (!f) return;
  // A field disabled while being edited loses the focus, and this frame's characters are dropped.
  if (!f->isActiveAndEnabled() || !f->interactable) {
    Unfocus(*f);
    return;
  }
  const std::string& typed = Input::inputString();
  const bool back = Input::GetKeyDown(KeyCode::Backspace);
  // Applied before the ending keys are checked, so onEndEdit receives text that includes this
  // frame's characters.
  if (!typed.empty() || back) f->ApplyTyping(typed, back);
  if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Back)) {
    // Set before Unfocus so an onEndEdit listener can already see it. Return ends the edit without
    // setting it.
    editEndedByKey_ = true;
    Unfocus(*f);
  } else if (Input::GetKeyDown(KeyCode::Return)) {
    Unfocus(*f);
  }
}

void UiSystem::Focus(InputField& f) {
  if (focus_.get() == &f) return;
  // The old field ends first, so its onEndEdit runs before the new one holds the focus.
  if (InputField* old = focus_.get()) Unfocus(*old);
  focus_ = &f;
  f.focused_ = true;
}

void UiSystem::Unfocus(InputField& f) {
  if (focus_.get() != &f) return;
  // Cleared before the listener runs, so a listener that calls Unfocus on the same field returns
  // at once instead of ending the edit twice.
  focus_.reset();
  f.focused_ = false;
  f.onEndEdit.Invoke(f.text());
}

// ---------------------------------------------------------------------------------------
// Ui queries

namespace {
bool isAncestorNode(const std::vector<ui::Node>& nodes, int ancestor, int i) {
  for (; i >= 0; i = nodes[static_cast<std::size_t>(i)].parent)
    if (i == ancestor) return true;
  return false;
}
bool existsIn(const GameObject& g, std::string_view name) {
  if (g.name == name && !g.destroyed()) return true;
  const Transform& t = g.transform();
  for (int i = 0; i < t.childCount(); ++i)
    if (existsIn(t.GetChild(i).gameObject(), name)) return true;
  return false;
}
// True when an object of this name exists, active or not.
bool existsAnywhere(std::string_view name) {
  for (GameObject* g : Engine::Get().rootObjects())
    if (existsIn(*g, name)) return true;
  return false;
}
int findVisibleNode(std::string_view name) {
  UiSystem& ui = UiSystem::Get();
  // Lays out first, so the answer reflects the hierarchy as it is now. Being found means being
  // laid out; a clipped or fully transparent element counts too. Among equal names the one drawn
  // last wins.
  ui.Layout();
  const auto& nodes = ui.nodes();
  for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i)
    if (nodes[static_cast<std::size_t>(i)].go->name == name) return i;
  return -1;
}
}  // namespace

GameObject* Ui::FindVisible(std::string_view name) {
  const int i = findVisibleNode(name);
  return i >= 0 ? UiSystem::Get().nodes()[static_cast<std::size_t>(i)].go : nullptr;
}

// Finds the centre of the element and checks that a press there would reach it. On failure *point
// is left untouched and the reason goes to error, which may be null.
bool Ui::PressPoint(std::string_view name, Vector2* point, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const int i = findVisibleNode(name);
  if (i < 0) return fail(existsAnywhere(name) ? "the element is hidden" : "no UI element of that name");
  const auto& nodes = UiSystem::Get().nodes();
  const ui::Node& n = nodes[static_cast<std::size_t>(i)];
  if (n.screen.width <= 0 || n.screen.height <= 0) return fail("the element has no area on screen");
  const Vector2 c = n.screen.center();
  if (n.hasClip && !n.clip.Contains(c)) return fail("the element is scrolled out of its view");
  const int hit = UiSystem::Get().HitTest(c);
  if (hit < 0) return fail("nothing under its centre takes the pointer");
  // The element itself or something inside it must take the press, or, for an element
  // that takes no pointer itself, one of its ancestors.
  if (!isAncestorNode(nodes, i, hit) && !isAncestorNode(nodes, hit, i))
    return fail("covered by " + nodes[static_cast<std::size_t>(hit)].go->name);
  *point = c;
  return true;
}

// Feeds a press and a release to the input instead of calling the button directly. True means that
// the point was found and the events were fed, not that a listener has run.
bool Ui::Click(std::string_view name, std::string* error) {
  Vector2 c;
  if (!PressPoint(name, &c, error)) return false;
  InputFeed::SetPointer(true, c.x, c.y);
  InputFeed::SetPointer(false, c.x, c.y);
  return true;
}

GameObject* Ui::HitTest(Vector2 screenPixels) {
  // Uses the last layout as it stands, unlike FindVisible, which makes a new one.
  const int i = UiSystem::Get().HitTest(screenPixels);
  return i >= 0 ? UiSystem::Get().nodes()[static_cast<std::size_t>(i)].go : nullptr;
}

bool Ui::IsPointerOverUi() { return UiSystem::Get().pointerOverUi(); }
bool Ui::WantsTextInput() { return UiSystem::Get().focused() != nullptr; }
bool Ui::BackEndedEdit() { return UiSystem::Get().backEndedEdit(); }
void Ui::SetReservedBottom(float pixels) {
  // NaN, infinite and negative values become 0. A stored NaN would compare unequal to itself and
  // mark the layout dirty on each call.
  UiSystem::Get().SetReservedBottom(std::isfinite(pixels) && pixels > 0 ? pixels : 0.f);
}
float Ui::reservedBottom() { return UiSystem::Get().reservedBottom(); }
void Ui::LayoutNow() { UiSystem::Get().Layout(); }

}  // namespace pl
