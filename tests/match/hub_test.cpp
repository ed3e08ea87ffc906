// The match hub: registration, start of the scene, pitch colour, difficulty, putting the
// ball in play, the outcome of an attempt and what follows it, and the camera switch.
#include "tests/support/hub_fixture.h"

#include "match/modes/tournament_levels_manager.h"
#include "match/modes/training_levels_manager.h"
#include "match/modes/training_manager.h"
#include "platform/prefs.h"
#include "platform/render.h"

namespace game::testing {
using namespace pl;
namespace {

// The fixture's hub has already registered when the second is added, so this pins down that the
// first hub wins and that adding a later one still sets the time scale.
TEST_F(HubTest, RegistersTheFirstHubSetsTimeScaleAndReadsUnsetOnceItsSceneIsGone) {
  // Time is stopped beforehand so that the 1 read below can only come from adding the second hub.
  Time::timeScale = 0.f;
  GameObject& second = GameObject::Create("second hub");
  second.AddComponent<GameManager>();
  EXPECT_EQ(GameManager::instance.get(), gm);  // a second hub leaves the first registered
  EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
  // The reset destroys the scene that holds the hub. The static instance has to read as unset
  // afterwards, not keep pointing at a destroyed object, so nothing of the fixture's scene is used
  // past this line.
  Engine::Get().Reset();
  EXPECT_FALSE(GameManager::instance);
}

// ---- Outcome and what follows it ---------------------------------------------------

TEST_F(HubTest, AnAttemptHasExactlyOneOutcome) {
  // Each case makes two calls on one attempt, and the first must decide it. For OUT then GOAL, the
  // text stays OUT, the goal count stays 0 and only the defeat is broadcast.
  struct Case {
    const char* name;
    std::vector<const char*> calls;  // "GOAL" for goalFunc, else the miss/out text
    const char* shown;
    int goals;
  };
  const Case cases[] = {
      {"goal after out", {"OUT", "GOAL"}, "OUT", 0},
      {"out after goal", {"GOAL", "OUT"}, "GOAL", 1},
      {"two outs", {"OUT", "MISSED"}, "OUT", 0},
      {"two goals", {"GOAL", "GOAL"}, "GOAL", 1},
      {"a save, then the ball in", {"SAVED", "GOAL"}, "SAVED", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The decision belongs to an attempt, so each case needs a fresh one. The expected goal counts
    // are absolute and rely on starting from zero here.
    Restart();
    // With three goals needed, the single goal a case can score is not the last one, which keeps
    // the win sequence out of this test.
    GameManager::totalGoals = 3;
    gm->trainingLvlBool = true;
    for (const char* call : c.calls) {
      if (std::string(call) == "GOAL") gm->goalFunc();
      else gm->missedOrOutFunc(call);
    }
    EXPECT_EQ(ui->missOrOutTxt->text(), c.shown);
    EXPECT_EQ(sound->saveSound->isPlaying(), std::string(c.shown) == "SAVED");  // a save sounds as one
    EXPECT_EQ(GameManager::crntGoalNum, c.goals);
    // Two calls were made, yet goal and defeat broadcasts together must number one: a second
    // broadcast of either kind would make the sum 2.
    EXPECT_EQ(events.goal + events.defeat, 1);
    EXPECT_TRUE(gm->outcomeDecided());
  }
}

// Every case sets the mode and the score, fires one outcome, checks what happens at once, and then
// looks shortly before and shortly after the delay at which the next screen is due.
TEST_F(HubTest, WhatFollowsAGoalOrAMiss) {
  // BlackPanel and Restart show the same panel and differ only in startNewMatchBool, which Restart
  // clears and BlackPanel leaves set. Win also clears it, but shows the winning timeline instead
  // of the panel.
  enum class Next { BlackPanel, LevelFail, Restart, Win };
  struct Case {
    const char* name;
    bool training;
    bool goal;
    int goalsBefore, totalGoals;
    Next next;
    float after;  // seconds until it shows
  };
  // The score after the attempt picks the branch. One goal before and two needed: a training goal
  // makes 2 of 2 and wins at once. A tournament miss restarts the match when no goal has been
  // scored, but fails the level when there is one already.
  const Case cases[] = {
      {"training goal, more to score", true, true, 0, 2, Next::BlackPanel, 2.f},
      {"training goal, the last", true, true, 1, 2, Next::Win, 0.f},
      {"training miss", true, false, 1, 2, Next::BlackPanel, 2.f},
      {"tournament goal, more to score", false, true, 0, 3, Next::BlackPanel, 2.f},
      {"tournament, single goal match", false, true, 0, 1, Next::Win, 0.f},
      {"tournament miss before any goal", false, false, 0, 2, Next::Restart, 2.f},
      {"tournament miss after a goal", false, false, 1, 3, Next::LevelFail, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    gm->trainingLvlBool = c.training;
    // Set to true so that the branches which clear it can be told from those which leave it alone.
    GameManager::startNewMatchBool = true;
    GameManager::crntGoalNum = c.goalsBefore;
    GameManager::totalGoals = c.totalGoals;
    // Starts at the lowest difficulty step, so a goal must raise it to 2 while a miss must leave
    // it at 1.
    GameManager::playersAnimatorSpeed = 1;
    gm->linesVector->SetActive(true);
    // The ball camera is given a target so that a miss has something to clear.
    ballCam->follow = &gm->football->transform();
    GameObject& burst = GameObject::Create("confetti");
    ParticleSystem* confetti = &burst.AddComponent<ParticleSystem>();
    gm->goalConfetti = &burst;
    if (c.goal) gm->goalFunc();
    else gm->missedOrOutFunc("MISSED");

    EXPECT_FALSE(gm->linesVector->activeSelf());
    const int goalsAfter = c.goalsBefore + (c.goal ? 1 : 0);
    EXPECT_EQ(GameManager::crntGoalNum, goalsAfter);
    EXPECT_EQ(GameManager::playersAnimatorSpeed, c.goal ? 2 : 1);
    EXPECT_EQ(ui->missOrOutTxt->text(), c.goal ? "GOAL" : "MISSED");
    EXPECT_TRUE(ui->missOrOutTxt->gameObject().activeSelf());
    if (c.goal) {
      EXPECT_EQ(ui->myTeamGoaltxt->text(), std::to_string(goalsAfter));
      EXPECT_TRUE(log.Has("total goal : " + std::to_string(c.totalGoals) + "   crnt goal num : " +
                          std::to_string(goalsAfter)));
      // The crowd rises at every goal; training adds the finish jingle.
      EXPECT_EQ(sound->finishSound->isPlaying(), c.training);
      EXPECT_TRUE(sound->goalSound->isPlaying());
      EXPECT_GT(confetti->particleCount(), 0);
    } else {
      EXPECT_FALSE(ballCam->follow);  // the view stops tracking the ball
      EXPECT_EQ(events.follow, std::vector<bool>{false});
    }

    // A win shows in the same call, with no delay. The 2.5 s wait runs past the 2 s after which
    // the black panel would appear in the other branches, proving that a win does not also
    // schedule it.
    if (c.next == Next::Win) {
      EXPECT_TRUE(gm->winigtimeline->activeSelf());
      EXPECT_FALSE(GameManager::startNewMatchBool);
      Seconds(2.5f);
      EXPECT_FALSE(ui->blackpanel->activeSelf());
      continue;
    }
    EXPECT_FALSE(gm->winigtimeline->activeSelf());
    // The two waits straddle the delay. For 2 s the checks fall at 1.9 s, when nothing may show
    // yet, and at 2.1 s; for the level failure they fall at 0.9 s and 1.1 s.
    Seconds(c.after - 0.1f);
    EXPECT_FALSE(ui->blackpanel->activeSelf());
    EXPECT_FALSE(ui->levelFail_Img->activeSelf());
    Seconds(0.2f);
    switch (c.next) {
      case Next::BlackPanel:
        EXPECT_TRUE(ui->blackpanel->activeSelf());
        EXPECT_TRUE(GameManager::startNewMatchBool);
        break;
      case Next::Restart:
        EXPECT_TRUE(ui->blackpanel->activeSelf());
        EXPECT_FALSE(GameManager::startNewMatchBool);
        break;
      case Next::LevelFail:
        EXPECT_TRUE(ui->levelFail_Img->activeSelf());
        EXPECT_FALSE(ui->blackpanel->activeSelf());
        break;
      // Not reached, because a win has already continued to the next case; the label keeps the
      // switch covering every value of the enum.
      case Next::Win:
        break;
    }
  }
}

TEST_F(HubTest, TheBlackPanelReloadsTheGameplaySceneTwoSecondsLater) {
  int builds = 0;
  // The registered builder only counts its calls. That makes the reload visible as one build, and
  // since it creates no hub, the instance must read unset once the old scene is gone.
  SceneManager::Register(2, {"gameplay", nullptr, [&] { ++builds; }});
  gm->activeBlackPanelFunc();
  EXPECT_TRUE(ui->blackpanel->activeSelf());
  // Checks at 1.9 s and 2.1 s bracket the two second delay, and the count of 1 also rules out a
  // double load.
  Seconds(1.9f);
  EXPECT_EQ(builds, 0);
  Seconds(0.2f);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
  EXPECT_FALSE(GameManager::instance);  // the old hub went with its scene
}

// ---- Difficulty, pitch colour --------------------------------------------------------

TEST_F(HubTest, DifficultyStepsPickTheirSpeedPair) {
  // The speeds lie in pairs, player first and opponent second, one pair for each step. Step 2
  // therefore takes the third and fourth values, 1.1 and 1.
  gm->scriptableObject = {1.f, 0.8f, 1.1f, 1.f, 1.2f, 1.25f};
  struct Case {
    int step;
    float player, opponent;
  };
  // Steps 0 and 4 have no pair and must leave both speeds untouched. The preset 7 and 9 occur
  // nowhere in the table, so a wrongly chosen pair would show.
  const Case cases[] = {{1, 1.f, 0.8f}, {2, 1.1f, 1.f}, {3, 1.2f, 1.25f}, {4, 7.f, 9.f}, {0, 7.f, 9.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    gm->playerAnimSpeed = 7.f;
    gm->opponentAnimSpeed = 9.f;
    GameManager::playersAnimatorSpeed = c.step;
    gm->setAnimatorSpeedFunc();
    EXPECT_FLOAT_EQ(gm->playerAnimSpeed, c.player);
    EXPECT_FLOAT_EQ(gm->opponentAnimSpeed, c.opponent);
  }
}

TEST_F(HubTest, PitchColourDressesBothPitchesAndFallsBackOnBadValues) {
  struct Case {
    int stored;
    int expected;
    bool warns;
  };
  // Stored values 0 to 6 are accepted. 7 is the first one past the end, and it, 99 and -1 fall
  // back to colour 0 with a warning; a stored 0 gives the same colour but must stay silent.
  const Case cases[] = {{3, 3, false}, {6, 6, false}, {0, 0, false}, {99, 0, true}, {-1, 0, true}, {7, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    PlayerPrefs::SetInt("groundColour", c.stored);
    ::testing::internal::CaptureStderr();
    gm->groundColour();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // A warning is counted by its line break on stderr: exactly one line for a refused value and
    // none for an accepted one.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.warns ? 1 : 0) << err;
    for (MeshRenderer* r : {gm->ground.get(), gm->trainingGround.get()}) {
      EXPECT_EQ(r->sharedMaterial(), gm->gm[static_cast<std::size_t>(c.expected)]);
      EXPECT_EQ(r->material().mainTextureScale, Vector2(5.36f, 16.56f));
    }
  }
}

TEST_F(HubTest, NeverWrittenKeysReadAsTrainingColourZeroLevelZero) {
  auto& driverObj = GameObject::Create("trainingLevelsManager");
  auto& driver = driverObj.AddComponent<TrainingLevelsManager>();
  auto& layoutObj = GameObject::Create("layout");
  auto& layout = layoutObj.AddComponent<TrainingManager>();
  // The single layout gets one entry in each of its lists, so that level 0 has a trainer, a ball
  // spot and a hand image to use.
  layout.trainingNpcList.push_back(&Hidden("trainer"));
  layout.footballTransformList.push_back(&GameObject::Create("spot"));
  layout.handImg.push_back(&Hidden("hand"));
  driver.trainingManagersList.push_back(&layout);
  gm->trainingLevelsManager = &driver;
  // Set beforehand to show that Start uses the flag up.
  GameManager::openLvlImgBool = true;
  // No preference is written in this test, so the mode, level and colour checked below are the
  // defaults Start falls back on. The driver must be assigned before this call, because Start
  // hands over to it.
  gm->Start();
  EXPECT_TRUE(gm->trainingLvlBool);
  EXPECT_EQ(gm->lvlNum, 0);
  EXPECT_EQ(gm->ground->sharedMaterial(), gm->gm[0]);
  EXPECT_FLOAT_EQ(gm->directionalLight->intensity, 1.25f);
  EXPECT_TRUE(gm->trainingStadium->activeSelf());
  EXPECT_FALSE(gm->tournamentStadium->activeSelf());
  EXPECT_EQ(gm->footballCam.get(), ballCam);
  EXPECT_FALSE(GameManager::openLvlImgBool);
  EXPECT_EQ(GameManager::totalGoals, 1);  // the training driver took over
}

TEST_F(HubTest, ATournamentSceneStartsTheMatchAndPutsTheBallInPlay) {
  PlayerPrefs::SetInt("match", 1);
  PlayerPrefs::SetInt("lvlNum", 4);
  auto& driverObj = GameObject::Create("tournamentLevelsManager");
  auto& driver = driverObj.AddComponent<TournamentLevelsManager>();
  GameObject& spot = GameObject::Create("spot", &driverObj.transform());
  spot.transform().SetPosition({5, kPitch + 0.22f, 30});
  driver.ballSpot = &spot.transform();
  driver.npcContainer = &Hidden("npcContainer");
  gm->tournamentLevelsManager = &driver;
  gm->Start();
  EXPECT_FALSE(gm->trainingLvlBool);
  EXPECT_EQ(gm->lvlNum, 4);
  EXPECT_FLOAT_EQ(gm->directionalLight->intensity, 1.7f);
  EXPECT_TRUE(gm->tournamentStadium->activeSelf());
  EXPECT_TRUE(GameManager::startNewMatchBool);
  EXPECT_EQ(GameManager::playersAnimatorSpeed, 1);
  // The number of goals for a match may come out as 2 or 3, so either is accepted.
  EXPECT_TRUE(GameManager::totalGoals == 2 || GameManager::totalGoals == 3);
  // No frame has run since Start, so the ball must be put on the driver's spot within that call,
  // not by a later timed step.
  EXPECT_EQ(gm->football->transform().position(), Vector3(5, kPitch + 0.22f, 30));

  // 0.25 s to turn the teams on, 0.25 s more until the probe shows at the ball for 0.5 s.
  Seconds(0.3f);
  EXPECT_TRUE(driver.npcContainer->activeSelf());
  EXPECT_FALSE(gm->hitBool);
  Seconds(0.25f);
  EXPECT_TRUE(gm->hitBool);
  EXPECT_TRUE(gm->sphereCastObject->activeSelf());
  EXPECT_EQ(gm->sphereCastObject->transform().position(), gm->football->transform().position());
  Seconds(0.5f);
  EXPECT_FALSE(gm->sphereCastObject->activeSelf());
}

// ---- Cameras -----------------------------------------------------------------------

TEST_F(HubTest, CameraSwitchWithAndWithoutAHolder) {
  GameObject& holder = GameObject::Create("mate");
  struct Case {
    // The condition is true for the switch to the ball camera. For false, all player cameras are
    // told to go off, and the one in the slot comes on only if somebody holds the ball, so without
    // a holder both cameras end up off.
    bool holderSet;
    bool condition;
    bool playerCamActive, ballCamActive;
    int camsOff;
  };
  // The player camera is in virtualCam for false; at release the ball camera is stored
  // back first, so for true virtualCam is the ball camera itself.
  const Case cases[] = {
      {true, false, true, false, 1},
      {false, false, false, false, 1},
      {true, true, false, true, 0},
      {false, true, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "holder " << c.holderSet << " condition " << c.condition);
    // The cases share one scene without a restart, so the counter and both cameras are put back by
    // hand.
    events.camsOff = 0;
    playerCam->gameObject().SetActive(false);
    // The ball camera starts in the opposite state to the one expected, so a switch that did
    // nothing would fail in every case.
    ballCam->gameObject().SetActive(!c.condition);
    gm->CrntPlayerWithBall = c.holderSet ? &holder : nullptr;
    gm->virtualCam = c.condition ? ballCam : playerCam;
    gm->activeFootballCamFunc(c.condition);
    EXPECT_EQ(playerCam->gameObject().activeSelf(), c.playerCamActive);
    EXPECT_EQ(ballCam->gameObject().activeSelf(), c.ballCamActive);
    EXPECT_EQ(events.camsOff, c.camsOff);
  }
}

TEST_F(HubTest, AtReleaseTheBallCameraBecomesLiveOverTheStillActivePlayerCamera) {
  GameObject& holder = GameObject::Create("mate");
  gm->CrntPlayerWithBall = &holder;
  gm->virtualCam = playerCam;
  gm->activeFootballCamFunc(false);
  // The brain picks the live camera while a frame runs, so each switch needs one before liveCamera
  // is read.
  Frames(1);
  EXPECT_EQ(brain->liveCamera(), playerCam);
  // The slot has to be refilled before the call, because the switch acts on whichever camera is in
  // virtualCam.
  gm->virtualCam = gm->footballCam;
  gm->activeFootballCamFunc(true);
  Frames(1);
  EXPECT_TRUE(playerCam->gameObject().activeSelf());
  EXPECT_EQ(brain->liveCamera(), ballCam);
}

TEST_F(HubTest, CameraSwipeOffClearsTheAxisAndHidesTheControl) {
  // The axis is cleared on the camera in the slot, so the slot must hold the camera that is
  // checked below.
  gm->virtualCam = playerCam;
  gm->camScrollBtn->SetActive(true);
  gm->offCamScrollFunc();
  EXPECT_TRUE(playerCam->orbit.inputAxisName.empty());
  EXPECT_FLOAT_EQ(playerCam->orbit.inputValue, 0.f);
  EXPECT_FALSE(gm->camScrollBtn->activeSelf());
}

TEST_F(HubTest, BroadcastsReachTheirListeners) {
  gm->freezeAllPlayers(true);
  gm->followFootballTriggerObjectFunc(true);
  gm->playerColliderZPositionFunc(-2.f);
  gm->playersPassingMovementFunc();
  gm->animatePlayerOnGoalFunc();
  gm->animatePlayerOnDefeatFunc();
  gm->disablePlayersCamsFunc();
  std::vector<std::string> anims;
  gm->animateAllOpponents.AddListener([&](std::string a) { anims.push_back(a); });
  gm->playAnyOpponentAnimFunc("idle");
  EXPECT_EQ(events.freeze, std::vector<bool>{true});
  EXPECT_EQ(events.follow, std::vector<bool>{true});
  EXPECT_EQ(events.colliderZ, std::vector<float>{-2.f});
  // Passing, goal, defeat and cameras off were each called once, which adds up to 4.
  EXPECT_EQ(events.pass + events.goal + events.defeat + events.camsOff, 4);
  EXPECT_EQ(anims, std::vector<std::string>{"idle"});
  EXPECT_TRUE(log.Has("animate all oppnenet idolllllllllll"));
  // Released first and frozen again after, so both directions are seen as real changes of the
  // body.
  gm->freezeFootball(false);
  EXPECT_FALSE(body->isKinematic());
  gm->freezeFootball(true);
  EXPECT_TRUE(body->isKinematic());
}

// A kicked ball that nobody takes ends the attempt "Missed" after ten seconds; a
// reception stops the count, and each new kick starts it again from zero.
TEST_F(HubTest, ALooseBallNobodyTakesEndsTheAttemptAfterTenSeconds) {
  gm->activeTimerFunc(true);  // a kick
  Seconds(6.f);
  gm->activeTimerFunc(false);  // received
  // Twelve seconds have now passed since the kick, more than the limit, so an undecided attempt
  // shows that the reception really stopped the count.
  Seconds(6.f);
  EXPECT_FALSE(gm->outcomeDecided());
  gm->activeTimerFunc(true);  // the next kick
  Seconds(6.f);
  gm->activeTimerFunc(true);  // and another: the count starts again
  // This is 15 s after the earlier kick but only 9 s after the latest one. Had the count not
  // restarted, the attempt would already be over.
  Seconds(9.f);
  EXPECT_FALSE(gm->outcomeDecided());
  EXPECT_EQ(events.defeat, 0);
  // Brings the time since the last kick to 10.5 s, just past the limit.
  Seconds(1.5f);
  EXPECT_TRUE(gm->outcomeDecided());
  EXPECT_EQ(events.defeat, 1);
  EXPECT_TRUE(log.Has("outcome: Missed"));
  // Once the attempt is decided a kick starts no count.
  gm->activeTimerFunc(true);
  // Longer than a full count, so a timer started by mistake would have had time to broadcast a
  // second defeat.
  Seconds(11.f);
  EXPECT_EQ(events.defeat, 1);
}

}  // namespace
}  // namespace game::testing
