// The preference-store keys of the game, with the value a read returns when the key is
// absent. Every component that reads or writes the store names its key from here, so a
// key is spelt once.
#pragma once

#include <string>
#include <string_view>

namespace game::prefs {

// ---- Level hand-over from the menu to the gameplay scene --------------------------------
// Current level: zero-based index into the level catalogue.
inline constexpr std::string_view kLvlNum = "lvlNum";
inline constexpr int kLvlNumDefault = 0;
// Mode of the gameplay scene: 0 training, anything else tournament.
inline constexpr std::string_view kMatch = "match";
inline constexpr int kMatchDefault = 0;
// Index into the training layouts.
inline constexpr std::string_view kTrainingLvlNum = "trainingLvlNum";
inline constexpr int kTrainingLvlNumDefault = 0;
// 1: the next tournament match opens with its intro cut-scene.
inline constexpr std::string_view kShowTimeLine = "showTimeLine";
inline constexpr int kShowTimeLineDefault = 0;
// Not 0: the tournament match is a short match.
inline constexpr std::string_view kShortMatch = "shortmatch";
inline constexpr int kShortMatchDefault = 0;
// Index into the short-match layouts.
inline constexpr std::string_view kTShortLvlNum = "tShortLvlNum";
inline constexpr int kTShortLvlNumDefault = 0;
// Kits (0..2) of the user's team, the opponents and the goalkeeper.
inline constexpr std::string_view kPTexture = "PTexture";
inline constexpr std::string_view kOTexture = "OTexture";
inline constexpr std::string_view kGKTexture = "GKTexture";
inline constexpr int kTextureDefault = 0;

// ---- Settings and profile ----------------------------------------------------------------
// Drawing quality: "auto", "low" or "high" (anything else reads as auto, with a warning).
inline constexpr std::string_view kQuality = "quality";
inline constexpr std::string_view kQualityDefault = "auto";
// Master volume 0..1.
inline constexpr std::string_view kSoundVol = "soundVol";
inline constexpr float kSoundVolDefault = 0.f;
// Chosen pitch colour 0..6.
inline constexpr std::string_view kGroundColour = "groundColour";
inline constexpr int kGroundColourDefault = 0;
// The pitch colour tile last touched.
inline constexpr std::string_view kClick = "click";
inline constexpr int kClickDefault = 0;
// 1 once the main menu's start button has been used.
inline constexpr std::string_view kFirst = "first";
inline constexpr int kFirstDefault = 0;
// Not 0: the automatic profile prompt has been shown.
inline constexpr std::string_view kGameStart = "gamestart";
inline constexpr int kGameStartDefault = 0;
// The user's name and avatar index.
inline constexpr std::string_view kPlayerName = "playername";
inline constexpr std::string_view kPlayerNameDefault = "John";
inline constexpr std::string_view kPlayerImgNum = "playerImgNum";
inline constexpr int kPlayerImgNumDefault = 0;
// Written by the level-type buttons, read nowhere.
inline constexpr std::string_view kLevelNum = "levelNum";
inline constexpr int kLevelNumDefault = 0;
// 0.0 at every start-up, read nowhere.
inline constexpr std::string_view kGameCompleted = "gamecompleted";
inline constexpr float kGameCompletedDefault = 0.f;
// Not 0: the consent prompt has been answered.
inline constexpr std::string_view kIsConsentBox = "isConsentBox";
inline constexpr int kIsConsentBoxDefault = 0;
// Consent answer as text ("0" accepted, "1" declined); read as an integer, -1 if absent.
inline constexpr std::string_view kNpa = "npa";
inline constexpr int kNpaDefault = -1;

// ---- Keys built from a number ------------------------------------------------------------
// Played key of level `lvlNum` ("lp3"); 1 once the level has been won.
inline std::string LevelPlayedKey(int lvlNum) { return "lp" + std::to_string(lvlNum); }
// Unlock key of level `lvlNum` ("lu3"); 1 once the level is unlocked.
inline std::string LevelUnlockKey(int lvlNum) { return "lu" + std::to_string(lvlNum); }
// Unlock key of pitch colour `colour` ("button4"); 1 once the colour is unlocked.
inline std::string ColourUnlockKey(int colour) { return "button" + std::to_string(colour); }

}  // namespace game::prefs
