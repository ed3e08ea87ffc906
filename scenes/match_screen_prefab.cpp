/*
 * Builds in code the interface laid over a match: the pause and result cards, the countdown, the
 * loading screen, the ad dialog and the camera shots that follow a win. BuildMatchScreen runs one
 * helper per part; a helper creates elements, binds buttons to their handlers and stores the
 * finished objects in the manager or component that needs them. The pause panel, the level-lost
 * card, the volume slider and the win object are taken over from the scene, so they must exist
 * before the build. Later children of a canvas are drawn and hit above earlier ones, which makes
 * the order of the helpers significant.
 */
#include "scenes/match_screen_prefab.h"

#include "base/pitch_geometry.h"
#include "match/screen/countdown.h"
#include "ads/quorvex_sdk.h"
#include "ads/reward_ad_wait.h"
#include "content/ui_art/ui_art.h"
#include "levels/level_fail.h"
#include "levels/level_won.h"
#include "levels/level_won_timeline.h"
#include "platform/cameras.h"
#include "platform/render.h"
#include "platform/timeline.h"
#include "platform/ui.h"
#include "scenes/ads_setup.h"
#include "scenes/ui_kit.h"

#include <string>
#include <vector>

namespace pl::scenes {
namespace {

using ui_art::ButtonColor;
using ui_art::Icon;
namespace palette = ui_art::palette;

// Passed as both anchors of Ui::Place, a point like this pins an element there, with the position
// as an offset from it and the size taken literally. The corner pair {0, 0}, {1, 1} stretches it
// over its parent instead.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTopCentre{0.5f, 1.f};
constexpr Vector2 kTopRight{1.f, 1.f};
// Size of a shade that covers the screen from a centred element of any size.
constexpr Vector2 kCoverAll{6000.f, 6000.f};

// The icon is drawn at 62% of the button's size, so a button of 100 gets a glyph of 62 and a rim
// of 19 on each side. The button's own label is left empty because the glyph stands in for it.
Button& iconButton(const char* name, Transform& parent, ButtonColor colour, Icon icon, Vector2 anchor, Vector2 pos,
                   float size) {
  Button& b = Ui::CreateButton(name, parent, ui_art::RoundButtonSprite(colour), "");
  b.pressedScale = 0.92f;
  Ui::Place(b, anchor, anchor, pos, {size, size});
  Image& glyph = Ui::CreateImage(std::string(name) + "Icon", b.transform(), ui_art::IconSprite(icon));
  // The glyph lies over the middle of the button; as a raycast target it would be hit in place of
  // the button's own face.
  glyph.raycastTarget = false;
  Ui::Place(glyph, kCentre, kCentre, {0, 0}, {size * 0.62f, size * 0.62f});
  return b;
}

// Moves an element to the end of its parent's children: drawn, and hit, above the rest.
void toFront(GameObject& element) {
  Transform& t = element.transform();
  // The parent has to be read before the detach on the next line, which clears it. Attaching to
  // the same parent again is what puts the element last among its siblings.
  Transform* parent = t.parent();
  t.SetParent(nullptr, false);
  t.SetParent(parent, false);
}

// A hidden object to which components can be added before its first showing (their
// enable steps read fields that are set afterwards).
GameObject& hiddenImage(const char* name, Transform& parent, const Sprite& sprite, Color color, Vector2 pos,
                        Vector2 size) {
  Image& img = Ui::CreateImage(name, parent, sprite, color);
  // Callers receive the object inactive and must leave it so until all the fields of their
  // components are filled in.
  img.gameObject().SetActive(false);
  Ui::Place(img, kCentre, kCentre, pos, size);
  return img.gameObject();
}

void pauseButton(game::GamePlay_UIManager& ui, Transform& canvas) {
  // A fingertip wide on a phone's small screen.
  Button& b = iconButton("pauseBtn", canvas, ButtonColor::Blue, Icon::Pause, kTopRight, {-64, -56}, 100);
  b.onClick.AddListener(&ui, &game::GamePlay_UIManager::pauseBtnFunc);
  ui.pauseBtn = &b.gameObject();
}

void topBanner(game::GamePlay_UIManager& ui, Transform& canvas) {
  Image& logo = Ui::CreateImage("topBanner_Img", canvas, ui_art::LogoSprite());
  // The logo is decoration, so presses pass through to whatever lies under it.
  logo.raycastTarget = false;
  logo.preserveAspect = true;
  Ui::Place(logo, kTopCentre, kTopCentre, {0, -48}, {190, 95});
  ui.topBanner_Img = &logo.gameObject();
}

void countdown(game::GamePlay_UIManager& ui, Transform& canvas) {
  GameObject& panel = hiddenImage("adCounter_Panel", canvas, {}, Color(0.02f, 0.04f, 0.1f, 0.55f), {0, 0}, kCoverAll);
  Label("pauseCaption", panel.transform(), "PAUSE IN", 44, BannerText(), kCentre, {0, 150}, {500, 70});
  // The panel is still inactive here, so the counter gets its text field on the next line before
  // it can be enabled.
  auto& counter = panel.AddComponent<game::AdCounter>();
  counter.counterTxt = &Label("counterTxt", panel.transform(), "3", 220, BannerText(), kCentre, {0, -10}, {400, 260});
  ui.adCounter_Panel = &panel;
}

// The pause panel made by the scene becomes a full-screen shade (so nothing behind it can
// be pressed) holding a card with its three buttons and its volume slider.
void pausePanel(game::GamePlay_UIManager& ui, game::GamePlay_SoundManager& sound) {
  // Dereferenced without a check, as is the volume slider below: both must be set before this
  // helper runs.
  GameObject& panel = *ui.pause_Panel;
  // Over the pause button, so that a paused game cannot be paused again.
  toFront(panel);
  Transform& t = panel.transform();
  // The scene's panel face becomes a plain half-transparent dark fill with no sprite. A panel
  // without an Image is left as it is and gets no shade.
  if (Image* face = panel.GetComponent<Image>()) {
    face->sprite = {};
    face->type = Image::Type::Simple;
    face->color = Color(0.02f, 0.04f, 0.1f, 0.5f);
  }
  // Opposite corner anchors with zero offset and zero size make the panel exactly as large as its
  // parent, whatever size the scene gave it.
  Ui::Place(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Image& card = Ui::CreateImage("pauseCard", t, ui_art::DarkPanelSprite());
  Ui::Place(card, kCentre, kCentre, {0, 0}, {600, 400});
  Transform& c = card.transform();
  Label("pauseTitle", c, "PAUSED", 60, BannerText(), kCentre, {0, 140}, {500, 80});

  // One row per button. The member pointer lets a single loop bind each button to a different
  // method of the same pause component.
  struct Entry {
    const char* name;
    const char* caption;
    ButtonColor colour;
    Icon icon;
    void (game::pause::*op)();
    float x;
  };
  auto& comp = panel.AddComponent<game::pause>();
  const Entry entries[] = {
      {"homeBtn", "HOME", ButtonColor::Red, Icon::Home, &game::pause::homeBtnFunc, -170},
      {"replayBtn", "REPLAY", ButtonColor::Orange, Icon::Replay, &game::pause::replayBtnFunc, 0},
      {"resumeBtn", "RESUME", ButtonColor::Green, Icon::Play, &game::pause::resumeBtnFunc, 170},
  };
  // Buttons 118 wide stand 170 apart, leaving gaps of 52, and each caption box is 170 wide, so
  // neighbouring captions meet without overlapping. A fourth entry would need new x values and a
  // wider card.
  for (const Entry& e : entries) {
    Button& b = iconButton(e.name, c, e.colour, e.icon, kCentre, {e.x, 25}, 118);
    b.onClick.AddListener(&comp, e.op);
    Label("caption", c, e.caption, 24, BannerText(), kCentre, {e.x, -52}, {170, 34});
  }

  Image& speaker = Ui::CreateImage("soundIcon", c, ui_art::IconSprite(Icon::Sound));
  speaker.raycastTarget = false;
  Ui::Place(speaker, kCentre, kCentre, {-215, -128}, {54, 54});
  // The existing slider is moved into the card, not rebuilt, so sound.soundSlider and any
  // listeners already on it stay valid.
  Slider& slider = *sound.soundSlider;
  slider.transform().SetParent(&c, false);
  Ui::Place(slider, kCentre, kCentre, {35, -128}, {380, 38});
}

void loadingScreen(game::GamePlay_UIManager& ui) {
  // The loading screen has its own canvas, so showing it does not depend on the gameplay canvas
  // being active.
  GameObject& canvas = Ui::CreateCanvas("loadingCanvas", {1280, 720}, 60);
  Image& panel = Ui::CreateImage("loading_Panel", canvas.transform(), {}, palette::Navy);
  panel.gameObject().SetActive(false);
  Ui::Place(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Transform& p = panel.transform();
  Image& logo = Ui::CreateImage("loadingLogo", p, ui_art::LogoSprite());
  logo.preserveAspect = true;
  Ui::Place(logo, kCentre, kCentre, {0, 90}, {480, 240});
  Label("loadingTxt", p, "LOADING...", 36, BannerText(), kCentre, {0, -90}, {500, 50});
  Slider& bar = Ui::CreateSlider("loading_Slider", p, ui_art::SliderTrackSprite(), ui_art::SliderFillSprite(),
                                 ui_art::SliderKnobSprite());
  // The bar only displays progress, so the player cannot drag it. Its starting value is set
  // without notifying listeners, since nothing has been loaded yet.
  bar.interactable = false;
  bar.SetValueWithoutNotify(0.f);
  Ui::Place(bar, kCentre, kCentre, {0, -150}, {640, 34});
  ui.loading_Panel = &panel.gameObject();
  ui.loading_Slider = &bar;
}

void levelWonScreen(game::GamePlay_UIManager& ui, Transform& canvas) {
  // The cover-all size given here is temporary: the placement below replaces it with a stretch
  // over the parent, giving the frame inside a true screen size to shrink against.
  GameObject& screen = hiddenImage("levelFinish_Img", canvas, {}, Color(0.02f, 0.05f, 0.12f, 0.6f), {0, 0}, kCoverAll);
  // The shade fills the screen; its parts sit in a frame that fits inside it.
  Ui::Place(screen, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  RectTransform& frame = Ui::CreateElement("levelFinishFrame", screen.transform());
  // As wide as its widest part; shrunk to fit a narrow screen.
  Ui::Place(frame, kCentre, kCentre, {0, 0}, {800, 720});
  frame.shrinkToFit = true;
  frame.fitMargin = 10;
  Transform& f = frame.transform();
  auto& finish = screen.AddComponent<game::LevelFinish>();
  finish.lvlNumTxt = &Label("lvlNumTxt", f, "LEVEL NO 1", 46, BannerText(), kCentre, {0, 250}, {700, 64});

  // The ribbon and the card below share the middle of the frame: the ribbon covers heights -35 to
  // 115 and the card -240 to 180. Both start hidden and are handed to LevelFinish separately; if
  // both show, the card covers the ribbon because it is created later.
  Image& ribbon = Ui::CreateImage("levelCompletTxtImg", f, ui_art::BarSprite(palette::Gold));
  ribbon.gameObject().SetActive(false);
  Ui::Place(ribbon, kCentre, kCentre, {0, 40}, {760, 150});
  Label("levelCompleteTxt", ribbon.transform(), "LEVEL COMPLETE!", 70, BannerText(), kCentre, {0, 0}, {740, 120});
  finish.levelCompletTxtImg = &ribbon.gameObject();

  Image& card = Ui::CreateImage("levelFinishImg", f, ui_art::PanelSprite());
  card.gameObject().SetActive(false);
  Ui::Place(card, kCentre, kCentre, {0, -30}, {600, 420});
  Transform& c = card.transform();
  Label("wellPlayedTxt", c, "WELL PLAYED!", 52, BoldText(palette::Ink), kCentre, {0, 140}, {540, 70});
  for (int i = 0; i < 3; ++i) {
    // The middle star is larger and higher: for i = 0, 1, 2 the x offsets are -130, 0 and 130 and
    // the sizes 104, 130 and 104. That leaves 130 - 65 - 52 = 13 units between neighbours.
    Image& star = Ui::CreateImage("star" + std::to_string(i + 1), c, ui_art::IconSprite(Icon::StarGold));
    star.raycastTarget = false;
    const float big = i == 1 ? 130.f : 104.f;
    Ui::Place(star, kCentre, kCentre, {(i - 1) * 130.f, i == 1 ? 35.f : 20.f}, {big, big});
  }
  Label("nextLevelTxt", c, "The next level is unlocked", 26, BoldText(palette::Ink), kCentre, {0, -60}, {540, 40});
  Button& next = TextButton("nextBtn", c, ButtonColor::Green, "NEXT", 30, MatchButton(), kCentre, {0, -140}, {260, 90});
  next.onClick.AddListener(&finish, &game::LevelFinish::nextBtnFunc);
  finish.levelFinishImg = &card.gameObject();
  ui.levelFinish_Img = &screen;
}

// The level-lost card made by the scene: the offer, its two answers and the way to the
// final panel.
void levelLostScreen(game::GamePlay_UIManager& ui) {
  // The card comes from the scene and only gains content here, so ui.levelFail_Img must already be
  // set.
  GameObject& card = *ui.levelFail_Img;
  Transform& c = card.transform();
  auto& fail = card.AddComponent<game::LevelFail>();
  Label("retryOfferTxt", c, "Watch a video to retry this attempt and keep your goals.", 28, BoldText(palette::Ink),
        kCentre, {0, -5}, {480, 80});
  Button& yes =
      TextButton("adYesBtn", c, ButtonColor::Green, "RETRY", 30, MatchButton(), kCentre, {-118, -115}, {210, 80});
  yes.onClick.AddListener(&fail, &game::LevelFail::restartBtnFunc);
  Button& no =
      TextButton("crossBtn", c, ButtonColor::Grey, "NO, THANKS", 24, MatchButton(), kCentre, {118, -115}, {210, 80});
  no.onClick.AddListener(&fail, &game::LevelFail::crossBtnFunc);
  // Unlike the two answers, which go to the LevelFail component on the card, the corner cross
  // calls the UI manager directly.
  Button& close = iconButton("crossRevive", c, ButtonColor::Red, Icon::Close, kTopRight, {-6, -6}, 64);
  close.onClick.AddListener(&ui, &game::GamePlay_UIManager::crossRevive);
}

// This panel needs no component of its own, because both buttons call the UI manager.
void finalFailPanel(game::GamePlay_UIManager& ui, Transform& canvas) {
  GameObject& panel = hiddenImage("failPanel", canvas, {}, Color(0.02f, 0.04f, 0.1f, 0.7f), {0, 0}, kCoverAll);
  // It opens over the level-lost card, which stays: the card is larger than that one
  // with its close button, so nothing of it shows round the edges.
  Image& card = Ui::CreateImage("failCard", panel.transform(), ui_art::PanelSprite());
  Ui::Place(card, kCentre, kCentre, {0, 0}, {630, 430});
  Transform& c = card.transform();
  Label("failTitle", c, "MATCH LOST", 52, BoldText(Color::Bytes(200, 40, 40)), kCentre, {0, 125}, {500, 70});
  Label("failHint", c, "Start the level again or go back to the menu.", 26, BoldText(palette::Ink), kCentre, {0, 30},
        {480, 70});
  Button& restart = TextButton("restartFunction", c, ButtonColor::Orange, "RESTART", 30, MatchButton(), kCentre,
                               {-115, -110}, {200, 80});
  restart.onClick.AddListener(&ui, &game::GamePlay_UIManager::restartFunction);
  Button& home =
      TextButton("homeFunction", c, ButtonColor::Blue, "HOME", 30, MatchButton(), kCentre, {115, -110}, {200, 80});
  home.onClick.AddListener(&ui, &game::GamePlay_UIManager::homeFunction);
  ui.failPanel = &panel;
}

// The dialog lives on a separate canvas, so it is not part of the child order of the gameplay
// canvas. Its component is added while the dialog is inactive and receives all its fields before
// the first showing.
void rewardDialog(game::GamePlay_UIManager& ui) {
  GameObject& canvas = Ui::CreateCanvas("rewardAdCanvas", {1280, 720}, 40);
  GameObject& dialog = hiddenImage("rewardAD_Panel", canvas.transform(), {}, Color(0.02f, 0.04f, 0.1f, 0.6f), {0, 0},
                                   kCoverAll);
  // An opaque card: the dialog opens over other cards. As large as the final lost panel's
  // card, so the level-lost card it opens over (its close button included) shows nowhere
  // round its edges.
  Image& card = Ui::CreateImage("rewardAdCard", dialog.transform(), ui_art::PanelSprite());
  Ui::Place(card, kCentre, kCentre, {0, 0}, {630, 430});
  Transform& c = card.transform();
  auto& wait = dialog.AddComponent<game::RewardAdWait>();
  wait.counterText =
      &Label("counterText", c, "Getting your video ready...", 32, BoldText(palette::Ink), kCentre, {0, 50}, {500, 60});
  // This message sits almost exactly where the counter text is (height 40 against 50), so it
  // starts hidden; the two would overlap if shown together.
  Text& failed = Label("loadFailedText", c, "No video could be loaded. Please try again later.", 30,
                       BoldText(palette::Ink), kCentre, {0, 40}, {500, 100});
  failed.gameObject().SetActive(false);
  wait.loadFailedText = &failed.gameObject();
  Button& close =
      TextButton("crossButton", c, ButtonColor::Red, "CLOSE", 30, MatchButton(), kCentre, {0, -110}, {200, 80});
  // Hidden at first, so the dialog opens without a way to close it until the button's object,
  // handed to the component below, is activated.
  close.gameObject().SetActive(false);
  close.onClick.AddListener(&wait, &game::RewardAdWait::crossBtnFunc);
  wait.crossButton = &close.gameObject();
  ui.rewardAD_Panel = &wait;
}

// Victory cut-scenes: a camera shot near the goal with a burst of gold confetti.
struct VictoryShot {
  const char* name;
  std::vector<Vector3> path;  // camera positions, evenly spread over the shot
  Vector3 lookAt;
};

// Each shot becomes a self-contained inactive root with its own player, camera and confetti, and
// the manager on the win object receives the list of roots. hub.winigtimeline must be set
// beforehand.
void victorySequence(game::GameManager& hub) {
  // Shared by the player's duration, the spacing of the camera keys and the length of the camera
  // shot, so that all three end together.
  constexpr float kLength = 3.5f;
  // The aim point of the first two shots, 1.6 above the pitch surface on the goal line at x = 0.
  // The third shot films from z 119 to 121 towards z 80 instead, so the confetti at z 104 lies
  // between its camera and its target in depth.
  const Vector3 mouth{0, game::pitch::kSurfaceY + 1.6f, game::pitch::kGoalLineZ};
  const VictoryShot shots[] = {
      {"winingTimeLine1", {{-16, game::pitch::kSurfaceY + 5, 86}, {0, game::pitch::kSurfaceY + 4.5f, 84}, {16, game::pitch::kSurfaceY + 5, 86}}, mouth},
      {"winingTimeLine2", {{0, game::pitch::kSurfaceY + 3, 74}, {0, game::pitch::kSurfaceY + 12, 66}, {0, game::pitch::kSurfaceY + 22, 58}}, mouth},
      {"winingTimeLine3",
       {{-11, game::pitch::kSurfaceY + 3, 119}, {0, game::pitch::kSurfaceY + 4, 121}, {11, game::pitch::kSurfaceY + 3, 119}},
       {0, game::pitch::kSurfaceY + 1.5f, 80}},
  };
  GameObject& win = *hub.winigtimeline;
  auto& manager = win.AddComponent<game::WinigTimelineManager>();
  for (const VictoryShot& s : shots) {
    GameObject& root = GameObject::Create(s.name);
    // Switched off before any component is added, so that their enable steps wait until the root
    // is activated.
    root.SetActive(false);
    auto& player = root.AddComponent<CutscenePlayer>();
    player.SetDuration(kLength);
    // The last view stays behind the level-won screen.
    player.wrap = CutsceneWrap::Hold;

    GameObject& camGo = GameObject::Create("victoryCam", &root.transform());
    // The camera is inactive in its own right, so activating the root does not enable it by
    // itself. The player is given the camera through AddCameraShot.
    camGo.SetActive(false);
    auto& cam = camGo.AddComponent<VirtualCamera>();
    cam.priority = 100;
    cam.fieldOfView = 50.f;
    std::vector<ShotKey> keys;
    const std::size_t n = s.path.size();
    for (std::size_t i = 0; i < n; ++i) {
      ShotKey k;
      // Spreads the keys evenly from 0 to kLength: three positions give 0, 1.75 and 3.5. A path
      // needs at least two positions, since a single one would divide zero by zero.
      k.time = kLength * static_cast<float>(i) / static_cast<float>(n - 1);
      k.position = s.path[i];
      // The rotation is worked out again for each position, so the camera faces the target at
      // every key while it travels.
      k.rotation = Math::LookRotation(s.lookAt - s.path[i]);
      k.fieldOfView = 50.f;
      keys.push_back(k);
    }
    player.AddCameraShot(cam, 0.f, kLength, std::move(keys));

    GameObject& burstGo = GameObject::Create("confetti", &root.transform());
    burstGo.transform().SetPosition({0, game::pitch::kSurfaceY + 5.5f, 104.f});
    auto& burst = burstGo.AddComponent<ParticleSystem>();
    // The burst is fired at 0.3 and its particles live for 3, so the last are gone at about 3.3,
    // just before the shot ends at 3.5. Lengthening the lifetime or delaying the signal would
    // leave confetti in the held last view.
    burst.settings.burstCount = 120;
    burst.settings.lifetime = 3.f;
    burst.settings.startSpeed = 8.f;
    burst.settings.speedSpread = 4.f;
    burst.settings.coneAngle = 60.f;
    burst.settings.startSize = 0.7f;
    burst.settings.endSize = 0.5f;
    // Takes the palette's gold but sets its own alpha, which is why the channels are passed one by
    // one.
    burst.settings.color = Color(palette::Gold.r, palette::Gold.g, palette::Gold.b, 0.95f);
    burst.settings.gravity = 4.f;
    burst.settings.drag = 0.8f;
    // The signal runs long after this function has returned, so the lambda keeps a copy of a
    // handle and does not refer to a local variable.
    Ref<ParticleSystem> confetti = &burst;
    player.AddSignal(0.3f, [confetti] { confetti->Play(); }, "confetti");
    // Roots are added in the order of the shots array, so index 0 is winingTimeLine1.
    manager.winingTimeLinesList.push_back(&root);
  }
}

}  // namespace

// Call this once the scene has filled in ui.gamePlayUI, ui.pause_Panel, ui.levelFail_Img,
// sound.soundSlider and hub.winigtimeline, which are used without checks. It is meant to run once
// per scene: a second call would add a second set of elements and components.
void BuildMatchScreen(game::GameManager& hub, game::GamePlay_UIManager& ui, game::GamePlay_SoundManager& sound) {
  // A run that starts in this scene has had no start-up scene to create the ad service.
  if (!game::QuorvexSDK::Instance) CreateAdService();

  Transform& canvas = ui.gamePlayUI->transform();
  topBanner(ui, canvas);
  pauseButton(ui, canvas);
  // Must follow pauseButton: the panel moves itself to the end of its parent's children, and a
  // pause button created afterwards on the same canvas would lie above the shade and stay
  // pressable.
  pausePanel(ui, sound);
  levelLostScreen(ui);
  levelWonScreen(ui, canvas);
  // Created after the level-won screen and before the countdown, so on this canvas the countdown's
  // shade lies above both result panels.
  finalFailPanel(ui, canvas);
  countdown(ui, canvas);
  loadingScreen(ui);
  rewardDialog(ui);
  victorySequence(hub);
}

}  // namespace pl::scenes
