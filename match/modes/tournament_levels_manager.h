// The tournament mode of the gameplay scene. A match asks for two or three goals (one in
// a short match) and lasts over several loads of the scene, one per attempt; the hub's
// class-wide counters carry it across. The first load after the level was chosen plays
// the intro cut-scene, which the user may skip. A full match places both teams in a
// randomly drawn formation at every attempt; a short match plays its fixed layout with
// its own goalkeeper.
#pragma once

#include "base/level_play.h"
#include "platform/engine.h"

#include <vector>

namespace game {

// One per gameplay scene, held by the hub as tournamentLevelsManager. Every field but
// the last two is the scene's wiring; the objects it names live as long as the scene.
class TournamentLevelsManager : public pl::Component {
 public:
  // The intro cut-scene: its object carries a CutscenePlayer whose duration (seconds) is
  // the intro's length. Inactive until the intro starts.
  pl::Ref<pl::GameObject> timeLine;
  // The goalkeeper of short matches; inactive until startMatchFunc turns it on.
  pl::Ref<pl::GameObject> shortLvlsGoalkeeper;
  // The intro's skip button (its press calls timeLineSkipBtnFunc).
  pl::Ref<pl::GameObject> skipBtn;
  // Parent of the full-match players, opponents and goalkeeper; inactive until
  // startMatchFunc turns it on.
  pl::Ref<pl::GameObject> npcContainer;
  // The formations: child k of a formation is the spot of entry k of
  // playersAndOpponentsList, the last child the ball's spot. Formation 0 moves nothing
  // (everyone stays where the scene put them).
  std::vector<pl::Ref<pl::GameObject>> playersPositionObjects;
  // The outfield players and opponents that a formation moves.
  std::vector<pl::Ref<pl::GameObject>> playersAndOpponentsList;
  // The short-match layouts, indexed by the preference "tShortLvlNum"; child 0 of each
  // is the ball's spot. Each stays inactive until its match starts.
  std::vector<pl::Ref<pl::GameObject>> shortLevelsList;
  // Where the ball goes when the scene gives no formations (a scene with one fixed
  // placement); unused otherwise.
  pl::Ref<pl::Transform> ballSpot;

  // Starts a new match (with or without the intro) or continues the one in progress;
  // the hub calls it when the scene starts in tournament mode.
  void matchManagerFunc();
  // Shows the score, sets the goal count of this attempt and places it.
  void setMatchThingsFunc();
  // Draws a formation, turns it on and moves the players and the ball to its spots;
  // schedules startMatchFunc 0.25 s later.
  void setPlayersPositionFunc();
  // Puts the ball on the spot of the short layout in use; schedules startMatchFunc 0.25 s
  // later.
  void setShortlvlsPlayersAndGoalNumFunc();
  // Turns the players of the match on and asks the hub to start the attempt (scheduled).
  void startMatchFunc();
  // Routine: plays the intro and waits (game time) for its end.
  pl::Coroutine timeLineWait();
  // Routine: 1.5 s of black panel after the intro, then the set-up of the attempt.
  pl::Coroutine afterTimeLineFunc();
  // The skip button: cuts the intro short. Does nothing once the intro is over.
  void timeLineSkipBtnFunc();

  // Moves a short layout's wall men (children tagged "obstacle") so that their middle
  // stands `wall.distance` from `ball`, sizes them to the wall's height and makes them
  // jump at the kick when asked.
  static void placeWall(pl::Transform& layout, const pl::Vector3& ball, const WallPlay& wall);

  // The short layout in use (valid once a short match was set up).
  int shortLayout() const { return shortlvlNum; }
  // The formation drawn for this attempt (-1 before the draw or in a short match).
  int formation() const { return formation_; }
  // True while the intro plays (until its end or the skip).
  bool introPlaying() const { return static_cast<bool>(timeLineCoroutine); }

 private:
  int shortlvlNum = 0;
  pl::CoroutineHandle timeLineCoroutine;
  int formation_ = -1;
  bool shortMatch_ = false;  // the kind of attempt set up, read once for its start
};

}  // namespace game
