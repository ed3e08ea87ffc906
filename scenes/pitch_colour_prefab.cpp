#include "scenes/pitch_colour_prefab.h"

#include "content/core/textures.h"
#include "content/ui_art/ui_art.h"
#include "menu/pitch_colour.h"
#include "platform/ui.h"

#include <memory>
#include <string>

namespace pl::scenes {
namespace {

using namespace pl::ui_art;

constexpr Vector2 kTile{130, 130};
constexpr float kTileGap = 34;

// A swatch of pitch colour `index`: the grass itself inside a white frame.
Sprite GrassSwatch(int index) {
  auto image = std::make_shared<ImageData>(content::GrassTexture(index, 64));
  Sprite s;
  s.image = std::move(image);
  s.name = "grass_swatch" + std::to_string(index);
  return s;
}

// Entry `index` of the panel's list: the tile object, whose first child is the lock icon
// and whose second child is the selection mark.
GameObject& CreateEntry(game::GroundColour& panel, Transform& parent, int index) {
  // The tile's face is the grass itself; the lock and the mark draw over it.
  Button& b = Ui::CreateButton("colour" + std::to_string(index), parent, GrassSwatch(index), "");
  b.pressedScale = 0.94f;
  GameObject* tile = &b.gameObject();
  b.onClick.AddListener([&panel, index] { panel.lockFunction(index); }, &panel);
  Transform& t = tile->transform();
  Image& lock = Ui::CreateImage("lock" + std::to_string(index), t, IconSprite(Icon::Lock, 96), {1, 1, 1, 0.95f});
  lock.raycastTarget = false;
  Ui::Place(lock, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {70, 70});
  Image& mark = Ui::CreateImage("mark" + std::to_string(index), t, HighlightFrameSprite(palette::Gold));
  mark.raycastTarget = false;
  Ui::Place(mark, {0, 0}, {1, 1}, {0, 0}, {24, 24});
  mark.gameObject().SetActive(false);
  return *tile;
}

}  // namespace

GameObject& BuildPitchColourPanel(Transform& canvas) {
  Image& dim = Ui::CreateImage("groundColour_Panel", canvas, {}, {0.02f, 0.04f, 0.1f, 0.72f});
  Ui::Place(dim, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  GameObject& root = dim.gameObject();
  root.SetActive(false);
  auto& panel = root.AddComponent<game::GroundColour>();

  Image& card = Ui::CreateImage("groundColourCard_Img", root.transform(), PanelSprite());
  RectTransform& cardRt = Ui::Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 600});
  // On a narrow screen (a phone held upright) the card shrinks to fit.
  cardRt.shrinkToFit = true;
  cardRt.fitMargin = 16;
  Transform& c = card.transform();
  Text& title = Ui::CreateText("groundColourTitleTxt", c, "PITCH COLOUR", 48, palette::Ink);
  title.bold = true;
  Ui::Place(title, {0.5f, 1}, {0.5f, 1}, {0, -40}, {600, 70});

  // Tiles 0..6: four in the first row (the original green first), three below.
  RectTransform& tiles = Ui::CreateElement("colourTiles", c);
  Ui::Place(tiles, {0.5f, 1}, {0.5f, 1}, {0, -130}, {4 * kTile.x + 3 * kTileGap, 2 * kTile.y + kTileGap});
  for (int i = 0; i < game::GroundColour::kColourCount; ++i) {
    GameObject& entry = CreateEntry(panel, tiles.transform(), i);
    panel.locks.emplace_back(&entry);
    const int col = i < 4 ? i : i - 4, row = i < 4 ? 0 : 1;
    // The second row is centred under the first.
    const float indent = row == 0 ? 0.f : (kTile.x + kTileGap) * 0.5f;
    Ui::Place(entry, {0, 1}, {0, 1}, {indent + col * (kTile.x + kTileGap), -row * (kTile.y + kTileGap)}, kTile);
  }

  // Locked colour pressed: the offer. Unlocked colour pressed: select it.
  Button& watch = Ui::CreateButton("watchadButton", c, ButtonSprite(ButtonColor::Orange), "WATCH AD TO UNLOCK", 28);
  Ui::Place(watch, {0.5f, 0}, {0.5f, 0}, {-170, 50}, {380, 90});
  watch.onClick.AddListener(&panel, &game::GroundColour::adCall);
  watch.gameObject().SetActive(false);
  panel.watchadButton = &watch.gameObject();
  Button& select = Ui::CreateButton("selectGroundBtn", c, ButtonSprite(ButtonColor::Green), "SELECT", 32);
  Ui::Place(select, {0.5f, 0}, {0.5f, 0}, {210, 50}, {260, 90});
  select.onClick.AddListener(&panel, &game::GroundColour::selectGround);
  return root;
}

}  // namespace pl::scenes
