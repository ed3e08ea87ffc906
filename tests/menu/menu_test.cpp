// The menu scene: where it opens, the once-per-installation profile prompt and first
// play, the volume kept in the process and across processes, the rating threshold, the
// side panel, the banner, and the small panels.
#include "menu/rate_us.h"
#include "menu/ui_main_menu.h"
#include "tests/menu/menu_fixture.h"

#include "content/ui_art/ui_art.h"
#include "platform/render.h"

#include <cmath>

namespace pl::testing {
namespace {

using game::UI_SoundManager;
using game::UIManager;

// Drives the registered menu scene through Open() and clicks, then reads the result from the live
// panels, the preference store and the recorded log and SDK calls. Preferences outlast a second
// Open() within a test, which is how later visits are simulated.
class MenuSceneTest : public MenuTest {
 protected:
  // Loads the menu and lets every start step run.
  void Open() {
    Load(1);
    Frames(2);
  }
  // Looked up on each call because every Open() builds the scene anew; a reference kept from an
  // earlier visit would point at the old one. Open() must have run first, as the pointer is not
  // checked.
  static UIManager& hub() { return *UIManager::Instance; }
};

TEST_F(MenuSceneTest, AFreshInstallOpensOnTheMainMenuWithTheDefaultProfile) {
  Open();
  EXPECT_TRUE(hub().mainMenu_Panel->activeSelf());
  EXPECT_FALSE(hub().levelSelection_Panel->activeSelf());
  EXPECT_FALSE(hub().profile_Panel->activeSelf());
  EXPECT_EQ(hub().menuPlayerNameTxt->text(), "John");
  EXPECT_EQ(hub().playerNameTxt->text(), "John");
  EXPECT_EQ(hub().mainMenu_playerImg->sprite, ui_art::AvatarSprite(0));
  EXPECT_EQ(hub().upperBar_PlayerImg->sprite, ui_art::AvatarSprite(0));
  EXPECT_EQ(Calls("load banner"), 1);
  EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(MenuSceneTest, TheStadiumStandsBehindThePanelsWithADriftingCamera) {
  Open();
  GameObject* cam = GameObject::Find("Main Camera");
  ASSERT_NE(cam, nullptr);
  ASSERT_NE(cam->GetComponent<Camera>(), nullptr);
  ASSERT_NE(GameObject::Find("menuBackdrop"), nullptr);
  const Vector3 before = cam->transform().position();
  // Frames are 1/60 s, so 120 make two seconds; the bounds on the straight-line distance allow an
  // average of 0.25 to 5 units a second.
  Frames(120);  // two seconds
  const Vector3 after = cam->transform().position();
  const float moved = Math::Distance(after, before);
  EXPECT_GT(moved, 0.5f) << "the camera drifts";
  EXPECT_LT(moved, 10.f) << "slowly";
  // Over the pitch inside the stands, looking down towards it.
  EXPECT_LT(std::abs(after.x), 68.f);
  EXPECT_LT(std::abs(after.z), 105.f);
  EXPECT_LT(cam->transform().forward().y, 0.f);
}

TEST_F(MenuSceneTest, AfterAWonLevelEveryVisitOpensOnTheLevelList) {
  // Set once, before both visits: the second one opens on the list only if the first leaves the
  // flag standing.
  UIManager::activeLvlSelectionBool = true;
  for (int visit = 0; visit < 2; ++visit) {
    Open();
    EXPECT_TRUE(hub().levelSelection_Panel->activeSelf());
    EXPECT_FALSE(hub().mainMenu_Panel->activeSelf());
  }
}

TEST_F(MenuSceneTest, TheProfileOpensByItselfOnceFromLevelThree) {
  for (int level : {0, 1, 2}) {
    PlayerPrefs::SetInt("lvlNum", level);
    Open();
    EXPECT_FALSE(hub().profile_Panel->activeSelf()) << level;
    // The marker must stay 0 below level 3, or an early visit would use up the single automatic
    // opening.
    EXPECT_EQ(PlayerPrefs::GetInt("gamestart", 0), 0);
  }
  PlayerPrefs::SetInt("lvlNum", 3);
  Open();
  EXPECT_TRUE(hub().profile_Panel->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("gamestart", 0), 1);
  // Level 7 is past the threshold too, so the panel staying closed must be due to the stored
  // marker and not to the level.
  PlayerPrefs::SetInt("lvlNum", 7);
  Open();
  EXPECT_FALSE(hub().profile_Panel->activeSelf());
}

TEST_F(MenuSceneTest, TheFirstStartPressLoadsTheMatchAndLaterOnesOnlyOpenTheList) {
  Open();
  // Must come before the click, since Click() also runs a frame; an unheld load could switch
  // scenes and take away the panels checked below.
  holdGameplayLoad() = true;
  Click("startGameBtn");
  EXPECT_EQ(Calls("close banner"), 1);
  EXPECT_FALSE(hub().mainMenu_Panel->activeSelf());
  EXPECT_TRUE(hub().levelSelection_Panel->activeSelf());
  EXPECT_TRUE(hub().loading_Panel->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("first", 0), 1);
  Frames(5);
  EXPECT_EQ(hub().loading_Slider->value(), 0.f);  // nothing prepared yet
  holdGameplayLoad() = false;
  for (int i = 0; i < 600 && Count("stand-in: gameplay") == 0; ++i) Frames(1);
  EXPECT_EQ(SceneManager::activeSceneIndex(), 2);

  Open();
  Click("startGameBtn");
  // The load is no longer held, so thirty frames give a wrongly started one time to show itself
  // through the loading panel or the scene index.
  Frames(30);
  EXPECT_TRUE(hub().levelSelection_Panel->activeSelf());
  EXPECT_FALSE(hub().loading_Panel->activeSelf());
  EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
}

TEST_F(MenuSceneTest, TheStoredVolumeIsKeptAcrossVisitsAndRestarts) {
  Open();
  UI_SoundManager& sound = *UI_SoundManager::instance;
  EXPECT_EQ(PlayerPrefs::GetFloat("soundVol", -1.f), 1.f);  // a fresh installation: full
  // The music follows at half the slider and the click at its full value: 0.6 gives 0.3 and 0.6.
  sound.soundSlider->SetValue(0.6f);
  EXPECT_FLOAT_EQ(sound.mainMenuSound->volume, 0.3f);
  EXPECT_FLOAT_EQ(sound.buttonSound->volume, 0.6f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("soundVol", -1.f), 0.6f);

  Open();  // back from a match
  UI_SoundManager& again = *UI_SoundManager::instance;
  EXPECT_FLOAT_EQ(again.soundSlider->value(), 0.6f);
  EXPECT_FLOAT_EQ(again.mainMenuSound->volume, 0.3f);

  // This drops only what the process remembers; the preference store lives until TearDown(), so
  // the 0.6 seen next has to come from there.
  UI_SoundManager::ResetForNewProcess();  // the app restarted: the choice stays
  Open();
  EXPECT_FLOAT_EQ(UI_SoundManager::instance->soundSlider->value(), 0.6f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("soundVol", -1.f), 0.6f);
}

TEST_F(MenuSceneTest, MenuMusicPlaysAtStartAndAfterAMatch) {
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    Open();
    const AudioSource& music = *UI_SoundManager::instance->mainMenuSound;
    EXPECT_TRUE(music.isPlaying());
    ASSERT_TRUE(music.clip);
    // A clip longer than a second rules out an empty placeholder that would count as playing yet
    // be silent.
    EXPECT_GT(music.clip->length(), 1.f);
  }
}

TEST_F(MenuSceneTest, FourStarsOrMoreOpenTheStorePageAndEveryRatingClosesThePanel) {
  Open();
  for (int stars = 1; stars <= 5; ++stars) {
    SCOPED_TRACE(stars);
    // Cleared in each round so that the link count below covers this rating alone; otherwise the
    // line logged for four stars would be counted again for five.
    lines.clear();
    Click("sideBtn");
    // Half a second, or 30 frames, lets the side panel finish sliding so that its button can be
    // clicked.
    Seconds(0.5f);
    Click("rateBtn");
    auto& rate = *hub().rateUs_Panel->GetComponent<game::RateUs>();
    // From the second round on this also shows that reopening the panel forgets the previous
    // choice.
    EXPECT_EQ(rate.chosen(), 0);
    for (auto& star : rate.starsbtns) EXPECT_EQ(star->sprite, rate.blankImg);
    Click("star" + std::to_string(stars));
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(rate.starsbtns[static_cast<std::size_t>(i)]->sprite, i < stars ? rate.goldStarImg : rate.blankImg);
    Click("rateBtn");  // the panel's button, drawn over the side panel's
    EXPECT_FALSE(hub().rateUs_Panel->activeSelf());
    EXPECT_EQ(Count("menu: open " + hub().rateUsLink), stars >= 4 ? 1 : 0);
    // Slides the side panel back in, so that the next round's first press brings it out again.
    Click("sideBtn");
    Seconds(0.5f);
  }
}

TEST_F(MenuSceneTest, TwoSidePressesReturnTheSidePanelWhereItStarted) {
  Open();
  auto& menu = *hub().mainMenu_Panel->GetComponent<game::UI_MainMenu>();
  auto& side = *menu.sideImg->GetComponent<RectTransform>();
  const float start = side.anchoredPosition.x;
  Click("sideBtn");
  Seconds(0.5f);
  EXPECT_TRUE(menu.sideOut());
  EXPECT_LT(side.anchoredPosition.x, start - 100);
  Click("sideBtn");
  Seconds(0.5f);
  EXPECT_FALSE(menu.sideOut());
  // The panel must come back to its starting position, not just near it, or repeated presses would
  // let it creep across the screen.
  EXPECT_FLOAT_EQ(side.anchoredPosition.x, start);
}

TEST_F(MenuSceneTest, TheBannerIsAskedForOnlyWhenTheMainMenuFirstStarts) {
  Open();
  // Hiding and showing the same panel must not ask again; only a fresh scene, whose panel starts
  // anew, brings the count to 2.
  hub().mainMenu_Panel->SetActive(false);
  Frames(2);
  hub().mainMenu_Panel->SetActive(true);
  Frames(2);
  EXPECT_EQ(Calls("load banner"), 1);
  Open();
  EXPECT_EQ(Calls("load banner"), 2);
}

TEST_F(MenuSceneTest, SettingsAndExitPanelsOpenAndClose) {
  Open();
  Click("pauseBtn");
  EXPECT_TRUE(hub().pause_panel->activeSelf());
  EXPECT_TRUE(UI_SoundManager::instance->buttonSound->isPlaying());
  Click("okBtn");
  EXPECT_FALSE(hub().pause_panel->activeSelf());

  UI_SoundManager::instance->buttonSound->Stop();
  Click("sideBtn");
  Seconds(0.5f);
  // The side button's press may have started the click sound, so it is stopped to make the silence
  // after exitBtn meaningful.
  UI_SoundManager::instance->buttonSound->Stop();
  Click("exitBtn");
  EXPECT_TRUE(hub().exit_Panel->activeSelf());
  EXPECT_FALSE(UI_SoundManager::instance->buttonSound->isPlaying());  // no click for exit
  Click("noBtn");
  EXPECT_FALSE(hub().exit_Panel->activeSelf());
  EXPECT_FALSE(Application::quitRequested());
  // The side panel is still out after the refusal, so the exit button can be pressed again without
  // reopening it.
  Click("exitBtn");
  Click("yesBtn");
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MenuSceneTest, TheSideLinksOpenTheBuildsAddresses) {
  Open();
  Click("sideBtn");
  Seconds(0.5f);
  Click("moreGamesBtn");
  Click("privacyPolicyBtn");
  // The address is checked through the game's log line, since the launcher set by the fixture
  // opens nothing.
  EXPECT_EQ(Count("menu: open " + hub().moreGamesLink), 1);
  EXPECT_EQ(Count("menu: open " + hub().privacyPolicyLink), 1);
}

}  // namespace
}  // namespace pl::testing
