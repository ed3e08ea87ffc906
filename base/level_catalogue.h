// The level catalogue: one record per level, in level order, with its description, read
// from data/levels.json. The records are plain values: the level buttons of the menu copy
// theirs, and the catalogue itself stays readable after the menu scene is gone (the
// gameplay scene's level-won screen reads the key names and flags).
//
//   { "levels": [ { "kind": "training", "trainingLvlNum": 0, "unlockByDefault": true,
//                   "description": "..." },
//                 { "kind": "tournament", "short": true, "tournamentShortLvlNum": 1,
//                   "description": "..." }, ... ] }
#pragma once

#include "base/level_play.h"
#include "platform/data_files.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

// One level. `lvlNum` equals the record's position in the catalogue; the two key names
// are built from it once, when the catalogue is read, and used as they are afterwards.
struct LevelRecord {
  // Zero-based level number (shown to the user as lvlNum + 1).
  int lvlNum = 0;
  // Playable without being unlocked.
  bool unlockByDefault = false;
  // True: a training level; false: a tournament level.
  bool traingLvlBool = true;
  // Tournament level: true for a short match.
  bool tournamentShortLvlBool = false;
  // Training level: index of its training layout.
  int trainingLvlNum = 0;
  // Short match: index of its short-match layout.
  int tournamentShortLvlNum = 0;
  // Names of the played key ("lp" + lvlNum) and the unlock key ("lu" + lvlNum).
  std::string levelPlayedPrefs;
  std::string levelUnlockPrefs;
  // The level card's description.
  std::string description;
  // How the level plays: difficulty, opponents, goals, keeper, wall (see level_play.h).
  LevelPlay play;

  // Playable: unlocked by default or its unlock key holds 1 (reads the store).
  bool unlock() const;
  // Won at least once: its played key holds 1 (reads the store).
  bool played() const;
};

// Least number of levels a catalogue must hold: after the last level is won with every
// level unlocked, the current level is drawn from 1..19.
inline constexpr int kMinCatalogueLevels = 20;

// Checks a parsed document and builds the records. Throws pl::DataFileError naming the
// field at fault (`file` names the file in the message): "levels" missing or holding fewer
// than 20 entries; an entry that is not an object; "kind" other than "training" or
// "tournament"; a training level without a whole "trainingLvlNum" of 0 or more; a short
// tournament level without a whole "tournamentShortLvlNum" of 0 or more; "short" or
// "unlockByDefault" not a bool; "description" missing or not a text; a malformed "play"
// object (ParseLevelPlay); no level unlocked by default.
std::vector<LevelRecord> ParseLevelCatalogue(const nlohmann::json& doc, std::string_view file = "levels.json");
// Checks the records' references against the layouts the scene is built from: every
// trainingLvlNum below `trainingLayouts`, every tournamentShortLvlNum below
// `shortLayouts`, every formation of a full match below `formations`. Throws
// pl::DataFileError naming the level's field.
void CheckLevelReferences(const std::vector<LevelRecord>& records, std::size_t trainingLayouts,
                          std::size_t shortLayouts, std::size_t formations, std::string_view file = "levels.json");
// Reads data/levels.json (see ParseLevelCatalogue).
std::vector<LevelRecord> LoadLevelCatalogue();

// The catalogue published for the rest of the process (the level selection's records),
// read from data/levels.json when nothing has been published yet.
std::vector<LevelRecord>& PublishedCatalogue();

// After the last level is won: unlocks the lowest locked level of the published
// catalogue and makes it current, or draws the current level from 1..19 when none is
// locked (the level selection's checkForLowestunlockLvlFunc).
void UnlockLowestLockedLevel();

// Writes the progress of winning level `lvlNum` of the published level catalogue
// (PublishedCatalogue()): its played key; then the next level's unlock key and
// "lvlNum" = lvlNum + 1, or, after the last level, the lowest-unlock search
// (UnlockLowestLockedLevel). A level outside the catalogue counts
// as the nearest real level, with one warning line.
void RecordLevelWon(int lvlNum);

}  // namespace game
