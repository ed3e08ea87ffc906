/*
 * Polls the keys once per update and turns a press into a click on the button of the first listed
 * step whose screen is active.
 */
#include "base/back_key.h"

#include "base/log_texts.h"
#include "platform/input.h"

namespace game {
using namespace pl;

const BackKey::Step* BackKey::Press(bool pauseKey) {
  if (blocked && blocked()) return nullptr;
  for (const Step& s : steps) {
    if (pauseKey && !s.pauseKey) continue;
    const GameObject* screen = s.shown.get();
    if (!screen || !screen->activeInHierarchy()) continue;
    Button* b = s.press.get();
    const bool live = b && b->isActiveAndEnabled() && b->interactable;
    // Logged before the click, so lines written by its listeners come after.
    Debug::Log(logtext::kBack + s.name + (live ? "" : logtext::kBackNothing));
    if (live) b->onClick.Invoke();
    // Points into steps, so changing that vector can leave it dangling.
    return &s;
  }
  return nullptr;
}

void BackKey::Update() {
  // A press that ended a text edit belonged to the field.
  if (Ui::BackEndedEdit()) return;
  if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Back)) Press();
  else if (Input::GetKeyDown(KeyCode::P)) Press(true);
}

}  // namespace game
