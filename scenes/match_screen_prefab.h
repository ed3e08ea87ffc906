// The match screen's panels and controls beyond the score and the message: the pause
// button, the countdown and the pause panel's buttons, the loading screen, the level-won
// screen with its victory cut-scenes, the level-lost screen with its rewarded retry, the
// final panel of a lost level and the rewarded-advertisement dialog. Used by the gameplay
// scene's builder once its hub, match screen and sounds exist.
#pragma once

#include "match/screen/gameplay_sound_manager.h"
#include "match/screen/gameplay_ui_manager.h"
#include "match/game_manager.h"

namespace pl::scenes {

// Completes the match screen of `ui` (whose gamePlayUI canvas, pause_Panel, levelFail_Img
// and missOrOutTxt are set) and fills the hub's win object (winigtimeline) with the victory
// sequence. Creates the ad service when none lives (a run started in the gameplay scene).
// Everything built belongs to the scene; the panels start hidden.
void BuildMatchScreen(game::GameManager& hub, game::GamePlay_UIManager& ui, game::GamePlay_SoundManager& sound);

}  // namespace pl::scenes
