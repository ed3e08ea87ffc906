/*
 * Small scene components that act on engine callbacks or direct calls, logging distances and a
 * marker, tracking an angle or setting an animator parameter; two are linked, as checktwo reaches
 * checkone through its static instance.
 */
#include "tools/probes.h"

#include "base/log_texts.h"
#include "match/game_manager.h"
#include "platform/float_text.h"
#include "platform/math.h"

#include <string>
#include <string_view>

namespace game {
using namespace pl;

void checkdistance::Start() {
  const Vector3 goal = GameManager::instance->Goal->transform().position();
  auto measure = [&](const Ref<GameObject>& object, float& stored, std::string_view label) {
    // Writes through the reference into the caller's field before logging it: an object at (3, 0,
    // 4) with the goal at the origin stores 5.
    stored = Math::Distance(object->transform().position(), goal);
    Debug::Log(std::string(label) + FloatText(stored));
  };
  measure(far, farDistance, "far distance :  ");
  measure(mid, midDistance, "mid distance :  ");
  measure(close, closeDistance, "close distance :  ");
}

// A later checkone replaces an earlier one here, so checktwo's call goes to the latest.
void checkone::Awake() { instance = this; }

void checkone::checkonfunc() { Debug::Log(logtext::kCheckOne); }

void checkone::setcoinval() { coin = 5; }

void checktwo::Start() {
  if (checkone* one = checkone::instance.get()) one->Invoke(&checkone::checkonfunc, kDelay);
}

void test::Update() {
  const Transform* a = p1.get();
  const Transform* b = p2.get();
  const Transform* c = p3.get();
  if (!a || !b || !c) return;
  // Both vectors start at p1, so moving all three points together leaves the angle unchanged.
  dot = Math::SignedAngle(b->position() - a->position(), c->position() - a->position(), Math::Up);
}

void anmimatincheck::Awake() {
  // The strafe methods use anim without testing it, so it must be resolved before they are called.
  if (!anim) anim = GetComponent<Animator>();
}

void anmimatincheck::rightStafeFunc() { anim->SetFloat(kParameter, 1.f); }

void anmimatincheck::leftStafeFunc() { anim->SetFloat(kParameter, 0.f); }

}  // namespace game
