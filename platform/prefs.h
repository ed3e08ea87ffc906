// The preference store: persistent integer, float and text values by key. A value
// written is visible to every later read, in this run and in later runs; every write is
// committed at once. Each key holds one value of one kind; reading it as another kind
// returns the default. Main thread only.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace pl {

struct PlayerPrefs {
  // Integer under `key`, or `def` when absent or of another kind.
  static int GetInt(std::string_view key, int def = 0);
  // Stores an integer under `key` (replacing a value of any kind).
  static void SetInt(std::string_view key, int value);
  // Float under `key`, or `def` when absent or of another kind.
  static float GetFloat(std::string_view key, float def = 0.f);
  // Stores a float under `key`.
  static void SetFloat(std::string_view key, float value);
  // Text under `key`, or `def` when absent or of another kind.
  static std::string GetString(std::string_view key, std::string_view def = "");
  // Stores a text under `key`.
  static void SetString(std::string_view key, std::string_view value);
  // True when `key` holds a value of any kind.
  static bool HasKey(std::string_view key);
  // Removes `key` (nothing happens when absent).
  static void DeleteKey(std::string_view key);

  // Integer under `key` used as an index into a list of `count` entries: a stored value
  // outside [0, count) yields `def` with one warning line on stderr (once per stored
  // value and store: a screen that reads it at every visit does not repeat it).
  static int GetIndex(std::string_view key, int def, int count);
  // Float under `key` that must lie in [lo, hi] (a volume, a fraction): a stored value
  // outside it yields `def` with one warning line on stderr (once, as GetIndex).
  static float GetFloatInRange(std::string_view key, float def, float lo, float hi);

  // Text under `key` that must be one of `words`: anything else yields `def` with one
  // warning line on stderr naming the accepted words.
  static std::string GetChoice(std::string_view key, std::string_view def,
                               std::initializer_list<std::string_view> words);
};

}  // namespace pl
