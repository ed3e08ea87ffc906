// The match fixture of the hub tests with the rest of the match screen on it: the
// countdown, the pause panel, the loading screen, the result screens, the final lost
// panel and the reward dialog, an ad service on a scripted SDK, a music clip long enough
// to tell a restart from a resume, and scenes 1 and 2 registered as empty scenes.
#pragma once

#include "tests/support/fake_sdk.h"
#include "tests/support/hub_fixture.h"
#include "match/screen/countdown.h"
#include "ads/quorvex_sdk.h"
#include "ads/reward_ad_wait.h"
#include "engine/ads/ads_backends.h"
#include "levels/level_fail.h"
#include "levels/level_won.h"
#include "levels/level_won_timeline.h"
#include "levels/ui_level_selection.h"
#include "menu/ui_manager.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace game::testing {

class ScreenTest : public HubTest {
 protected:
  ScreenTest() {
    auto sdk = std::make_unique<pl::testing::FakeAdsSdk>();
    fake = sdk.get();
    adsSdk = std::make_unique<pl::ScopedAdsSdk>(std::move(sdk));
  }

  void SetUp() override {
    HubTest::SetUp();
    UIManager::activeLvlSelectionBool = false;
    menuBuilt = gameplayBuilt = 0;
    pl::SceneManager::Register(1, {"menu", nullptr, [this] { ++menuBuilt; }});
    pl::SceneManager::Register(2, {"gameplay", nullptr, [this] { ++gameplayBuilt; }});
    BuildScreen();
  }

  void BuildScreen() {
    pl::GameObject& serviceObj = pl::GameObject::Create("QuorvexSDK");
    serviceObj.SetActive(false);
    service = &serviceObj.AddComponent<QuorvexSDK>();
    serviceObj.SetActive(true);

    pl::Transform& canvas = *ui->missOrOutTxt->transform().parent();
    auto panel = [&](const char* name) -> pl::GameObject& {
      pl::GameObject& g = pl::Ui::CreateElement(name, canvas).gameObject();
      g.SetActive(false);
      return g;
    };

    auto musicData = std::make_shared<pl::SoundData>();
    musicData->samples.assign(44100 * 30, 0.f);  // 30 s of silence
    sound->gamePlaySound->clip = pl::AudioClip::Create(musicData);

    ui->loading_Panel = &panel("loading_Panel");
    ui->loading_Slider = &pl::Ui::CreateSlider("loading_Slider", ui->loading_Panel->transform(), {}, {}, {});
    ui->failPanel = &panel("failPanel");
    ui->topBanner_Img = &pl::Ui::CreateElement("topBanner_Img", canvas).gameObject();

    pl::GameObject& counterObj = panel("adCounter_Panel");
    counter = &counterObj.AddComponent<AdCounter>();
    counter->counterTxt = &pl::Ui::CreateText("counterTxt", counterObj.transform(), "");
    ui->adCounter_Panel = &counterObj;

    pl::GameObject& pauseObj = panel("pause_Panel");
    pausePanel = &pauseObj.AddComponent<pause>();
    ui->pause_Panel = &pauseObj;

    pl::GameObject& finishObj = panel("levelFinish_Img");
    finish = &finishObj.AddComponent<LevelFinish>();
    finish->lvlNumTxt = &pl::Ui::CreateText("lvlNumTxt", finishObj.transform(), "");
    finish->levelCompletTxtImg = &pl::Ui::CreateElement("levelCompletTxtImg", finishObj.transform()).gameObject();
    finish->levelCompletTxtImg->SetActive(false);
    finish->levelFinishImg = &pl::Ui::CreateElement("levelFinishImg", finishObj.transform()).gameObject();
    finish->levelFinishImg->SetActive(false);
    ui->levelFinish_Img = &finishObj;

    fail = &ui->levelFail_Img->AddComponent<LevelFail>();

    pl::GameObject& dialogObj = panel("rewardAD_Panel");
    dialog = &dialogObj.AddComponent<RewardAdWait>();
    dialog->counterText = &pl::Ui::CreateText("counterText", dialogObj.transform(), "Getting your video ready");
    dialog->loadFailedText = &pl::Ui::CreateElement("loadFailedText", dialogObj.transform()).gameObject();
    dialog->crossButton = &pl::Ui::CreateElement("crossButton", dialogObj.transform()).gameObject();
    ui->rewardAD_Panel = dialog;
  }

  // Runs frames (up to 5 s of real time) until the load in flight has switched scenes.
  void FinishLoad() {
    const int loads = pl::SceneManager::loadCount();
    for (int i = 0; i < 5000 && pl::SceneManager::loadCount() == loads; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // A catalogue of `n` levels; level 0 is unlocked by default.
  static void Catalogue(int n) {
    std::vector<LevelRecord> records;
    for (int i = 0; i < n; ++i) {
      LevelRecord r;
      r.lvlNum = i;
      r.unlockByDefault = i == 0;
      r.levelPlayedPrefs = "lp" + std::to_string(i);
      r.levelUnlockPrefs = "lu" + std::to_string(i);
      records.push_back(r);
    }
    UI_LevelSelection::publishCatalogue(std::move(records));
  }

  pl::testing::FakeAdsSdk* fake = nullptr;
  std::unique_ptr<pl::ScopedAdsSdk> adsSdk;
  QuorvexSDK* service = nullptr;
  AdCounter* counter = nullptr;
  pause* pausePanel = nullptr;
  LevelFinish* finish = nullptr;
  LevelFail* fail = nullptr;
  RewardAdWait* dialog = nullptr;
  int menuBuilt = 0;
  int gameplayBuilt = 0;
};

}  // namespace game::testing
