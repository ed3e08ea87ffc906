// The UI system: it lays out every enabled canvas once a frame, handles the pointer, the
// wheel and typing (frame step 1, after input), and fills the frame's UI draw list
// (step 9). With a renderer that draws, the layout is made at step 9 and the next
// frame's pointer meets what was drawn; step 1 lays out again only when an element
// appeared or went, a scene changed or the screen changed size since. Headless, the
// layout is made at step 1 and no draw list is built. It installs itself in the engine
// the first time a canvas is enabled.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/ui_internal.h"

#include <vector>

namespace pl {

class UiSystem : public EngineSystem {
 public:
  // The system, registered with the engine on first use.
  static UiSystem& Get();

  void BeginFrame() override;
  void RenderStep() override;
  void SceneUnloaded() override;
  void Reset() override;

  // Rebuilds the node list from the enabled canvases.
  void Layout();
  // The next BeginFrame lays out afresh.
  void MarkLayoutDirty() { layoutDirty_ = true; }
  // Layouts made since creation (the bench and the tests count them).
  long long layoutCount() const { return layouts_; }
  // Index of the node hit at a screen position (last layout), or -1.
  int HitTest(Vector2 screenPixels) const;
  // The laid-out elements of the last layout, in drawing order.
  const std::vector<ui::Node>& nodes() const { return nodes_; }
  // True when the pointer was over a raycast target at the last pointer step.
  bool pointerOverUi() const { return overUi_; }
  InputField* focused() const { return focus_.get(); }
  // This frame's Escape or Back ended a text edit.
  bool backEndedEdit() const { return editEndedByKey_; }
  // The strip at the bottom of the screen kept clear, in pixels (Ui::SetReservedBottom).
  void SetReservedBottom(float pixels) {
    if (pixels != reservedBottom_) layoutDirty_ = true;
    reservedBottom_ = pixels;
  }
  float reservedBottom() const { return reservedBottom_; }

  void AddCanvas(Canvas& c);
  void RemoveCanvas(Canvas& c);
  void Focus(InputField& f);
  void Unfocus(InputField& f);

  ~UiSystem() override;

 private:
  UiSystem();
  void visit(GameObject& g, int parent, const ui::Placement& parentPlacement, const Canvas* rootCanvas);
  void refreshGroups();
  void handlePointer();
  void handleWheel();
  void handleTyping();
  void dragSlider(Slider& s, Vector2 p);
  void scrollBy(ScrollRect& s, float dyUnits);
  void clampScroll(ScrollRect& s);
  void clearPointer();

  std::vector<Canvas*> canvases_;  // enabled canvases
  std::vector<Canvas*> roots_;     // root canvases of this layout, in drawing order
  std::vector<ui::Node> nodes_;
  // Context while visiting.
  Rect clip_{};
  bool hasClip_ = false;
  float reservedBottom_ = 0.f;
  float alpha_ = 1;
  bool blocks_ = true;
  bool interactable_ = true;
  float pressScale_ = 1;
  bool captured_ = true;
  bool layoutDirty_ = true;
  int laidOutWidth_ = 0, laidOutHeight_ = 0;  // screen size of the last layout
  long long layouts_ = 0;

  // Pointer state.
  Ref<Selectable> pressed_;
  Ref<PointerEvents> pressedEvents_;
  Ref<ScrollRect> pressedScroll_;
  Ref<Selectable> hovered_;
  Ref<InputField> focus_;
  bool editEndedByKey_ = false;
  Vector2 pressPos_{0, 0};
  Vector2 lastPos_{0, 0};
  bool dragging_ = false;
  bool clickCancelled_ = false;
  bool overUi_ = false;
};

}  // namespace pl
