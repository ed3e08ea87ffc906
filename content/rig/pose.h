// Authoring of the rig's clips: key poses as Euler angles per bone plus the pelvis
// offset, mirroring left and right, and turning keys into baked clips.
//
// Signs, for a bone hanging down in the rest pose (legs, arms): x < 0 swings it forward,
// x > 0 backward; z < 0 swings the left limb outwards (to −x), z > 0 the right one. A knee
// bends with x > 0, an elbow with x < 0. On the spine, chest and head x > 0 leans forward,
// z > 0 leans to the left, y > 0 turns the left shoulder forward. A foot's toes go down
// with x > 0.
#pragma once

#include "content/rig/rig.h"

#include <array>
#include <initializer_list>

namespace pl::rig::authoring {

struct Pose {
  std::array<Vector3, kBoneCount> r{};
  Vector3 body{0, 0, 0};

  // Sets a bone's Euler angles (degrees).
  Pose& set(Bone b, float x, float y = 0, float z = 0) {
    r[b] = {x, y, z};
    return *this;
  }
  // Adds to a bone's Euler angles.
  Pose& add(Bone b, float x, float y = 0, float z = 0) {
    r[b] += Vector3(x, y, z);
    return *this;
  }
  // Sets the pelvis offset from rest.
  Pose& lift(float x, float y, float z = 0) {
    body = {x, y, z};
    return *this;
  }
  // Both arms, mirrored: upper (x forward swing, z outward), elbow bend.
  Pose& arms(float upperX, float outward, float elbow) {
    set(UpperArmL, upperX, 0, -outward);
    set(UpperArmR, upperX, 0, outward);
    set(LowerArmL, -elbow);
    set(LowerArmR, -elbow);
    return *this;
  }
  // One arm: side 0 left, 1 right.
  Pose& arm(int side, float upperX, float outward, float elbow, float twist = 0) {
    set(side ? UpperArmR : UpperArmL, upperX, side ? -twist : twist, side ? outward : -outward);
    set(side ? LowerArmR : LowerArmL, -elbow);
    return *this;
  }
  // One leg: hip swing (x), knee bend, foot angle, outward spread.
  Pose& leg(int side, float hipX, float knee, float foot, float outward = 0) {
    set(side ? UpperLegR : UpperLegL, hipX, 0, side ? outward : -outward);
    set(side ? LowerLegR : LowerLegL, knee);
    set(side ? FootR : FootL, foot, 0, side ? -outward : outward);
    return *this;
  }
  // Both legs bent in a crouch with the feet kept flat: thigh forward by `hip` degrees,
  // knee bent by `knee`.
  Pose& crouch(float hip, float knee, float spread = 0) {
    leg(0, -hip, knee, hip - knee, spread);
    leg(1, -hip, knee, hip - knee, spread);
    return *this;
  }
};

// The pose with left and right exchanged (as seen in a mirror across x = 0).
inline Pose Mirror(const Pose& p) {
  static constexpr Bone swap[kBoneCount] = {Pelvis,    Spine,     Chest, Head,      UpperArmR, LowerArmR,
                                            HandR,     UpperArmL, LowerArmL, HandL, UpperLegR, LowerLegR,
                                            FootR,     UpperLegL, LowerLegL, FootL};
  Pose m;
  for (int b = 0; b < kBoneCount; ++b) m.r[swap[b]] = {p.r[b].x, -p.r[b].y, -p.r[b].z};
  m.body = {-p.body.x, p.body.y, p.body.z};
  return m;
}

struct Key {
  float time;
  Pose pose;
};

// Bakes a clip from key poses and root-motion velocity keys.
// With `mirror`, every pose and the sideways root motion are mirrored.
inline std::shared_ptr<const AnimationClip> Clip(const char* name, float length, bool loop,
                                                 std::initializer_list<Key> keys,
                                                 std::vector<RootMotionKey> root = {}, bool mirror = false) {
  ClipDesc d;
  d.name = name;
  d.length = length;
  d.loop = loop;
  d.bones = BoneNames();
  for (const Key& k : keys) {
    ClipKey ck;
    ck.time = k.time;
    const Pose pose = mirror ? Mirror(k.pose) : k.pose;
    ck.rotations.assign(pose.r.begin(), pose.r.end());
    ck.bodyOffset = pose.body;
    d.keys.push_back(std::move(ck));
  }
  for (auto& r : root)
    if (mirror) r.velocity.x = -r.velocity.x;
  d.rootMotion = std::move(root);
  return AnimationClip::Create(d);
}

}  // namespace pl::rig::authoring
