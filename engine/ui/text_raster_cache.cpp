/*
 * Finds rasters by a linear scan over a fixed array in which a rising clock stamps each hit and
 * each store, so an entry stamped 0 is free and the smallest stamp marks the one to replace.
 */
#include "engine/ui/text_raster_cache.h"

#include <array>
#include <string>

namespace pl::ui {
namespace {

struct Entry {
  std::string text;
  TextRasterKey key;  // key.text views `text`
  TextRaster raster;
  unsigned long long lastUse = 0;  // 0: empty
};

struct Cache {
  std::array<Entry, kTextRasterCapacity> entries;
  unsigned long long clock = 0;
};

Cache& cache() {
  static Cache c;
  return c;
}

}  // namespace

TextRaster FindTextRaster(const TextRasterKey& key) {
  Cache& c = cache();
  for (Entry& e : c.entries)
    if (e.lastUse != 0 && e.key == key) {
      e.lastUse = ++c.clock;
      return e.raster;
    }
  return {};
}

void KeepTextRaster(const TextRasterKey& key, const TextRaster& raster) {
  Cache& c = cache();
  Entry* slot = &c.entries[0];
  for (Entry& e : c.entries) {
    if (e.lastUse == 0) {
      slot = &e;
      break;
    }
    if (e.lastUse < slot->lastUse) slot = &e;
  }
  slot->text.assign(key.text);
  slot->key = key;
  // The copied view still points at the caller's characters, so it is moved to the entry's own
  // text.
  slot->key.text = slot->text;
  slot->raster = raster;
  slot->lastUse = ++c.clock;
}

void ClearTextRasters() {
  for (Entry& e : cache().entries) e = Entry{};
}

}  // namespace pl::ui
