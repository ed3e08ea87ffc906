// Developer scene 16 "level select": the level list and the pitch-colour panel with the
// menu pieces they lean on (the menu hub with its loading screen and unlock offer, the
// rewarded-ad dialog, the click sound) and two buttons to open either panel, so that
// both can be played through without the rest of the menu.
#include "ads/quorvex_sdk.h"
#include "base/log_texts.h"
#include "ads/reward_ad_wait.h"
#include "content/core/sounds.h"
#include "content/ui_art/ui_art.h"
#include "menu/ui_manager.h"
#include "menu/ui_sound_manager.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "scenes/ads_setup.h"
#include "scenes/level_selection_prefab.h"
#include "scenes/pitch_colour_prefab.h"
#include "scenes/scene_registry.h"
#include "scenes/ui_kit.h"

#include <memory>
#include <string>

namespace pl::scenes {
namespace {

using namespace pl::ui_art;


// A dimmed full-screen modal with a light card; inactive.
Transform& modal(const std::string& name, Transform& parent, Vector2 size, GameObject*& root) {
  Image& dim = Ui::CreateImage(name, parent, {}, {0, 0, 0, 0.55f});
  Ui::Place(dim, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Image& card = Ui::CreateImage(name + "Card", dim.transform(), PanelSprite());
  Ui::Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  dim.gameObject().SetActive(false);
  root = &dim.gameObject();
  return card.transform();
}

void build() {
  if (!game::QuorvexSDK::Instance) CreateAdService();

  // The click sound and a silent music source for the sound manager.
  GameObject& sound = GameObject::Create("soundManager");
  auto& sounds = sound.AddComponent<game::UI_SoundManager>();
  AudioSource& music = GameObject::Create("mainMenuSound", &sound.transform()).AddComponent<AudioSource>();
  sounds.mainMenuSound = &music;
  AudioSource& click = GameObject::Create("buttonSound", &sound.transform()).AddComponent<AudioSource>();
  click.clip = AudioClip::Create(std::make_shared<const SoundData>(content::ButtonClick()));
  sounds.buttonSound = &click;

  GameObject& canvasObj = Ui::CreateCanvas("levelSelectDevUI");
  Transform& canvas = canvasObj.transform();
  Image& back = Ui::CreateImage("background", canvas, {}, {0.10f, 0.30f, 0.56f, 1});
  Ui::Place(back, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  back.raycastTarget = false;

  GameObject& hubObj = GameObject::Create("UIManager");
  hubObj.SetActive(false);
  auto& hub = hubObj.AddComponent<game::UIManager>();

  // Stand-in main menu: the way into either panel.
  RectTransform& menu = Ui::CreateElement("mainMenu_Panel", canvas);
  menu.Stretch();
  menu.gameObject().SetActive(false);
  Text& title = Ui::CreateText("devTitleTxt", menu.transform(), "Level select (developer scene)", 40);
  Ui::Place(title, {0.5f, 1}, {0.5f, 1}, {0, -80}, {900, 60});
  Ref<game::UIManager> hubRef(hub);
  TextButton("levelsBtn", menu.transform(), ButtonColor::Green, "LEVELS", 28, {}, {0.5f, 0.5f}, {0, 40}, {320, 96})
      .onClick.AddListener([hubRef] { hubRef->levelSelection_Panel->SetActive(true); });
  TextButton("groundColourBtn", menu.transform(), ButtonColor::Orange, "PITCH COLOUR", 28, {}, {0.5f, 0.5f}, {0, -80},
             {320, 96})
      .onClick.AddListener(&hub, &game::UIManager::groundColourBtnFunc);
  hub.mainMenu_Panel = &menu.gameObject();
  // The profile texts the hub refreshes when it starts (not shown here).
  Text& name = Ui::CreateText("playerNameTxt", menu.transform(), "", 20);
  name.gameObject().SetActive(false);
  hub.playerNameTxt = &name;
  hub.menuPlayerNameTxt = &name;
  hub.profile_Panel = &Ui::CreateElement("profile_Panel", canvas).gameObject();
  hub.profile_Panel->SetActive(false);

  GameObject& levels = BuildLevelSelectionPanel(canvas);
  hub.levelSelection_Panel = &levels;
  GameObject& colours = BuildPitchColourPanel(canvas);
  Button& closeColours = Ui::CreateButton("groundColourCloseBtn", colours.transform(), RoundButtonSprite(ButtonColor::Red), "X", 36);
  Ui::Place(closeColours, {1, 1}, {1, 1}, {-230, -110}, {72, 72});
  closeColours.onClick.AddListener(&hub, &game::UIManager::groundColourCloseBtnFunc);
  hub.groundColour_Panel = &colours;

  // The unlock offer: Yes hides it (the pressed level adds its own listener), No closes.
  GameObject* offer = nullptr;
  Transform& offerCard = modal("adConfirmationPanel", canvas, {600, 320}, offer);
  Text& offerTxt = Ui::CreateText("adOfferTxt", offerCard, "Watch a short video to unlock this level?", 26, palette::Ink);
  Ui::Place(offerTxt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {520, 80});
  Button& yes =
      TextButton("adYesBtn", offerCard, ButtonColor::Green, "WATCH", 28, {}, {0.5f, 0.5f}, {-120, -80}, {210, 70});
  Ref<GameObject> offerRef(offer);
  yes.onClick.AddListener([offerRef] { offerRef->SetActive(false); });
  TextButton("adNoBtn", offerCard, ButtonColor::Grey, "NO THANKS", 28, {}, {0.5f, 0.5f}, {120, -80}, {210, 70})
      .onClick.AddListener(&hub, &game::UIManager::adNoBtnFunc);
  hub.adConfirmationPanel = offer;
  hub.adYesBtn = &yes;

  // The rewarded-ad dialog, shared by both panels.
  GameObject* dialogRoot = nullptr;
  Transform& dialogCard = modal("rewardAd_Panel", canvas, {560, 300}, dialogRoot);
  auto& dialog = dialogRoot->AddComponent<game::RewardAdWait>();
  Text& counter = Ui::CreateText("counterTxt", dialogCard, "Loading the video...", 28, palette::Ink);
  Ui::Place(counter, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {500, 60});
  Text& failed = Ui::CreateText("loadFailedTxt", dialogCard, "No video could be loaded. Try again later.", 26,
                                palette::Red);
  Ui::Place(failed, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {500, 80});
  Button& cross =
      TextButton("crossBtn", dialogCard, ButtonColor::Red, "CLOSE", 28, {}, {0.5f, 0.5f}, {0, -80}, {200, 70});
  cross.onClick.AddListener(&dialog, &game::RewardAdWait::crossBtnFunc);
  dialog.counterText = &counter;
  dialog.loadFailedText = &failed.gameObject();
  dialog.crossButton = &cross.gameObject();
  hub.rewardAd = &dialog;

  // The loading screen in front of everything.
  Image& loading = Ui::CreateImage("loading_Panel", canvas, {}, {0.07f, 0.17f, 0.34f, 1});
  Ui::Place(loading, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Slider& bar = Ui::CreateSlider("loading_Slider", loading.transform(), SliderTrackSprite(), SliderFillSprite(), {});
  Ui::Place(bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -160}, {560, 30});
  bar.interactable = false;
  loading.gameObject().SetActive(false);
  hub.loading_Panel = &loading.gameObject();
  hub.loading_Slider = &bar;

  // A slider for the sound manager (hidden: volume is not what this scene is about).
  Slider& volume = Ui::CreateSlider("soundSlider", menu.transform(), SliderTrackSprite(), SliderFillSprite(),
                                    SliderKnobSprite());
  volume.gameObject().SetActive(false);
  sounds.soundSlider = &volume;

  hubObj.SetActive(true);
  Debug::Log(game::logtext::kLevelSelectReady);
}

}  // namespace

PL_SCENE(kLevelSelectScene, "level select", nullptr, build);

}  // namespace pl::scenes
