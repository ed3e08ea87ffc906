// Developer scene: the widget gallery. Every kind of UI element and every UI picture on
// one screen, in six cards under a header: buttons, icons and the star rating, the
// profile (avatar, name field, avatar choice), sliders and fills, a scrolling level list,
// and kit shirts with the outcome texts. The cards sit three across on a landscape
// screen and two across on a portrait one. Presses write "gallery: ..." lines to the log.
#include "content/ui_art/ui_art.h"
#include "base/log_texts.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "scenes/scene_registry.h"
#include "scenes/ui_kit.h"

#include <cstdio>
#include <string>
#include <vector>

namespace pl::scenes {
namespace {

using namespace pl::ui_art;

// The gallery's texts: on one line, placed by their centre.
TextStyle galleryText(Color color, TextAnchor align) {
  return {.color = color, .oneLine = true, .centred = true, .alignment = align};
}

// Header heights in canvas units, one for each reference resolution; Apply takes the same amount
// off the card area.
constexpr float kHeaderLandscape = 84;
constexpr float kHeaderPortrait = 110;

// Switches the gallery between the landscape and the portrait arrangement whenever the
// screen turns.
class GalleryLayout : public Component {
 public:
  // Apply uses these four without a null check, so they must be set before its first call or the
  // first Update.
  Ref<Canvas> canvas;
  Ref<RectTransform> header;
  Ref<RectTransform> cards;
  Ref<GridLayout> grid;
  // Card contents, drawn a little smaller on the narrower portrait cards.
  std::vector<Ref<RectTransform>> contents;

  // The orientation is polled every frame; Apply returns at once unless it has changed.
  void Update() override { Apply(); }

  void Apply() {
    // A square screen counts as landscape.
    const bool landscape = Input::screenWidth() >= Input::screenHeight();
    // landscape_ starts as true, so without applied_ the first call on a landscape screen would
    // return before setting anything.
    if (applied_ && landscape == landscape_) return;
    applied_ = true;
    landscape_ = landscape;
    const float h = landscape ? kHeaderLandscape : kHeaderPortrait;
    canvas->referenceResolution = landscape ? Vector2{1280, 720} : Vector2{720, 1280};
    header->sizeDelta = {0, h};
    // The card area is stretched over its parent, so its size is a difference from it: on a 720
    // high canvas -84 leaves 636. Moving the centre down by half of that, 42, puts the free strip
    // at the top, where the header is.
    cards->sizeDelta = {0, -h};
    cards->anchoredPosition = {0, -h / 2};
    grid->columns = landscape ? 3 : 2;
    // The sizes fit the reference resolutions. Landscape: 3 x 410 + 2 x 12 = 1254 of 1280 across,
    // and two rows with padding take 626 of 636. Portrait: 2 x 346 + 10 = 702 of 720 across, and
    // three rows with padding take 1122 of 1170.
    grid->cellSize = landscape ? Vector2{410, 302} : Vector2{346, 350};
    grid->spacing = landscape ? Vector2{12, 12} : Vector2{10, 16};
    grid->padding = landscape ? Vector4{0, 0, 0, 10} : Vector4{0, 0, 0, 40};
    // Content is 330 wide, so 0.92 brings it to about 304 inside a 346 wide portrait card.
    const float k = landscape ? 1.f : 0.92f;
    for (auto& c : contents)
      if (c) c->transform().SetLocalScale({k, k, 1});
  }

 private:
  bool applied_ = false;
  bool landscape_ = true;
};

// The little state of the gallery: the star rating and the chosen avatar.
class GalleryState : public Component {
 public:
  // The card functions fill both lists from left to right, and the index is the meaning: stars[0]
  // is the first star, avatarFrames[i] belongs to avatar i.
  std::vector<Ref<Image>> stars;
  std::vector<Ref<GameObject>> avatarFrames;
  Ref<Image> avatarPreview;

  // Repaints every star, so a lower rating also clears the ones above it: Rate(2) leaves indices 0
  // and 1 gold and the rest blank.
  void Rate(int n) {
    for (std::size_t i = 0; i < stars.size(); ++i)
      stars[i]->sprite = IconSprite(static_cast<int>(i) < n ? Icon::StarGold : Icon::StarBlank);
    Debug::Log(game::logtext::kGalleryRated + std::to_string(n));
  }
  void ChooseAvatar(int i) {
    // Going through all frames switches the old choice off and the new one on, which keeps at most
    // one frame visible.
    for (std::size_t k = 0; k < avatarFrames.size(); ++k) avatarFrames[k]->SetActive(static_cast<int>(k) == i);
    avatarPreview->sprite = AvatarSprite(i);
    Debug::Log(game::logtext::kGalleryAvatar + std::to_string(i));
  }
};

Image& picture(const std::string& name, Transform& parent, const Sprite& sprite, Vector2 anchor, Vector2 pos,
               Vector2 box) {
  Image& im = Ui::CreateImage(name, parent, sprite);
  PlaceCentred(im, anchor, pos, box);
  // Only simple pictures keep their proportions; others are meant to stretch to the box. The flag
  // is settled here, so a caller that changes the type afterwards keeps the value computed for the
  // earlier type.
  im.preserveAspect = im.type == Image::Type::Simple;
  return im;
}

void logClicks(Button& b) {
  // The name is copied into the listener, because this local is gone by the time of a click.
  const std::string name = b.gameObject().name;
  b.onClick.AddListener([name] { Debug::Log(game::logtext::kGalleryClicked + name); });
}

// A card of the grid: a light panel with a title; returns its content area (330 wide,
// centred below the title).
Transform& card(Transform& cards, const std::string& name, const std::string& title) {
  Image& panel = Ui::CreateImage(name, cards, PanelSprite());
  Label(name + "Title", panel.transform(), title, 24, galleryText(palette::Ink, TextAnchor::MiddleCenter), {0.5f, 1},
        {0, -30}, {330, 36})
      .bold = true;
  // build() finds this element again by the card's name plus "Content" to scale it, so the suffix
  // must stay the same in both places.
  RectTransform& content = Ui::CreateElement(name + "Content", panel.transform());
  content.anchorMin = {0.5f, 0};
  content.anchorMax = {0.5f, 1};
  content.pivot = {0.5f, 0.5f};
  // Being 64 shorter than the card and 22 below its middle leaves 54 free at the top for the title
  // and 10 at the bottom; a 302 high card has 238 for its content.
  content.anchoredPosition = {0, -22};
  content.sizeDelta = {330, -64};
  return content.transform();
}

// Relies on the button's label being a child called "Text"; gives nullptr when there is none,
// which the callers test for.
Text* labelOf(Button& b) {
  Transform* t = b.transform().Find("Text");
  return t ? t->gameObject().GetComponent<Text>() : nullptr;
}

void buttonsCard(Transform& cards) {
  Transform& c = card(cards, "buttonsCard", "BUTTONS");
  RectTransform& grid = Ui::CreateElement("buttonGrid", c);
  grid.Stretch();
  GridLayout& g = grid.gameObject().AddComponent<GridLayout>();
  // Two columns take 2 x 154 + 14 = 322 of the 330 width, and the three rows of the table below
  // take 3 x 62 + 2 x 12 = 210.
  g.columns = 2;
  g.cellSize = {154, 62};
  g.spacing = {14, 12};
  g.fitHeight = false;
  g.padding = {0, 0, 0, 4};
  const struct {
    const char* name;
    const char* text;
    ButtonColor color;
  } buttons[] = {{"playBtn", "PLAY", ButtonColor::Green},    {"nextBtn", "NEXT", ButtonColor::Blue},
                 {"retryBtn", "RETRY", ButtonColor::Orange}, {"watchAdBtn", "WATCH AD", ButtonColor::Purple},
                 {"exitBtn", "EXIT", ButtonColor::Red},      {"lockedBtn", "LOCKED", ButtonColor::Grey}};
  for (const auto& entry : buttons) {
    Button& b = Ui::CreateButton(entry.name, grid.transform(), ButtonSprite(entry.color), entry.text, 26);
    if (Text* t = labelOf(b)) {
      t->outlineWidth = 2;
      t->outlineColor = {0, 0, 0, 0.35f};
      Ui::Place(*t, {0, 0}, {1, 1}, {0, 3}, {-24, -14});  // above the lip
    }
    logClicks(b);
  }
  // The name must match the entry in the table above, since the result of Find is used directly.
  Button* locked = grid.transform().Find("lockedBtn")->gameObject().GetComponent<Button>();
  locked->interactable = false;
  // A white tint keeps the grey of the button's own picture, so that being disabled only makes it
  // slightly transparent.
  locked->colors.disabled = {1, 1, 1, 0.75f};
}

Button& roundIconButton(const std::string& name, Transform& parent, ButtonColor color, Icon icon, Vector2 pos) {
  Button& b = Ui::CreateButton(name, parent, RoundButtonSprite(color), "");
  // The position counts from the middle of the parent's top edge; a caller that needs another
  // anchor places the button again afterwards.
  PlaceCentred(b, {0.5f, 1}, pos, {66, 66});
  Image& glyph = picture("Icon", b.transform(), IconSprite(icon, 64), {0.5f, 0.5f}, {0, 2}, {36, 36});
  // The glyph covers the middle of the button, so it is left out of hit testing and presses reach
  // the button itself.
  glyph.raycastTarget = false;
  logClicks(b);
  return b;
}

void iconsCard(Transform& cards, GalleryState& state) {
  Transform& c = card(cards, "iconsCard", "ICONS");
  // Centres lie 82 apart and the buttons are 66 wide, which leaves gaps of 16 and a row symmetric
  // about the card's middle.
  roundIconButton("pauseBtn", c, ButtonColor::Orange, Icon::Pause, {-123, -38});
  roundIconButton("homeBtn", c, ButtonColor::Blue, Icon::Home, {-41, -38});
  roundIconButton("replayBtn", c, ButtonColor::Green, Icon::Replay, {41, -38});
  roundIconButton("soundBtn", c, ButtonColor::Purple, Icon::Sound, {123, -38});
  // row and names run in parallel, and the loop below counts to 7: an added icon needs an entry in
  // both, a new count and new spacing.
  const Icon row[] = {Icon::Lock, Icon::Tick, Icon::Flag, Icon::HandPointer, Icon::Close, Icon::Back, Icon::Ball};
  const char* names[] = {"lockIcon", "tickIcon", "flagIcon", "handIcon", "closeIcon", "backIcon", "ballIcon"};
  // White glyphs sit on a dark chip so that they read on the light card.
  Image& strip = Ui::CreateImage("iconStrip", c, BarSprite(palette::Navy));
  Ui::Place(strip, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -4}, {326, 52});
  // Centres run from -138 to 138 in steps of 46, so the outer 40 wide glyphs end at 158, inside
  // the strip's half width of 163.
  for (int i = 0; i < 7; ++i)
    picture(names[i], strip.transform(), IconSprite(row[i], 64), {0.5f, 0.5f}, {-138.f + i * 46.f, 0}, {40, 40});
  // The first three stars start gold, as after Rate(3) but without its log line.
  for (int i = 0; i < 5; ++i) {
    Button& star = Ui::CreateButton("star" + std::to_string(i + 1), c, IconSprite(i < 3 ? Icon::StarGold : Icon::StarBlank, 64), "");
    PlaceCentred(star, {0.5f, 0}, {-112.f + i * 56.f, 34}, {50, 50});
    star.GetComponent<Image>()->preserveAspect = true;
    star.pressedScale = 0.9f;
    state.stars.push_back(star.GetComponent<Image>());
    // The listener outlives this pass of the loop, so it takes copies of n and st. Ratings count
    // from 1, while i counts from 0.
    const int n = i + 1;
    Ref<GalleryState> st(state);
    star.onClick.AddListener([st, n] { st->Rate(n); });
  }
}

void profileCard(Transform& cards, GalleryState& state) {
  Transform& c = card(cards, "profileCard", "PROFILE");
  // Avatar 0 is the starting choice; it must agree with the frame that is left active in the loop
  // below.
  Image& preview = picture("playerImg", c, AvatarSprite(0), {0, 1}, {62, -60}, {112, 112});
  state.avatarPreview = &preview;
  Label("nameLabel", c, "NAME", 20, galleryText(palette::Grey, TextAnchor::MiddleLeft), {0, 1}, {234, -30}, {180, 26})
      .bold = true;
  InputField& field = Ui::CreateInputField("nameInputfield", c, InputFieldSprite(), "John", 24);
  PlaceCentred(field, {0, 1}, {234, -74}, {190, 54});
  field.characterLimit = 12;
  field.caretColor = palette::Blue;
  field.onEndEdit.AddListener([](const std::string& s) { Debug::Log(game::logtext::kGalleryName + s); });
  for (int i = 0; i < kAvatarCount; ++i) {
    Button& b = Ui::CreateButton("avatar" + std::to_string(i), c, AvatarSprite(i), "");
    // Starting at -135 in steps of 54, the row is symmetric for six avatars, the last one at 135;
    // another count needs another start or step.
    PlaceCentred(b, {0.5f, 0}, {-135.f + i * 54.f, 34}, {48, 48});
    // The frame is 60 wide around a 48 wide picture, so it shows 6 beyond each edge.
    Image& frame = picture("Border", b.transform(), HighlightFrameSprite(palette::Yellow), {0.5f, 0.5f}, {0, 0}, {60, 60});
    // Set after picture() so that the frame is drawn as a sliced border whatever type the image
    // was created with.
    frame.type = Image::Type::Sliced;
    frame.pixelsPerUnit = 2;
    // The frame lies over the avatar button and would otherwise take part in hit testing above it.
    frame.raycastTarget = false;
    frame.gameObject().SetActive(i == 0);
    state.avatarFrames.push_back(&frame.gameObject());
    Ref<GalleryState> st(state);
    b.onClick.AddListener([st, i] { st->ChooseAvatar(i); });
  }
}

std::string twoDecimals(float v) {
  // Ample for slider values such as "0.60"; snprintf cuts a longer text short instead of writing
  // past the buffer.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

void slidersCard(Transform& cards) {
  Transform& c = card(cards, "slidersCard", "SLIDERS & FILLS");
  Label("volumeLabel", c, "VOLUME", 18, galleryText(palette::Grey, TextAnchor::MiddleLeft), {0, 1}, {42, -22}, {84, 24})
      .bold = true;
  Slider& volume = Ui::CreateSlider("soundSlider", c, SliderTrackSprite(), SliderFillSprite(), SliderKnobSprite());
  PlaceCentred(volume, {0, 1}, {186, -22}, {180, 26});
  Text& value = Label("volumeValue", c, "0.60", 22, galleryText(palette::Ink, TextAnchor::MiddleRight), {1, 1},
                      {-24, -22}, {48, 28});
  value.bold = true;
  // No listener runs for this value, so the label's text "0.60" above is written by hand and must
  // be changed along with it.
  volume.SetValueWithoutNotify(0.6f);
  // The listener keeps a handle of its own to the label, as the local reference ends with this
  // function.
  Ref<Text> valueRef(value);
  volume.onValueChanged.AddListener([valueRef](float v) {
    valueRef->SetText(twoDecimals(v));
    Debug::Log(game::logtext::kGalleryVolume + twoDecimals(v));
  });

  Label("loadingLabel", c, "LOADING", 18, galleryText(palette::Grey, TextAnchor::MiddleLeft), {0, 1}, {42, -66},
        {84, 24})
      .bold = true;
  Slider& loading = Ui::CreateSlider("loading_Slider", c, SliderTrackSprite(), SliderFillSprite(), {});
  PlaceCentred(loading, {0, 1}, {186, -66}, {180, 22});
  // A slider serves as a progress bar here: it takes no input, its disabled tint is plain white so
  // that it does not look dimmed, and its handle is hidden.
  loading.interactable = false;
  loading.colors.disabled = {1, 1, 1, 1};
  loading.handleRect->gameObject().SetActive(false);
  // The "65%" label below is separate fixed text; change both together.
  loading.SetValueWithoutNotify(0.65f);
  Label("loadingValue", c, "65%", 22, galleryText(palette::Ink, TextAnchor::MiddleRight), {1, 1}, {-24, -66}, {48, 28})
      .bold = true;

  Image& logo = picture("brellanImg", c, LogoSprite(), {0, 0}, {96, 72}, {176, 88});
  // A filled image draws only part of itself: with 0.7 the logo shows over 70 per cent of its
  // width.
  logo.type = Image::Type::Filled;
  logo.fillMethod = Image::FillMethod::Horizontal;
  logo.fillAmount = 0.7f;
  Label("fillLabel", c, "fill 0.7", 16, galleryText(palette::Grey, TextAnchor::MiddleCenter), {0, 0}, {96, 14},
        {120, 20});

  // A half transparent grey disc of the same size lies under the timer, so the 0.3 that the orange
  // fill leaves out remains visible as a track.
  Image& timerBack = picture("timerBack", c, RoundButtonSprite(ButtonColor::Grey), {1, 0}, {-64, 72}, {88, 88});
  timerBack.color = {1, 1, 1, 0.5f};
  Image& timer = picture("radialTimer", timerBack.transform(), RoundButtonSprite(ButtonColor::Orange), {0.5f, 0.5f}, {0, 0}, {88, 88});
  timer.type = Image::Type::Filled;
  timer.fillMethod = Image::FillMethod::Radial360;
  timer.fillOrigin = 2;
  timer.fillAmount = 0.7f;
  Text& count = Label("counterTxt", timerBack.transform(), "3", 44, galleryText({1, 1, 1, 1}, TextAnchor::MiddleCenter),
                      {0.5f, 0.5f}, {0, 2}, {80, 70});
  count.bold = true;
  count.outlineWidth = 2;
  count.outlineColor = {0.5f, 0.25f, 0, 1};
  Label("radialLabel", c, "radial 0.7", 16, galleryText(palette::Grey, TextAnchor::MiddleCenter), {1, 0}, {-64, 14},
        {120, 20});
}

void levelsCard(Transform& cards) {
  Transform& c = card(cards, "levelsCard", "LEVELS");
  ScrollRect& view = Ui::CreateScrollView("lvlScrollView", c, InputFieldSprite());
  Ui::Place(view, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  view.GetComponent<Image>()->color = {0.88f, 0.92f, 0.98f, 1};
  // The viewport is 12 smaller than the view each way, a margin of 6 on every side.
  Ui::Place(*view.viewport, {0, 0}, {1, 1}, {0, 0}, {-12, -12});
  GridLayout& g = view.content->gameObject().AddComponent<GridLayout>();
  // Three columns take 3 x 96 + 2 x 12 = 312 of the viewport's 318. Fifteen levels make five rows,
  // 468 high before padding, far more than the card shows, so the list really scrolls.
  g.columns = 3;
  g.cellSize = {96, 84};
  g.spacing = {12, 12};
  g.padding = {0, 8, 0, 8};
  for (int i = 1; i <= 15; ++i) {
    // Sample progress, with every won level also unlocked: 1 to 4 are green with a star, 5 and 6
    // blue with a flag, 7 to 15 grey with a lock and no number.
    const bool won = i <= 4, unlocked = i <= 6;
    const ButtonColor color = won ? ButtonColor::Green : unlocked ? ButtonColor::Blue : ButtonColor::Grey;
    Button& b = Ui::CreateButton("level" + std::to_string(i), view.content->transform(), ButtonSprite(color),
                                 unlocked ? std::to_string(i) : "", 34);
    if (Text* t = labelOf(b)) {
      t->outlineWidth = 2;
      t->outlineColor = {0, 0, 0, 0.35f};
      Ui::Place(*t, {0, 0}, {1, 1}, {0, 3}, {-20, -14});
    }
    if (won || unlocked) {
      Image& badge = picture(won ? "played_Img" : "flag_Img", b.transform(), IconSprite(won ? Icon::StarGold : Icon::Flag, 64),
                             {1, 1}, {0, 0}, {30, 30});
      // Replaces the placement picture() has just given, moving the badge 4 inwards from the
      // button's top right corner.
      Ui::Place(badge, {1, 1}, {1, 1}, {-4, -4}, {30, 30});
      badge.raycastTarget = false;
    }
    else picture("unPlayed_Img", b.transform(), IconSprite(Icon::Lock, 64), {0.5f, 0.5f}, {0, 3}, {40, 40}).raycastTarget = false;
    logClicks(b);
  }
}

void kitsCard(Transform& cards) {
  Transform& c = card(cards, "kitsCard", "KITS & TEXT");
  // Shirts are centred at -110, 0 and 110; being 92 wide, they stand 18 apart.
  for (int k = 0; k < 3; ++k)
    picture("shirt" + std::to_string(k), c, ShirtSprite(k), {0.5f, 1}, {-110.f + k * 110.f, -50}, {92, 92});
  Text& goal = Label("missOrOutTxt", c, "GOAL", 50, galleryText(palette::Yellow, TextAnchor::MiddleCenter), {0.5f, 0},
                     {-72, 84}, {180, 62});
  goal.bold = true;
  goal.outlineWidth = 3;
  goal.outlineColor = palette::Navy;
  Text& missed = Label("missedTxt", c, "MISSED", 28, galleryText(palette::Red, TextAnchor::MiddleCenter), {0.5f, 0},
                       {92, 98}, {150, 36});
  missed.bold = true;
  missed.outlineWidth = 2;
  missed.outlineColor = {1, 1, 1, 1};
  Text& out = Label("outTxt", c, "OUT", 28, galleryText(palette::Blue, TextAnchor::MiddleCenter), {0.5f, 0}, {92, 64},
                    {150, 34});
  out.bold = true;
  out.outlineWidth = 2;
  out.outlineColor = {1, 1, 1, 1};
  Text& hint = Label("hintTxt", c, "Draw the ball's path with one finger, then let go to shoot.", 17,
                     galleryText(palette::Ink, TextAnchor::MiddleCenter), {0.5f, 0}, {0, 22}, {320, 44});
  // galleryText() asks for a single line, but this sentence is too long for the 320 wide box, so
  // wrapping is turned on again and the size may adapt.
  hint.wrap = true;
  hint.bestFit = true;
}

void build() {
  GameObject& canvasObj = Ui::CreateCanvas("galleryCanvas");
  Transform& root = canvasObj.transform();
  Image& back = Ui::CreateImage("background", root, {}, {0.12f, 0.34f, 0.60f, 1});
  Ui::Place(back, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  back.raycastTarget = false;

  Image& header = Ui::CreateImage("header", root, {}, palette::Navy);
  Ui::Place(header, {0, 1}, {1, 1}, {0, -kHeaderLandscape / 2}, {0, kHeaderLandscape});
  RectTransform& headerRt = *header.GetComponent<RectTransform>();
  // With the pivot on the top edge and the position at zero, the header hangs from the top of the
  // screen, so Apply only has to change its height and it grows downwards.
  headerRt.pivot = {0.5f, 1};
  headerRt.anchoredPosition = {0, 0};
  picture("logo", header.transform(), LogoSprite(), {0, 0.5f}, {84, 0}, {140, 70});
  Text& title = Label("title", header.transform(), "WIDGET GALLERY", 34,
                      galleryText({1, 1, 1, 1}, TextAnchor::MiddleCenter), {0.5f, 0.5f}, {40, 0}, {330, 50});
  title.bold = true;
  title.bestFit = true;
  roundIconButton("settingsBtn", header.transform(), ButtonColor::Red, Icon::Close, {0, 0});
  // roundIconButton() anchors to the top middle; this moves the button to the middle of the
  // header's right edge.
  Ui::Place(*header.transform().Find("settingsBtn")->gameObject().GetComponent<Button>(), {1, 0.5f}, {1, 0.5f},
            {-48, 0}, {58, 58});

  RectTransform& cards = Ui::CreateElement("cards", root);
  // Anchored to all four corners, so that the sizeDelta set by Apply works as an inset from the
  // whole canvas.
  cards.anchorMin = {0, 0};
  cards.anchorMax = {1, 1};
  GridLayout& grid = cards.gameObject().AddComponent<GridLayout>();
  grid.fitHeight = false;
  // Created before the cards, because the icons and profile cards register their stars, frames and
  // preview in it.
  GalleryState& state = canvasObj.AddComponent<GalleryState>();
  // The order of these calls is the order of the grid's children: three across puts buttons, icons
  // and profile in the first row, two across only buttons and icons.
  buttonsCard(cards.transform());
  iconsCard(cards.transform(), state);
  profileCard(cards.transform(), state);
  slidersCard(cards.transform());
  levelsCard(cards.transform());
  kitsCard(cards.transform());

  GalleryLayout& layout = canvasObj.AddComponent<GalleryLayout>();
  layout.canvas = canvasObj.GetComponent<Canvas>();
  layout.header = &headerRt;
  layout.cards = &cards;
  layout.grid = &grid;
  // Collects each card's content by the name card() gave it; a child without such an element is
  // skipped and simply not scaled.
  for (int i = 0; i < cards.transform().childCount(); ++i) {
    Transform& cardT = cards.transform().GetChild(i);
    if (Transform* content = cardT.Find(cardT.gameObject().name + "Content"))
      layout.contents.push_back(content->gameObject().GetComponent<RectTransform>());
  }
  // Applied now, with every reference set, so that the arrangement is right before the first
  // Update.
  layout.Apply();
  Debug::Log(game::logtext::kGalleryReady);
}

PL_SCENE(kGalleryScene, "gallery", nullptr, build);

}  // namespace
}  // namespace pl::scenes
