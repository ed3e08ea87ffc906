/*
 * Recomputes the hint's whole pose when it is enabled and again late in each frame; without a ball
 * or main camera it keeps its last pose.
 */
#include "match/modes/hand_hint.h"

#include "match/game_manager.h"
#include "platform/render.h"

namespace game {
using namespace pl;

void HandHint::OnEnable() { place(); }

void HandHint::LateUpdate() { place(); }

void HandHint::place() {
  const GameManager* gm = GameManager::instance.get();
  const GameObject* ball = gm ? gm->football.get() : nullptr;
  const Camera* cam = Camera::main();
  if (!ball || !cam) return;
  const Vector3 f = cam->transform().forward();
  const Vector3 ahead(f.x, 0.f, f.z);
  if (Math::Magnitude(ahead) < 1e-4f) return;  // looking straight down: keep the place
  // Flattened heading: the hint stays upright however steeply the camera looks down.
  const Quaternion facing = Math::LookRotation(ahead, Math::Up);
  const Vector3 b = ball->transform().position();
  transform().SetPositionAndRotation(b + facing * Math::Right * kBeside + Math::Up * kLift, facing);
}

}  // namespace game
