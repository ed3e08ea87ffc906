// The drawing quality on the settings panel: three buttons, AUTO, LOW and HIGH. The one in
// use shows in full colour and the others dimmed; a press stores the choice and applies
// it from the next frame.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

#include <vector>

namespace game {

class QualityChoice : public pl::Component {
 public:
  // The buttons' images in the order auto, low, high (scene-set).
  std::vector<pl::Ref<pl::Image>> buttonImgs;

  // Shows the level in use.
  void OnEnable() override;
  // Click sound; stores and applies the level (0 auto, 1 low, 2 high).
  void chooseQualityFunc(int level);

 private:
  void show();
};

}  // namespace game
