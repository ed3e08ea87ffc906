// The back key: Escape on a keyboard and a phone's back gesture. Each scene lists its
// screens from the top down; a press goes to the first one on show and presses the
// button that backs out of it, as a player would. P does the same for the steps that
// pause and resume a match.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

// One per scene, on an object active for the whole scene.
class BackKey : public pl::Component {
 public:
  struct Step {
    // The screen this step is for: it applies while the object is active in the
    // hierarchy.
    pl::Ref<pl::GameObject> shown;
    // Pressed (its click listeners run) when the step applies. Unset, hidden or not
    // interactable: the press is taken and nothing happens (a screen that must not be
    // left by the back key, such as a loading screen).
    pl::Ref<pl::Button> press;
    // P acts on this step as well.
    bool pauseKey = false;
    // Names the step in the log line "back: NAME".
    std::string name;
  };
  // From the topmost screen down.
  std::vector<Step> steps;
  // True while nothing of the game may take the key (a full-screen advertisement is up).
  std::function<bool()> blocked;

  // Acts on one press: the first step that applies (of those P reaches when `pauseKey`).
  // Returns the step acted on, or nullptr when none applied or the key is blocked.
  const Step* Press(bool pauseKey = false);

  void Update() override;
};

}  // namespace game
