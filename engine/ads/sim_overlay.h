// The simulated network's placeholders, drawn with the UI toolkit on canvases kept
// across scene loads and sorted above every game canvas: a full-screen advertisement
// ("adBody", with "adCloseBtn", and for a rewarded one "adCountdownTxt" and "adSkipBtn")
// and a banner strip ("adBanner"). Main thread only.
#pragma once

#include "platform/ads_sdk.h"
#include "platform/ui.h"

#include <functional>

namespace pl::ads {

// Sorting orders of the placeholder canvases: above every game canvas.
inline constexpr int kAdCanvasOrder = 30000;
inline constexpr int kBannerCanvasOrder = 29000;

// One full-screen advertisement on screen.
class FullScreenAd {
 public:
  struct Handlers {
    std::function<void()> body;   // the advertisement was pressed
    std::function<void()> close;  // the close button was pressed
    std::function<void()> skip;   // the skip button of a rewarded one was pressed
  };
  // Puts the placeholder up; a rewarded one starts with its countdown and skip button
  // and no close button. Replaces any placeholder this object showed.
  void Open(bool rewarded, Handlers handlers);
  // Shows the whole seconds still to watch.
  void SetCountdown(int seconds);
  // The countdown is over: the skip button goes, the close button comes.
  void ShowClose();
  // Takes the placeholder down (nothing when none is up).
  void Close();
  ~FullScreenAd() { Close(); }

 private:
  Ref<GameObject> canvas_;
  Ref<Text> countdown_;
  Ref<GameObject> close_;
  Ref<GameObject> skip_;
  int shownSeconds_ = -1;
};

// The banner strip.
class BannerStrip {
 public:
  // Puts the strip up where `layout` says (replacing one already up); `pressed` runs
  // when the user presses it.
  void Open(const BannerLayout& layout, std::function<void()> pressed);
  // Takes the strip down; false when none was up.
  bool Close();
  // Height in pixels of the strip along the bottom edge of the screen (0: none there).
  float BottomHeightPixels() const;
  ~BannerStrip() { Close(); }

 private:
  Ref<GameObject> canvas_;
  Ref<RectTransform> strip_;
  bool bottom_ = false;
};

}  // namespace pl::ads
