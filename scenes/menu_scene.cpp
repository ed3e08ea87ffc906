// The menu scene (index 1): the top bar with the player's avatar and name and the
// settings button, the main menu (play, profile, pitch colour) with its sliding side
// panel (rate us, more games, privacy, exit), the level list and the pitch-colour panel,
// the profile, settings, rate-us, exit and unlock-offer panels, the rewarded-video
// dialog, and the loading screen that covers everything while the next scene loads.
#include "ads/quorvex_sdk.h"
#include "base/log_texts.h"
#include "ads/reward_ad_wait.h"
#include "content/core/sounds.h"
#include "content/ui_art/ui_art.h"
#include "menu/links.h"
#include "menu/menu_panels.h"
#include "menu/name_screen.h"
#include "menu/quality_choice.h"
#include "menu/rate_us.h"
#include "menu/ui_main_menu.h"
#include "menu/ui_manager.h"
#include "menu/ui_sound_manager.h"
#include "platform/audio.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "scenes/ads_setup.h"
#include "scenes/back_keys.h"
#include "scenes/level_selection_prefab.h"
#include "scenes/menu_backdrop.h"
#include "scenes/music_in_steps.h"
#include "scenes/pitch_colour_prefab.h"
#include "scenes/piecewise_content.h"
#include "scenes/scene_registry.h"
#include "scenes/ui_kit.h"

#include <memory>
#include <string>

namespace pl::scenes {
namespace {

using namespace pl::ui_art;
using ClipPtr = std::shared_ptr<AudioClip>;

constexpr Color kBackdropShade{0.04f, 0.10f, 0.24f, 0.35f};
constexpr float kSideWidth = 240;
// The side panel upright: its four buttons two by two, under PITCH COLOUR.
constexpr Vector2 kSideButton{196, 76};
constexpr float kSideGap = 20;
constexpr Vector2 kSideUpright{2 * kSideButton.x + 3 * kSideGap, 2 * kSideButton.y + 3 * kSideGap};
constexpr float kSideUprightY = -396;

// The menu's sounds, synthesized once per program (on the loading thread when the menu
// is loaded in the background) and shared by every visit.
struct MenuContent {
  ClipPtr music, click;
};

ClipPtr clip(SoundData s) { return AudioClip::Create(std::make_shared<const SoundData>(std::move(s))); }

MusicInSteps& menuMusic() {
  static MusicInSteps music(content::Music::Menu);
  return music;
}

PiecewiseContent<MenuContent>& sounds() {
  static PiecewiseContent<MenuContent> made({
      [](MenuContent& c) { c.music = clip(menuMusic().Take()); },
      [](MenuContent& c) { c.click = clip(content::ButtonClick()); },
  });
  return made;
}

std::shared_ptr<const MenuContent> content() { return sounds().Get(); }

// The menu's pictures, drawn before the build asks for them (else the switch frame would
// draw them all): the logo, the shirts, the portraits, then the cards and bars, the
// buttons and the icons. Pictures are kept once drawn; one missing here is drawn when
// the build asks for it.
void addPictureSteps(PrepareSteps& steps) {
  steps.Add([] { LogoSprite(); });
  for (int kit = 0; kit < 3; ++kit) steps.Add([kit] { ShirtSprite(kit); });
  for (int i = 0; i < kAvatarCount; ++i) steps.Add([i] { AvatarSprite(i); });
  steps.Add([] {
    PanelSprite();
    DarkPanelSprite();
    InputFieldSprite();
    SliderTrackSprite();
    SliderFillSprite();
    SliderKnobSprite();
    for (const Color& c : {palette::Navy, palette::Gold, palette::Green, palette::Purple, palette::Orange,
                           palette::Red, Color(1, 1, 1, 1)})
      BarSprite(c);
    HighlightFrameSprite(palette::Gold);
    HighlightFrameSprite(palette::Yellow);
  });
  steps.Add([] {
    for (int c = 0; c <= static_cast<int>(ButtonColor::Grey); ++c) {
      ButtonSprite(static_cast<ButtonColor>(c));
      RoundButtonSprite(static_cast<ButtonColor>(c));
    }
  });
  steps.Add([] {
    for (Icon i : {Icon::Pause, Icon::Play, Icon::Home, Icon::Replay}) IconSprite(i, 128);
  });
  steps.Add([] {
    for (Icon i : {Icon::StarGold, Icon::StarBlank, Icon::Sound, Icon::Close}) IconSprite(i, 128);
  });
  steps.Add([] {
    for (Icon i : {Icon::Sound, Icon::Back, Icon::Ball, Icon::Close, Icon::Play}) IconSprite(i, 64);
    for (Icon i : {Icon::Ball, Icon::Lock, Icon::Flag, Icon::Tick}) IconSprite(i, 96);
    IconSprite(Icon::Ball, 160);
  });
}

// The preparation: the backdrop's pieces, the pictures, the music in shares, then the
// sounds.
PrepareSteps prepareSteps() {
  PrepareSteps steps;
  AddMenuBackdropSteps(steps);
  addPictureSteps(steps);
  for (std::size_t i = 0; i < MusicInSteps::kParts; ++i) steps.Add([] { menuMusic().Advance(); });
  sounds().AddSteps(steps);
  return steps;
}

// ---- Building helpers ----------------------------------------------------------------

// A card that shrinks to fit a narrow screen (a phone held upright), with a margin.
RectTransform& fitted(RectTransform& rt) {
  rt.shrinkToFit = true;
  rt.fitMargin = 16;
  return rt;
}

// Where an element stands on a screen taller than wide: centred on `anchor`.
void upright(Component& c, Vector2 anchor, Vector2 pos, Vector2 size) {
  RectTransform::Placement p;
  p.anchorMin = p.anchorMax = p.pivot = anchor;
  p.anchoredPosition = pos;
  p.sizeDelta = size;
  c.GetComponent<RectTransform>()->portrait = p;
}

Image& picture(const std::string& name, Transform& parent, const Sprite& sprite, Vector2 anchor, Vector2 pos,
               Vector2 box) {
  Image& im = Ui::CreateImage(name, parent, sprite);
  PlaceCentred(im, anchor, pos, box);
  im.preserveAspect = im.type == Image::Type::Simple;
  im.raycastTarget = false;
  return im;
}

Button& iconButton(const std::string& name, Transform& parent, ButtonColor color, Icon icon, Vector2 anchor,
                   Vector2 pos, float size) {
  Button& b = Ui::CreateButton(name, parent, RoundButtonSprite(color), "");
  PlaceCentred(b, anchor, pos, {size, size});
  b.pressedScale = 0.92f;
  picture("Icon", b.transform(), IconSprite(icon, 64), {0.5f, 0.5f}, {0, 2}, {size * 0.55f, size * 0.55f});
  return b;
}

// A modal panel: a dimmed full-screen root (it takes every press behind the card) named
// `name`, inactive, and a light card in its middle with a coloured title bar.
struct Modal {
  GameObject& root;
  Transform& card;
};

Modal modal(const std::string& name, Transform& parent, const std::string& title, Vector2 size,
            Color titleColor = palette::Blue) {
  Image& dim = Ui::CreateImage(name, parent, {}, {0, 0, 0, 0.55f});
  Ui::Place(dim, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Image& card = Ui::CreateImage(name + "Card", dim.transform(), PanelSprite());
  fitted(Ui::Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size));
  Image& bar = Ui::CreateImage(name + "Title", card.transform(), BarSprite(titleColor));
  Ui::Place(bar, {0.5f, 1}, {0.5f, 1}, {0, -24}, {size.x - 80, 58});
  bar.raycastTarget = false;
  Label(name + "TitleTxt", bar.transform(), title, 30, CardText({1, 1, 1, 1}, true), {0.5f, 0.5f}, {0, 0},
        {size.x - 100, 50})
      .bold = true;
  dim.gameObject().SetActive(false);
  return {dim.gameObject(), card.transform()};
}

// Connects a press to a method of `target`, which is held by address. T is deduced from both
// arguments and must come out the same, so a method that the target's class merely inherits does
// not compile here without a cast.
template <class T>
void onClick(Button& b, T& target, void (T::*method)()) {
  b.onClick.AddListener(&target, method);
}

// ---- Pieces of the scene -------------------------------------------------------------

// Slides a UI element sideways by `dx` canvas units when played forwards; on a screen
// taller than wide, where it has a placement of its own, by `uprightDx`. The tween drives
// how far the slide has gone (0 to 1), so both placements follow it.
TweenAnimation& slideTween(RectTransform& rt, float dx, float uprightDx) {
  TweenAnimation& tw = rt.gameObject().AddComponent<TweenAnimation>();
  tw.kind = TweenAnimation::Kind::Value;
  tw.relative = true;
  tw.endValue = {1, 0, 0};
  tw.duration = 0.35f;
  Ref<RectTransform> r(rt);
  const float x0 = rt.anchoredPosition.x;
  const float uprightX0 = rt.portrait ? rt.portrait->anchoredPosition.x : 0.f;
  auto done = std::make_shared<float>(0.f);
  tw.getValue = [done] { return *done; };
  tw.setValue = [r, done, x0, dx, uprightX0, uprightDx](float t) {
    *done = t;
    r->anchoredPosition.x = x0 + t * dx;
    if (r->portrait) r->portrait->anchoredPosition.x = uprightX0 + t * uprightDx;
  };
  return tw;
}

void topBar(Transform& canvas, game::UIManager& hub) {
  Image& bar = Ui::CreateImage("upperBar", canvas, {}, {palette::Navy.r, palette::Navy.g, palette::Navy.b, 0.92f});
  Ui::Place(bar, {0, 1}, {1, 1}, {0, -36}, {0, 72});
  Transform& b = bar.transform();
  Image& frame = picture("upperBarAvatarBack", b, RoundButtonSprite(ButtonColor::Yellow), {0, 0.5f}, {50, 0}, {62, 62});
  hub.upperBar_PlayerImg = &picture("upperBar_PlayerImg", frame.transform(), AvatarSprite(0), {0.5f, 0.5f}, {0, 0}, {54, 54});
  Text& name = Label("playerNameTxt", b, "John", 28, CardText({1, 1, 1, 1}, true), {0, 0.5f}, {200, 0}, {220, 44});
  name.alignment = TextAnchor::MiddleLeft;
  name.bold = true;
  hub.playerNameTxt = &name;
  onClick(iconButton("pauseBtn", b, ButtonColor::Purple, Icon::Sound, {1, 0.5f}, {-46, 0}, 64), hub,
          &game::UIManager::pauseBtnFunc);
}

GameObject& mainMenu(Transform& canvas, game::UIManager& hub) {
  RectTransform& panel = Ui::CreateElement("mainMenu_Panel", canvas);
  panel.Stretch();
  panel.gameObject().SetActive(false);
  Transform& p = panel.transform();
  game::UI_MainMenu& menu = panel.gameObject().AddComponent<game::UI_MainMenu>();

  picture("menuLogo", p, LogoSprite(), {0.5f, 1}, {0, -190}, {400, 200});

  // The player's card: avatar, name and the way into the profile.
  Image& card = Ui::CreateImage("playerCard", p, PanelSprite());
  Ui::Place(card, {0, 0.5f}, {0, 0.5f}, {190, -60}, {250, 330});
  // Upright, the card stands under the logo and the buttons below it.
  upright(card, {0.5f, 1}, {0, -300}, {250, 330});
  card.raycastTarget = false;
  Image& avatarBack = picture("avatarBack", card.transform(), RoundButtonSprite(ButtonColor::Yellow), {0.5f, 1},
                              {0, -100}, {160, 160});
  hub.mainMenu_playerImg = &picture("mainMenu_playerImg", avatarBack.transform(), AvatarSprite(0), {0.5f, 0.5f},
                                    {0, 0}, {144, 144});
  Text& name = Label("menuPlayerNameTxt", card.transform(), "John", 30, CardText(palette::Ink, true), {0.5f, 1},
                     {0, -210}, {220, 44});
  name.bold = true;
  name.bestFit = true;
  hub.menuPlayerNameTxt = &name;
  onClick(TextButton("playerProfileBtn", card.transform(), ButtonColor::Blue, "PROFILE", 24, MenuButton(), {0.5f, 0},
                     {0, 56}, {190, 64}),
          hub, &game::UIManager::playerProfileBtnFunc);

  Button& play =
      TextButton("startGameBtn", p, ButtonColor::Green, "PLAY", 52, MenuButton(), {0.5f, 0.5f}, {0, -60}, {360, 120});
  upright(play, {0.5f, 0.5f}, {0, -100}, {360, 120});
  onClick(play, menu, &game::UI_MainMenu::startGameBtnFunc);
  Button& colour = TextButton("groundColourBtn", p, ButtonColor::Orange, "PITCH COLOUR", 26, MenuButton(), {0.5f, 0.5f},
                              {0, -190}, {300, 76});
  upright(colour, {0.5f, 0.5f}, {0, -230}, {300, 76});
  onClick(colour, hub, &game::UIManager::groundColourBtnFunc);

  // The side panel waits just beyond the right edge; its handle sits on the edge. Upright
  // there is no free column beside PLAY: the panel holds its buttons two by two and comes
  // out under PITCH COLOUR, where nothing else stands.
  Image& side = Ui::CreateImage("sideImg", p, DarkPanelSprite());
  RectTransform& sideRt = Ui::Place(side, {1, 0.5f}, {1, 0.5f}, {0, -40}, {kSideWidth, 470});
  sideRt.pivot = {0, 0.5f};
  upright(side, {1, 0.5f}, {0, kSideUprightY}, kSideUpright);
  sideRt.portrait->pivot = {0, 0.5f};
  const struct {
    const char* name;
    const char* text;
    ButtonColor color;
    void (game::UI_MainMenu::*op)();
  } entries[] = {{"rateBtn", "RATE US", ButtonColor::Yellow, &game::UI_MainMenu::rateBtnFunc},
                 {"moreGamesBtn", "MORE GAMES", ButtonColor::Blue, &game::UI_MainMenu::moreGamesBtnFunc},
                 {"privacyPolicyBtn", "PRIVACY", ButtonColor::Purple, &game::UI_MainMenu::privacyPolicyBtnFunc},
                 {"exitBtn", "EXIT", ButtonColor::Red, &game::UI_MainMenu::exitBtnFunc}};
  float y = 165;
  int i = 0;
  for (const auto& e : entries) {
    Button& b = TextButton(e.name, side.transform(), e.color, e.text, 24, MenuButton(), {0.5f, 0.5f}, {0, y}, kSideButton);
    const Vector2 cell{(i % 2 == 0 ? -1.f : 1.f) * (kSideButton.x + kSideGap) / 2,
                       (i < 2 ? 1.f : -1.f) * (kSideButton.y + kSideGap) / 2};
    upright(b, {0.5f, 0.5f}, cell, kSideButton);
    onClick(b, menu, e.op);
    y -= 108;
    ++i;
  }
  Button& handle = iconButton("sideBtn", p, ButtonColor::Orange, Icon::Back, {1, 0.5f}, {-8, -40}, 76);
  RectTransform& handleRt = *handle.GetComponent<RectTransform>();
  handleRt.pivot = {1, 0.5f};
  upright(handle, {1, 0.5f}, {-8, kSideUprightY}, {76, 76});
  handleRt.portrait->pivot = {1, 0.5f};
  onClick(handle, menu, &game::UI_MainMenu::sideImgBtnFunc);
  menu.sideImg = &slideTween(sideRt, -kSideWidth, -kSideUpright.x);
  menu.sideBtn = &slideTween(handleRt, -kSideWidth, -kSideUpright.x);
  return panel.gameObject();
}

GameObject& profilePanel(Transform& canvas, game::UIManager& hub) {
  Modal m = modal("profile_Panel", canvas, "PLAYER PROFILE", {760, 500}, palette::Green);
  game::NameScreen& screen = m.root.AddComponent<game::NameScreen>();
  Transform& c = m.card;
  Image& back = picture("playerImgBack", c, RoundButtonSprite(ButtonColor::Yellow), {0, 1}, {150, -180}, {170, 170});
  screen.playerImg = &picture("playerImg", back.transform(), AvatarSprite(0), {0.5f, 0.5f}, {0, 0}, {154, 154});
  Text& nameLabel =
      Label("nameLabel", c, "YOUR NAME", 22, CardText(palette::Grey, true), {0, 1}, {440, -120}, {300, 30});
  nameLabel.bold = true;
  nameLabel.alignment = TextAnchor::MiddleLeft;
  InputField& field = Ui::CreateInputField("nameInputfield", c, InputFieldSprite(), "John", 30);
  PlaceCentred(field, {0, 1}, {495, -172}, {410, 66});
  field.characterLimit = 14;
  field.caretColor = palette::Blue;
  screen.nameInputfield = &field;
  Label("avatarLabel", c, "CHOOSE YOUR PLAYER", 22, CardText(palette::Grey, true), {0.5f, 0}, {0, 206}, {400, 30})
      .bold = true;
  for (int i = 0; i < kAvatarCount; ++i) {
    Button& b = Ui::CreateButton("avatar" + std::to_string(i), c, AvatarSprite(i), "");
    PlaceCentred(b, {0.5f, 0}, {-275.f + i * 110.f, 140}, {92, 92});
    b.pressedScale = 0.92f;
    Image& frame = picture("Border", b.transform(), HighlightFrameSprite(palette::Yellow), {0.5f, 0.5f}, {0, 0}, {108, 108});
    frame.type = Image::Type::Sliced;
    frame.pixelsPerUnit = 2;
    frame.gameObject().SetActive(i == 0);
    screen.bordersList.push_back(&frame.gameObject());
    screen.playerSpriteList.push_back(AvatarSprite(i));
    Ref<game::NameScreen> s(screen);
    b.onClick.AddListener([s, i] { s->profileBtnFunc(i); });
  }
  onClick(TextButton("startBtn", c, ButtonColor::Green, "START", 28, MenuButton(), {0.5f, 0}, {0, 52}, {240, 70}),
          screen, &game::NameScreen::startBtnFunc);
  for (int i = 0; i < kAvatarCount; ++i) hub.playerImgList.push_back(AvatarSprite(i));
  return m.root;
}

GameObject& settingsPanel(Transform& canvas, game::UI_SoundManager& sounds) {
  Modal m = modal("pause_panel", canvas, "SETTINGS", {620, 410}, palette::Purple);
  game::setting& s = m.root.AddComponent<game::setting>();
  picture("volumeIcon", m.card, IconSprite(Icon::Sound, 64), {0.5f, 0.5f}, {-230, 50}, {48, 48}).color = palette::Purple;
  Label("volumeLabel", m.card, "VOLUME", 24, CardText(palette::Ink, true), {0.5f, 0.5f}, {-140, 50}, {120, 36}).bold =
      true;
  Slider& slider = Ui::CreateSlider("soundSlider", m.card, SliderTrackSprite(), SliderFillSprite(), SliderKnobSprite());
  Ui::Place(slider, {0.5f, 0.5f}, {0.5f, 0.5f}, {90, 50}, {300, 36});
  slider.SetValueWithoutNotify(1.f);
  sounds.soundSlider = &slider;
  // The drawing quality: three buttons, the one in use in full colour.
  Label("qualityLabel", m.card, "QUALITY", 24, CardText(palette::Ink, true), {0.5f, 0.5f}, {-200, -30}, {130, 36})
      .bold = true;
  game::QualityChoice& quality = m.root.AddComponent<game::QualityChoice>();
  const char* words[] = {"AUTO", "LOW", "HIGH"};
  const char* names[] = {"qualityAutoBtn", "qualityLowBtn", "qualityHighBtn"};
  for (int i = 0; i < 3; ++i) {
    Button& b = TextButton(names[i], m.card, ButtonColor::Blue, words[i], 24, MenuButton(), {0.5f, 0.5f},
                           {-40.f + i * 120.f, -30}, {110, 62});
    quality.buttonImgs.push_back(b.GetComponent<Image>());
    Ref<game::QualityChoice> q(quality);
    b.onClick.AddListener([q, i] { q->chooseQualityFunc(i); });
  }
  onClick(TextButton("okBtn", m.card, ButtonColor::Green, "OK", 28, MenuButton(), {0.5f, 0}, {0, 58}, {200, 70}), s,
          &game::setting::okBtnFunc);
  return m.root;
}

GameObject& rateUsPanel(Transform& canvas) {
  Modal m = modal("rateUs_Panel", canvas, "RATE US", {640, 400}, palette::Orange);
  game::RateUs& rate = m.root.AddComponent<game::RateUs>();
  rate.goldStarImg = IconSprite(Icon::StarGold, 128);
  rate.blankImg = IconSprite(Icon::StarBlank, 128);
  Label("rateTxt", m.card, "Enjoying the game? Tell us!", 24, CardText(palette::Ink, true), {0.5f, 0.5f}, {0, 70},
        {540, 36});
  for (int i = 0; i < 5; ++i) {
    Button& star = Ui::CreateButton("star" + std::to_string(i + 1), m.card, rate.blankImg, "");
    Ui::Place(star, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200.f + i * 100.f, -10}, {84, 84});
    star.GetComponent<Image>()->preserveAspect = true;
    star.pressedScale = 0.9f;
    rate.starsbtns.push_back(star.GetComponent<Image>());
    Ref<game::RateUs> r(rate);
    const int n = i + 1;
    star.onClick.AddListener([r, n] { r->starBtnFunc(n); });
  }
  onClick(TextButton("rateBtn", m.card, ButtonColor::Green, "RATE", 28, MenuButton(), {0.5f, 0}, {0, 56}, {220, 70}),
          rate, &game::RateUs::rateBtnfunc);
  onClick(iconButton("backBtn", m.card, ButtonColor::Red, Icon::Close, {1, 1}, {-18, -18}, 60), rate,
          &game::RateUs::backBtnfunc);
  return m.root;
}

GameObject& exitPanelObject(Transform& canvas) {
  Modal m = modal("exit_Panel", canvas, "EXIT", {560, 320}, palette::Red);
  game::exitPanel& e = m.root.AddComponent<game::exitPanel>();
  Label("exitTxt", m.card, "Do you really want to quit?", 26, CardText(palette::Ink, true), {0.5f, 0.5f}, {0, 30},
        {480, 40});
  onClick(TextButton("yesBtn", m.card, ButtonColor::Red, "YES", 28, MenuButton(), {0.5f, 0}, {-120, 60}, {200, 70}), e,
          &game::exitPanel::yesBtnFunc);
  onClick(TextButton("noBtn", m.card, ButtonColor::Green, "NO", 28, MenuButton(), {0.5f, 0}, {120, 60}, {200, 70}), e,
          &game::exitPanel::noBtnFunc);
  return m.root;
}

void unlockOffer(Transform& canvas, game::UIManager& hub) {
  Modal m = modal("adConfirmationPanel", canvas, "UNLOCK LEVEL", {600, 340}, palette::Purple);
  Label("adOfferTxt", m.card, "Watch a short video to unlock this level?", 24, CardText(palette::Ink, true),
        {0.5f, 0.5f}, {0, 30}, {540, 40});
  // The level list binds the yes button to the locked level that was pressed.
  Button& yes =
      TextButton("adYesBtn", m.card, ButtonColor::Green, "WATCH", 28, MenuButton(), {0.5f, 0}, {-120, 60}, {210, 70});
  Ref<GameObject> offer(m.root);
  yes.onClick.AddListener([offer] { offer->SetActive(false); });
  hub.adYesBtn = &yes;
  onClick(
      TextButton("adNoBtn", m.card, ButtonColor::Grey, "NO THANKS", 28, MenuButton(), {0.5f, 0}, {120, 60}, {210, 70}),
      hub, &game::UIManager::adNoBtnFunc);
  hub.adConfirmationPanel = &m.root;
}

// The rewarded-advertisement dialog: shows the video when one is loaded, else says so
// and offers its close button.
void rewardDialog(Transform& canvas, game::UIManager& hub) {
  Image& dim = Ui::CreateImage("rewardAd", canvas, {}, {0.02f, 0.04f, 0.1f, 0.6f});
  Ui::Place(dim, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // Hidden before the dialog is added: its enable step needs the fields set below.
  dim.gameObject().SetActive(false);
  Image& card = Ui::CreateImage("rewardAdCard", dim.transform(), PanelSprite());
  fitted(PlaceCentred(card, {0.5f, 0.5f}, {0, 0}, {560, 300}));
  game::RewardAdWait& wait = dim.gameObject().AddComponent<game::RewardAdWait>();
  wait.counterText = &Label("counterText", card.transform(), "Getting your video ready...", 28,
                            CardText(palette::Ink, true), {0.5f, 0.5f}, {0, 40}, {500, 60});
  Text& failed = Label("loadFailedText", card.transform(), "No video could be loaded. Please try again later.", 26,
                       CardText(palette::Red, true), {0.5f, 0.5f}, {0, 40}, {500, 90});
  failed.wrap = true;
  failed.gameObject().SetActive(false);
  wait.loadFailedText = &failed.gameObject();
  Button& close = TextButton("crossButton", card.transform(), ButtonColor::Red, "CLOSE", 28, MenuButton(), {0.5f, 0.5f},
                             {0, -80}, {200, 70});
  close.onClick.AddListener(&wait, &game::RewardAdWait::crossBtnFunc);
  close.gameObject().SetActive(false);
  wait.crossButton = &close.gameObject();
  hub.rewardAd = &wait;
}

void loadingScreen(Transform& canvas, game::UIManager& hub) {
  Image& panel = Ui::CreateImage("loading_Panel", canvas, {}, {0.07f, 0.17f, 0.34f, 1});
  Ui::Place(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  picture("loadingLogo", panel.transform(), LogoSprite(), {0.5f, 0.5f}, {0, 70}, {560, 280});
  Slider& bar = Ui::CreateSlider("loading_Slider", panel.transform(), SliderTrackSprite(), SliderFillSprite(), {});
  Ui::Place(bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -160}, {560, 30});
  bar.interactable = false;
  bar.colors.disabled = {1, 1, 1, 1};
  if (bar.handleRect) bar.handleRect->gameObject().SetActive(false);
  bar.SetValueWithoutNotify(0.f);
  Label("loadingTxt", panel.transform(), "LOADING...", 26, CardText({0.85f, 0.9f, 1, 1}, true), {0.5f, 0.5f}, {0, -205},
        {400, 40})
      .bold = true;
  panel.gameObject().SetActive(false);
  hub.loading_Panel = &panel.gameObject();
  hub.loading_Slider = &bar;
}

// Adds a close button to the pitch-colour panel, which the menu opens from the main menu.
void pitchColourClose(GameObject& panel, game::UIManager& hub) {
  // Inside the top right corner of the panel's card, so that it shrinks with the card and
  // stays a fingertip wide and clear of the screen's edge on a phone held upright.
  Transform* card = panel.transform().Find("groundColourCard_Img");
  Transform& parent = card ? *card : panel.transform();
  onClick(iconButton("groundColourCloseBtn", parent, ButtonColor::Red, Icon::Close, {1, 1}, {-52, -52}, 84), hub,
          &game::UIManager::groundColourCloseBtnFunc);
}

void build() {
  // A menu started on its own (a developer run) still needs the ad service.
  if (!game::QuorvexSDK::Instance) CreateAdService();
  const game::MenuLinks links = game::MenuLinks::Load();
  const auto c = content();

  GameObject& sound = GameObject::Create("soundManager");
  game::UI_SoundManager& sounds = sound.AddComponent<game::UI_SoundManager>();
  GameObject& musicObj = GameObject::Create("mainMenuSound", &sound.transform());
  // Hidden while the source is set up: its enable step plays the clip it has then.
  musicObj.SetActive(false);
  AudioSource& music = musicObj.AddComponent<AudioSource>();
  music.clip = c->music;
  music.loop = true;
  music.playOnAwake = true;
  sounds.mainMenuSound = &music;
  musicObj.SetActive(true);
  GameObject& clickObj = GameObject::Create("buttonSound", &sound.transform());
  AudioSource& click = clickObj.AddComponent<AudioSource>();
  click.clip = c->click;
  sounds.buttonSound = &click;

  // The stadium behind the panels, under a light shade that keeps the panels readable.
  BuildMenuBackdrop();
  GameObject& canvasObj = Ui::CreateCanvas("menuCanvas");
  Transform& canvas = canvasObj.transform();
  Image& back = Ui::CreateImage("background", canvas, {}, kBackdropShade);
  Ui::Place(back, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  back.raycastTarget = false;

  GameObject& hubObj = GameObject::Create("UIManager");
  // Inactive while its fields are set: its creation and start steps read them.
  hubObj.SetActive(false);
  game::UIManager& hub = hubObj.AddComponent<game::UIManager>();
  hub.moreGamesLink = links.moreGames;
  hub.privacyPolicyLink = links.privacyPolicy;
  hub.rateUsLink = links.storePage;

  topBar(canvas, hub);
  hub.mainMenu_Panel = &mainMenu(canvas, hub);
  GameObject& levels = BuildLevelSelectionPanel(canvas);
  levels.SetActive(false);
  hub.levelSelection_Panel = &levels;
  GameObject& colours = BuildPitchColourPanel(canvas);
  colours.SetActive(false);
  pitchColourClose(colours, hub);
  hub.groundColour_Panel = &colours;
  hub.profile_Panel = &profilePanel(canvas, hub);
  hub.pause_panel = &settingsPanel(canvas, sounds);
  hub.rateUs_Panel = &rateUsPanel(canvas);
  hub.exit_Panel = &exitPanelObject(canvas);
  unlockOffer(canvas, hub);
  rewardDialog(canvas, hub);
  loadingScreen(canvas, hub);
  AddMenuBackKey(hub);
  hubObj.SetActive(true);
  Debug::Log(game::logtext::kMenuReady);
}

PL_SCENE(1, "menu", prepareSteps(), build);

}  // namespace
}  // namespace pl::scenes
