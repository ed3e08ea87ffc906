#include "app/autoplay.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace pl::app {

namespace {
constexpr float kPitchHeight = -106.3f;
constexpr Vector3 kGoalCentre{0, kPitchHeight, 105};
// Buttons that move play along, in the order they are worth pressing.
const char* const kButtons[] = {"adCloseBtn", "OnUserClickAccept", "skipBtn",  "nextBtn",      "adNoBtn",   "resumeBtn",
                                "startGameBtn",      "playBtn",  "continueBtn", "crossBtn"};
}  // namespace

Autoplay::Autoplay() = default;

bool Autoplay::planStroke() {
  GameObject* ball = GameObject::FindWithTag("football");
  Camera* cam = Camera::main();
  if (!ball || !cam) return false;
  const Vector3 from = ball->transform().position();
  // Aim inside a post, at a random height of the path's end, and bend the path.
  const float side = Random::Range(0, 2) == 0 ? -1.f : 1.f;
  // Drawn one after the other: as two arguments of one call their order would be up to
  // the compiler, and two builds of the same seed would play different games.
  const float across = Random::Range(2.f, 5.5f);
  const float deep = Random::Range(0.f, 4.f);
  Vector3 to = kGoalCentre + Vector3(side * across, 0, -deep);
  const float dist = Math::Distance(from, to);
  if (dist > 60.f) {
    // Too far for a shot: pass to the team-mate furthest up the pitch within reach.
    float bestZ = from.z + 8.f;
    bool found = false;
    for (GameObject* mate : GameObject::FindGameObjectsWithTag("Player")) {
      const Vector3 p = mate->transform().position();
      if (p.z > bestZ && Math::Distance(p, from) < 75.f) {
        bestZ = p.z;
        to = p + Vector3(0, 0, 2.f);
        found = true;
      }
    }
    if (!found) to = from + Math::Normalized(kGoalCentre - from) * 40.f;
  }
  const Vector3 mid = (from + to) * 0.5f + Vector3(-side * Random::Range(0.f, 4.f), 0, 0);
  path_.clear();
  const int n = 18;
  for (int i = 0; i <= n; ++i) {
    const float u = static_cast<float>(i) / n;
    const Vector3 p = (1 - u) * (1 - u) * from + 2 * (1 - u) * u * mid + u * u * to;
    const Vector3 s = cam->WorldToScreenPoint(i == 0 ? from : Vector3(p.x, kPitchHeight, p.z));
    if (s.z <= 0) return false;
    path_.push_back({s.x, s.y});
  }
  next_ = 0;
  return true;
}

void Autoplay::BeforeFrame(float dt) {
  clock_ += dt;
  buttonClock_ += dt;
  // Buttons first: a dialog or a result screen waits for them.
  if (buttonClock_ > 1.5f) {
    for (const char* name : kButtons) {
      std::string why;
      if (Ui::FindVisible(name) && Ui::Click(name, &why)) {
        buttonClock_ = 0;
        return;
      }
    }
  }
  switch (phase_) {
    case Phase::Watching: {
      GameObject* target = GameObject::FindWithTag("footballtrigger");
      if (!target) {
        clock_ = 0;
        return;
      }
      if (clock_ < 0.6f || !planStroke()) return;  // let the camera settle
      InputFeed::SetPointer(true, path_[0].x, path_[0].y);
      next_ = 1;
      phase_ = Phase::Drawing;
      clock_ = 0;
      return;
    }
    case Phase::Drawing:
      if (next_ < path_.size()) {
        InputFeed::SetPointer(true, path_[next_].x, path_[next_].y);
        ++next_;
        return;
      }
      InputFeed::SetPointer(false, path_.back().x, path_.back().y);
      ++strokes_;
      phase_ = Phase::Released;
      clock_ = 0;
      return;
    case Phase::Released:
      // Wait until the touch target has gone (play resumed) before watching again.
      if (!GameObject::FindWithTag("footballtrigger") || clock_ > 3.f) {
        phase_ = Phase::Watching;
        clock_ = 0;
      }
      return;
  }
}

}  // namespace pl::app
