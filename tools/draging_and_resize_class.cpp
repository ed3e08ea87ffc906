#include "tools/draging_and_resize_class.h"

#include "platform/input.h"

namespace game {
using namespace pl;

void DragingAndResizeClass::Awake() {
  PointerEvents* pe = GetComponent<PointerEvents>();
  events_ = pe ? pe : &gameObject().AddComponent<PointerEvents>();
}

void DragingAndResizeClass::OnEnable() {
  if (PointerEvents* pe = events_.get()) {
    pe->onPointerDown.AddListener(this, &DragingAndResizeClass::OnPointerDown);
    pe->onPointerUp.AddListener(this, &DragingAndResizeClass::OnPointerUp);
  }
}

void DragingAndResizeClass::OnDisable() {
  // The pointer up would not reach a disabled grip: end the drag here, so that a later
  // enable does not snap the panel to wherever the pointer is.
  dragging = false;
  if (PointerEvents* pe = events_.get()) {
    pe->onPointerDown.RemoveListener(this, &DragingAndResizeClass::OnPointerDown);
    pe->onPointerUp.RemoveListener(this, &DragingAndResizeClass::OnPointerUp);
  }
}

void DragingAndResizeClass::Start() { m_RectTransform = findPanel(); }

RectTransform* DragingAndResizeClass::findPanel() const {
  // The parent of the parent's parent; a shallower element has no panel to move.
  Transform* t = transform().parent();
  for (int level = 1; t && level < 3; ++level) t = t->parent();
  return t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
}

void DragingAndResizeClass::OnPointerDown(Vector2 screenPosition) {
  dragging = true;
  // A press in the element's first frame can come before its Start.
  if (!started()) m_RectTransform = findPanel();
  const Vector2 panel = m_RectTransform ? m_RectTransform->position() : Vector2(0, 0);
  offset = screenPosition - panel;
}

void DragingAndResizeClass::OnPointerUp(Vector2 /*screenPosition*/) { dragging = false; }

void DragingAndResizeClass::Update() {
  if (!dragging) return;
  RectTransform* panel = m_RectTransform.get();
  if (!panel) return;
  const Vector3 pointer = Input::mousePosition();
  panel->SetPosition({pointer.x - offset.x, pointer.y - offset.y});
}

}  // namespace game
