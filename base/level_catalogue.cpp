/*
 * Turns the parsed level document into records, shares one lazily loaded set of them across the
 * process and writes the progress of a win to the player preferences. Parsing throws at the first
 * bad field, so a caller gets the whole list or nothing. Layout references are checked in a
 * separate pass, because the parser is not told how many layouts exist. Whether a level is played
 * or unlocked is not stored in its record: the record carries key names and asks the preferences
 * at each call.
 */
#include "base/level_catalogue.h"

#include "base/pref_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"

#include <algorithm>
#include <cmath>

namespace game {
using namespace pl;
namespace {

using pl::DataFileError;

// Builds the path shown in an error, so entry 3 and "kind" give "levels[3].kind".
std::string at(std::size_t i, std::string_view field) {
  return "levels[" + std::to_string(i) + "]." + std::string(field);
}

// A whole number of 0 or more.
int requireIndex(const nlohmann::json& entry, std::string_view file, std::size_t i, std::string_view field) {
  // The limit of 1000000 says nothing about real layouts; CheckLevelReferences compares the index
  // with their number later.
  if (!entry.contains(field)) throw DataFileError(file, at(i, field), "missing");
  return pl::CheckWholeNumber(entry[std::string(field)], file, at(i, field), 0, 1000000);
}

// An absent member reads as false, but a present one must be a JSON boolean: 1, "true" and null
// all throw.
bool optionalBool(const nlohmann::json& entry, std::string_view file, std::size_t i, std::string_view field) {
  if (!entry.contains(field)) return false;
  const nlohmann::json& v = entry[std::string(field)];
  if (!v.is_boolean()) throw DataFileError(file, at(i, field), "not true or false");
  return v.get<bool>();
}

}  // namespace

bool LevelRecord::unlock() const {
  // The default flag is tested first, so such a level stays open even when its key holds 0.
  return unlockByDefault || pl::PlayerPrefs::GetInt(levelUnlockPrefs, 0) == 1;
}

bool LevelRecord::played() const { return pl::PlayerPrefs::GetInt(levelPlayedPrefs, 0) == 1; }

std::vector<LevelRecord> ParseLevelCatalogue(const nlohmann::json& doc, std::string_view file) {
  if (!doc.is_object()) throw DataFileError(file, "(top level)", "expected an object");
  const nlohmann::json& list = pl::RequireArray(doc, file, "levels");
  if (list.size() < static_cast<std::size_t>(kMinCatalogueLevels))
    throw DataFileError(file, "levels", "needs at least " + std::to_string(kMinCatalogueLevels) + " levels");

  std::vector<LevelRecord> records;
  records.reserve(list.size());
  bool anyOpen = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& e = list[i];
    if (!e.is_object()) throw DataFileError(file, "levels[" + std::to_string(i) + "]", "expected an object");
    LevelRecord r;
    // The number comes from the position, so moving an entry in the file also changes which saved
    // progress it picks up.
    r.lvlNum = static_cast<int>(i);
    if (!e.contains("kind") || !e["kind"].is_string()) throw DataFileError(file, at(i, "kind"), "missing");
    const std::string kind = e["kind"].get<std::string>();
    if (kind == "training") {
      r.traingLvlBool = true;
      r.trainingLvlNum = requireIndex(e, file, i, "trainingLvlNum");
    } else if (kind == "tournament") {
      r.traingLvlBool = false;
      r.tournamentShortLvlBool = optionalBool(e, file, i, "short");
      // A full match keeps index 0 here, and the reference check passes over it.
      if (r.tournamentShortLvlBool) r.tournamentShortLvlNum = requireIndex(e, file, i, "tournamentShortLvlNum");
    } else {
      throw DataFileError(file, at(i, "kind"), "must be \"training\" or \"tournament\"");
    }
    r.unlockByDefault = optionalBool(e, file, i, "unlockByDefault");
    anyOpen = anyOpen || r.unlockByDefault;
    if (!e.contains("description") || !e["description"].is_string())
      throw DataFileError(file, at(i, "description"), "missing or not a text");
    r.description = e["description"].get<std::string>();
    // Must follow the kind branch: the two flags set there decide which play members are required.
    r.play = ParseLevelPlay(e, file, i, r.traingLvlBool, r.tournamentShortLvlBool);
    r.levelPlayedPrefs = prefs::LevelPlayedKey(r.lvlNum);
    r.levelUnlockPrefs = prefs::LevelUnlockKey(r.lvlNum);
    records.push_back(std::move(r));
  }
  if (!anyOpen) throw DataFileError(file, "levels", "no level is unlocked by default");
  return records;
}

void CheckLevelReferences(const std::vector<LevelRecord>& records, std::size_t trainingLayouts,
                          std::size_t shortLayouts, std::size_t formations, std::string_view file) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    const LevelRecord& r = records[i];
    // With 5 layouts, index 4 passes and 5 throws. The cast would turn a negative index into a
    // huge one, which also throws.
    if (r.traingLvlBool && static_cast<std::size_t>(r.trainingLvlNum) >= trainingLayouts)
      throw DataFileError(file, at(i, "trainingLvlNum"), "no such training layout");
    if (!r.traingLvlBool && r.tournamentShortLvlBool && static_cast<std::size_t>(r.tournamentShortLvlNum) >= shortLayouts)
      throw DataFileError(file, at(i, "tournamentShortLvlNum"), "no such short-match layout");
    if (!r.traingLvlBool && !r.tournamentShortLvlBool)
      for (std::size_t k = 0; k < r.play.formations.size(); ++k)
        if (static_cast<std::size_t>(r.play.formations[k]) >= formations)
          throw DataFileError(file, at(i, "play.formations[" + std::to_string(k) + "]"), "no such formation");
  }
}

std::vector<LevelRecord> LoadLevelCatalogue() {
  return ParseLevelCatalogue(pl::LoadDataFile("levels.json"), "levels.json");
}

std::vector<LevelRecord>& PublishedCatalogue() {
  // A load that throws leaves this empty, so the next call tries again. Callers share this one
  // vector, and changing it affects references they already hold.
  static std::vector<LevelRecord> records;
  // A gameplay scene started before any menu (a developer run) reads the designers' file.
  if (records.empty()) records = LoadLevelCatalogue();
  return records;
}

void UnlockLowestLockedLevel() {
  const auto& records = PublishedCatalogue();
  for (const LevelRecord& r : records) {
    // Records are in level order, so the first locked one found is the lowest.
    if (r.unlock()) continue;
    pl::PlayerPrefs::SetInt(r.levelUnlockPrefs, 1);
    pl::PlayerPrefs::SetInt(prefs::kLvlNum, r.lvlNum);
    return;
  }
  // The upper bound is exclusive: 1 to 19 can come out, and 19 is still a valid index in the
  // smallest catalogue allowed.
  pl::PlayerPrefs::SetInt(prefs::kLvlNum, pl::Random::Range(1, 20));
}

void RecordLevelWon(int lvlNum) {
  const std::vector<LevelRecord>& catalogue = PublishedCatalogue();
  const int count = static_cast<int>(catalogue.size());
  // With no levels, std::clamp below would get an upper bound of -1 under a lower bound of 0,
  // which is undefined.
  if (count == 0) return;
  if (lvlNum < 0 || lvlNum >= count) {
    // The hub clamps the stored level at its start, so this is a caller's slip: the
    // nearest real level is recorded, never level 0 for a level past the end.
    const int clamped = std::clamp(lvlNum, 0, count - 1);
    pl::Debug::LogWarning("won level " + std::to_string(lvlNum) + " is not in the level catalogue of " +
                      std::to_string(count) + " levels; recording level " + std::to_string(clamped));
    lvlNum = clamped;
  }
  pl::PlayerPrefs::SetInt(catalogue[static_cast<std::size_t>(lvlNum)].levelPlayedPrefs, 1);
  // Of 20 levels, winning 18 unlocks 19 and makes it current; winning 19 has no successor and
  // starts the search.
  if (lvlNum < count - 1) {
    pl::PlayerPrefs::SetInt(catalogue[static_cast<std::size_t>(lvlNum + 1)].levelUnlockPrefs, 1);
    pl::PlayerPrefs::SetInt(prefs::kLvlNum, lvlNum + 1);
  } else {
    UnlockLowestLockedLevel();
  }
}

}  // namespace game
