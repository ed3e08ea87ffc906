// Every screen of the menu and of the match, built by the real scene builders with the
// simulated ad network's bottom banner up, at five screen shapes: no control a player
// touches (button, slider, input field, scroll view, swipe strip) may lie under the
// banner or reach off the screen, and no text may sit under the banner. The replay's
// buttons, shown over the cards they are pressed from, cover no other control or text.
#include "ads/quorvex_sdk.h"
#include "ads/reward_ad_wait.h"
#include "engine/ads/ads_backends.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "match/screen/gameplay_ui_manager.h"
#include "levels/level_won.h"
#include "match/modes/tournament_levels_manager.h"
#include "levels/ui_level_selection.h"
#include "match/game_manager.h"
#include "match/replay/match_replay.h"
#include "menu/ui_manager.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace pl::testing {
namespace {

struct Screen {
  const char* name;
  int width, height;
};

const Screen kScreens[] = {
    {"16:9", 1280, 720}, {"4:3", 1024, 768}, {"19.5:9", 1560, 720}, {"9:16", 1080, 1920}, {"720x1280", 720, 1280},
};

// One state of a screen: what is shown for it (and hidden again afterwards).
struct State {
  std::string name;
  std::function<std::vector<GameObject*>()> show;
};

class SafeAreaLayoutTest : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    if (const char* src = std::getenv("PL_SOURCE_DIR")) ::setenv("PITCHLINE_DATA", (std::string(src) + "/data").c_str(), 1);
    Engine::Get().Reset();
    render_.Install();
    audio_.Install();
    Random::InitState(5);
    InputFeed::Reset();
    InputFeed::SetScreenSize(GetParam().width, GetParam().height);
    InputFeed::Poll();
    SetLogEcho(false);
    SetPlayerPrefsStore(PrefsStore::OpenMemory());
    SimAdsConfig config;
    config.initDelay = 0;
    config.loadDelay = 0;
    ads_.emplace(CreateSimAdsSdk(config));
    Time::timeScale = 1.f;
    game::GameManager::startNewMatchBool = false;
  }
  void TearDown() override {
    Engine::Get().Reset();
    ads_.reset();
    audio_.Uninstall();
    render_.Uninstall();
    SetLogEcho(true);
    Time::timeScale = 1.f;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(1.f / 60.f);
  }

  // Loads scene `index` and raises the bottom banner over it.
  static void Open(int index) {
    SceneManager::LoadScene(index);
    Frames(3);
    for (int i = 0; i < 120 && Ui::reservedBottom() <= 0.f; ++i) {
      if (i % 10 == 0) game::QuorvexSDK::Instance->ShowBannerBottom();
      Frames(1);
    }
    ASSERT_GT(Ui::reservedBottom(), 0.f) << "the banner never came up";
  }

  // The banner's rectangle on screen.
  static Rect BannerRect() {
    GameObject* banner = Ui::FindVisible("adBanner");
    if (!banner) return {};
    return banner->GetComponent<RectTransform>()->screenRect();
  }

  // Checks every laid-out element of the game's canvases in the current state.
  static void Check(const std::string& state) {
    Ui::LayoutNow();
    const Rect banner = BannerRect();
    ASSERT_GT(banner.height, 0.f) << state << ": no banner";
    const float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
    constexpr float kSlack = 0.5f;
    for (const ui::Node& n : UiSystem::Get().nodes()) {
      const Canvas* canvas = n.rt->canvas();
      if (!canvas || !canvas->keepToSafeArea) continue;  // the advertisement itself
      const GameObject& g = *n.go;
      Rect r = n.screen;
      if (n.hasClip) {
        const float x0 = std::max(r.x, n.clip.x), y0 = std::max(r.y, n.clip.y);
        const float x1 = std::min(r.xMax(), n.clip.xMax()), y1 = std::min(r.yMax(), n.clip.yMax());
        if (x1 <= x0 || y1 <= y0) continue;  // scrolled out of its view
        r = {x0, y0, x1 - x0, y1 - y0};
      }
      const bool control = n.blocks && (g.GetComponent<Selectable>() || g.GetComponent<ScrollRect>() ||
                                        g.GetComponent<PointerEvents>());
      const Text* text = g.GetComponent<Text>();
      const bool readable = text && text->enabled() && !text->text().empty() && text->color.a > 0.05f;
      if (!control && !readable) continue;
      const std::string what = state + ": " + g.name;
      if (r.y < banner.yMax() - kSlack && r.yMax() > banner.y + kSlack && r.xMax() > banner.x && r.x < banner.xMax())
        ADD_FAILURE() << what << " lies under the banner (y " << r.y << " < " << banner.yMax() << ")";
      // Wholly beyond an edge is a control waiting out of sight (the side panel); partly
      // beyond it is a control cut off.
      const bool onScreen = r.xMax() > 0 && r.x < w && r.yMax() > 0 && r.y < h;
      if (control && onScreen && (r.x < -kSlack || r.y < -kSlack || r.xMax() > w + kSlack || r.yMax() > h + kSlack))
        ADD_FAILURE() << what << " reaches off the screen (" << r.x << ", " << r.y << ", " << r.width << " x "
                      << r.height << ")";
    }
  }

  // `top` and what it holds cover no control or readable text of another element (a
  // shade or a tap catcher over the whole screen aside).
  static void CheckCoversNothing(const GameObject& top, const std::string& state) {
    Ui::LayoutNow();
    const float screenArea = static_cast<float>(Input::screenWidth()) * static_cast<float>(Input::screenHeight());
    const auto& nodes = UiSystem::Get().nodes();
    Rect box;
    for (const ui::Node& n : nodes)
      if (n.go == &top) box = n.screen;
    ASSERT_GT(box.width, 0.f) << state << ": " << top.name << " is not laid out";
    for (const ui::Node& n : nodes) {
      const GameObject& g = *n.go;
      if (g.transform().IsChildOf(top.transform()) || top.transform().IsChildOf(g.transform())) continue;
      const Rect& r = n.screen;
      if (r.width * r.height > 0.8f * screenArea) continue;
      const bool control = n.blocks && g.GetComponent<Selectable>();
      const Text* text = g.GetComponent<Text>();
      const bool readable = text && text->enabled() && !text->text().empty() && text->color.a > 0.05f;
      if (!control && !readable) continue;
      if (r.x < box.xMax() && r.xMax() > box.x && r.y < box.yMax() && r.yMax() > box.y)
        ADD_FAILURE() << state << ": " << top.name << " covers " << g.name << " (at " << r.x << ", " << r.y << ")";
    }
  }

  static void CheckStates(const std::vector<State>& states) {
    for (const State& s : states) {
      std::vector<GameObject*> shown = s.show();
      Check(s.name);
      for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (*it) (*it)->SetActive(false);
    }
  }

  static std::vector<GameObject*> Show(std::initializer_list<GameObject*> objects) {
    for (GameObject* g : objects) g->SetActive(true);
    return objects;
  }

 private:
  RenderSystem render_{nullptr};
  AudioSystem audio_;
  std::optional<ScopedAdsSdk> ads_;
};

TEST_P(SafeAreaLayoutTest, MenuScreensKeepClearOfTheBanner) {
  Open(1);
  game::UIManager& hub = *game::UIManager::Instance;
  Check("main menu");
  Ui::Click("sideBtn", nullptr);
  Frames(40);
  Check("main menu with the side panel out");
  Ui::Click("sideBtn", nullptr);
  Frames(40);
  // The level list replaces the main menu (its back button brings it back).
  hub.mainMenu_Panel->SetActive(false);
  hub.levelSelection_Panel->SetActive(true);
  Frames(90);  // the list scrolls to the current level
  game::UI_LevelSelection& levels = *game::UI_LevelSelection::instance;
  Check("level list");
  // Scrolled to the first level (the stored one), its button shows whole above the banner.
  Ui::LayoutNow();
  bool levelOneLaidOut = false;
  for (const ui::Node& n : UiSystem::Get().nodes()) {
    if (n.go->name != "level1") continue;
    levelOneLaidOut = true;
    const Rect r = n.screen;
    ASSERT_TRUE(n.hasClip);
    EXPECT_GE(r.y, n.clip.y - 0.5f) << "level 1 is cut off at the top of the list";
    EXPECT_LE(r.yMax(), n.clip.yMax() + 0.5f) << "level 1 is cut off at the bottom of the list";
  }
  EXPECT_TRUE(levelOneLaidOut);
  levels.levelsList.at(0)->levelSelectBtnFunc();
  Frames(2);
  Check("level card (training)");
  levels.vs_Img->SetActive(false);
  levels.levelsList.at(2)->levelSelectBtnFunc();
  Frames(2);
  Check("level card (tournament)");
  {
    // "VS" stands between the shirts, touching neither.
    levels.levelsList.at(2)->activeVSImgFunc();
    Ui::LayoutNow();
    auto rect = [](const char* name) {
      GameObject* g = Ui::FindVisible(name);
      return g ? g->GetComponent<RectTransform>()->screenRect() : Rect{};
    };
    const Rect vs = rect("vsTxt"), mine = rect("myTeamShirt_Img"), theirs = rect("opponentTeamShirt_Img");
    ASSERT_GT(vs.width, 0.f);
    EXPECT_LT(mine.xMax(), vs.x) << "the player's shirt reaches into VS";
    EXPECT_GT(theirs.x, vs.xMax()) << "the opponents' shirt reaches into VS";
  }
  levels.vs_Img->SetActive(false);
  hub.levelSelection_Panel->SetActive(false);
  hub.mainMenu_Panel->SetActive(true);

  game::RewardAdWait& reward = *hub.rewardAd;
  CheckStates({
      {"pitch colour", [&] { return Show({hub.groundColour_Panel.get()}); }},
      {"profile", [&] { return Show({hub.profile_Panel.get()}); }},
      {"settings", [&] { return Show({hub.pause_panel.get()}); }},
      {"rate us", [&] { return Show({hub.rateUs_Panel.get()}); }},
      {"exit", [&] { return Show({hub.exit_Panel.get()}); }},
      {"unlock offer", [&] { return Show({hub.adConfirmationPanel.get()}); }},
      {"reward dialog", [&] { return Show({&reward.gameObject(), reward.crossButton.get(), reward.loadFailedText.get()}); }},
      {"loading", [&] { return Show({hub.loading_Panel.get()}); }},
  });
}

TEST_P(SafeAreaLayoutTest, MatchScreensKeepClearOfTheBanner) {
  PlayerPrefs::SetInt("match", 1);
  PlayerPrefs::SetInt("showTimeLine", 1);
  Open(2);
  game::TournamentLevelsManager& driver = *game::GameManager::instance->tournamentLevelsManager;
  if (GameObject* skip = driver.skipBtn.get(); skip && skip->activeInHierarchy()) Check("intro with its skip button");
  game::GamePlay_UIManager& ui = *game::GamePlay_UIManager::Instance;
  game::GameManager& hub = *game::GameManager::instance;
  ui.gamePlayUI->SetActive(true);
  CheckStates({
      {"match with the swipe strip", [&] { return Show({hub.camScrollBtn.get()}); }},
      {"pause countdown", [&] { return Show({ui.adCounter_Panel.get()}); }},
      {"pause panel", [&] { return Show({ui.pause_Panel.get()}); }},
      {"level lost", [&] { return Show({ui.levelFail_Img.get()}); }},
      {"final lost panel", [&] { return Show({ui.failPanel.get()}); }},
      {"reward dialog",
       [&] {
         game::RewardAdWait& r = *ui.rewardAD_Panel;
         return Show({&r.gameObject(), r.crossButton.get(), r.loadFailedText.get()});
       }},
      {"level won", [&] {
         GameObject& screen = *ui.levelFinish_Img;
         auto* finish = screen.GetComponent<game::LevelFinish>();
         return Show({&screen, finish->levelFinishImg.get()});
       }},
      {"loading", [&] { return Show({ui.loading_Panel.get()}); }},
  });

  // REPLAY over each card it is offered from, and the replay's own screen.
  game::MatchReplay& replay = *game::MatchReplay::instance;
  GameObject& watch = *replay.watchReplayBtn;
  const std::vector<State> cards = {
      {"outcome", [&] { return std::vector<GameObject*>{}; }},
      {"pause panel", [&] { return Show({ui.pause_Panel.get()}); }},
      {"level lost", [&] { return Show({ui.levelFail_Img.get()}); }},
      {"final lost panel", [&] { return Show({ui.failPanel.get()}); }},
      {"level won", [&] {
         GameObject& screen = *ui.levelFinish_Img;
         auto* finish = screen.GetComponent<game::LevelFinish>();
         return Show({&screen, finish->levelFinishImg.get(), finish->levelCompletTxtImg.get()});
       }},
  };
  for (const State& s : cards) {
    std::vector<GameObject*> shown = s.show();
    watch.SetActive(true);
    Check(s.name + " with REPLAY");
    CheckCoversNothing(watch, s.name + " with REPLAY");
    watch.SetActive(false);
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) (*it)->SetActive(false);
  }
  ui.gamePlayUI->SetActive(false);
  if (GameObject* skip = driver.skipBtn.get()) skip->SetActive(false);  // the intro is long over
  Show({replay.replayOverlay.get(), replay.keepClipBtn.get()});
  replay.replayInfoTxt->SetText("SLOW MOTION");
  replay.clipStatusTxt->SetText("CLIP SAVED");
  replay.clipPathTxt->SetText("~/.local/share/pitchline/clips/pitchline-replay-20270103-035500.webp");
  Check("replay");
  CheckCoversNothing(*replay.keepClipBtn, "replay");
  // While a clip records: its sign instead of KEEP CLIP and the hint.
  replay.keepClipBtn->SetActive(false);
  replay.replayHintTxt->SetActive(false);
  replay.clipStatusTxt->SetText("");
  replay.clipPathTxt->SetText("");
  Show({replay.savingClipSign.get()});
  Check("replay saving a clip");
  CheckCoversNothing(*replay.savingClipSign, "replay saving a clip");
}

INSTANTIATE_TEST_SUITE_P(Screens, SafeAreaLayoutTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return "at_" + n;
                         });

}  // namespace
}  // namespace pl::testing
