// Checked reads of the stored settings that the menu and the match share. A value that
// is absent reads as its default; a value out of range (or not a number) falls back to
// the default with one warning line and the default is stored in its place, so the next
// read is clean and the warning is not repeated.
#pragma once

#include "base/pref_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

// Volume a fresh installation plays at.
inline constexpr float kDefaultVolume = 1.f;

// The stored master volume, 0..1; full volume when none is stored.
inline float StoredVolume() {
  if (!pl::PlayerPrefs::HasKey(prefs::kSoundVol)) return kDefaultVolume;
  const float v = pl::PlayerPrefs::GetFloat(prefs::kSoundVol, -1.f);
  if (std::isfinite(v) && v >= 0.f && v <= 1.f) return v;
  pl::Debug::LogWarning("prefs: \"soundVol\" holds " + std::to_string(v) + ", outside 0..1; using 1");
  pl::PlayerPrefs::SetFloat(prefs::kSoundVol, kDefaultVolume);
  return kDefaultVolume;
}

// The stored current level as an index into a catalogue of `count` levels: a number
// before the first level reads as the first, one past the end as the last.
inline int StoredLevel(int count) {
  const int v = pl::PlayerPrefs::GetInt(prefs::kLvlNum, prefs::kLvlNumDefault);
  if (count <= 0) return 0;
  if (v >= 0 && v < count) return v;
  const int clamped = std::clamp(v, 0, count - 1);
  pl::Debug::LogWarning("prefs: \"lvlNum\" holds " + std::to_string(v) + ", outside 0.." + std::to_string(count - 1) +
                        "; using " + std::to_string(clamped));
  pl::PlayerPrefs::SetInt(prefs::kLvlNum, clamped);
  return clamped;
}

}  // namespace game
