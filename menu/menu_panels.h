// The settings panel's close button and the quit confirmation of the menu.
#pragma once

#include "platform/engine.h"

namespace game {

// On the settings panel's object.
class setting : public pl::Component {
 public:
  // Click sound, then hides this panel.
  void okBtnFunc();
};

// On the exit confirmation panel.
class exitPanel : public pl::Component {
 public:
  // Click sound, then asks the application to quit.
  void yesBtnFunc();
  // Click sound, then hides the hub's exit panel.
  void noBtnFunc();
};

}  // namespace game
