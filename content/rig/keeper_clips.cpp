// The goalkeeper's clips: the ready stance, side steps, running out, scooping a loose
// ball, the two reactions at the end of an attempt, and the saves, timed against real
// shots: a low explosive dive whose body and gloves sweep the height shots arrive at and
// reach just inside a post, a short block that keeps the body behind a ball struck at
// him, and catches at chest height and above the head. Left-hand clips are authored
// ("left" is the keeper's own left, local −x); right-hand ones are their mirror images.
#include "content/rig/clips.h"

#include "content/rig/pose.h"

namespace pl::rig {
using namespace authoring;
namespace {

// On the balls of the feet, knees bent, weight forward, hands ready at the waist.
Pose ready() {
  Pose p;
  p.crouch(34, 56, 10);
  p.set(Spine, 20).set(Chest, 6).set(Head, -20);
  p.arm(0, -34, 24, 52).arm(1, -34, 24, 52);
  p.lift(0, -0.2f);
  return p;
}

std::shared_ptr<const AnimationClip> idle() {
  Pose a = ready(), b = ready();
  b.crouch(38, 62, 11).lift(0, -0.25f).arm(0, -38, 26, 56).arm(1, -38, 26, 56);
  b.set(Head, -22, 6);
  Pose c = b;
  c.set(Head, -22, -6);
  return Clip("idle", 2.5f, true, {{0, a}, {0.8f, b}, {1.25f, a}, {2.0f, c}});
}

std::shared_ptr<const AnimationClip> stepLeft(bool right) {
  // Two shuffles to the left in the ready stance.
  Pose open = ready(), closed = ready();
  open.leg(0, -34, 56, -22, 26).leg(1, -34, 56, -22, 4).lift(-0.05f, -0.24f);
  closed.leg(0, -34, 56, -22, 8).leg(1, -34, 56, -22, 8).lift(0.03f, -0.14f);
  return Clip(right ? "right side steps" : "left side steps", 1.f, false,
              {{0, ready()}, {0.15f, open}, {0.3f, closed}, {0.45f, open}, {0.62f, closed}, {1.f, ready()}},
              {{0, {0, 0, 0}}, {0.08f, {-5.5f, 0, 0}}, {0.6f, {-5.5f, 0, 0}}, {0.72f, {0, 0, 0}}}, right);
}

// Root motion of the dive (local x; negative is to his left): an explosive push, about
// 3.3 units sideways in 0.44 s, most of it in the first 0.3 s.
std::vector<RootMotionKey> diveRoot() {
  return {{0, {0, 0, 0}},     {0.06f, {-4, 0, 0}}, {0.12f, {-12, 0, 0}},
          {0.26f, {-12, 0, 0}}, {0.36f, {-5, 0, 0}}, {0.44f, {0, 0, 0}}};
}

std::shared_ptr<const AnimationClip> dive(bool right) {
  // A short load, then launched low and flat: the trunk nearly horizontal at hip height,
  // both arms stretched beyond the head, gloves a little below the line of the body.
  Pose load = ready(), fly, reach, land, lie, kneel;
  load.crouch(42, 70, 14).set(Pelvis, 0, 0, 14).set(Spine, 16, 0, 10).lift(-0.15f, -0.34f);
  load.arm(0, -24, 44, 30).arm(1, -30, 24, 40);
  fly.set(Pelvis, 0, 0, 66).set(Spine, 2, 0, 6).set(Chest, 0, 0, 4).set(Head, -4, 0, 4);
  fly.arm(0, -12, 150, 4).arm(1, -12, -140, 4);
  fly.leg(0, -14, 24, 10, 6).leg(1, 8, 16, 10, 18);
  fly.lift(-0.3f, -0.12f);
  reach = fly;
  reach.set(Pelvis, 0, 0, 78).arm(0, -10, 162, 0).arm(1, -10, -156, 0).lift(-0.4f, -0.28f);
  land = reach;
  land.set(Pelvis, 0, 0, 88).lift(-0.45f, -1.25f);
  lie.set(Pelvis, 0, 0, 88).set(Spine, 16).set(Head, 10);
  lie.arm(0, -88, 10, 70).arm(1, -80, -6, 80);
  lie.leg(0, -30, 50, 0, 4).leg(1, -20, 40, 0, 4);
  lie.lift(-0.45f, -1.42f);
  kneel.set(Pelvis, 0, 0, 20).set(Spine, 30).set(Head, -10);
  kneel.leg(0, -80, 110, -10, 8).leg(1, -10, 90, 30, 8);
  kneel.arm(0, -40, 20, 60).arm(1, -40, 20, 60);
  kneel.lift(-0.2f, -0.85f);
  return Clip(right ? "right diving" : "left diving", 1.8f, false,
              {{0, ready()}, {0.07f, load}, {0.2f, fly}, {0.36f, reach}, {0.5f, land}, {0.75f, lie},
               {1.1f, lie}, {1.45f, kneel}, {1.8f, ready()}},
              diveRoot(), right);
}

std::shared_ptr<const AnimationClip> block(bool right) {
  // A short step to the left, staying tall behind the ball: knees bent, the leading arm
  // straight out to the side at the shoulder, the other glove across the body, the
  // leading leg spread wide to smother a low ball.
  Pose low = ready(), hold;
  low.crouch(30, 50, 12).set(Pelvis, 0, 0, 8).set(Spine, 14, 0, 4).set(Head, -14);
  low.leg(0, -24, 40, -16, 38);
  low.arm(0, -20, 84, 6).arm(1, -62, -24, 30);
  low.lift(-0.2f, -0.3f);
  hold = low;
  hold.arm(0, -30, 70, 30).arm(1, -56, -10, 50);
  return Clip(right ? "right body block" : "left body block", 0.9f, false,
              {{0, ready()}, {0.1f, low}, {0.5f, hold}, {0.9f, ready()}},
              {{0, {0, 0, 0}}, {0.04f, {-5.f, 0, 0}}, {0.1f, {-5.f, 0, 0}}, {0.16f, {0, 0, 0}}}, right);
}

std::shared_ptr<const AnimationClip> chestCatch(bool right) {
  // A quick step across, both gloves up and out to the left between chest and head.
  Pose reach = ready(), hug = ready();
  reach.crouch(16, 26, 10).set(Chest, 2, -20).set(Spine, 8, -6, 8).set(Head, -12, -16);
  reach.arm(0, -70, 70, 10, -10).arm(1, -96, -10, 16, 20);
  reach.lift(-0.15f, -0.08f);
  hug.set(Spine, 14).set(Chest, 4, -8).set(Head, 6);
  hug.arm(0, -40, -6, 104).arm(1, -40, -6, 104);
  return Clip(right ? "right_catch" : "left_catch", 1.f, false,
              {{0, ready()}, {0.12f, reach}, {0.45f, reach}, {0.7f, hug}, {1.f, hug}},
              {{0, {0, 0, 0}}, {0.04f, {-6.f, 0, 0}}, {0.14f, {-6.f, 0, 0}}, {0.2f, {0, 0, 0}}}, right);
}

std::shared_ptr<const AnimationClip> upCatch(bool right) {
  // Spring up and take the ball above the head, a little to the left.
  Pose load = ready(), up, land = ready();
  load.crouch(40, 70, 10).set(Spine, 16).arm(0, 10, 20, 20).arm(1, 10, 20, 20).lift(-0.05f, -0.36f);
  up.set(Spine, -4, 0, 8).set(Chest, -4, -10).set(Head, -24, -8);
  up.arm(0, -166, 26, 10).arm(1, -170, -4, 10);
  up.leg(0, -6, 20, 20, 6).leg(1, -24, 60, 24, 6);
  up.lift(-0.2f, 0.55f);
  land.arm(0, -40, -6, 104).arm(1, -40, -6, 104);
  return Clip(right ? "right up catch" : "left up catch", 1.1f, false,
              {{0, ready()}, {0.1f, load}, {0.26f, up}, {0.48f, up}, {0.75f, land}, {1.1f, land}},
              {{0, {0, 0, 0}}, {0.06f, {-4.f, 0, 0}}, {0.22f, {-4.f, 0, 0}}, {0.3f, {0, 0, 0}}}, right);
}

std::shared_ptr<const AnimationClip> run() {
  Pose c, m;
  c.leg(1, -36, 14, -2).leg(0, 28, 60, 26);
  c.arm(0, -40, 10, 84).arm(1, 36, 10, 70);
  c.set(Spine, 8).set(Chest, 3, 7).set(Pelvis, 0, -5).set(Head, -8).lift(0, -0.03f);
  m.leg(1, 2, 22, -8).leg(0, -16, 100, 20);
  m.arm(0, -10, 10, 86).arm(1, 6, 10, 78);
  m.set(Spine, 9).set(Chest, 3, 2).set(Head, -8).lift(0, -0.12f);
  return Clip("run forward", 0.7f, true, {{0, c}, {0.175f, m}, {0.35f, Mirror(c)}, {0.525f, Mirror(m)}},
              {{0, {0, 0, keeper::kRunSpeed}}});
}

std::shared_ptr<const AnimationClip> scoop() {
  // Bend down to a loose ball, gather it and stand up holding it to the chest.
  Pose down = ready(), gather, hold;
  down.crouch(50, 80, 8).set(Spine, 56).set(Chest, 10).set(Head, -28).lift(0, -0.5f);
  down.arm(0, -56, 8, 24).arm(1, -56, 8, 24);
  gather = down;
  gather.set(Spine, 34).arm(0, -46, -6, 110).arm(1, -46, -6, 110).lift(0, -0.36f);
  hold.crouch(10, 16, 6).set(Spine, 6).set(Head, 4);
  hold.arm(0, -34, -8, 108).arm(1, -34, -8, 108).lift(0, -0.04f);
  return Clip("scoop", 1.2f, false, {{0, ready()}, {0.3f, down}, {0.6f, gather}, {0.9f, hold}, {1.2f, hold}},
              {{0, {0, 0, 3.f}}, {0.3f, {0, 0, 1.f}}, {0.45f, {0, 0, 0}}});
}

std::shared_ptr<const AnimationClip> defeat() {
  // Hands on the knees, head down, shaking it slowly.
  Pose a, b;
  a.crouch(24, 34, 8).set(Spine, 44).set(Chest, 8).set(Head, 26, 14);
  a.arm(0, -38, 14, 18).arm(1, -38, 14, 18).lift(0, -0.14f);
  b = a;
  b.set(Head, 30, -14).lift(0, -0.17f);
  return Clip("defeat", 2.4f, true, {{0, a}, {1.2f, b}});
}

std::shared_ptr<const AnimationClip> clapping() {
  // Applauding above the head.
  Pose shut, open;
  shut.arm(0, -150, -14, 30).arm(1, -150, -14, 30).set(Head, -12).lift(0, 0.02f);
  open.arm(0, -144, 14, 36).arm(1, -144, 14, 36).set(Head, -14).lift(0, -0.02f);
  shut.leg(0, 0, 4, -4, 5).leg(1, 0, 4, -4, 5);
  open.leg(0, 0, 8, -8, 5).leg(1, 0, 8, -8, 5);
  return Clip("clapping", 0.6f, true, {{0, shut}, {0.15f, open}, {0.3f, shut}, {0.45f, open}});
}

}  // namespace

const KeeperClips& KeeperClipSet() {
  static const KeeperClips c{
      idle(),            stepLeft(false), stepLeft(true), dive(false),    dive(true),
      run(),             scoop(),         block(false),   block(true),    chestCatch(false),
      chestCatch(true),  defeat(),        clapping(),     upCatch(false), upCatch(true),
  };
  return c;
}

}  // namespace pl::rig
