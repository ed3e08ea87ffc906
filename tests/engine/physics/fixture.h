// Shared helpers of the physics suites: a clean engine per test, object builders and a
// component that records the contact callbacks it receives.
#pragma once

#include "engine/core/engine.h"
#include "platform/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pl::testing {

// One line per callback: "enter:<other object name>", "exit:...", "hit:...", "left:...".
struct Recorder : Component {
  std::vector<std::string> log;
  std::vector<Vector3> enterPositions;  // own position at each trigger enter
  Vector3 lastRelativeVelocity{0, 0, 0}, lastNormal{0, 0, 0};
  int lastContactCount = 0;
  std::string lastCollisionObject, lastCollisionCollider;
  void OnTriggerEnter(Collider& other) override {
    log.push_back("enter:" + other.gameObject().name);
    enterPositions.push_back(transform().position());
  }
  void OnTriggerExit(Collider& other) override { log.push_back("exit:" + other.gameObject().name); }
  void OnCollisionEnter(const Collision& c) override {
    log.push_back("hit:" + c.gameObject->name);
    lastRelativeVelocity = c.relativeVelocity;
    lastContactCount = c.contactCount();
    if (c.contactCount() > 0) lastNormal = c.GetContact(0).normal;
    lastCollisionObject = c.gameObject->name;
    lastCollisionCollider = c.collider->gameObject().name;
  }
  void OnCollisionExit(const Collision& c) override { log.push_back("left:" + c.gameObject->name); }
  int count(const std::string& line) const {
    int n = 0;
    for (auto& l : log) n += l == line ? 1 : 0;
    return n;
  }
};

// Runs frames of one fixed step each.
inline void Steps(int n) {
  for (int i = 0; i < n; ++i) Engine::Get().Frame(0.02f);
}
inline GameObject& Make(const std::string& name, const Vector3& pos, Transform* parent = nullptr) {
  GameObject& g = GameObject::Create(name, parent);
  g.transform().SetPosition(pos);
  return g;
}
// A flat static pitch whose top face is at y = 0.
inline BoxCollider& Ground(float bounciness = 0) {
  GameObject& g = Make("ground", {0, -5, 0});
  auto& box = g.AddComponent<BoxCollider>();
  box.SetSize({400, 10, 400});
  PhysicMaterial m;
  m.bounciness = bounciness;
  box.SetMaterial(m);
  return box;
}
// A ball of radius 0.22 and mass 1 with a dynamic body.
inline Rigidbody& Ball(const Vector3& pos, const std::string& name = "ball") {
  GameObject& g = Make(name, pos);
  g.AddComponent<SphereCollider>().SetRadius(0.22f);
  return g.AddComponent<Rigidbody>();
}
inline BoxCollider& TriggerBox(const std::string& name, const Vector3& pos, const Vector3& size) {
  GameObject& g = Make(name, pos);
  auto& box = g.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetIsTrigger(true);
  return box;
}

// A clean engine (and physics world) for every test.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Get().Reset(); }
  void TearDown() override { Engine::Get().Reset(); }
};

}  // namespace pl::testing
