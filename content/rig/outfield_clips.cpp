// Outfield players' clips: idles, the sprint, jogs in four directions, the kick, the
// header and the two reactions to a goal.
#include "content/rig/clips.h"

#include "content/rig/pose.h"

namespace pl::rig {
using namespace authoring;
namespace {

// Standing at ease: arms a little away from the body, elbows soft, feet apart.
Pose stand() {
  Pose p;
  p.arms(2, 7, 12);
  p.leg(0, 0, 2, -2, 4).leg(1, 0, 2, -2, 4);
  p.set(Spine, 2);
  return p;
}

// One running stride key: right leg reaching forward to land, left leg pushing off
// behind, arms opposite. `a` scales the amplitude (1 sprint, ~0.6 jog).
Pose strideContact(float a) {
  Pose p;
  p.leg(1, -42 * a, 14 * a, -2 * a);
  p.leg(0, 32 * a, 62 * a, 28 * a);
  p.arm(0, -48 * a, 8, 88 * a + 6);
  p.arm(1, 42 * a, 8, 72 * a + 6);
  p.set(Spine, 9 * a).set(Chest, 4 * a, 8 * a).set(Pelvis, 0, -6 * a).set(Head, -8 * a);
  p.lift(0, -0.02f);
  return p;
}

// Right foot under the body taking the weight, left leg folding through.
Pose strideMid(float a) {
  Pose p;
  p.leg(1, 2 * a, 24 * a, -8 * a);
  p.leg(0, -18 * a, 108 * a, 22 * a);
  p.arm(0, -12 * a, 8, 90 * a + 6);
  p.arm(1, 8 * a, 8, 80 * a + 6);
  p.set(Spine, 10 * a).set(Chest, 4 * a, 2 * a).set(Pelvis, 0, -2 * a).set(Head, -8 * a);
  p.lift(0, -0.12f * a);
  return p;
}

std::shared_ptr<const AnimationClip> stride(const char* name, float length, float amp, float speed) {
  const float q = length / 4;
  const Pose c = strideContact(amp), m = strideMid(amp);
  return Clip(name, length, true, {{0, c}, {q, m}, {2 * q, Mirror(c)}, {3 * q, Mirror(m)}},
              {{0, {0, 0, speed}}});
}

std::shared_ptr<const AnimationClip> idle() {
  Pose a = stand(), b = stand();
  b.add(Chest, 3).add(Head, 2).lift(0, -0.03f);
  b.arms(3, 9, 15);
  return Clip("idle", 2.f, true, {{0, a}, {1.f, b}});
}

std::shared_ptr<const AnimationClip> idleLook() {
  Pose a = stand(), left = stand(), right = stand();
  left.set(Head, 4, 38).add(Chest, 0, 10).leg(0, 0, 2, -2, 6);
  right.set(Head, 4, -38).add(Chest, 0, -10).leg(1, 0, 2, -2, 6);
  return Clip("idle look", 3.f, false, {{0, a}, {0.8f, left}, {1.3f, left}, {2.2f, right}, {2.6f, right}, {3.f, a}});
}

std::shared_ptr<const AnimationClip> idleBounce() {
  // Bouncing on the toes to keep warm, shaking the arms loose.
  Pose down = stand(), up = stand();
  down.crouch(10, 18, 4).lift(0, -0.06f);
  down.arms(-4, 12, 25);
  up.lift(0, 0.07f).arms(4, 16, 18);
  up.set(FootL, 22, 0, 4).set(FootR, 22, 0, -4);
  return Clip("idle bounce", 1.6f, false,
              {{0, stand()}, {0.2f, down}, {0.4f, up}, {0.6f, down}, {0.8f, up}, {1.0f, down}, {1.2f, up}, {1.6f, stand()}});
}

std::shared_ptr<const AnimationClip> jogBackward() {
  // Back-pedalling: upright, short steps reaching behind, elbows bent.
  Pose c, m;
  c.leg(1, 20, 24, -10).leg(0, -16, 46, 8);
  c.arm(0, 18, 12, 80).arm(1, -16, 12, 80);
  c.set(Spine, 6).set(Chest, 0, -4).set(Head, -6).lift(0, -0.06f);
  m.leg(1, -2, 20, -12).leg(0, 10, 80, 20);
  m.arms(0, 12, 82);
  m.set(Spine, 6).set(Head, -6).lift(0, -0.12f);
  return Clip("jog backward", 0.9f, true, {{0, c}, {0.225f, m}, {0.45f, Mirror(c)}, {0.675f, Mirror(m)}},
              {{0, {0, 0, -outfield::kBackSpeed}}});
}

std::shared_ptr<const AnimationClip> jogSide(bool right) {
  // Side shuffle to the left: knees bent, the left leg opens, the right one follows.
  Pose open, closed;
  open.crouch(22, 36, 0).leg(0, -22, 36, -14, 20).leg(1, -22, 36, -14, 6);
  open.arms(-6, 18, 40).set(Spine, 12).set(Head, -10).lift(-0.04f, -0.16f);
  closed.crouch(22, 40, 0).leg(0, -22, 40, -18, 4).leg(1, -22, 40, -18, 2);
  closed.arms(-6, 14, 44).set(Spine, 12).set(Head, -10).lift(0.04f, -0.08f);
  return Clip(right ? "jog right" : "jog left", 0.8f, true, {{0, open}, {0.2f, closed}, {0.4f, open}, {0.6f, closed}},
              {{0, {-outfield::kSideSpeed, 0, 0}}}, right);
}

std::shared_ptr<const AnimationClip> kick() {
  // Right-footed strike: plant the left foot, draw the right leg back, swing through the
  // ball with the toe down, follow through high, then settle.
  Pose approach = stand(), back, strike, follow, settle = stand();
  approach.set(Spine, 8).arms(-10, 12, 30);
  back.leg(0, -12, 26, -14).leg(1, 46, 88, 30);
  back.arm(0, -22, 52, 30).arm(1, 24, 34, 20);
  back.set(Spine, 2).set(Chest, -4, 16).set(Head, 14).set(Pelvis, 0, 10, 6).lift(0, -0.1f);
  strike.leg(0, -10, 22, -12).leg(1, -50, 12, 34);
  strike.arm(0, -28, 58, 28).arm(1, 30, 38, 18);
  strike.set(Spine, 8).set(Chest, 4, -12).set(Head, 18).set(Pelvis, 0, -12, 4).lift(0, -0.08f);
  follow.leg(0, -6, 14, 10).leg(1, -78, 18, 26);
  follow.arm(0, -10, 50, 30).arm(1, 20, 30, 20);
  follow.set(Spine, -4).set(Chest, 0, -16).set(Head, 10).set(Pelvis, 0, -16).lift(0, 0.04f);
  settle.set(Spine, 5).leg(1, -12, 16, -4);
  return Clip("kick", 1.f, false,
              {{0, approach}, {0.2f, back}, {0.36f, strike}, {0.52f, follow}, {0.78f, settle}, {1.f, stand()}},
              {{0, {0, 0, 2.f}}, {0.34f, {0, 0, 1.2f}}, {0.6f, {0, 0, 0}}});
}

std::shared_ptr<const AnimationClip> header() {
  // Jump from both feet, arch back in the air, snap the head forward through the ball.
  Pose load, air, hit, land;
  load.crouch(40, 72, 4).arms(34, 14, 20).set(Spine, 18).set(Head, -10).lift(0, -0.38f);
  air.leg(0, -12, 36, 22, 4).leg(1, -8, 30, 22, 4);
  air.arm(0, -40, 50, 50).arm(1, -40, 50, 50);
  air.set(Spine, -12).set(Chest, -8).set(Head, -28).lift(0, 0.8f);
  hit = air;
  hit.set(Spine, 14).set(Chest, 10).set(Head, 26).arms(-20, 40, 60).lift(0, 0.72f);
  land.crouch(34, 62, 6).arms(-10, 24, 30).set(Spine, 14).lift(0, -0.3f);
  return Clip("header", 1.1f, false,
              {{0, stand()}, {0.2f, load}, {0.42f, air}, {0.56f, hit}, {0.82f, land}, {1.1f, stand()}},
              {{0, {0, 0, 0.5f}}, {0.2f, {0, 0, 1.5f}}, {0.8f, {0, 0, 0}}});
}

std::shared_ptr<const AnimationClip> clap() {
  // Applauding at chest height, bouncing with it.
  Pose shut = stand(), open = stand();
  shut.arm(0, -62, -18, 78).arm(1, -62, -18, 78).set(Head, -6).lift(0, -0.03f);
  open.arm(0, -58, 16, 70).arm(1, -58, 16, 70).set(Head, -8).lift(0, 0.03f);
  return Clip("clap", 0.6f, true, {{0, shut}, {0.15f, open}, {0.3f, shut}, {0.45f, open}});
}

std::shared_ptr<const AnimationClip> anger() {
  // Hands to the head in disbelief, bending over, shaking the head.
  Pose up = stand(), bent = stand(), shake = stand();
  up.arm(0, -150, 30, 120).arm(1, -150, 30, 120).set(Spine, -10).set(Head, -22).lift(0, 0.02f);
  bent = up;
  bent.set(Spine, 30).set(Chest, 10).set(Head, 16).crouch(14, 20, 4).lift(0, -0.08f);
  shake = bent;
  shake.set(Head, 14, 22);
  Pose shake2 = bent;
  shake2.set(Head, 14, -22);
  return Clip("anger", 2.4f, true, {{0, up}, {0.7f, bent}, {1.1f, shake}, {1.4f, shake2}, {1.7f, shake}, {2.0f, bent}});
}

}  // namespace

const OutfieldClips& OutfieldClipSet() {
  static const OutfieldClips c{
      idle(),
      idleLook(),
      idleBounce(),
      stride("run forward", 0.66f, 1.f, outfield::kRunSpeed),
      stride("jog forward", 0.8f, 0.55f, outfield::kJogSpeed),
      jogBackward(),
      jogSide(false),
      jogSide(true),
      kick(),
      header(),
      clap(),
      anger(),
  };
  return c;
}

}  // namespace pl::rig
