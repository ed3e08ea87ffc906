// A clean engine with an in-memory preference store, a scripted advertising SDK and the
// ad service, plus the menu pieces the level list and the pitch-colour panel lean on:
// the menu hub (registered, not started), its unlock offer and rewarded-ad dialog, and
// the click sound.
#pragma once

#include "ads/quorvex_sdk.h"
#include "ads/reward_ad_wait.h"
#include "engine/ads/ads_backends.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "menu/ui_manager.h"
#include "menu/ui_sound_manager.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "tests/support/clean_engine.h"
#include "tests/support/fake_sdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pl::testing {

class MenuPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartCleanEngine();
    SetLogObserver([this](std::string_view l) { lines.emplace_back(l); });
    auto sdk = std::make_unique<FakeAdsSdk>();
    fake = sdk.get();
    sdk_.emplace(std::move(sdk));
    fake->initialized = true;
    fake->rewardedReady = true;

    GameObject& serviceObj = GameObject::Create("QuorvexSDK");
    service = &serviceObj.AddComponent<game::QuorvexSDK>();

    canvas = &Ui::CreateCanvas("menuCanvas").transform();
    GameObject& hubObj = GameObject::Create("UIManager");
    hubObj.SetActive(false);
    hub = &hubObj.AddComponent<game::UIManager>();
    // What the hub's start step touches: the profile texts and the two first panels.
    hub->playerNameTxt = &Ui::CreateText("playerNameTxt", *canvas, "", 20);
    hub->menuPlayerNameTxt = hub->playerNameTxt;
    hub->profile_Panel = &Ui::CreateElement("profile_Panel", *canvas).gameObject();
    hub->profile_Panel->SetActive(false);
    hub->levelSelection_Panel = &Ui::CreateElement("levelSelection_Stub", *canvas).gameObject();
    hub->levelSelection_Panel->SetActive(false);
    hub->loading_Panel = &Ui::CreateElement("loading_Panel", *canvas).gameObject();
    hub->loading_Panel->SetActive(false);
    hub->loading_Slider = &Ui::CreateSlider("loading_Slider", *canvas, {}, {}, {});
    hub->mainMenu_Panel = &Ui::CreateElement("mainMenu_Panel", *canvas).gameObject();
    hub->mainMenu_Panel->SetActive(false);
    hub->adConfirmationPanel = &Ui::CreateElement("adConfirmationPanel", *canvas).gameObject();
    hub->adConfirmationPanel->SetActive(false);
    hub->adYesBtn = &Ui::CreateButton("adYesBtn", hub->adConfirmationPanel->transform(), {}, "");

    GameObject& dialogObj = Ui::CreateElement("rewardAd", *canvas).gameObject();
    dialogObj.SetActive(false);
    auto& dialog = dialogObj.AddComponent<game::RewardAdWait>();
    dialog.counterText = &Ui::CreateText("counterTxt", dialogObj.transform(), "", 20);
    dialog.loadFailedText = &Ui::CreateElement("loadFailedTxt", dialogObj.transform()).gameObject();
    dialog.crossButton = &Ui::CreateElement("crossBtn", dialogObj.transform()).gameObject();
    hub->rewardAd = &dialog;

    GameObject& soundObj = GameObject::Create("soundManager");
    soundObj.SetActive(false);
    sounds = &soundObj.AddComponent<game::UI_SoundManager>();
    sounds->buttonSound = &GameObject::Create("buttonSound").AddComponent<AudioSource>();
    sounds->mainMenuSound = &GameObject::Create("mainMenuSound").AddComponent<AudioSource>();
    sounds->soundSlider = &Ui::CreateSlider("soundSlider", *canvas, {}, {}, {});
    sounds->soundSlider->gameObject().SetActive(false);
    soundObj.SetActive(true);
    hubObj.SetActive(true);
    Frames(1);
    hub->mainMenu_Panel->SetActive(false);
  }
  void TearDown() override {
    Engine::Get().Reset();
    InputFeed::Reset();
    SetLogObserver(nullptr);
    SetLogEcho(true);
    sdk_.reset();
  }

  static void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }
  static void Seconds(float s, float dt = 1.f / 60.f) { Frames(static_cast<int>(s / dt + 0.5f), dt); }

  // The SDK pays the reward of the rewarded advertisement it was last asked to show, from
  // its own thread; the service hands it to the main thread in its next step.
  void EarnReward() {
    ASSERT_TRUE(fake->rewardShow) << "no rewarded advertisement was shown";
    auto listener = fake->rewardShow;
    FromSdkThread([&] {
      listener->OnShown();
      listener->OnRewardEarned();
      listener->OnClosed();
    });
    Frames(2);
  }

  ScopedPrefsStore store;
  std::vector<std::string> lines;
  FakeAdsSdk* fake = nullptr;
  game::QuorvexSDK* service = nullptr;
  Transform* canvas = nullptr;
  game::UIManager* hub = nullptr;
  game::UI_SoundManager* sounds = nullptr;

 private:
  std::optional<ScopedAdsSdk> sdk_;
};

}  // namespace pl::testing
