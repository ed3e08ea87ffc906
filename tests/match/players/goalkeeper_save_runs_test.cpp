// Shots at the goalkeeper prefab as a match plays them: the shot ray's prediction, the
// launch 0.1 s later (doubled outside training) and the ball's own contact rules, from
// a spread of places in front of the goal to the centre, inside a post and the corners.
// Prints the share saved of each kind and checks that saves are fair: he stops what comes
// at him, reaches balls inside a post at a fair pace and is beaten in the corners.
#include "tests/match/players/match_fixture.h"

#include "match/players/goalkeeper.h"
#include "scenes/goalkeeper_prefabs.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace game::testing {
using namespace pl;
namespace {

enum class Outcome { Saved, Goal, Neither };

class SaveRunTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    // A keeper of middling skill who reads every shot exactly.
    goalkeeper::levelSkill = KeeperSkill{0.6f, 1.f, 1.f, 0.f};
    gk = &scenes::BuildGoalkeeper({});
    scenes::BuildGoalAreaTriggers({});
    // The net behind the line and the zones wide of the posts.
    Collider& net = Zone("net", {0, kPitch + 2.44f, 107.5f});
    static_cast<BoxCollider&>(net).SetSize({14.64f, 4.88f, 4.f});
    for (float side : {-1.f, 1.f}) {
      Collider& miss = Zone("miss", {side * 20.f, kPitch + 5.f, 107.f});
      static_cast<BoxCollider&>(miss).SetSize({25.36f, 10.f, 4.f});
    }
    Collider& over = Zone("out", {0, kPitch + 10.f, 107.f});
    static_cast<BoxCollider&>(over).SetSize({14.64f, 10.24f, 4.f});
  }

  // One shot from `from` (on the pitch) that crosses the goal line at x = `crossX`.
  Outcome Shoot(Vector2 from, float crossX) {
    Transform& ball = hub.ball->transform();
    ball.SetPosition({from.x, kPitch + 0.22f, from.y});
    Frames(40);  // he settles, facing the ball
    const float tz = 105.4f;  // just past the line: a low shot
    const float tx = from.x + (crossX - from.x) * (tz - from.y) / (105.f - from.y);
    const Vector3 target{tx, kPitch + 0.5f, tz};
    hub.ball->targetPoint = target;
    gk->goalKeeperMovemnetFunc(ball, target);  // what the shot ray does
    hub.gm->throwToGoalBool = true;
    std::string save;  // the state the chosen save leads to
    auto noteSave = [&] {
      if (save.empty() && !gk->loopBool) save = gk->animator->nextStateName() + gk->animator->currentStateName();
    };
    for (int i = 0; i < 6; ++i) {  // the launch follows 0.1 s after the release
      Frames(1);
      noteSave();
    }
    hub.ball->LaunchAsProjectile(ball.position(), target);
    float crossY = 0, keeperX = 0;
    RunUntil([&] {
      noteSave();
      const Vector3 b = ball.position();
      if (crossY == 0 && b.z >= gk->transform().position().z) {
        crossY = b.y - kPitch;
        keeperX = gk->transform().position().x;
      }
      return hub.ball->goalOnce;
    }, 2.5f);
    if (std::getenv("PL_SAVE_RUNS_VERBOSE"))
      std::printf("  from (%5.1f, %5.1f) to x %5.2f: %-16s h %.2f at decision, ball %.2f up at him, keeper x %5.2f: %s\n",
                  from.x, from.y, crossX, save.c_str(), gk->yDistanceFromBall, crossY, keeperX,
                  log.Has("handddd") ? "hands" : log.Has("bodyyyy") ? "body" : ball.parent() == &gk->transform() ? "scoop" : log.Has("total goal") ? "GOAL" : "-");
    const bool scooped = ball.parent() == &gk->transform();
    if (log.Has("handdddddddddddddddddd") || log.Has("bodyyyyyyyyyyyyyyyyyy") || scooped) return Outcome::Saved;
    if (log.Has("total goal")) return Outcome::Goal;
    return Outcome::Neither;
  }
  goalkeeper* gk = nullptr;
};

struct Tally {
  int saved = 0, goals = 0, shots = 0;
  float share() const { return shots ? float(saved) / float(shots) : 0.f; }
};

// Places the shots come from: 20 to 40 units out, central and from both sides.
const Vector2 kFrom[] = {{0, 85}, {0, 75}, {0, 65}, {-10, 80}, {10, 80}, {-14, 70}, {14, 70}, {-6, 88}, {6, 88}};

struct Kind {
  const char* name;
  float crossX;  // mirrored: each kind is shot to both sides
};
const Kind kKinds[] = {{"at him", 0.8f}, {"near him", 3.f}, {"inside a post", 5.6f}, {"corner", 6.9f}};

TEST_F(SaveRunTest, ShareSavedByKindOfShot) {
  for (bool mode : {true, false}) {
    Tally tally[std::size(kKinds)];
    for (std::size_t k = 0; k < std::size(kKinds); ++k) {
      for (const Vector2& from : kFrom) {
        for (float side : {-1.f, 1.f}) {
          // A fresh scene per shot: the keeper at home and the ball untouched.
          TearDown();
          training = mode;
          log.lines.clear();
          SetUp();
          const Outcome o = Shoot(from, side * kKinds[k].crossX);
          ++tally[k].shots;
          tally[k].saved += o == Outcome::Saved;
          tally[k].goals += o == Outcome::Goal;
        }
      }
      std::printf("%-10s %-14s saved %2d of %2d (%3.0f%%), goals %2d\n", mode ? "training" : "tournament",
                  kKinds[k].name, tally[k].saved, tally[k].shots, 100.f * tally[k].share(), tally[k].goals);
    }
    // He stops what is struck at him and reaches balls inside a post at a fair pace; at
    // match pace the corners beat him, and even at training pace they are a fair chance.
    EXPECT_GE(tally[0].share(), 0.9f) << "shots at him";
    EXPECT_GE(tally[2].share(), 0.5f) << "inside a post";
    EXPECT_LE(tally[3].share(), mode ? 0.75f : 0.2f) << "corners";
  }
}

}  // namespace
}  // namespace game::testing
