// The script player's replay commands: `replay open` (as the REPLAY button), `replay skip`
// (as a tap during the replay) and `replay save FILE` (as KEEP CLIP, into FILE).
#pragma once

#include "app/script_commands.h"

#include <string>

namespace pl::app {

// Checks a `replay` command's arguments; returns a problem or "".
std::string CheckReplayCommand(const ScriptCommand& c);
// Plays a `replay` command. With nothing recorded (or no gameplay scene) it does nothing.
bool RunReplayCommand(ScriptContext& ctx, const ScriptCommand& c, std::string* failure);

}  // namespace pl::app
