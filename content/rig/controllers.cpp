// The two controller assets of the rig.
#include "content/rig/clips.h"
#include "content/rig/rig.h"

namespace pl::rig {
namespace {

// Leaves the source state unset, so the trigger can fire from whichever state is playing. Both
// controllers build their triggered moves with it. The fade is the blend time into the target,
// shorter for moves that must start at once.
TransitionDesc onTrigger(const char* trigger, const char* to, float fade = 0.12f) {
  TransitionDesc t;
  t.to = to;
  t.conditions = {{trigger}};
  t.duration = fade;
  return t;
}

// Sets no condition, so only the playing time of the source state starts it. The exit time counts
// in lengths of the clip: 1 is one full play, 3 is three loops, and 0.95 starts the blend just
// before the end.
TransitionDesc afterPlay(const char* from, const char* to, float fade = 0.2f, float exitTime = 1.f) {
  TransitionDesc t;
  t.from = from;
  t.to = to;
  t.hasExitTime = true;
  t.exitTime = exitTime;
  t.duration = fade;
  return t;
}

}  // namespace

// Built on the first call and kept in a function-local static, so later calls return the same
// shared controller.
std::shared_ptr<const AnimatorController> OutfieldController() {
  static const auto controller = [] {
    using namespace outfield;
    const OutfieldClips& c = OutfieldClipSet();
    ControllerDesc d;
    d.name = "outfield player";
    d.staggerEntry = true;  // twenty-two players must not breathe in step
    d.parameters = {{kMovement, ParameterType::Float}, {kRunForward}, {kRun}, {kKick}, {kHeader},
                    {kClap},                           {kAnger},      {kIdle}};
    // Transitions find states by these names, so a renamed state must be renamed in the lists
    // below too.
    d.states = {{"idle", c.idle},
                {"idle look", c.idleLook},
                {"idle bounce", c.idleBounce},
                {"jog forward", c.jog},
                {"jog backward", c.jogBackward},
                {"jog left", c.jogLeft},
                {"jog right", c.jogRight},
                {"run forward", c.run},
                {"kick", c.kick},
                {"header", c.header},
                {"clap", c.clap},
                {"anger", c.anger}};
    d.defaultState = "idle";
    d.transitions = {onTrigger(kRunForward, "run forward", 0.15f), onTrigger(kRun, "run forward", 0.15f),
                     onTrigger(kKick, "kick", 0.08f),
                     onTrigger(kHeader, "header", 0.08f),          onTrigger(kClap, "clap", 0.2f),
                     onTrigger(kAnger, "anger", 0.2f),             onTrigger(kIdle, "idle", 0.2f)};
    // Locomotion: each standing or jogging state goes to the one its movement value names.
    const char* locomotion[] = {"idle", "jog forward", "jog backward", "jog left", "jog right"};
    const char* idles[] = {"idle", "idle look", "idle bounce"};
    // Adds one transition for each movement value except the state's own. With self 3, "jog left"
    // gets exits for 0, 1, 2 and 4. The value must equal a whole number, as 1.5 selects nothing.
    auto addMoves = [&](const char* from, int self) {
      for (int m = 0; m < 5; ++m) {
        if (m == self) continue;
        TransitionDesc t;
        t.from = from;
        t.to = locomotion[m];
        t.conditions = {{kMovement, ConditionMode::Equals, static_cast<float>(m)}};
        t.duration = 0.2f;
        d.transitions.push_back(t);
      }
    };
    for (int m = 1; m < 5; ++m) addMoves(locomotion[m], m);
    // All three idles count as movement 0, so a player standing still is not pulled out of the
    // look or the bounce.
    for (const char* i : idles) addMoves(i, 0);
    // Standing still for a while: look around, bounce on the toes, settle again.
    d.transitions.push_back(afterPlay("idle", "idle look", 0.3f, 3.f));
    d.transitions.push_back(afterPlay("idle look", "idle bounce", 0.3f));
    d.transitions.push_back(afterPlay("idle bounce", "idle", 0.3f));
    // Kick and header return to idle by themselves, and the movement value then leads on from
    // there. Run, clap and anger have no timed exit and last until another trigger.
    d.transitions.push_back(afterPlay("kick", "idle", 0.2f, 0.95f));
    d.transitions.push_back(afterPlay("header", "idle", 0.2f, 0.95f));
    return AnimatorController::Create(d);
  }();
  return controller;
}

// The order is a contract: GoalkeeperController pairs these names with its clips by index.
const std::vector<std::string>& keeper::TriggerNames() {
  static const std::vector<std::string> names{
      kIdle,          kLeftSideSteps, kRightSideSteps, kLeftDiving, kRightDiving,
      kRunForward,    kScoop,         kLeftBodyBlock,  kRightBodyBlock, kLeftCatch,
      kRightCatch,    kDefeat,        kClapping,       kLeftUpCatch, kRightUpCatch};
  return names;
}

std::shared_ptr<const AnimatorController> GoalkeeperController() {
  static const auto controller = [] {
    using namespace keeper;
    const KeeperClips& c = KeeperClipSet();
    // Same order and length as TriggerNames(), so index 3 is the left dive in both. A name added
    // there needs its clip here.
    const ClipPtr clips[] = {c.idle,      c.stepLeft,   c.stepRight,  c.diveLeft,   c.diveRight,
                             c.run,       c.scoop,      c.blockLeft,  c.blockRight, c.catchLeft,
                             c.catchRight, c.defeat,    c.clapping,   c.upCatchLeft, c.upCatchRight};
    ControllerDesc d;
    d.name = "goalkeeper";
    const auto& names = TriggerNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string& n = names[i];
      // True for the side steps and the scoop as well as the dives, blocks and catches. The four
      // excluded states can restart on their own trigger and have no timed return.
      const bool save = n != kIdle && n != kRunForward && n != kDefeat && n != kClapping;
      d.parameters.push_back({n});
      d.states.push_back({n, clips[i]});
      TransitionDesc t = onTrigger(n.c_str(), n.c_str(), save ? 0.05f : 0.2f);
      // A save already playing goes on when its trigger comes again (the side volume
      // after the same chosen dive), and the trigger is used up rather than left for later.
      t.canTransitionToSelf = !save;
      t.consumeWhenPlaying = save;
      d.transitions.push_back(t);
      // Saves and the scoop end in the ready stance.
      if (save) d.transitions.push_back(afterPlay(n.c_str(), kIdle, 0.25f, 0.96f));
    }
    d.defaultState = kIdle;
    return AnimatorController::Create(d);
  }();
  return controller;
}

}  // namespace pl::rig
