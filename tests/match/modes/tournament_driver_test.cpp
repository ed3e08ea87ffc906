// The tournament driver: a new match with and without the intro, the skip, the goal
// count and the formation of each attempt, short matches, and the restart after a miss.
#include "tests/support/tournament_fixture.h"

#include "base/level_catalogue.h"
#include "match/players/goal_area_triggers.h"
#include "match/players/goalkeeper.h"
#include "base/tags.h"

#include <set>

namespace game::testing {
using namespace pl;
namespace {

// Starts tournament matches through gm->Start() and steps time to see what the driver sets up:
// intro, black pause, formation or short layout, goal count and difficulty. ChooseLevel must come
// before Start, which reads the choice, and a seed must be set before it too, because the draws
// happen inside it. GameManager's static fields and PlayerPrefs carry the match from one attempt
// to the next, so Reload continues a running match while startNewMatchBool is true and begins a
// new one when it is false. goalFunc and missedOrOutFunc end an attempt.
TEST_F(TournamentTest, TheIntroPlaysThenABlackPauseThenTheAttemptIsSetUp) {
  ChooseLevel(true);
  GameManager::crntGoalNum = 2;  // left over from an earlier match
  gm->Start();
  EXPECT_TRUE(GameManager::startNewMatchBool);
  EXPECT_EQ(GameManager::crntGoalNum, 0);
  EXPECT_EQ(GameManager::playersAnimatorSpeed, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("showTimeLine", -1), 0);  // once per choice in the menu
  EXPECT_TRUE(Active(driver->timeLine));
  EXPECT_TRUE(intro->isPlaying());
  EXPECT_FALSE(Active(ui->gamePlayUI));
  EXPECT_TRUE(Active(driver->skipBtn));
  EXPECT_EQ(GameManager::totalGoals, 0);  // nothing is set up during the intro

  Seconds(kIntro - 0.1f);
  EXPECT_TRUE(Active(driver->timeLine));
  EXPECT_FALSE(Active(ui->blackpanel));
  // 0.1 s short of the intro's end plus 0.2 s puts the clock 0.1 s past it, where the black pause
  // has begun.
  Seconds(0.2f);
  EXPECT_FALSE(Active(driver->timeLine));
  EXPECT_TRUE(Active(ui->blackpanel));
  EXPECT_FALSE(Active(driver->skipBtn));
  EXPECT_FALSE(driver->introPlaying());

  // 1.4 s after the intro's end the screen is still black and no goal count is drawn; 0.25 s
  // later, at 1.65 s, the attempt is set up. The pause therefore ends between those two times.
  Seconds(1.3f);
  EXPECT_TRUE(Active(ui->blackpanel));
  EXPECT_EQ(GameManager::totalGoals, 0);
  Seconds(0.25f);
  EXPECT_FALSE(Active(ui->blackpanel));
  EXPECT_TRUE(Active(ui->gamePlayUI));
  EXPECT_TRUE(GameManager::totalGoals == 2 || GameManager::totalGoals == 3);
  EXPECT_EQ(ui->myTeamGoaltxt->text(), "0");
  // The players stay hidden at first even though the attempt is set up; their container turns on
  // within the next 0.3 s.
  EXPECT_FALSE(Active(driver->npcContainer));
  Seconds(0.3f);
  EXPECT_TRUE(Active(driver->npcContainer));
}

TEST_F(TournamentTest, SkippingHalfwayCutsTheIntroAndDoesNotResumeIt) {
  ChooseLevel(true);
  gm->Start();
  Seconds(kIntro / 2);
  driver->timeLineSkipBtnFunc();
  EXPECT_FALSE(Active(driver->timeLine));
  EXPECT_FALSE(intro->isPlaying());
  EXPECT_TRUE(Active(ui->blackpanel));
  EXPECT_FALSE(Active(driver->skipBtn));

  // Long enough to cover the whole black pause, which runs from the skip and not from the intro's
  // planned end.
  Seconds(1.55f);
  EXPECT_FALSE(Active(ui->blackpanel));
  const int goals = GameManager::totalGoals;
  EXPECT_TRUE(goals == 2 || goals == 3);
  // Past the intro's own end: it neither comes back nor sets the attempt up again.
  Seconds(kIntro);
  EXPECT_FALSE(Active(driver->timeLine));
  EXPECT_FALSE(Active(ui->blackpanel));
  // A late press (the button is hidden; a scene binding could still call it) does nothing.
  const Vector3 ball = BallAt();
  driver->timeLineSkipBtnFunc();
  Seconds(2.f);
  EXPECT_FALSE(Active(ui->blackpanel));
  EXPECT_EQ(BallAt(), ball);
}

TEST_F(TournamentTest, TheSkipButtonShowsExceptOnTheFirstShortLevel) {
  struct Case {
    int shortMatch, shortLayout;
    bool shown;
  };
  // Only shortmatch 1 together with layout 0 hides the button. Layout 1 shows it again, and so
  // does shortmatch 2 on layout 0.
  const Case cases[] = {{0, 0, true}, {1, 0, false}, {1, 1, true}, {2, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("shortmatch " + std::to_string(c.shortMatch) + ", layout " + std::to_string(c.shortLayout));
    Restart();
    // Start sets showTimeLine to 0, so each round has to ask for the intro anew.
    ChooseLevel(true, c.shortMatch, c.shortLayout);
    gm->Start();
    EXPECT_TRUE(Active(driver->timeLine));
    EXPECT_EQ(Active(driver->skipBtn), c.shown);
  }
}

TEST_F(TournamentTest, EachFormationMovesThePlayersAndTheBallExceptFormationZero) {
  std::set<int> seen;
  // Walks the seeds until every formation has been drawn once. It stops early when the set is
  // full; if 59 seeds do not suffice, the size check after the loop fails.
  for (std::uint32_t seed = 1; seed < 60 && seen.size() < kFormations; ++seed) {
    Restart();
    ChooseLevel(false);
    Random::InitState(seed);
    // Turn and place are read before Start, because formation 0 is expected to leave both as they
    // were.
    const Quaternion ballTurn = gm->football->transform().rotation();
    const Vector3 ballPlace = BallAt();
    gm->Start();
    const int f = driver->formation();
    ASSERT_GE(f, 0);
    ASSERT_LT(f, kFormations);
    // A formation already checked is skipped, so each one is verified only the first time a seed
    // draws it.
    if (!seen.insert(f).second) continue;
    SCOPED_TRACE("formation " + std::to_string(f));
    EXPECT_TRUE(Active(driver->playersPositionObjects[static_cast<std::size_t>(f)]));
    for (int k = 0; k < kMoved; ++k) {
      Transform& t = driver->playersAndOpponentsList[static_cast<std::size_t>(k)]->transform();
      EXPECT_EQ(t.position(), f == 0 ? ScenePlace(k) : Spot(f, k));
      EXPECT_NEAR(t.eulerAngles().y, 170.f, 1e-3f);  // rotations stay
    }
    EXPECT_EQ(BallAt(), f == 0 ? ballPlace : BallSpot(f));
    // The other formations turn the ball by 30 degrees times their index, so formation 2 expects
    // 60.
    if (f == 0) EXPECT_EQ(gm->football->transform().rotation(), ballTurn);
    else EXPECT_NEAR(gm->football->transform().eulerAngles().y, 30.f * static_cast<float>(f), 1e-3f);
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kFormations));
}

TEST_F(TournamentTest, AShortMatchPlaysItsLayoutAndEndsWithItsFirstGoal) {
  ChooseLevel(false, 1, 1);
  gm->Start();
  EXPECT_EQ(GameManager::totalGoals, 1);
  EXPECT_EQ(driver->shortLayout(), 1);
  EXPECT_EQ(BallAt(), ShortBallSpot(1));
  EXPECT_NEAR(gm->football->transform().eulerAngles().y, 45.f, 1e-3f);
  // The ball is in place as soon as Start returns, while the layout and its goalkeeper are looked
  // for after a short wait.
  Seconds(0.3f);
  EXPECT_TRUE(Active(driver->shortLevelsList[1]));
  EXPECT_FALSE(Active(driver->shortLevelsList[0]));
  EXPECT_TRUE(Active(driver->shortLvlsGoalkeeper));
  EXPECT_FALSE(Active(driver->npcContainer));
  for (const Ref<GameObject>& f : driver->playersPositionObjects) EXPECT_FALSE(Active(f));

  // With totalGoals at 1 the first goal already meets the count, so the match closes and the
  // winning timeline shows.
  gm->goalFunc();
  EXPECT_FALSE(GameManager::startNewMatchBool);
  EXPECT_TRUE(Active(gm->winigtimeline));
}

TEST_F(TournamentTest, AShortLayoutBeyondTheListFallsBackToTheFirst) {
  ChooseLevel(false, 1, 7);
  gm->Start();
  // Index 7 lies past the end of the layouts, so the driver must replace it before it is used to
  // pick a layout or a ball place.
  EXPECT_EQ(driver->shortLayout(), 0);
  EXPECT_EQ(BallAt(), ShortBallSpot(0));
}

TEST_F(TournamentTest, AMatchInProgressGoesOnWithoutTheIntroAndDrawsItsGoalCountAgain) {
  ChooseLevel(true);  // even with the intro still asked for
  // This flag marks a match under way. Start must then keep the goal already scored and leave
  // showTimeLine at 1, not use the request up.
  GameManager::startNewMatchBool = true;
  GameManager::crntGoalNum = 1;
  // Step 2 selects MediumPlayerSpeed, so the 1.4 set on the next line has to turn up in
  // playerAnimSpeed.
  GameManager::playersAnimatorSpeed = 2;
  gm->scriptableObject.MediumPlayerSpeed = 1.4f;
  gm->Start();
  EXPECT_FALSE(Active(driver->timeLine));
  EXPECT_EQ(PlayerPrefs::GetInt("showTimeLine", -1), 1);
  EXPECT_EQ(GameManager::crntGoalNum, 1);
  EXPECT_EQ(GameManager::playersAnimatorSpeed, 2);
  EXPECT_FLOAT_EQ(gm->playerAnimSpeed, 1.4f);  // the difficulty step is applied
  EXPECT_EQ(ui->myTeamGoaltxt->text(), "1");
  EXPECT_TRUE(GameManager::totalGoals == 2 || GameManager::totalGoals == 3);
}

TEST_F(TournamentTest, AZeroGoalMissRestartsTheMatchWithoutTheIntro) {
  ChooseLevel(true);
  gm->Start();
  driver->timeLineSkipBtnFunc();
  // Waits out the black pause that follows the skip, so the miss comes from an attempt that is
  // really running.
  Seconds(2.f);
  gm->missedOrOutFunc("MISSED");
  Seconds(2.1f);
  EXPECT_FALSE(GameManager::startNewMatchBool);
  EXPECT_TRUE(Active(ui->blackpanel));

  // The draws of the next match come from wherever the generator stands: over a few
  // reloads both goal counts and more than one formation turn up, never the intro.
  std::set<int> counts, formations;
  for (int i = 0; i < 12; ++i) {
    Reload();
    // Seeds 100 to 111, one per reload, make the draws repeatable; both goal counts and at least
    // two formations must appear among them.
    Random::InitState(100 + static_cast<std::uint32_t>(i));
    gm->Start();
    EXPECT_FALSE(Active(driver->timeLine));
    EXPECT_TRUE(Active(ui->gamePlayUI));
    EXPECT_EQ(GameManager::crntGoalNum, 0);
    counts.insert(GameManager::totalGoals);
    formations.insert(driver->formation());
    GameManager::startNewMatchBool = false;  // the next zero-goal miss
  }
  EXPECT_EQ(counts, (std::set<int>{2, 3}));  // a level without a count of its own
  EXPECT_GT(formations.size(), 1u);
}

// Two levels on the same kind of match: what each one's data says is what plays.
TEST_F(TournamentTest, EachLevelPlaysItsOwnData) {
  LevelRecord easy, hard, kick, deepKick;
  for (LevelRecord* r : {&easy, &hard, &kick, &deepKick}) r->traingLvlBool = false;
  easy.play.startStep = 1;
  easy.play.goals = 2;
  easy.play.formations = {1};
  easy.play.opponentSpeed = 1.f;
  easy.play.keeper = KeeperSkill{0.3f, 0.8f, 0.9f, 3.f};
  hard.play.startStep = 3;
  hard.play.goals = 3;
  hard.play.formations = {2};
  hard.play.opponentSpeed = 1.5f;
  hard.play.keeper = KeeperSkill{0.7f, 1.3f, 1.2f, 0.5f};
  // Two short levels on layout 1: the second moves the ball.
  kick.tournamentShortLvlBool = deepKick.tournamentShortLvlBool = true;
  kick.tournamentShortLvlNum = deepKick.tournamentShortLvlNum = 1;
  deepKick.play.ball = Vector2(4.f, 60.f);
  // A level's number is its index in this list: 0 easy, 1 hard, 2 kick, 3 deepKick. The play calls
  // and the loop below rely on this order.
  PublishedCatalogue() = {easy, hard, kick, deepKick};

  struct Seen {
    int goals, step, formation;
    float opponentSpeed, reaction;
  };
  auto play = [&](int level) {
    Reload();
    PlayerPrefs::SetInt("lvlNum", level);
    ChooseLevel(false);
    GameManager::startNewMatchBool = false;
    // Reset before each Start, so that the speeds of the two levels are measured from the same
    // base and can be divided by each other.
    gm->opponentAnimSpeed = 1.f;
    gm->Start();
    return Seen{GameManager::totalGoals, GameManager::playersAnimatorSpeed, driver->formation(),
                gm->opponentAnimSpeed, goalkeeper::levelSkill.reaction};
  };
  const Seen a = play(0), b = play(1);
  EXPECT_EQ(a.goals, 2);
  EXPECT_EQ(b.goals, 3);
  EXPECT_EQ(a.step, 1);
  EXPECT_EQ(b.step, 3);
  EXPECT_EQ(a.formation, 1);
  EXPECT_EQ(b.formation, 2);
  // Start combines the level's own factor with the speed of its step. Hard has 1.5 on step 3 and
  // easy 1.0 on step 1, so the ratio is 1.5 times HardOpponentSpeed over EasyOpponentSpeed.
  EXPECT_FLOAT_EQ(b.opponentSpeed / a.opponentSpeed, 1.5f * (gm->scriptableObject.HardOpponentSpeed /
                                                              gm->scriptableObject.EasyOpponentSpeed));
  EXPECT_FLOAT_EQ(a.reaction, 0.3f);
  EXPECT_FLOAT_EQ(b.reaction, 0.7f);

  for (int level : {2, 3}) {
    Reload();
    PlayerPrefs::SetInt("lvlNum", level);
    ChooseLevel(false, 1, 1);
    GameManager::startNewMatchBool = false;
    gm->Start();
    const Vector3 ball = BallAt();
    if (level == 2) {
      EXPECT_EQ(ball, ShortBallSpot(1));
    } else {
      EXPECT_FLOAT_EQ(ball.x, 4.f);
      // The second part of the Vector2 is a distance along z, not a height: (4, 60) places the
      // ball at x 4, z 60.
      EXPECT_FLOAT_EQ(ball.z, 60.f);
    }
  }
  // The catalogue is reached by reference and outlives this test; left filled, its records would
  // decide goals and formations in tests that run later.
  PublishedCatalogue().clear();
}

TEST_F(TournamentTest, AWallStandsWhereTheLevelWantsIt) {
  GameObject& layout = GameObject::Create("layout");
  std::vector<Transform*> men;
  for (int i = 0; i < 3; ++i) {
    GameObject& m = GameObject::Create("wall" + std::to_string(i), &layout.transform());
    m.SetTag(game::tags::kObstacle);
    m.transform().SetPosition({-1.f + static_cast<float>(i), kPitch, 90.f});
    men.push_back(&m.transform());
  }
  WallPlay wall;
  wall.distance = 14.f;
  wall.height = 0.8f;
  // The men start at z 90. With the ball at z 70 and a distance of 14 they must move to z 84, and
  // the height of 0.8 becomes their y scale.
  TournamentLevelsManager::placeWall(layout.transform(), {0, kPitch + 0.22f, 70.f}, wall);
  for (Transform* m : men) {
    EXPECT_NEAR(m->position().z, 84.f, 1e-4f);
    EXPECT_FLOAT_EQ(m->localScale().y, 0.8f);
  }
  EXPECT_FALSE(men[0]->gameObject().GetComponent<wallJump>());
  // The first call had jumps at its default and added no wallJump. The second differs only in this
  // flag, so the component comes from it.
  wall.jumps = true;
  TournamentLevelsManager::placeWall(layout.transform(), {0, kPitch + 0.22f, 70.f}, wall);
  EXPECT_TRUE(men[0]->gameObject().GetComponent<wallJump>());
}

TEST_F(TournamentTest, AFullMatchNeedsTwoOrThreeGoalsAsDrawnForTheAttempt) {
  // The first goal never wins; the count drawn at the start of each attempt decides.
  ChooseLevel(false);
  gm->Start();
  gm->goalFunc();
  EXPECT_TRUE(GameManager::startNewMatchBool);
  EXPECT_FALSE(Active(gm->winigtimeline));
  for (int attempt = 2; attempt <= 3; ++attempt) {
    Reload();
    gm->Start();
    // The total is drawn anew for each attempt. The second goal wins only if this attempt drew 2;
    // the third wins with either draw, since a count of 3 meets 3 and has already passed 2.
    const bool last = attempt == GameManager::totalGoals || attempt == 3;
    gm->goalFunc();
    EXPECT_EQ(Active(gm->winigtimeline), last) << "goal " << attempt;
    if (last) break;
  }
  EXPECT_FALSE(GameManager::startNewMatchBool);
}

}  // namespace
}  // namespace game::testing
