// Shared details of the UI toolkit: the per-object part cache, the layout maths and the
// rasterized text, used by the UI system, the components and the draw-list builder.
#pragma once

#include "platform/image_data.h"
#include "engine/core/ui_draw_list.h"
#include "platform/ui.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pl {

// Maps an element's layout coordinates (canvas units) to screen pixels:
// screen = (sx * x + tx, sy * y + ty).
struct UiAffine {
  float sx = 1, sy = 1, tx = 0, ty = 0;
  Vector2 Apply(Vector2 p) const { return {sx * p.x + tx, sy * p.y + ty}; }
  Rect Apply(const Rect& r) const {
    Rect o{sx * r.x + tx, sy * r.y + ty, sx * r.width, sy * r.height};
    if (o.width < 0) o.x += o.width, o.width = -o.width;
    if (o.height < 0) o.y += o.height, o.height = -o.height;
    return o;
  }
};

// The UI components of one object, cached by its RectTransform and rebuilt when a UI
// component on the object is enabled, disabled or destroyed.
struct RectTransform::Parts {
  std::vector<Graphic*> graphics;
  Selectable* selectable = nullptr;
  ScrollRect* scroll = nullptr;
  PointerEvents* pointer = nullptr;
  GridLayout* grid = nullptr;
  CanvasGroup* group = nullptr;
  RectMask* mask = nullptr;
  Canvas* canvas = nullptr;
};

// The text image of a Text and what it was made from.
struct Text::Baked {
  std::shared_ptr<ImageData> image;
  // Key of the bake.
  std::string text;
  int pixelSize = -1, wrapWidth = -1, outline = -1, align = -1;
  int fitWidth = -1, fitHeight = -1;  // the rectangle bestFit filled (0 without bestFit)
  bool bold = false;
  float lineSpacing = 1;
  Color color, outlineColor;
  int fittedSize = 0;  // pixel size actually used (bestFit may shrink it)
  // Where the image was drawn last (screen pixels) for the caret.
  Rect drawn;
};

namespace ui {

// The RectTransform of an object, or nullptr (fast path for the first component).
RectTransform* RectOf(const GameObject& g);
// The nearest ancestor (not itself) with a RectTransform.
RectTransform* ParentRect(const RectTransform& rt);

// Layout of one element: its rectangle in its own layout coordinates and the mapping of
// those to the screen.
struct Placement {
  Rect local;
  UiAffine toScreen;
};
// The full-screen placement of a root canvas (or of an element under no canvas).
Placement RootPlacement(const Canvas* canvas);
// True while the screen is taller than wide.
bool PortraitScreen();
// The strip `canvas` keeps clear of at the bottom of the screen, in pixels.
float reservedFor(const Canvas* canvas);
// Places a child inside its parent's placement (local scale and press scale applied).
Placement PlaceChild(const RectTransform& rt, const Placement& parent, float extraScale = 1.f);
// Placement computed now from the hierarchy.
Placement PlacementOf(const RectTransform& rt);
// Applies a grid layout to the children of `rt` (fitting its height first) before the
// element itself is placed.
void FitGridHeight(GridLayout& grid, RectTransform& rt, const Placement& parent);
void ArrangeGrid(GridLayout& grid, RectTransform& rt, const Placement& self);
// Number of active children that carry a RectTransform.
int ActiveRectChildren(const RectTransform& rt);

// One laid-out element of the frame, in drawing order.
struct Node {
  RectTransform* rt = nullptr;
  GameObject* go = nullptr;
  int parent = -1;  // index of the nearest laid-out ancestor
  Placement placement;
  Rect screen;      // pixels
  Rect clip;        // pixels, when hasClip
  bool hasClip = false;
  float alpha = 1;  // product of the canvas groups above
  bool blocks = true;
  bool interactable = true;
  bool captured = true;  // its canvas is shown in captures
  float pressScale = 1;  // product of the press scales above (texts keep their raster)
  int end = 0;           // one past the last node of its subtree
  Rect bounds;           // union of the screen rectangles of its subtree
};

// Fills `out` with the triangles of `nodes`; `focused` draws its caret.
void BuildDrawList(const std::vector<Node>& nodes, UiDrawList& out, const InputField* focused);

// The UI system's hooks called by the components.
void CanvasEnabled(Canvas& c, bool on);
// An element appeared, went or changed its parts: the next frame lays out afresh before
// it handles the pointer.
void LayoutChanged();
// Ends the editing of `field` if it has the focus.
void Unfocus(InputField& field);
void Focus(InputField& field);

}  // namespace ui
}  // namespace pl
