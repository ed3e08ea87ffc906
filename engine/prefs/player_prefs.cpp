// PlayerPrefs on top of the installed PrefsStore.
#include "engine/prefs/prefs_store.h"
#include "platform/checked_number.h"
#include "platform/engine.h"
#include "platform/prefs.h"

#include <set>
#include <string>

namespace pl {

namespace {
// The engine's preference service; replaced by main() and by tests.
std::unique_ptr<PrefsStore>& installed() {
  static std::unique_ptr<PrefsStore> store;
  return store;
}

// The out-of-range values already reported for the installed store ("key=value"): a
// value read at every visit of a screen is reported once.
std::set<std::string>& reported() {
  static std::set<std::string> seen;
  return seen;
}

// The key and value together decide what counts as reported: "level=7" warns once however often it
// is read, while a later "level=9" warns again. The insert and the test are one step, since
// insert() tells whether the entry was new.
void warnOutOfRange(std::string_view key, const std::string& value, const std::string& range, const std::string& def) {
  if (!reported().insert(std::string(key) + "=" + value).second) return;
  Debug::LogWarning("prefs: \"" + std::string(key) + "\" holds " + value + ", " + range + "; using " + def);
}
}  // namespace

// The old store is moved out before the new one goes in, so the caller receives it still open and
// owns it. Forgetting the reported values lets the new store warn about its own, even where they
// equal the old ones.
std::unique_ptr<PrefsStore> SetPlayerPrefsStore(std::unique_ptr<PrefsStore> store) {
  std::unique_ptr<PrefsStore> previous = std::move(installed());
  installed() = std::move(store);
  reported().clear();
  return previous;
}

// Creates the fallback on first use, and again after a null store was installed. The reference is
// good only while that store stays alive, so fetch it anew rather than keep it across
// SetPlayerPrefsStore().
PrefsStore& PlayerPrefsStore() {
  auto& s = installed();
  if (!s) s = PrefsStore::OpenMemory();
  return *s;
}

// The default stands in for a missing key and also for a key of another kind or a number that does
// not fit an int, as the store reports all three as nothing.
int PlayerPrefs::GetInt(std::string_view key, int def) { return PlayerPrefsStore().GetInt(key).value_or(def); }
void PlayerPrefs::SetInt(std::string_view key, int value) { PlayerPrefsStore().SetInt(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float def) {
  return PlayerPrefsStore().GetFloat(key).value_or(def);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) { PlayerPrefsStore().SetFloat(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
  if (auto v = PlayerPrefsStore().GetText(key)) return std::move(*v);
  return std::string(def);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { PlayerPrefsStore().SetText(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return PlayerPrefsStore().KindOf(key).has_value(); }
void PlayerPrefs::DeleteKey(std::string_view key) { PlayerPrefsStore().Delete(key); }

std::string PlayerPrefs::GetChoice(std::string_view key, std::string_view def,
                                   std::initializer_list<std::string_view> words) {
  // An absent key is normal and returns the default without a warning.
  if (!HasKey(key)) return std::string(def);
  const std::string v = GetString(key, def);
  std::string accepted;
  // The list of accepted words grows as the comparison proceeds, so it is complete only when no
  // word matched, which is when the warning needs it.
  for (std::string_view w : words) {
    if (v == w) return v;
    if (!accepted.empty()) accepted += ", ";
    accepted += w;
  }
  Debug::LogWarning("prefs: \"" + std::string(key) + "\" holds \"" + v + "\", not one of " + accepted + "; using " +
                    std::string(def));
  return std::string(def);
}

// Accepts 0 to count - 1: with count 5, 4 is returned and 5 gives the default. A count of 0
// accepts nothing. The default itself is not checked against count.
int PlayerPrefs::GetIndex(std::string_view key, int def, int count) {
  const std::optional<int> v = PlayerPrefsStore().GetInt(key);
  if (!v) return def;
  if (*v >= 0 && *v < count) return *v;
  std::string range = count > 0 ? "outside 0.." + std::to_string(count - 1) : "but the list is empty";
  warnOutOfRange(key, std::to_string(*v), range, std::to_string(def));
  return def;
}

// Both bounds are accepted. An infinity passes the store's GetFloat() and is turned down here when
// the bounds are finite.
float PlayerPrefs::GetFloatInRange(std::string_view key, float def, float lo, float hi) {
  const std::optional<float> v = PlayerPrefsStore().GetFloat(key);
  if (!v) return def;
  if (*v >= lo && *v <= hi) return *v;
  warnOutOfRange(key, std::to_string(*v), "outside " + RangeText(lo, hi), std::to_string(def));
  return def;
}

}  // namespace pl
