// The goalkeeper's saves, timed against real shots: a low explosive dive whose body and
// gloves sweep the height shots arrive at and reach just inside a post, a short block
// that keeps the body behind a ball struck at him, and catches at chest height and above
// the head. Left-hand clips are authored ("left" is the keeper's own left, local −x);
// right-hand ones are their mirror images. Idle, side steps, run, scoop and the two
// reactions are the rig's own.
#include "content/rig/goalkeeper_saves.h"

#include "content/rig/clips.h"
#include "content/rig/pose.h"
#include "content/rig/rig.h"

#include <string>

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

struct SaveClips {
  ClipPtr diveLeft = dive(false), diveRight = dive(true);
  ClipPtr blockLeft = block(false), blockRight = block(true);
  ClipPtr catchLeft = chestCatch(false), catchRight = chestCatch(true);
  ClipPtr upLeft = upCatch(false), upRight = upCatch(true);
};

TransitionDesc onTrigger(const std::string& trigger, float fade, bool save) {
  TransitionDesc t;
  t.to = trigger;
  t.conditions = {{trigger}};
  t.duration = fade;
  // A save already playing goes on when its trigger comes again (the side volume after
  // the same chosen dive), and the trigger is used up rather than left for later.
  t.canTransitionToSelf = !save;
  t.consumeWhenPlaying = save;
  return t;
}

TransitionDesc backToIdle(const std::string& from) {
  TransitionDesc t;
  t.from = from;
  t.to = keeper::kIdle;
  t.hasExitTime = true;
  t.exitTime = 0.96f;
  t.duration = 0.25f;
  return t;
}

}  // namespace

std::shared_ptr<const AnimatorController> GoalkeeperSavesController() {
  static const auto controller = [] {
    using namespace keeper;
    const KeeperClips& k = KeeperClipSet();
    const SaveClips s;
    const ClipPtr clips[] = {k.idle,      k.stepLeft,   k.stepRight,  s.diveLeft,   s.diveRight,
                             k.run,       k.scoop,      s.blockLeft,  s.blockRight, s.catchLeft,
                             s.catchRight, k.defeat,    k.clapping,   s.upLeft,     s.upRight};
    ControllerDesc d;
    d.name = "goalkeeper saves";
    const auto& names = TriggerNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string& n = names[i];
      const bool save = n != kIdle && n != kRunForward && n != kDefeat && n != kClapping;
      d.parameters.push_back({n});
      d.states.push_back({n, clips[i]});
      d.transitions.push_back(onTrigger(n, save ? 0.05f : 0.2f, save));
      if (save) d.transitions.push_back(backToIdle(n));
    }
    d.defaultState = kIdle;
    return AnimatorController::Create(d);
  }();
  return controller;
}

}  // namespace pl::rig
