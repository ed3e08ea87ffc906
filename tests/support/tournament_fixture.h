// The match core's small gameplay scene plus the tournament driver wired to a 4 s intro,
// a skip button, two team-mates and an opponent under the full-match container, three
// formations and two short layouts. Stand-ins are plain objects: the driver only turns
// them on and moves them.
#pragma once

#include "tests/support/hub_fixture.h"
#include "match/modes/tournament_levels_manager.h"
#include "platform/prefs.h"
#include "platform/timeline.h"

#include <string>
#include <vector>

namespace game::testing {

class TournamentTest : public HubTest {
 protected:
  static constexpr float kIntro = 4.f;
  static constexpr int kFormations = 3;
  static constexpr int kMoved = 3;  // two team-mates and an opponent

  void SetUp() override {
    HubTest::SetUp();
    BuildDriver();
  }

  // Where the scene puts moved player k, and the spots of formation f.
  static pl::Vector3 ScenePlace(int k) { return {-10.f + 10.f * static_cast<float>(k), kPitch, 30.f}; }
  static pl::Vector3 Spot(int f, int k) {
    return {static_cast<float>(10 * f + k), kPitch, 20.f + static_cast<float>(f)};
  }
  static pl::Vector3 BallSpot(int f) { return {static_cast<float>(f), kPitch + 0.22f, 50.f + static_cast<float>(f)}; }
  static pl::Vector3 ShortBallSpot(int l) { return {-5.f - static_cast<float>(l), kPitch + 0.22f, 80.f}; }

  void BuildDriver() {
    ui->gamePlayUI = pl::GameObject::Find("gamePlayUI");
    pl::GameObject& d = pl::GameObject::Create("tournamentLevelsManager");
    driver = &d.AddComponent<TournamentLevelsManager>();
    gm->tournamentLevelsManager = driver;

    pl::GameObject& tl = Hidden("timeLine");
    intro = &tl.AddComponent<pl::CutscenePlayer>();
    intro->SetDuration(kIntro);
    driver->timeLine = &tl;
    driver->skipBtn = &Hidden("skipBtn");
    driver->shortLvlsGoalkeeper = &Hidden("shortLvlsGoalkeeper");
    pl::GameObject& container = Hidden("npcContainer");
    driver->npcContainer = &container;
    for (int k = 0; k < kMoved; ++k) {
      pl::GameObject& p = pl::GameObject::Create("moved" + std::to_string(k), &container.transform());
      p.transform().SetPositionAndRotation(ScenePlace(k), pl::Math::Euler(0, 170.f, 0));
      driver->playersAndOpponentsList.push_back(&p);
    }
    for (int f = 0; f < kFormations; ++f) {
      pl::GameObject& g = Hidden(("formation" + std::to_string(f)).c_str());
      for (int k = 0; k < kMoved; ++k)
        pl::GameObject::Create("spot", &g.transform()).transform().SetPosition(Spot(f, k));
      pl::GameObject& ballSpot = pl::GameObject::Create("ball spot", &g.transform());
      ballSpot.transform().SetPositionAndRotation(BallSpot(f), pl::Math::Euler(0, 30.f * static_cast<float>(f), 0));
      driver->playersPositionObjects.push_back(&g);
    }
    for (int l = 0; l < 2; ++l) {
      pl::GameObject& g = Hidden(("shortLevel" + std::to_string(l)).c_str());
      pl::GameObject& ballSpot = pl::GameObject::Create("ball spot", &g.transform());
      ballSpot.transform().SetPositionAndRotation(ShortBallSpot(l), pl::Math::Euler(0, 45.f, 0));
      pl::GameObject::Create("layout player", &g.transform()).transform().SetPosition({0, kPitch, 70});
      driver->shortLevelsList.push_back(&g);
    }
  }

  // A new load of the gameplay scene: the hub's class-wide fields and the preference
  // store carry over, every object is made anew.
  void Reload() {
    const int total = GameManager::totalGoals, goals = GameManager::crntGoalNum;
    const int step = GameManager::playersAnimatorSpeed;
    const bool inProgress = GameManager::startNewMatchBool;
    Restart();
    GameManager::totalGoals = total;
    GameManager::crntGoalNum = goals;
    GameManager::playersAnimatorSpeed = step;
    GameManager::startNewMatchBool = inProgress;
  }

  // The tournament prefs a level choice in the menu writes.
  static void ChooseLevel(bool withIntro, int shortMatch = 0, int shortLayout = 0) {
    pl::PlayerPrefs::SetInt("match", 1);
    pl::PlayerPrefs::SetInt("showTimeLine", withIntro ? 1 : 0);
    pl::PlayerPrefs::SetInt("shortmatch", shortMatch);
    pl::PlayerPrefs::SetInt("tShortLvlNum", shortLayout);
  }

  bool Active(const pl::Ref<pl::GameObject>& g) const { return g->activeSelf(); }
  pl::Vector3 BallAt() const { return gm->football->transform().position(); }

  TournamentLevelsManager* driver = nullptr;
  pl::CutscenePlayer* intro = nullptr;
};

}  // namespace game::testing
