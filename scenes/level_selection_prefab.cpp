#include "scenes/level_selection_prefab.h"

#include "content/ui_art/ui_art.h"
#include "levels/level_card.h"
#include "base/level_catalogue.h"
#include "levels/level_details.h"
#include "levels/ui_level_selection.h"
#include "platform/ui.h"
#include "scenes/scene_registry.h"

#include <string>

// A malformed catalogue stops start-up rather than the first visit to the level list.
PL_DATA_CHECK([] { game::LoadLevelCatalogue(); });

namespace pl::scenes {
namespace {

using namespace pl::ui_art;

// Layout of the list, in canvas units: a path climbing from the kick-off spot at the
// bottom, one level per row, the buttons swinging left and right with a ball between
// each two. The content holds the spot, the buttons and the balls: 2 × levels children,
// so the scroll rule's rows ((children − 1) / 2) come to levels − 1 and level i scrolls to
// i / (levels − 1), the last level to the top end.
//
// Resting on level i the view's bottom edge stands i / rows of the scroll range above the
// content's bottom. While both pads fit in the view that is at most i row steps, so the
// kick-off spot sits a row step up and level 1 above it: at rest on any level that level
// and the one below show whole, and on level 1 or 2 the kick-off spot too.
constexpr Vector2 kButton{300, 104};
constexpr float kRowStep = 124;
constexpr float kSwing = 150;
constexpr Vector2 kKickOff{220, 40};
constexpr float kKickOffY = kRowStep + 8;  // its bottom edge
constexpr float kBottomPad = kKickOffY + kKickOff.y + 16 + kButton.y / 2;
constexpr float kTopPad = 70;
// The view is the panel less the header and a margin above and below; the canvas is
// never less than 720 units tall.
constexpr float kViewInset = 140;
static_assert(kBottomPad + kButton.y / 2 + kTopPad < 720 - kViewInset, "both pads fit in the shortest view");

float RowY(int level) { return kBottomPad + kRowStep * static_cast<float>(level); }
float RowX(int level) { return level % 2 == 0 ? -kSwing : kSwing; }

const char* KindLabel(const game::LevelRecord& r) {
  if (r.traingLvlBool) return "TRAINING";
  return r.tournamentShortLvlBool ? "SHORT MATCH" : "MATCH";
}

// One level button "levelN": the button face, the level's number, its kind, the lock
// (the scene's locked look), the flag of an unlocked level, the tick of a won one and
// the line under the number.
game::LevelDetails& CreateLevelButton(const game::LevelRecord& record, Transform& content) {
  const int shown = record.lvlNum + 1;
  const ButtonColor colour = record.traingLvlBool ? ButtonColor::Green : ButtonColor::Blue;
  Button& button = Ui::CreateButton("level" + std::to_string(shown), content, ButtonSprite(colour), "");
  button.pressedScale = 0.95f;
  Transform& t = button.transform();

  auto& level = button.gameObject().AddComponent<game::LevelDetails>();
  static_cast<game::LevelRecord&>(level) = record;

  Text& number = Ui::CreateText("lvlNumTxt", t, "", 56);
  number.bold = true;
  number.outlineWidth = 2.f;
  number.outlineColor = {0.05f, 0.1f, 0.2f, 0.6f};
  number.alignment = TextAnchor::MiddleCenter;
  Ui::Place(number, {0, 0.5f}, {0, 0.5f}, {22, 8}, {120, 70});
  level.lvlNumList.push_back(&number);

  Text& kind = Ui::CreateText("kindTxt", t, KindLabel(record), 16);
  kind.bold = true;
  kind.alignment = TextAnchor::MiddleLeft;
  Ui::Place(kind, {0, 0.5f}, {0, 0.5f}, {128, 6}, {100, 48});

  Image& line = Ui::CreateImage("greenLine_Img", t, BarSprite({1, 1, 1, 1}), {1, 1, 1, 0.85f});
  line.raycastTarget = false;
  Ui::Place(line, {0, 0.5f}, {0, 0.5f}, {32, -28}, {100, 8});
  level.greenLine_Img = &line;
  level.WhiteLine = BarSprite({1, 1, 1, 1});
  level.greenLine = BarSprite(palette::Gold);

  // Right half: exactly one of the three marks shows.
  Image& lock = Ui::CreateImage("unPlayed_Img", t, IconSprite(Icon::Lock, 96));
  lock.raycastTarget = false;
  Ui::Place(lock, {1, 0.5f}, {1, 0.5f}, {-12, 6}, {58, 58});
  Image& flag = Ui::CreateImage("flag_Img", t, IconSprite(Icon::Flag, 96));
  flag.raycastTarget = false;
  Ui::Place(flag, {1, 0.5f}, {1, 0.5f}, {-12, 6}, {58, 58});
  flag.gameObject().SetActive(false);
  Image& played = Ui::CreateImage("played_Img", t, IconSprite(Icon::Tick, 96));
  played.raycastTarget = false;
  played.color = palette::Gold;
  Ui::Place(played, {1, 0.5f}, {1, 0.5f}, {-12, 6}, {58, 58});
  played.gameObject().SetActive(false);
  level.unPlayed_Img = &lock.gameObject();
  level.flag_Img = &flag.gameObject();
  level.played_Img = &played.gameObject();
  return level;
}

// The level card "vs_Img": a dimmed screen with a card holding the title, the tournament
// content (two shirts) or the training content, the description and the two buttons.
void CreateLevelCard(game::UI_LevelSelection& panel, Transform& root) {
  Image& dim = Ui::CreateImage("vs_Img", root, {}, {0.02f, 0.04f, 0.1f, 0.72f});
  Ui::Place(dim, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Transform& d = dim.transform();
  Image& card = Ui::CreateImage("card_Img", d, PanelSprite());
  RectTransform& cardRt = Ui::Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 620});
  // On a narrow screen (a phone held upright) the card shrinks to fit.
  cardRt.shrinkToFit = true;
  cardRt.fitMargin = 16;
  Transform& c = card.transform();

  Text& title = Ui::CreateText("lvlNum", c, "LEVEL 1", 52, palette::Ink);
  title.bold = true;
  Ui::Place(title, {0.5f, 1}, {0.5f, 1}, {0, -50}, {600, 70});
  panel.lvlNum = &title;

  // Tournament: the user's shirt, "VS", the opponents' shirt.
  RectTransform& vs = Ui::CreateElement("vsObject", c);
  Ui::Place(vs, {0.5f, 1}, {0.5f, 1}, {0, -130}, {620, 180});
  // The word's box holds its two letters; the shirts stand clear of it on either side.
  constexpr float kVsWidth = 110, kShirt = 170, kGap = 16;
  constexpr float kShirtX = kVsWidth / 2 + kGap + kShirt / 2;
  Image& mine = Ui::CreateImage("myTeamShirt_Img", vs.transform(), ShirtSprite(0));
  mine.preserveAspect = true;
  Ui::Place(mine, {0.5f, 0.5f}, {0.5f, 0.5f}, {-kShirtX, 0}, {kShirt, kShirt});
  Text& versus = Ui::CreateText("vsTxt", vs.transform(), "VS", 64, palette::Red);
  versus.bold = true;
  versus.wrap = false;
  Ui::Place(versus, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kVsWidth, 100});
  Image& theirs = Ui::CreateImage("opponentTeamShirt_Img", vs.transform(), ShirtSprite(1));
  theirs.preserveAspect = true;
  Ui::Place(theirs, {0.5f, 0.5f}, {0.5f, 0.5f}, {kShirtX, 0}, {kShirt, kShirt});
  auto& shirts = vs.gameObject().AddComponent<game::teamVsopponentObject>();
  shirts.myTeamShirt_Img = &mine;
  shirts.opponentTeamShirt_Img = &theirs;
  for (int kit = 0; kit < 3; ++kit) shirts.shirtsList.push_back(ShirtSprite(kit));
  panel.vsObject = &vs.gameObject();

  // Training: the ball and the word.
  RectTransform& training = Ui::CreateElement("trainingObject", c);
  Ui::Place(training, {0.5f, 1}, {0.5f, 1}, {0, -130}, {620, 180});
  Image& ball = Ui::CreateImage("trainingBall_Img", training.transform(), IconSprite(Icon::Ball, 160));
  Ui::Place(ball, {0.5f, 0.5f}, {0.5f, 0.5f}, {-150, 0}, {150, 150});
  Text& word = Ui::CreateText("trainingTxt", training.transform(), "TRAINING", 48, palette::Green);
  word.bold = true;
  Ui::Place(word, {0.5f, 0.5f}, {0.5f, 0.5f}, {90, 0}, {320, 80});
  panel.trainingObject = &training.gameObject();
  training.gameObject().SetActive(false);

  // Between the content and PLAY: four lines at full size; a longer text shrinks to fit.
  Text& description = Ui::CreateText("lvlDescription", c, "", 28, palette::Ink);
  Ui::Place(description, {0.5f, 0}, {0.5f, 0}, {0, 150}, {640, 150});
  description.bestFit = true;
  description.minSize = 18;
  panel.lvlDescription = &description;

  Button& play = Ui::CreateButton("playBtn", c, ButtonSprite(ButtonColor::Green), "PLAY", 40);
  Ui::Place(play, {0.5f, 0}, {0.5f, 0}, {0, 40}, {300, 96});
  play.onClick.AddListener(&panel, &game::UI_LevelSelection::playBtnFunc);
  Button& close = Ui::CreateButton("vsImgCrossBtn", c, RoundButtonSprite(ButtonColor::Red), "");
  Ui::Place(close, {1, 1}, {1, 1}, {-14, -14}, {80, 80});
  Image& cross = Ui::CreateImage("crossIcon", close.transform(), IconSprite(Icon::Close, 64));
  cross.raycastTarget = false;
  Ui::Place(cross, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {48, 48});
  close.onClick.AddListener(&panel, &game::UI_LevelSelection::vsImgCrossBtnFunc);

  panel.vs_Img = &dim.gameObject();
  dim.gameObject().SetActive(false);
}

}  // namespace

GameObject& BuildLevelSelectionPanel(Transform& canvas) {
  const std::vector<game::LevelRecord> records = game::LoadLevelCatalogue();

  Image& background = Ui::CreateImage("levelSelection_Panel", canvas, {}, {0.07f, 0.16f, 0.11f, 1});
  Ui::Place(background, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  GameObject& root = background.gameObject();
  // Created inactive: the panel registers itself when it is first shown.
  root.SetActive(false);
  Transform& r = root.transform();
  auto& panel = root.AddComponent<game::UI_LevelSelection>();

  Image& header = Ui::CreateImage("header_Img", r, BarSprite(palette::Navy));
  Ui::Place(header, {0, 1}, {1, 1}, {0, -50}, {0, 100});
  // The title's box stays clear of the back button on the narrowest canvas (720 wide).
  Text& title = Ui::CreateText("titleTxt", r, "SELECT LEVEL", 48);
  title.bold = true;
  Ui::Place(title, {0.5f, 1}, {0.5f, 1}, {0, -10}, {480, 80});
  Button& back = Ui::CreateButton("backBtn", r, RoundButtonSprite(ButtonColor::Orange), "");
  Ui::Place(back, {0, 1}, {0, 1}, {16, -8}, {84, 84});
  Image& arrow = Ui::CreateImage("backIcon", back.transform(), IconSprite(Icon::Back, 64));
  arrow.raycastTarget = false;
  Ui::Place(arrow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {52, 52});
  back.onClick.AddListener(&panel, &game::UI_LevelSelection::backBtnFunc);

  ScrollRect& scroll = Ui::CreateScrollView("lvlScrollView", r);
  Ui::Place(scroll, {0.5f, 0}, {0.5f, 1}, {0, -50}, {2 * kSwing + kButton.x + 80, -kViewInset});
  panel.lvlScrollView = &scroll;
  RectTransform& content = *scroll.content;
  const int count = static_cast<int>(records.size());
  content.sizeDelta.y = RowY(count - 1) + kButton.y * 0.5f + kTopPad;
  Transform& c = content.transform();

  // The kick-off spot where the path starts.
  Text& spot = Ui::CreateText("kickOffTxt", c, "KICK-OFF", 26, palette::Gold);
  spot.bold = true;
  Ui::Place(spot, {0.5f, 0}, {0.5f, 0}, {0, kKickOffY}, kKickOff);
  for (const game::LevelRecord& record : records) {
    const int i = record.lvlNum;
    if (i > 0) {
      // A ball half way between this level and the one before.
      Image& step = Ui::CreateImage("pathBall" + std::to_string(i), c, IconSprite(Icon::Ball, 64));
      step.raycastTarget = false;
      Ui::Place(step, {0.5f, 0}, {0.5f, 0}, {0, (RowY(i - 1) + RowY(i)) * 0.5f - 18}, {36, 36});
    }
    game::LevelDetails& level = CreateLevelButton(record, c);
    Ui::Place(level, {0.5f, 0}, {0.5f, 0}, {RowX(i), RowY(i) - kButton.y * 0.5f}, kButton);
    panel.levelsList.emplace_back(&level);
    panel.lvlsDescriptionList.push_back(record.description);
  }
  CreateLevelCard(panel, r);
  return root;
}

}  // namespace pl::scenes
