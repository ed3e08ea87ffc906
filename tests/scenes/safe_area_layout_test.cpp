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
#include "engine/text/font.h"
#include "engine/ui/ui_system.h"
#include "match/screen/gameplay_ui_manager.h"
#include "levels/level_won.h"
#include "match/modes/tournament_levels_manager.h"
#include "levels/ui_level_selection.h"
#include "match/game_manager.h"
#include "match/replay/match_replay.h"
#include "menu/pitch_colour.h"
#include "menu/ui_manager.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace pl::testing {
namespace {

struct Screen {
  const char* name;
  int width, height;
  // The smallest side of a button a fingertip hits surely, in this screen's pixels (48 at
  // one pixel a device-independent pixel); 0 where not held to it.
  float minTouch = 48.f;
};

const Screen kScreens[] = {
    {"16:9", 1280, 720}, {"4:3", 1024, 768},   {"19.5:9", 1560, 720},  {"9:16", 1080, 1920},
    {"720x1280", 720, 1280}, {"720x1560", 720, 1560}, {"390x844@2", 780, 1688, 0.f},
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
      // A button in full view (not cut by its scroll view) is a fingertip wide and high.
      const float minTouch = GetParam().minTouch;
      if (control && onScreen && g.GetComponent<Button>() && r.width == n.screen.width && r.height == n.screen.height &&
          std::min(r.width, r.height) < minTouch - kSlack)
        ADD_FAILURE() << what << " is too small to touch (" << r.width << " x " << r.height << ", at least " << minTouch
                      << ")";
    }
    CheckNothingOverlaps(state);
  }

  // Where a text's letters are drawn (screen pixels): its measured block placed in its box
  // by its alignment, as the draw list places it; a best-fit text measured at the size it
  // shrinks to.
  static Rect InkRect(const ui::Node& n, const Text& t) { return Fitted(n, t).ink; }

  // A text as drawn: the pixel size a best-fit text shrinks to and where its letters lie.
  struct FittedText {
    int pixelSize;
    Rect ink;
  };
  static FittedText Fitted(const ui::Node& n, const Text& t) {
    const Rect& box = n.placement.local;
    text::TextDesc d;
    d.text = t.text();
    d.face = t.bold ? text::FontFace::Bold : text::FontFace::Regular;
    d.pixelSize = std::max(1, t.fontSize);
    d.lineSpacing = t.lineSpacing;
    d.outline = static_cast<int>(std::lround(t.outlineWidth));
    d.wrapWidth = t.wrap ? std::max(1, static_cast<int>(box.width)) : 0;
    text::TextMetrics m = text::Measure(d);
    while (t.bestFit && d.pixelSize > t.minSize && (m.width > box.width + 0.5f || m.height > box.height + 0.5f)) {
      d.pixelSize = std::max(t.minSize, d.pixelSize - std::max(1, d.pixelSize / 16));
      m = text::Measure(d);
    }
    const float s = std::abs(n.placement.toScreen.sy);
    const float w = static_cast<float>(m.width) * s, h = static_cast<float>(m.height) * s;
    const int col = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
    const Rect& r = n.screen;
    const float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.xMax() - w;
    const float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    return {d.pixelSize, {x, y, w, h}};
  }

  // What a player reads or touches in the current layout: each readable text's letters and
  // each control's rectangle, cut to its scroll view; scrolled out of sight is left out.
  struct Visible {
    std::size_t node;
    Rect rect;
    bool text;
  };
  static std::vector<Visible> VisibleThings() {
    std::vector<Visible> out;
    const auto& nodes = UiSystem::Get().nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const ui::Node& n = nodes[i];
      const GameObject& g = *n.go;
      const Text* text = g.GetComponent<Text>();
      const bool readable = text && text->enabled() && !text->text().empty() && text->color.a > 0.05f && n.alpha > 0.05f;
      // A tap catcher over the whole screen (tap to skip) is not a thing on the screen.
      const bool control = n.blocks && g.GetComponent<Selectable>() &&
                           n.screen.width * n.screen.height < 0.8f * static_cast<float>(Input::screenWidth()) *
                                                                  static_cast<float>(Input::screenHeight());
      if (!readable && !control) continue;
      Rect r = readable ? InkRect(n, *text) : n.screen;
      if (n.hasClip) {
        const float x0 = std::max(r.x, n.clip.x), y0 = std::max(r.y, n.clip.y);
        const float x1 = std::min(r.xMax(), n.clip.xMax()), y1 = std::min(r.yMax(), n.clip.yMax());
        if (x1 <= x0 || y1 <= y0) continue;
        r = {x0, y0, x1 - x0, y1 - y0};
      }
      out.push_back({i, r, readable});
    }
    return out;
  }

  // No text is cut by the screen's edge, and no two things a player reads or touches lie
  // on one another, unless a shade over the whole screen is drawn between them (a dialog
  // over the screen it pauses). A text's own button and a button's own text are one thing.
  static void CheckNothingOverlaps(const std::string& state) {
    const auto& nodes = UiSystem::Get().nodes();
    const float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
    const float screenArea = w * h;
    std::vector<std::size_t> shades;
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i].screen.width * nodes[i].screen.height > 0.8f * screenArea && nodes[i].go->GetComponent<Image>())
        shades.push_back(i);
    const std::vector<Visible> things = VisibleThings();
    constexpr float kSlack = 1.f;
    for (const Visible& a : things) {
      const Rect& r = a.rect;
      const bool onScreen = r.xMax() > 0 && r.x < w && r.yMax() > 0 && r.y < h;
      if (a.text && onScreen && (r.x < -kSlack || r.y < -kSlack || r.xMax() > w + kSlack || r.yMax() > h + kSlack))
        ADD_FAILURE() << state << ": the text of " << nodes[a.node].go->name << " is cut by the screen's edge";
    }
    auto inside = [&](std::size_t i, std::size_t root) { return i >= root && i < static_cast<std::size_t>(nodes[root].end); };
    for (std::size_t ia = 0; ia < things.size(); ++ia)
      for (std::size_t ib = ia + 1; ib < things.size(); ++ib) {
        const Visible &a = things[ia], &b = things[ib];
        if (inside(b.node, a.node)) continue;  // b belongs to a (a button's label)
        const Rect &p = a.rect, &q = b.rect;
        if (p.x >= q.xMax() - kSlack || q.x >= p.xMax() - kSlack || p.y >= q.yMax() - kSlack || q.y >= p.yMax() - kSlack)
          continue;
        bool shaded = false;
        for (std::size_t k : shades)
          if (k > a.node && k <= b.node && !inside(a.node, k)) shaded = true;
        if (!shaded)
          ADD_FAILURE() << state << ": " << nodes[a.node].go->name << " and " << nodes[b.node].go->name
                        << " lie on one another (at " << q.x << ", " << q.y << ")";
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

  // The laid-out node of the visible element `name`, or nullptr.
  static const ui::Node* NodeOf(std::string_view name) {
    GameObject* g = Ui::FindVisible(name);
    for (const ui::Node& n : UiSystem::Get().nodes())
      if (n.go == g) return &n;
    return nullptr;
  }

  static bool Holds(const Rect& outer, const Rect& inner) {
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
           inner.yMax() <= outer.yMax() + kSlack;
  }

  // The element `name` and every text it holds show whole inside its scroll view.
  static void ExpectWholeInView(std::string_view name, const std::string& state) {
    const ui::Node* n = NodeOf(name);
    ASSERT_TRUE(n && n->hasClip) << state << ": " << name << " is not in a scroll view";
    EXPECT_TRUE(Holds(n->clip, n->bounds)) << state << ": " << name << " is cut by the edge of the list (at "
                                           << n->bounds.y << " to " << n->bounds.yMax() << ", the view " << n->clip.y
                                           << " to " << n->clip.yMax() << ")";
    const auto& nodes = UiSystem::Get().nodes();
    for (auto i = static_cast<std::size_t>(n - nodes.data()); i < static_cast<std::size_t>(n->end); ++i) {
      const Text* t = nodes[i].go->GetComponent<Text>();
      if (!t || t->text().empty()) continue;
      EXPECT_TRUE(Holds(n->screen, InkRect(nodes[i], *t)))
          << state << ": the text of " << nodes[i].go->name << " spills out of " << name;
    }
  }

  static std::vector<GameObject*> Show(std::initializer_list<GameObject*> objects) {
    for (GameObject* g : objects) g->SetActive(true);
    return objects;
  }

  // The reward dialog once no video could be had: the waiting line gives way to the
  // message and the close button.
  static std::vector<GameObject*> ShowNoVideo(game::RewardAdWait& dialog) {
    std::vector<GameObject*> shown = Show({&dialog.gameObject(), dialog.crossButton.get(), dialog.loadFailedText.get()});
    dialog.counterText->gameObject().SetActive(false);
    return shown;
  }

  // The level-won screen after its LEVEL COMPLETE ribbon: the card alone.
  static std::vector<GameObject*> ShowLevelWonCard(GameObject& screen) {
    auto* finish = screen.GetComponent<game::LevelFinish>();
    std::vector<GameObject*> shown = Show({&screen, finish->levelFinishImg.get()});
    finish->levelCompletTxtImg->SetActive(false);
    return shown;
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
    // The longest description of each kind, on its card.
    std::size_t longest[2] = {0, 0}, length[2] = {0, 0};
    for (std::size_t i = 0; i < levels.levelsList.size(); ++i) {
      const int kind = levels.levelsList[i]->traingLvlBool ? 0 : 1;
      if (levels.lvlsDescriptionList.at(i).size() > length[kind])
        longest[kind] = i, length[kind] = levels.lvlsDescriptionList[i].size();
    }
    for (std::size_t i : longest) {
      levels.vs_Img->SetActive(false);
      levels.levelsList.at(i)->levelSelectBtnFunc();
      Frames(2);
      Check("level card " + std::to_string(i + 1) + " (the longest description of its kind)");
    }
  }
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
      {"pitch colour with its unlock offer",
       [&] {
         GameObject& panel = *hub.groundColour_Panel;
         auto shown = Show({&panel, panel.GetComponentInChildren<game::GroundColour>(true)->watchadButton.get()});
         EXPECT_TRUE(Ui::FindVisible("watchadButton"));
         return shown;
       }},
      {"profile", [&] { return Show({hub.profile_Panel.get()}); }},
      {"settings", [&] { return Show({hub.pause_panel.get()}); }},
      {"rate us", [&] { return Show({hub.rateUs_Panel.get()}); }},
      {"exit", [&] { return Show({hub.exit_Panel.get()}); }},
      {"unlock offer", [&] { return Show({hub.adConfirmationPanel.get()}); }},
      {"reward dialog", [&] { return Show({&reward.gameObject()}); }},
      {"reward dialog with no video", [&] { return ShowNoVideo(reward); }},
      {"loading", [&] { return Show({hub.loading_Panel.get()}); }},
  });

  // The simulated network's rewarded advertisement over the menu.
  game::QuorvexSDK& ads = *game::QuorvexSDK::Instance;
  for (int i = 0; i < 60 && !ads.isRewardAdLoaded(); ++i) Frames(1);
  ASSERT_TRUE(ads.isRewardAdLoaded());
  ads.ShowRewardedAd();
  Frames(2);
  ASSERT_TRUE(Ui::FindVisible("adSkipBtn"));
  Check("rewarded advertisement");
}

// The list rests on the stored level with that level and the one below it whole in its
// view (near the start the kick-off spot too), and scrolled to either end shows the
// first level with the spot, or the last level, whole. The header holds the back button
// and the title, apart.
TEST_P(SafeAreaLayoutTest, LevelListShowsTheStoredLevelWhole) {
  Open(1);
  game::UIManager& hub = *game::UIManager::Instance;
  hub.mainMenu_Panel->SetActive(false);
  GameObject& list = *hub.levelSelection_Panel;
  list.SetActive(true);
  Frames(2);
  game::UI_LevelSelection& levels = *game::UI_LevelSelection::instance;
  const int last = static_cast<int>(levels.levelsList.size()) - 1;
  ASSERT_GT(last, 2);
  for (int stored : {0, 1, 2, last / 2, last - 1, last}) {
    list.SetActive(false);
    PlayerPrefs::SetInt("lvlNum", stored);
    list.SetActive(true);  // scrolls to the stored level
    Frames(75);
    const std::string state = "level list resting on level " + std::to_string(stored + 1);
    Check(state);
    ExpectWholeInView("level" + std::to_string(stored + 1), state);
    if (stored > 0) ExpectWholeInView("level" + std::to_string(stored), state);
    if (stored <= 1) ExpectWholeInView("kickOffTxt", state);
  }
  levels.lvlScrollView->SetVerticalNormalizedPosition(0.f);
  Check("level list at its bottom end");
  ExpectWholeInView("kickOffTxt", "level list at its bottom end");
  ExpectWholeInView("level1", "level list at its bottom end");
  levels.lvlScrollView->SetVerticalNormalizedPosition(1.f);
  Check("level list at its top end");
  ExpectWholeInView("level" + std::to_string(last + 1), "level list at its top end");

  Ui::LayoutNow();
  const ui::Node *header = NodeOf("header_Img"), *back = NodeOf("backBtn"), *title = NodeOf("titleTxt");
  ASSERT_TRUE(header && back && title);
  const Rect titleInk = InkRect(*title, *title->go->GetComponent<Text>());
  EXPECT_TRUE(Holds(header->screen, back->screen)) << "the back button reaches out of the header";
  EXPECT_TRUE(Holds(header->screen, titleInk)) << "the title reaches out of the header";
  EXPECT_TRUE(titleInk.x > back->screen.xMax() || titleInk.xMax() < back->screen.x) << "the title runs into the back button";
}

// The start-up screen: the consent card keeps clear of the splash's loading bar and text
// under it, and neither shows cut off or under the banner.
TEST_P(SafeAreaLayoutTest, StartUpScreenKeepsTheConsentCardClear) {
  Open(0);
  Check("start-up with the consent prompt");
  Ui::LayoutNow();
  const ui::Node *card = NodeOf("consentCard"), *loading = NodeOf("loadingTxt"), *bar = NodeOf("slider");
  ASSERT_TRUE(card && loading && bar) << "the consent prompt is not up over the splash";
  const float room = 12.f * std::abs(card->placement.toScreen.sy);  // 12 canvas units
  const Rect loadingInk = InkRect(*loading, *loading->go->GetComponent<Text>());
  EXPECT_GE(card->screen.y - loadingInk.yMax(), room) << "LOADING... touches the consent card";
  EXPECT_GE(card->screen.y - bar->screen.yMax(), room) << "the loading bar touches the consent card";
  const float w = static_cast<float>(Input::screenWidth());
  EXPECT_GE(card->screen.x, room) << "the consent card touches the screen's side";
  EXPECT_LE(card->screen.xMax(), w - room) << "the consent card touches the screen's side";
  // The splash's glow behind the logo stays wholly behind the card, not a box round it.
  const ui::Node* glow = NodeOf("splashGlow");
  ASSERT_TRUE(glow);
  EXPECT_TRUE(Holds(card->screen, glow->screen)) << "the splash's glow shows round the consent card";
  GameObject* prompt = Ui::FindVisible("GDPR_Popup");
  ASSERT_TRUE(prompt);
  prompt->SetActive(false);
  Check("splash");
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
      {"reward dialog", [&] { return Show({&ui.rewardAD_Panel->gameObject()}); }},
      {"reward dialog with no video", [&] { return ShowNoVideo(*ui.rewardAD_Panel); }},
      {"level complete", [&] { return Show({ui.levelFinish_Img.get()}); }},
      {"level won", [&] { return ShowLevelWonCard(*ui.levelFinish_Img); }},
      {"loading", [&] { return Show({ui.loading_Panel.get()}); }},
  });

  {
    // The final panel and the reward dialog (RETRY pressed, no video to be had) open over
    // the level-lost card, which stays: nothing of that card (its close button included)
    // shows round their cards' edges.
    Show({ui.levelFail_Img.get()});
    struct Over {
      const char* what;
      const char* card;
      std::function<std::vector<GameObject*>()> show;
    };
    const Over overs[] = {
        {"the final panel", "failCard", [&] { return Show({ui.failPanel.get()}); }},
        {"the reward dialog with no video", "rewardAdCard", [&] { return ShowNoVideo(*ui.rewardAD_Panel); }},
    };
    for (const Over& o : overs) {
      std::vector<GameObject*> shown = o.show();
      Check(std::string("level lost under ") + o.what);
      const ui::Node *lost = NodeOf("levelFail_Img"), *top = NodeOf(o.card);
      ASSERT_TRUE(lost && top) << o.what;
      EXPECT_TRUE(Holds(top->screen, lost->bounds)) << "the level-lost card shows round " << o.what;
      for (auto it = shown.rbegin(); it != shown.rend(); ++it) (*it)->SetActive(false);
    }
    ui.levelFail_Img->SetActive(false);
  }

  // REPLAY over each card it is offered from, and the replay's own screen.
  game::MatchReplay& replay = *game::MatchReplay::instance;
  GameObject& watch = *replay.watchReplayBtn;
  const std::vector<State> cards = {
      {"outcome", [&] { return std::vector<GameObject*>{}; }},
      {"pause panel", [&] { return Show({ui.pause_Panel.get()}); }},
      {"level lost", [&] { return Show({ui.levelFail_Img.get()}); }},
      {"final lost panel", [&] { return Show({ui.failPanel.get()}); }},
      {"level complete", [&] { return Show({ui.levelFinish_Img.get()}); }},
      {"level won", [&] { return ShowLevelWonCard(*ui.levelFinish_Img); }},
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
  {
    // The kept clip's long path reads as large as the skip hint.
    Ui::LayoutNow();
    const ui::Node *path = NodeOf("clipPathTxt"), *hint = NodeOf("replayHintTxt");
    ASSERT_TRUE(path && hint);
    EXPECT_GE(Fitted(*path, *replay.clipPathTxt).pixelSize, Fitted(*hint, *hint->go->GetComponent<Text>()).pixelSize - 6)
        << "the clip's path shrinks out of reading";
  }
  // While a clip records: its sign instead of KEEP CLIP and the hint.
  replay.keepClipBtn->SetActive(false);
  replay.replayHintTxt->SetActive(false);
  replay.clipStatusTxt->SetText("");
  replay.clipPathTxt->SetText("");
  Show({replay.savingClipSign.get()});
  Check("replay saving a clip");
  CheckCoversNothing(*replay.savingClipSign, "replay saving a clip");
  // A tap dropped the clip: the sign says so without its dot, its words inside it.
  replay.savingClipDot->gameObject().SetActive(false);
  replay.savingClipTxt->SetActive(false);
  Show({replay.clipCancelledTxt.get()});
  Check("replay with its clip cancelled");
  CheckCoversNothing(*replay.savingClipSign, "replay with its clip cancelled");
  const ui::Node *sign = NodeOf("savingClipSign"), *cancelled = NodeOf("clipCancelledTxt");
  ASSERT_TRUE(sign && cancelled);
  EXPECT_TRUE(Holds(sign->screen, InkRect(*cancelled, *replay.clipCancelledTxt->GetComponent<Text>())))
      << "CLIP CANCELLED spills out of its sign";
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
