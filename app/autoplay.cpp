#include "app/autoplay.h"

#include "base/pref_keys.h"
#include "base/tags.h"

#include "base/pitch_geometry.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

namespace pl::app {

namespace {
constexpr Vector3 kGoalCentre{0, game::pitch::kSurfaceY, 105};
// Half the goal mouth's width less a ball, and how deep past the line a path may end
// (the deeper, the higher the ball crosses the line).
constexpr float kAimHalfWidth = 6.9f;
constexpr float kAimDepth = 6.5f;
// How far off a shot's path ends at most, as a share of its distance (an angle of
// about 4.6° either way, most often much less).
constexpr float kAimSpread = 0.08f;
// Mixed into the run's seed for the bot's own aim stream, so that its aim errors leave
// the game's draws as they were.
constexpr std::uint32_t kAimStream = 0xC2B2AE35u;
// Farthest from the goal the bot shoots from; further out it passes forward.
constexpr float kShotRange = 52.f;
// Farthest the bot shoots from when nobody ahead can take a pass.
constexpr float kLongShotRange = 66.f;
// Length of a push into space when no team-mate ahead can take a pass.
constexpr float kPushMin = 14.f;
constexpr float kPushMax = 24.f;
// Buttons that move play along, in the order they are worth pressing; the current
// level's button ("level" + its number) comes after them.
const char* const kButtons[] = {"adCloseBtn", "OnUserClickAccept", "skipBtn",     "nextBtn",  "adNoBtn",
                                "resumeBtn",  "startBtn",          "startGameBtn", "playBtn", "continueBtn",
                                "crossBtn"};
// Ground distance from `q` to the segment a→b.
float distanceToSegment(const Vector3& q, const Vector3& a, const Vector3& b) {
  const Vector2 ab(b.x - a.x, b.z - a.z), aq(q.x - a.x, q.z - a.z);
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  const float t = len2 > 0.f ? std::clamp((aq.x * ab.x + aq.y * ab.y) / len2, 0.f, 1.f) : 0.f;
  const Vector2 d = aq - ab * t;
  return std::sqrt(d.x * d.x + d.y * d.y);
}
}  // namespace

Autoplay::Autoplay() : aim_(Random::seed() ^ kAimStream) {}

float Autoplay::aimError_() {
  // Triangular on [-1, 1]: the sum of two uniform draws, most often near the aim. Built
  // from the generator's raw words so that every standard library gives the same numbers.
  const double u = static_cast<double>(aim_()) / 4294967296.0;
  const double v = static_cast<double>(aim_()) / 4294967296.0;
  return static_cast<float>(u + v - 1.0);
}

bool Autoplay::project(const Vector3& from, const Vector3& mid, const Vector3& to) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  path_.clear();
  const int n = 18;
  for (int i = 0; i <= n; ++i) {
    const float u = static_cast<float>(i) / n;
    const Vector3 p = (1 - u) * (1 - u) * from + 2 * (1 - u) * u * mid + u * u * to;
    const Vector3 s = cam->WorldToScreenPoint(i == 0 ? from : Vector3(p.x, game::pitch::kSurfaceY, p.z));
    if (s.z <= 0) return false;
    path_.push_back({s.x, s.y});
  }
  next_ = 0;
  return true;
}

bool Autoplay::planStroke() {
  GameObject* ball = GameObject::FindWithTag(game::tags::kFootball);
  if (!ball) return false;
  const Vector3 from = ball->transform().position();
  // Aim anywhere across the mouth, ending the path at a random depth past the line. Each
  // draw is its own statement: as two arguments of one call their order would be up to
  // the compiler, and two builds of the same seed would play different games.
  const float across = Random::Range(-kAimHalfWidth, kAimHalfWidth);
  const float deep = Random::Range(0.f, kAimDepth);
  Vector3 to = kGoalCentre + Vector3(across, 0, deep);
  const float dist = Math::Distance(from, to);
  // A person's aim is out by an angle, so the further the goal, the further off the path
  // ends: across the mouth and in depth (too deep flies over the bar).
  // One statement a draw, so that every compiler takes them in the same order.
  const float spread = dist * kAimSpread;
  const float offDeep = spread * aimError_();
  const float offAcross = spread * aimError_();
  bool shot = true;
  const std::vector<GameObject*> mates = GameObject::FindGameObjectsWithTag(game::tags::kPlayer);
  // With nobody to pass to (training), every ball is shot.
  if (dist > kShotRange && mates.size() > 1) {
    // Too far for a shot: pass to a team-mate ahead within reach, preferring one further
    // up the pitch and with no opponent near the line of the pass, as a player would.
    const std::vector<GameObject*> opponents = GameObject::FindGameObjectsWithTag(game::tags::kAI);
    float best = -1e9f;
    bool found = false;
    for (GameObject* mate : mates) {
      const Vector3 p = mate->transform().position();
      if (p.z <= from.z + 8.f || Math::Distance(p, from) >= 75.f) continue;
      float clear = 1e9f;
      for (GameObject* o : opponents) clear = std::fmin(clear, distanceToSegment(o->transform().position(), from, p));
      const float score = p.z + 3.f * std::fmin(clear, 8.f);
      if (score > best) {
        best = score;
        to = p + Vector3(0, 0, 2.f);
        found = true;
      }
    }
    // Nobody free ahead: from within a long shot's range, shoot; from further out, push
    // the ball on towards goal, short enough that the next touch is a shot.
    if (!found && dist > kLongShotRange)
      to = from + Math::Normalized(kGoalCentre - from) * Random::Range(kPushMin, kPushMax);
    shot = !found && dist <= kLongShotRange;
  }
  // However far off, a shot's path still ends on or past the line: one that stopped short
  // of it would be no shot at all but a ball rolled on for a team-mate.
  if (shot) to += Vector3(offAcross, 0, std::fmax(offDeep, -deep));
  const float bend = Random::Range(-4.f, 4.f);
  // A path whose far part would lie behind the camera is pulled in towards the ball
  // until all of it is on the screen, rather than given up.
  for (int tries = 0; tries < 8; ++tries) {
    const Vector3 mid = (from + to) * 0.5f + Vector3(bend, 0, 0);
    if (project(from, mid, to)) return true;
    to = from + (to - from) * 0.8f;
  }
  return false;
}

bool Autoplay::pressButton() {
  std::string why;
  for (const char* name : kButtons)
    if (Ui::FindVisible(name) && Ui::Click(name, &why)) return true;
  // In the level list: the current level's button.
  const std::string level = "level" + std::to_string(PlayerPrefs::GetInt(game::prefs::kLvlNum, 0) + 1);
  return Ui::FindVisible(level) && Ui::Click(level, &why);
}

void Autoplay::BeforeFrame(float dt) {
  clock_ += dt;
  buttonClock_ += dt;
  lookClock_ += dt;
  // The screen is read a few times a second, not every frame: buttons first (a dialog
  // or a result screen waits for them), then whether the ball may be played.
  const bool look = lookClock_ >= kLookInterval;
  if (look) {
    lookClock_ = 0;
    if (buttonClock_ > 1.5f && phase_ != Phase::Drawing && pressButton()) {
      buttonClock_ = 0;
      return;
    }
    targetShown_ = GameObject::FindWithTag(game::tags::kFootballTrigger) != nullptr;
  }
  switch (phase_) {
    case Phase::Watching: {
      if (!targetShown_) {
        clock_ = 0;
        return;
      }
      if (!look || clock_ < 0.6f || !planStroke()) return;  // let the camera settle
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
      targetShown_ = true;  // until the next look says otherwise
      return;
    case Phase::Released:
      // Wait until the touch target has gone (play resumed) before watching again.
      if (!targetShown_ || clock_ > 3.f) {
        phase_ = Phase::Watching;
        clock_ = 0;
      }
      return;
  }
}

}  // namespace pl::app
