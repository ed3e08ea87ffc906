// The start-up scene (index 0): the splash with the game's logo filling up and a loading
// bar, the consent prompt over it on a first start, the ad service (which lives on for
// the rest of the run), and after a short wait the menu scene loaded in the background.
#include "content/ui_art/ui_art.h"
#include "base/log_texts.h"
#include "menu/links.h"
#include "menu/loading.h"
#include "menu/splash_screen.h"
#include "platform/ui.h"
#include "scenes/ads_setup.h"
#include "scenes/scene_registry.h"
#include "scenes/ui_kit.h"

#include <string>

namespace pl::scenes {
namespace {

using namespace pl::ui_art;

// Used for both the backdrop and the splash panel, so turning the panel on or off leaves the
// screen's colour unchanged.
constexpr Color kBackground{0.07f, 0.17f, 0.34f, 1};

// The splash: a ghost of the logo with the filling logo over it, the loading bar below,
// in a frame that shrinks to fit a narrow screen. The bar and its text stand low enough
// that the consent card, a little above the middle, leaves them clear.
GameObject& splash(Transform& canvas) {
  Image& panel = Ui::CreateImage("splash_Panel", canvas, {}, kBackground);
  Ui::Place(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  panel.gameObject().SetActive(false);
  RectTransform& frame = Ui::CreateElement("splashFrame", panel.transform());
  Ui::Place(frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600});
  frame.shrinkToFit = true;
  frame.fitMargin = 10;
  Transform& p = frame.transform();

  // The glow has the consent card's place and size: with the card up it lies wholly
  // behind it (the card, with the smaller margin, shrinks less on a narrow screen).
  Image& glow = Ui::CreateImage("splashGlow", p, PanelSprite());
  Ui::Place(glow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {720, 430});
  glow.color = {0.45f, 0.62f, 1.f, 0.22f};
  glow.raycastTarget = false;

  Image& ghost = Ui::CreateImage("logoGhost", p, LogoSprite());
  Ui::Place(ghost, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 70}, {640, 320});
  ghost.preserveAspect = true;
  ghost.color = {1, 1, 1, 0.22f};
  ghost.raycastTarget = false;
  Image& logo = Ui::CreateImage("brellanImg", p, LogoSprite());
  Ui::Place(logo, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 70}, {640, 320});
  logo.preserveAspect = true;
  logo.type = Image::Type::Filled;
  logo.fillMethod = Image::FillMethod::Horizontal;
  logo.fillAmount = 0.55f;
  logo.raycastTarget = false;
  logo.gameObject().AddComponent<game::splashScreen>().brellanImg = &logo;

  Slider& bar = Ui::CreateSlider("slider", p, SliderTrackSprite(), SliderFillSprite(), {});
  Ui::Place(bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -215}, {560, 30});
  bar.interactable = false;
  bar.colors.disabled = {1, 1, 1, 1};
  if (bar.handleRect) bar.handleRect->gameObject().SetActive(false);
  bar.SetValueWithoutNotify(0.05f);
  bar.gameObject().AddComponent<game::loadingLSlider>().slider = &bar;
  Label("loadingTxt", p, "LOADING...", 26, CardText({0.85f, 0.9f, 1, 1}, false), {0.5f, 0.5f}, {0, -260}, {400, 40})
      .bold = true;
  return panel.gameObject();
}

// The consent prompt: a dimmed screen with a card and its three answers.
GameObject& consentPrompt(Transform& canvas, game::Loading& loading) {
  Image& dim = Ui::CreateImage("GDPR_Popup", canvas, {}, {0, 0, 0, 0.55f});
  Ui::Place(dim, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  dim.gameObject().SetActive(false);
  Image& card = Ui::CreateImage("consentCard", dim.transform(), PanelSprite());
  // The place and size of the splash's glow (see there).
  RectTransform& cardRt = Ui::Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {720, 430});
  cardRt.shrinkToFit = true;
  cardRt.fitMargin = 16;
  Transform& c = card.transform();
  Image& header = Ui::CreateImage("consentHeader", c, BarSprite(palette::Blue));
  Ui::Place(header, {0.5f, 1}, {0.5f, 1}, {0, -48}, {640, 60});
  Label("consentTitle", header.transform(), "YOUR PRIVACY", 32, CardText({1, 1, 1, 1}, false), {0.5f, 0.5f}, {0, 0},
        {600, 50})
      .bold = true;
  Text& body = Label("consentTxt", c,
                     "We show advertisements to keep the game free. Do you allow advertisements chosen for "
                     "you? You can read how we use data in our privacy policy.",
                     24, CardText(palette::Ink, false), {0.5f, 0.5f}, {0, 40}, {620, 140});
  body.wrap = true;
  body.lineSpacing = 1.1f;
  TextButton("OnUserClickAccept", c, ButtonColor::Green, "ACCEPT", 26, MenuButton(), {0.5f, 0.5f}, {-150, -85},
             {260, 76})
      .onClick.AddListener(&loading, &game::Loading::OnUserClickAccept);
  TextButton("OnUserClickCancel", c, ButtonColor::Grey, "DECLINE", 26, MenuButton(), {0.5f, 0.5f}, {150, -85},
             {260, 76})
      .onClick.AddListener(&loading, &game::Loading::OnUserClickCancel);
  TextButton("OnUserClickPrivacyPolicy", c, ButtonColor::Blue, "PRIVACY POLICY", 26, MenuButton(), {0.5f, 0.5f},
             {0, -170}, {300, 60})
      .onClick.AddListener(&loading, &game::Loading::OnUserClickPrivacyPolicy);
  return dim.gameObject();
}

void build() {
  CreateAdService();
  const game::MenuLinks links = game::MenuLinks::Load();
  GameObject& canvasObj = Ui::CreateCanvas("startUpCanvas");
  Transform& canvas = canvasObj.transform();
  Image& back = Ui::CreateImage("background", canvas, {}, kBackground);
  Ui::Place(back, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  back.raycastTarget = false;

  GameObject& hub = GameObject::Create("loading");
  // Inactive while the designer values are set: its start step reads them.
  hub.SetActive(false);
  game::Loading& loading = hub.AddComponent<game::Loading>();
  loading.splash_Panel = &splash(canvas);
  loading.GDPR_Popup = &consentPrompt(canvas, loading);
  loading.privacyPolicyLink = links.privacyPolicy;
  hub.SetActive(true);
  Debug::Log(game::logtext::kStartUpReady);
}

// Its pictures, drawn before the build asks for them when the scene is prepared: in a
// browser its first frames then leave the page's loading bar moving.
PrepareSteps prepareSteps() {
  return {[] { LogoSprite(); },
          [] {
            PanelSprite();
            SliderTrackSprite();
            SliderFillSprite();
            BarSprite(palette::Blue);
            for (ButtonColor c : {ButtonColor::Green, ButtonColor::Grey, ButtonColor::Blue}) ButtonSprite(c);
            IconSprite(Icon::Ball, 96);
          }};
}

PL_SCENE(0, "start-up", prepareSteps(), build);
PL_DATA_CHECK([] { game::MenuLinks::Load(); });

}  // namespace
}  // namespace pl::scenes
