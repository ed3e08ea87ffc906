/*
 * Reads the menu's three web addresses from a JSON data file and checks them on the way in: Load
 * verifies the structure, requireAddress each field, and the first failure throws, so no partly
 * filled MenuLinks is returned.
 */
#include "menu/links.h"

#include "platform/data_files.h"

namespace game {
using namespace pl;

namespace {

bool isWebAddress(const std::string& s) {
  const auto startsWith = [&](std::string_view p) { return s.size() > p.size() && s.compare(0, p.size(), p) == 0; };
  if (!startsWith("https://") && !startsWith("http://")) return false;
  for (char c : s)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

std::string requireAddress(const nlohmann::json& links, std::string_view file, const char* field) {
  const std::string name = std::string("links.") + field;
  if (!links.contains(field)) throw pl::DataFileError(file, name, "missing");
  const nlohmann::json& v = links[field];
  // Checked before get, which would throw the JSON library's own type error instead of one naming
  // the field.
  if (!v.is_string()) throw pl::DataFileError(file, name, "not a text");
  const std::string s = v.get<std::string>();
  if (!isWebAddress(s)) throw pl::DataFileError(file, name, "must be an http or https address");
  return s;
}

}  // namespace

MenuLinks MenuLinks::Load(std::string_view file) {
  const nlohmann::json doc = pl::LoadDataFile(file);
  if (!doc.is_object()) throw pl::DataFileError(file, "(top level)", "expected an object");
  if (!doc.contains("links")) throw pl::DataFileError(file, "links", "missing");
  const nlohmann::json& links = doc["links"];
  if (!links.is_object()) throw pl::DataFileError(file, "links", "expected an object");
  MenuLinks m;
  m.privacyPolicy = requireAddress(links, file, "privacyPolicy");
  m.moreGames = requireAddress(links, file, "moreGames");
  m.storePage = requireAddress(links, file, "storePage");
  return m;
}

}  // namespace game
