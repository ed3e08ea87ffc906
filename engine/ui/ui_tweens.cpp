// Tweens of UI values on the generic float tween.
#include "platform/tween.h"
#include "platform/ui.h"

namespace pl {

// The getter and setter capture a Ref instead of the bare reference, so a step that runs after the
// image is gone reads 0 or does nothing. SetLink also ties the tween to the image.
Tween UiTweens::FillAmount(Image& image, float end, float duration) {
  Ref<Image> ref(image);
  return Tweens::To(
             &image, [ref] { return ref ? ref->fillAmount : 0.f; },
             [ref](float v) {
               if (ref) ref->fillAmount = v;
             },
             end, duration)
      .SetLink(image);
}

Tween UiTweens::Value(Slider& slider, float end, float duration) {
  Ref<Slider> ref(slider);
  return Tweens::To(
             &slider, [ref] { return ref ? ref->value() : 0.f; },
             [ref](float v) {
               // Writes through the slider's setter, where the image fill above is a plain field;
               // the getter likewise reads through value().
               if (ref) ref->SetValue(v);
             },
             end, duration)
      .SetLink(slider);
}

Tween UiTweens::VerticalNormalizedPosition(ScrollRect& scroll, float end, float duration) {
  Ref<ScrollRect> ref(scroll);
  return Tweens::To(
             &scroll, [ref] { return ref ? ref->verticalNormalizedPosition() : 0.f; },
             [ref](float v) {
               if (ref) ref->SetVerticalNormalizedPosition(v);
             },
             end, duration)
      .SetLink(scroll);
}

}  // namespace pl
