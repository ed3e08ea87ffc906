// The back key of the menu and of the gameplay scene: which screen it backs out of, from
// the topmost down, and which button of that screen it presses. Used by the two scenes'
// builders once every panel exists.
#pragma once

#include "match/game_manager.h"
#include "match/replay/match_replay.h"
#include "match/screen/gameplay_ui_manager.h"
#include "menu/ui_manager.h"

namespace pl::scenes {

// Menu: closes the open dialog or panel (its close, no or start button), leaves the level
// card and then the level list, and at the main menu opens the exit question. A loading
// screen takes the key and does nothing.
void AddMenuBackKey(game::UIManager& hub);

// Gameplay: skips a replay, closes the reward dialog, backs out of the result cards,
// resumes a paused match, skips the tournament intro and pauses a match in play (P
// pauses and resumes too).
void AddGameplayBackKey(game::GameManager& hub, game::GamePlay_UIManager& ui, game::MatchReplay& replay);

}  // namespace pl::scenes
