/*
 * Maps a script line's first argument onto the live match replay; the arguments must already have
 * passed the check, because the run step indexes them unchecked.
 */
#include "app/script_replay.h"

#include "match/replay/match_replay.h"

namespace pl::app {

std::string CheckReplayCommand(const ScriptCommand& c) {
  const auto& a = c.args;
  if (a.size() == 1 && (a[0] == "open" || a[0] == "skip")) return "";
  if (a.size() == 2 && a[0] == "save") return "";
  return "replay takes open, skip or save FILE";
}

bool RunReplayCommand(ScriptContext&, const ScriptCommand& c, std::string*) {
  game::MatchReplay* replay = game::MatchReplay::instance.get();
  if (!replay) return true;
  const std::string& what = c.args[0];
  // Whatever is neither open nor skip is taken as save.
  if (what == "open") replay->watchReplayFunc();
  else if (what == "skip") replay->skipReplayFunc();
  else replay->SaveClip(c.args[1]);
  return true;
}

}  // namespace pl::app
