// A three-bone rig and small clips and controllers for the animator tests.
#pragma once

#include "engine/core/engine.h"
#include "platform/animation.h"

#include <gtest/gtest.h>

namespace pl::testing {

inline const std::vector<std::string> kBones{"hips", "spine", "leg"};

// A looping or one-shot clip whose spine bends from 0 to `bend` degrees about x and back,
// moving the root at a constant local velocity.
inline std::shared_ptr<const AnimationClip> MakeClip(std::string name, float length, bool loop,
                                                     float bend = 30.f, Vector3 velocity = {0, 0, 0}) {
  ClipDesc d;
  d.name = std::move(name);
  d.length = length;
  d.loop = loop;
  d.bones = kBones;
  d.keys = {{0.f, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 0, 0}},
            {length * 0.5f, {{0, 0, 0}, {bend, 0, 0}, {0, 0, 0}}, {0, 0.5f, 0}}};
  if (!loop) d.keys.push_back({length, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 0, 0}});
  if (velocity != Vector3(0)) d.rootMotion = {{0.f, velocity}};
  return AnimationClip::Create(d);
}

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Get().Reset(); }
  void TearDown() override { Engine::Get().Reset(); }
  static void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }
  // Root "player" with hips > spine and hips > leg.
  static GameObject& MakeRig(const char* name = "player") {
    GameObject& root = GameObject::Create(name);
    GameObject& hips = GameObject::Create("hips", &root.transform());
    hips.transform().SetLocalPosition({0, 1.8f, 0});
    GameObject::Create("spine", &hips.transform());
    GameObject::Create("leg", &hips.transform());
    return root;
  }
  static Transform& Bone(GameObject& rig, const char* name) {
    Transform& hips = *rig.transform().Find("hips");
    return std::string_view(name) == "hips" ? hips : *hips.Find(name);
  }
};

}  // namespace pl::testing
