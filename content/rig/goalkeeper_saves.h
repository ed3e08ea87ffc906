// The goalkeeper's match controller: the fifteen trigger states of the rig's goalkeeper
// with dives, steps, blocks and catches timed for saves. A save already playing is not
// restarted by its own trigger again (a forced dive after the same chosen dive): it plays
// on and the trigger is used up.
#pragma once

#include "platform/animation.h"

#include <memory>

namespace pl::rig {

// Built once and shared. Triggers and states are named as rig::keeper's fifteen names.
std::shared_ptr<const AnimatorController> GoalkeeperSavesController();

}  // namespace pl::rig
