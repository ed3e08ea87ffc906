// The match screen's message and score, the sound manager's music and volume, and the
// difficulty data file.
#include "tests/support/hub_fixture.h"

#include "match/my_scriptable_object.h"
#include "platform/data_files.h"
#include "platform/prefs.h"

#include <limits>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace game::testing {
using namespace pl;
namespace {

using MatchScreenTest = HubTest;

TEST_F(MatchScreenTest, MessageAndScore) {
  ui->missOrOutTextFunc("OUT");
  EXPECT_EQ(ui->missOrOutTxt->text(), "OUT");
  EXPECT_TRUE(ui->missOrOutTxt->gameObject().activeSelf());
  // It pops: larger and transparent at first, settled a moment later; a second outcome
  // word pops again from the start.
  Text& word = *ui->missOrOutTxt;
  // Read before any frame has run, so the call itself must set the starting scale and alpha;
  // leaving that to the first update would show the word at full size for a moment.
  EXPECT_FLOAT_EQ(word.transform().localScale().x, GamePlay_UIManager::kOutcomePopScale);
  EXPECT_FLOAT_EQ(word.color.a, 0.f);
  Frames(20);
  EXPECT_FLOAT_EQ(word.transform().localScale().x, 1.f);
  EXPECT_FLOAT_EQ(word.color.a, 1.f);
  ui->missOrOutTextFunc("SAVED");
  // The word had settled at scale 1, so finding the pop scale again shows that the animation is
  // restarted for a text already on screen.
  EXPECT_FLOAT_EQ(word.transform().localScale().x, GamePlay_UIManager::kOutcomePopScale);
  Frames(20);
  EXPECT_FLOAT_EQ(word.color.a, 1.f);
  ui->goalsTextFunc(2);
  EXPECT_EQ(ui->myTeamGoaltxt->text(), "2");
  // The score counting up pops too; the same count shown again does not.
  Transform& score = ui->myTeamGoaltxt->transform();
  EXPECT_FLOAT_EQ(score.localScale().x, GamePlay_UIManager::kScorePopScale);
  Frames(20);
  EXPECT_FLOAT_EQ(score.localScale().x, 1.f);
  // A pop would put the scale at kScorePopScale within the call, so checking straight afterwards,
  // with no frame between, is enough to show that none began.
  ui->goalsTextFunc(2);
  EXPECT_FLOAT_EQ(score.localScale().x, 1.f);
}

TEST_F(MatchScreenTest, MusicOfTheModeAndTheStoredVolume) {
  // The clips carry no samples; they serve only as two distinct objects, so that the comparison
  // below tells which one was picked.
  auto training = AudioClip::Create(nullptr), tournament = AudioClip::Create(nullptr);
  sound->trainingSound = training;
  sound->tournamentSound = tournament;
  for (bool inTraining : {true, false}) {
    SCOPED_TRACE(inTraining);
    gm->trainingLvlBool = inTraining;
    PlayerPrefs::SetFloat("soundVol", 0.4f);
    sound->Start();
    EXPECT_EQ(sound->gamePlaySound->clip, inTraining ? training : tournament);
    EXPECT_TRUE(sound->gamePlaySound->isPlaying());
    // Music plays at half the stored volume and the effects at all of it: 0.4 stored gives 0.2
    // here and 0.4 for each source in the list below.
    EXPECT_FLOAT_EQ(sound->gamePlaySound->volume, 0.2f);
    for (const Ref<AudioSource>& s : {sound->kickSound, sound->ballSound, sound->goalSound, sound->finishSound,
                                      sound->replaySound, sound->buttonSound, sound->saveSound})
      EXPECT_FLOAT_EQ(s->volume, 0.4f);
    // Start() runs several times on the same manager and hooks the slider up each time, so the old
    // listeners are dropped to keep them from piling up.
    sound->soundSlider->onValueChanged.RemoveAllListeners();
  }
  // The slider shows the stored volume and drives it from then on.
  sound->soundSlider->SetValueWithoutNotify(0.7f);
  // The slider was moved to 0.7 without notifying, so the store still holds 0.4 and Start() has to
  // bring the slider back to it.
  sound->Start();
  EXPECT_FLOAT_EQ(sound->soundSlider->value(), 0.4f);
  // Unlike SetValueWithoutNotify(), this fires the listener, which writes 1 to the store and sets
  // the music to 0.5 and the effects to 1.
  sound->soundSlider->SetValue(1.f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("soundVol"), 1.f);
  EXPECT_FLOAT_EQ(sound->gamePlaySound->volume, 0.5f);
  EXPECT_FLOAT_EQ(sound->kickSound->volume, 1.f);
}

// A fresh installation plays at full volume; a stored volume out of 0..1 (or not a
// number) falls back to full volume with one warning and is repaired in the store.
TEST_F(MatchScreenTest, MissingOrBadStoredVolumeIsFullVolume) {
  // Nothing has been stored yet, so this is the missing-value case: full volume, which for the
  // music means 0.5.
  sound->Start();
  EXPECT_FLOAT_EQ(sound->gamePlaySound->volume, 0.5f);
  EXPECT_FLOAT_EQ(sound->goalSound->volume, 1.f);
  for (float bad : {-0.5f, 7.f, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(bad);
    sound->soundSlider->onValueChanged.RemoveAllListeners();
    PlayerPrefs::SetFloat("soundVol", bad);
    ::testing::internal::CaptureStderr();
    sound->Start();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Each warning ends in a newline, so exactly one newline in the captured text means exactly
    // one warning.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("soundVol"), std::string::npos) << err;
    EXPECT_FLOAT_EQ(sound->soundSlider->value(), 1.f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("soundVol"), 1.f);
  }
}

// Points PITCHLINE_DATA at a temporary directory of its own, so that Load() reads whatever Write()
// put there, and restores the variable afterwards because the environment is shared by all tests
// in the process.
class DifficultyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side from writing to or deleting each
    // other's directory.
    dir = std::filesystem::temp_directory_path() / ("pl_difficulty_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const char* old = std::getenv("PITCHLINE_DATA");
    // Copied into a string because the pointer from getenv() may no longer be valid once setenv()
    // changes the variable.
    if (old) previous = old;
    ::setenv("PITCHLINE_DATA", dir.c_str(), 1);
  }
  void TearDown() override {
    if (previous.empty()) ::unsetenv("PITCHLINE_DATA");
    else ::setenv("PITCHLINE_DATA", previous.c_str(), 1);
    std::filesystem::remove_all(dir);
  }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before Load() opens it.
  void Write(const std::string& text) { std::ofstream(dir / "difficulty.json") << text; }
  std::filesystem::path dir;
  std::string previous;
};

TEST_F(DifficultyFileTest, ReadsTheSixSpeedsInOrder) {
  // All six values differ, so two fields swapped by the reader would be noticed; whole numbers
  // such as 1 must be accepted as well as fractions.
  Write(R"({"EasyPlayerSpeed": 1, "EasyOpponentSpeed": 0.5, "MediumPlayerSpeed": 1.5,
            "MediumOpponentSpeed": 2, "HardPlayerSpeed": 2.5, "HardOpponentSpeed": 3})");
  const MyScriptableObject t = MyScriptableObject::Load();
  EXPECT_FLOAT_EQ(t.EasyPlayerSpeed, 1.f);
  EXPECT_FLOAT_EQ(t.EasyOpponentSpeed, 0.5f);
  EXPECT_FLOAT_EQ(t.MediumPlayerSpeed, 1.5f);
  EXPECT_FLOAT_EQ(t.MediumOpponentSpeed, 2.f);
  EXPECT_FLOAT_EQ(t.HardPlayerSpeed, 2.5f);
  EXPECT_FLOAT_EQ(t.HardOpponentSpeed, 3.f);
}

TEST_F(DifficultyFileTest, AMalformedFileNamesTheFileAndTheField) {
  // Four valid fields shared by the object cases, so that in each of them only the two Easy fields
  // can cause the error.
  const std::string rest = R"("MediumPlayerSpeed": 1, "MediumOpponentSpeed": 1, "HardPlayerSpeed": 1, "HardOpponentSpeed": 1)";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {R"({"EasyOpponentSpeed": 1, )" + rest + "}", "data/difficulty.json: EasyPlayerSpeed: missing"},
      {R"({"EasyPlayerSpeed": "fast", "EasyOpponentSpeed": 1, )" + rest + "}",
       "data/difficulty.json: EasyPlayerSpeed: not a number"},
      {R"({"EasyPlayerSpeed": 1, "EasyOpponentSpeed": 0, )" + rest + "}",
       "data/difficulty.json: EasyOpponentSpeed: must be above 0 and at most 10"},
      {R"({"EasyPlayerSpeed": 1, "EasyOpponentSpeed": -2, )" + rest + "}",
       "data/difficulty.json: EasyOpponentSpeed: -2 is outside 0 to 10"},
      {"[1, 2, 3]", "data/difficulty.json: (top level): expected an object"},
      {"{\"EasyPlayerSpeed\": ", "data/difficulty.json: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write(c.text);
    try {
      MyScriptableObject::Load();
      // Reached only when Load() returns normally, which would otherwise let the case pass without
      // checking anything.
      ADD_FAILURE() << "no error";
    } catch (const DataFileError& e) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test;
      // the truncated file uses that to check the file name alone and leave the parser's wording
      // open.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

// SetUp() has pointed the variable at an empty temporary directory, so it is redirected to the
// data folder under PL_SOURCE_DIR, or under the working directory when that is not set. TearDown()
// still restores the earlier value.
TEST_F(DifficultyFileTest, TheShippedTableLoads) {
  ::unsetenv("PITCHLINE_DATA");
  ::setenv("PITCHLINE_DATA", (std::string(std::getenv("PL_SOURCE_DIR") ? std::getenv("PL_SOURCE_DIR") : ".") + "/data").c_str(), 1);
  const MyScriptableObject t = MyScriptableObject::Load();
  // Only the order of hard and easy is checked, so the speeds can be tuned without touching this
  // test.
  EXPECT_GT(t.HardPlayerSpeed, t.EasyPlayerSpeed);
  EXPECT_GT(t.HardOpponentSpeed, t.EasyOpponentSpeed);
}

}  // namespace
}  // namespace game::testing
