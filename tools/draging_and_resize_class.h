// Lets the user drag an interface panel around the screen by one of its elements (a
// title bar, a grip). Put it on that element, three levels below the panel:
//   panel / frame / bar / grip  <- DragingAndResizeClass (with a raycast-target graphic)
// The panel keeps its size; nothing is resized.
#pragma once

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace game {

class DragingAndResizeClass : public pl::Component {
 public:
  // True between a pointer down on the element and the pointer up.
  bool dragging = false;
  // Pointer position minus the panel's position at the pointer down, in screen pixels.
  pl::Vector2 offset{0, 0};
  // The panel that moves: the object three levels above this one (set at the first
  // frame; stays unset when there is no such object or it has no RectTransform).
  pl::Ref<pl::RectTransform> m_RectTransform;

  // Pointer down on the element at `screenPosition` (pixels, origin bottom left).
  void OnPointerDown(pl::Vector2 screenPosition);
  // Pointer up, wherever it is released.
  void OnPointerUp(pl::Vector2 screenPosition);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  pl::RectTransform* findPanel() const;
  // The element's pointer events (added to it when it has none).
  pl::Ref<pl::PointerEvents> events_;
};

}  // namespace game
