// The links part of the build settings (data/build_settings.json):
//   { "links": { "privacyPolicy": "https://...", "moreGames": "https://...",
//                "storePage": "https://..." } }
#pragma once

#include <string>
#include <string_view>

namespace game {

// Plain value read when a menu or start-up scene is built.
struct MenuLinks {
  // Opened by the consent prompt's and the main menu's privacy buttons.
  std::string privacyPolicy;
  // Opened by the main menu's more-games button.
  std::string moreGames;
  // Opened by a rating of four stars or more.
  std::string storePage;

  // Reads data/`file`. Throws pl::DataFileError naming the field at fault when the file
  // is missing or unparsable, "links" is not an object, or one of its three fields is
  // missing or not an http(s) address.
  static MenuLinks Load(std::string_view file = "build_settings.json");
};

}  // namespace game
