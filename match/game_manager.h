// The hub of the gameplay scene: the shared flags and possession references through
// which the path input, the ball, the detection probe and the players coordinate an
// attempt; the broadcast events that reach every player at once; the start of the scene
// (mode, pitch colour, lights); the outcome of an attempt (goal, miss or out) and what
// follows it; the camera switch between the ball camera and the player cameras.
#pragma once

#include "base/level_play.h"
#include "match/my_scriptable_object.h"
#include "platform/cameras.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class TrainingLevelsManager;
class TournamentLevelsManager;

// One per gameplay scene. Class-wide fields outlive the scene (for the run of the app);
// everything else starts afresh with each load.
//
// Possession references (`CrntPlayerWithBall` and the rest) hold the players' root
// objects as Ref<GameObject>: the object carrying TeamPlayer or opponentPlayerAI. They
// read as unset once that object is destroyed.
class GameManager : public pl::Component {
 public:
  // ---- Class-wide (kept across scene loads) ---------------------------------------
  // The hub of the loaded gameplay scene; unset once that scene is gone.
  static inline pl::Ref<GameManager> instance;
  // Goals needed to win the current level (set by the level drivers).
  static inline int totalGoals = 0;
  // Goals scored so far in the current level.
  static inline int crntGoalNum = 0;
  // Difficulty step: 1 easy, 2 medium, 3 hard; +1 per goal.
  static inline int playersAnimatorSpeed = 0;
  // True while a level is in progress.
  static inline bool startNewMatchBool = false;
  // Set by the level-won screen, read by the level selection; cleared at scene start.
  static inline bool openLvlImgBool = false;

  // ---- Shared flags (per scene load) ----------------------------------------------
  // While true, touching the ball does not start a path.
  bool hitBool = false;
  // A team-mate's chest, legs or head took the ball; further receptions are ignored.
  bool footballTriged = false;
  // A team-mate took the ball with legs or head; follow triggers do not take it over.
  bool ballPickedByPlayerBool = false;
  // The first reception of the scene has happened.
  bool lookChekBool = false;
  // Collisions of the ball with opponents are ignored.
  bool deadBool = false;
  // An opponent cleared the ball; receptions are ignored.
  bool outBool = false;
  // A team-mate holds the ball (set each frame while it does).
  bool playerHaveBallBool = false;
  // Arms the landing effects of the next ground contact.
  bool footballhitgroundBool = false;
  // The scene runs a training level (preference "match" is 0).
  bool trainingLvlBool = false;
  // The scene runs a short match (preference "shortmatch" is not 0), read at start so
  // that play never waits on the preference store.
  bool shortMatchBool = false;
  // The next kick is a shot: doubled horizontally outside training.
  bool throwToGoalBool = false;
  // The ball was put in play within 20 of the goal (along z): the next kick, the user's
  // first, is not doubled as a shot. Cleared by that kick.
  bool ballPlacedNearGoal = false;
  // The goalkeeper has been sped up in this scene load.
  bool goalkeeperSpeedUpForOnceBool = false;

  // ---- Counters and copies --------------------------------------------------------
  // Ground contacts of the ball since the latest launch.
  int groundHitCount = 0;
  // Preference "lvlNum" read at scene start (zero-based level index; one outside the
  // catalogue falls back to 0 with a warning).
  int lvlNum = 0;
  // How level lvlNum plays (its catalogue entry's data), copied at scene start for the
  // drivers.
  LevelPlay play;

  // ---- Ball possession (root objects of players; unset: none) ----------------------
  // Team-mate who has, or is to receive, the ball.
  pl::Ref<pl::GameObject> CrntPlayerWithBall;
  // Team-mate who had it before.
  pl::Ref<pl::GameObject> lastPlayerWithBall;
  // Opponent now chasing the ball.
  pl::Ref<pl::GameObject> crntOpponentChasingBall;
  // Opponent who chased it before.
  pl::Ref<pl::GameObject> lastOpponentChasingBall;
  // Opponent who has taken the ball.
  pl::Ref<pl::GameObject> opponentWithBall;

  // ---- Scene-set references ---------------------------------------------------------
  // Current live-camera slot: the ball camera at start, a player camera while the user
  // aims, the ball camera again after a release.
  pl::Ref<pl::VirtualCamera> virtualCam;
  // The ball camera (copied from virtualCam at scene start).
  pl::Ref<pl::VirtualCamera> footballCam;
  // Difficulty table (read from data/difficulty.json by the scene).
  MyScriptableObject scriptableObject;
  // The scene's sun.
  pl::Ref<pl::Light> directionalLight;
  // The two mode drivers.
  pl::Ref<TrainingLevelsManager> trainingLevelsManager;
  pl::Ref<TournamentLevelsManager> tournamentLevelsManager;
  // Stadium dressings; the one of the mode is activated at start.
  pl::Ref<pl::GameObject> trainingStadium;
  pl::Ref<pl::GameObject> tournamentStadium;
  // The ball object (carries the football component and the ball's rigid body).
  pl::Ref<pl::GameObject> football;
  // The path-drawing object (carries lineDraw and its line renderer).
  pl::Ref<pl::GameObject> lineRender;
  // The touch target around the ball (tag "footballtrigger").
  pl::Ref<pl::GameObject> footballHitTrigger;
  // Aiming guide lines shown while the user may draw.
  pl::Ref<pl::GameObject> linesVector;
  // The camera-swipe control.
  pl::Ref<pl::GameObject> camScrollBtn;
  // The detection probe (carries sphereRaycast).
  pl::Ref<pl::GameObject> sphereCastObject;
  // The goal; its position is the reference for every distance to goal.
  pl::Ref<pl::GameObject> Goal;
  // The win cut-scene object.
  pl::Ref<pl::GameObject> winigtimeline;
  // Particle bursts over the goal, all played on a goal (unset: none).
  pl::Ref<pl::GameObject> goalConfetti;
  // The two pitch meshes.
  pl::Ref<pl::MeshRenderer> ground;
  pl::Ref<pl::MeshRenderer> trainingGround;
  // Pitch materials indexed by the colour number (0..6).
  std::vector<std::shared_ptr<pl::Material>> gm;
  // Layers of every team-mate's colliders (the team-mates' nearest-player search).
  pl::LayerMask playerLayer;
  // Animation playback speeds of team-mates and opponents.
  float playerAnimSpeed = 1.f;
  float opponentAnimSpeed = 1.f;
  // Animation parameter names of the outfield players.
  std::string playerMovementAnim = "movement";
  std::string playerRunForwardAnim = "runForward";
  std::string playerKickAnim = "kick";
  std::string playerHeadAnim = "head";
  std::string playerClapAnim = "clap";
  std::string playerAngerAnim = "anger";
  std::string opponentIdleAnim = "idle";
  std::string opponentRuningAnim = "run";
  std::string opponentKickAnim = "kick";
  std::string opponentAngerAnim = "anger";
  std::string opponentClapAnim = "clap";

  // ---- Broadcast events (players subscribe while enabled) --------------------------
  // true: freeze every player; false: release them.
  pl::Event<bool> onFreez;
  // Enable (true) or disable the players' follow triggers.
  pl::Event<bool> footballFollowTrigger;
  // New local z of the team-mates' capsule centres.
  pl::Event<float> collideZPos;
  // A goal was scored.
  pl::Event<> onPlayerGoal;
  // The attempt ended with a miss or an out.
  pl::Event<> onPlayerDefeat;
  // Every team-mate switches its cameras off.
  pl::Event<> disablePlayersCams;
  // Team-mates start their passing movement.
  pl::Event<> playersPassMovement;
  // Trigger the named animation parameter on every team-mate / opponent.
  pl::Event<std::string> animateAllPlayers;
  pl::Event<std::string> animateAllOpponents;

  // ---- Operations --------------------------------------------------------------------
  // Puts the ball in play: roundStartFunc 0.25 s later.
  void startRoundFunc();
  // hitBool = true and the probe at the ball (scheduled).
  void roundStartFunc();
  // Shows the detection probe at `position` (world) for 0.5 s.
  void sphereCastFunc(pl::Vector3 position);
  // Hides the detection probe (scheduled).
  void offSpherecast();
  // Copies the speed pair of the difficulty step into playerAnimSpeed/opponentAnimSpeed.
  void setAnimatorSpeedFunc();
  // The goal outcome.
  void goalFunc();
  // The miss or out outcome, showing `text` ("MISSED", "OUT").
  void missedOrOutFunc(std::string text);
  // The black panel, then the scene reset.
  void activeBlackPanelFunc();
  // Shows the level-lost screen.
  void activeLevelfailImgFunc();
  // Ends the match in progress, then the black panel and reset.
  void failScenerioFunc();
  // Raises onFreez.
  void freezeAllPlayers(bool condition);
  // Sets the ball body's kinematic flag.
  void freezeFootball(bool condition);
  // Raises footballFollowTrigger.
  void followFootballTriggerObjectFunc(bool condition);
  // Raises collideZPos.
  void playerColliderZPositionFunc(float pos);
  // The camera switch: true makes the ball camera live, false the player camera.
  void activeFootballCamFunc(bool condition);
  // Stops the camera swipe and hides camScrollBtn.
  void offCamScrollFunc();
  // Dresses both pitches in the stored colour ("groundColour").
  void groundColour();
  // Raise the events of the same name (for scene bindings).
  void playersPassingMovementFunc();
  void animatePlayerOnGoalFunc();
  void animatePlayerOnDefeatFunc();
  void disablePlayersCamsFunc();
  void playAnyPlayerAnimFunc(std::string anim);
  void playAnyOpponentAnimFunc(std::string anim);
  // Inactivity timer: every kick starts it (true), a reception or an outcome stops it
  // (false). A ball nobody takes within kLooseBallSeconds ends the attempt "Missed",
  // so play never waits for ever on a ball that came to rest where no reception fires.
  pl::Coroutine onActiveTimerFunc();
  void activeTimerFunc(bool condition);
  static constexpr float kLooseBallSeconds = 10.f;

  // Texture scale of the pitch materials (grass tiles).
  static constexpr pl::Vector2 kPitchTextureScale{5.36f, 16.56f};
  // True once an outcome (goal, miss or out) was decided in this scene load.
  bool outcomeDecided() const { return onceBool; }

  void Awake() override;
  void Start() override;

 private:
  // Writes "outcome: TEXT body (x, y, z) mesh (x, y, z)": where the ball's body and its
  // visible mesh are when the attempt's outcome is decided.
  void logOutcome(const std::string& text) const;

  bool onceBool = false;
  bool active = false;
  pl::CoroutineHandle activeTimer_;
  // goalConfetti's bursts, found at start (and again should goalConfetti change).
  void findConfettiBursts();
  pl::Ref<pl::GameObject> confettiFound_;
  std::vector<pl::Ref<pl::ParticleSystem>> confettiBursts_;
};

}  // namespace game
