// The goal replay of the gameplay scene: its recorder and player, its camera, the stand-ins'
// parent, the faint path lines, the REPLAY button on the match screen and the replay's own
// screen. Used by the gameplay scene's builder once the match screen is complete.
#pragma once

#include "match/screen/gameplay_ui_manager.h"
#include "match/game_manager.h"
#include "match/replay/match_replay.h"
#include "platform/render.h"

namespace pl::scenes {

// Builds the replay for the scene whose hub, match screen (complete) and main camera are
// given, and returns its player. Everything built belongs to the scene and starts hidden.
game::MatchReplay& BuildReplay(game::GameManager& hub, game::GamePlay_UIManager& ui, Camera& mainCamera);

}  // namespace pl::scenes
