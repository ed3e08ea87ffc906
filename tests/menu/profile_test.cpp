// The profile panel: the avatar stored as soon as it is pressed, the name (or "John")
// when the panel's start button is pressed, and the menu's displays refreshed at once.
#include "menu/name_screen.h"
#include "tests/menu/menu_fixture.h"

#include "content/ui_art/ui_art.h"

namespace pl::testing {
namespace {

using game::UIManager;

// Opens the profile panel from the menu and compares the panel's own preview and frames, the
// preferences, and the name and avatar shown by the menu. An avatar press reaches the first two at
// once, while the menu's displays change when the start button is pressed.
class ProfileTest : public MenuTest {
 protected:
  // The reference belongs to the scene loaded here and must not be used after another load.
  game::NameScreen& OpenProfile() {
    Load(1);
    Frames(2);
    Click("playerProfileBtn");
    Frames(1);
    return *UIManager::Instance->profile_Panel->GetComponent<game::NameScreen>();
  }
  // Counts the active frames, so a result of 1 proves that the previous choice lost its frame.
  static int VisibleFrames(const game::NameScreen& s) {
    int n = 0;
    for (auto& f : s.bordersList) n += f->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(ProfileTest, StartWithoutTypingStoresAndShowsJohn) {
  OpenProfile();
  Click("startBtn");
  EXPECT_EQ(PlayerPrefs::GetString("playername"), "John");
  EXPECT_EQ(UIManager::Instance->menuPlayerNameTxt->text(), "John");
  EXPECT_FALSE(UIManager::Instance->profile_Panel->activeSelf());
}

// Reopening the profile shows what is stored: the name stays when start is pressed
// without typing, and the stored avatar is framed and previewed.
TEST_F(ProfileTest, ReopeningKeepsTheStoredNameAndShowsTheStoredAvatar) {
  PlayerPrefs::SetString("playername", "Ada");
  PlayerPrefs::SetInt("playerImgNum", 3);
  game::NameScreen& screen = OpenProfile();
  EXPECT_EQ(screen.nameInputfield->text(), "Ada");
  EXPECT_EQ(VisibleFrames(screen), 1);
  EXPECT_TRUE(screen.bordersList[3]->activeSelf());
  EXPECT_EQ(screen.playerImg->sprite, ui_art::AvatarSprite(3));
  Click("startBtn");
  EXPECT_EQ(PlayerPrefs::GetString("playername"), "Ada");
  EXPECT_EQ(UIManager::Instance->menuPlayerNameTxt->text(), "Ada");
}

TEST_F(ProfileTest, TheLastAvatarPressedIsFramedPreviewedAndStoredBeforeStart) {
  game::NameScreen& screen = OpenProfile();
  Click("avatar2");
  Click("avatar4");
  EXPECT_EQ(VisibleFrames(screen), 1);
  EXPECT_TRUE(screen.bordersList[4]->activeSelf());
  EXPECT_EQ(screen.playerImg->sprite, ui_art::AvatarSprite(4));
  EXPECT_EQ(PlayerPrefs::GetInt("playerImgNum", -1), 4);
  // The menu's own displays wait for the start button.
  EXPECT_EQ(UIManager::Instance->mainMenu_playerImg->sprite, ui_art::AvatarSprite(0));
}

TEST_F(ProfileTest, AfterStartBothNamesAndBothAvatarsShowTheNewValues) {
  OpenProfile();
  Click("avatar3");
  Click("nameInputfield");
  // The field must have been clicked beforehand to receive the text, and the queued characters
  // arrive during the next frame.
  InputFeed::AddText("Ada  ");
  Frames(1);
  Click("startBtn");
  UIManager& hub = *UIManager::Instance;
  EXPECT_EQ(PlayerPrefs::GetString("playername"), "Ada  ");  // stored as typed
  EXPECT_EQ(hub.menuPlayerNameTxt->text(), "Ada  ");
  EXPECT_EQ(hub.playerNameTxt->text(), "Ada  ");
  EXPECT_EQ(hub.mainMenu_playerImg->sprite, ui_art::AvatarSprite(3));
  EXPECT_EQ(hub.upperBar_PlayerImg->sprite, ui_art::AvatarSprite(3));
}

TEST_F(ProfileTest, AnAvatarOutsideTheListsChangesNothing) {
  // Avatar 1 is chosen first so that a wrong fall back to index 0 would show up in the stored
  // number.
  game::NameScreen& screen = OpenProfile();
  Click("avatar1");
  // The list's size is the first index past its end, so this call and the next test both limits.
  screen.profileBtnFunc(static_cast<int>(screen.bordersList.size()));
  screen.profileBtnFunc(-1);
  EXPECT_EQ(PlayerPrefs::GetInt("playerImgNum", -1), 1);
  EXPECT_TRUE(screen.bordersList[1]->activeSelf());
  EXPECT_EQ(VisibleFrames(screen), 1);
}

TEST_F(ProfileTest, AStoredAvatarBeyondTheListShowsTheFirst) {
  // The number has to be stored before the load, because the menu picks its sprite while starting.
  PlayerPrefs::SetInt("playerImgNum", 99);
  Load(1);
  EXPECT_EQ(UIManager::Instance->mainMenu_playerImg->sprite, ui_art::AvatarSprite(0));
}

}  // namespace
}  // namespace pl::testing
