// The rig's clips, baked once (internal to the rig library, shared with its tests and
// benchmarks).
#pragma once

#include "platform/animation.h"

#include <memory>

namespace pl::rig {

using ClipPtr = std::shared_ptr<const AnimationClip>;

struct OutfieldClips {
  ClipPtr idle, idleLook, idleBounce, run, jog, jogBackward, jogLeft, jogRight, kick, header, clap, anger;
};
const OutfieldClips& OutfieldClipSet();

struct KeeperClips {
  ClipPtr idle, stepLeft, stepRight, diveLeft, diveRight, run, scoop, blockLeft, blockRight, catchLeft,
      catchRight, defeat, clapping, upCatchLeft, upCatchRight;
};
const KeeperClips& KeeperClipSet();

}  // namespace pl::rig
