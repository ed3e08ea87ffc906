#include "content/rig/goalkeeper_saves.h"

#include "content/rig/clips.h"
#include "content/rig/rig.h"

namespace pl::rig {
namespace {

TransitionDesc onTrigger(const std::string& trigger, float fade, bool toSelf) {
  TransitionDesc t;
  t.to = trigger;
  t.conditions = {{trigger}};
  t.duration = fade;
  t.canTransitionToSelf = toSelf;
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
    const KeeperClips& c = KeeperClipSet();
    const ClipPtr clips[] = {c.idle,      c.stepLeft,   c.stepRight,  c.diveLeft,   c.diveRight,
                             c.run,       c.scoop,      c.blockLeft,  c.blockRight, c.catchLeft,
                             c.catchRight, c.defeat,    c.clapping,   c.upCatchLeft, c.upCatchRight};
    ControllerDesc d;
    d.name = "goalkeeper saves";
    const auto& names = TriggerNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string& n = names[i];
      d.parameters.push_back({n});
      d.states.push_back({n, clips[i]});
      const bool save = n != kIdle && n != kRunForward && n != kDefeat && n != kClapping;
      d.transitions.push_back(onTrigger(n, save ? 0.05f : 0.2f, !save));
      if (save) d.transitions.push_back(backToIdle(n));
    }
    d.defaultState = kIdle;
    return AnimatorController::Create(d);
  }();
  return controller;
}

}  // namespace pl::rig
