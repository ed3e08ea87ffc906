// The goal replay: after an outcome the REPLAY button plays the attempt back from the
// recording, through the view the player had for the build-up, then at a third of normal
// speed from the strike to the net, seen side-on from the touchline and then from behind
// the goal, with the drawn paths shown faintly on the pitch. A tap or the back key skips it;
// KEEP CLIP plays it again from its start and keeps it as an animated image.
//
// The match is frozen (time scale 0) while the replay plays and the replay runs on real
// time, so no game time, physics step, scheduled call or game-time wait moves. It draws
// the recording on stand-ins of the ball's and players' parts, made once when recording
// starts, through a camera of its own; the real parts are only hidden. Closing it puts
// back the time scale, the cameras, the hidden parts and the match screen exactly as they
// were: the match goes on as if the replay had never been watched.
#pragma once

#include "match/replay/replay_plan.h"
#include "match/replay/replay_recorder.h"
#include "platform/capture.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// On the gameplay scene's replay object, beside its ReplayRecorder.
class MatchReplay : public pl::Component {
 public:
  // The replay of the loaded gameplay scene; unset once that scene is gone.
  static inline pl::Ref<MatchReplay> instance;
  // Class-wide, set by the program: the clip file of scripted runs (--clip FILE; the
  // first replay shown is kept there) and the folder KEEP CLIP writes to.
  static inline std::string clipFile;
  static inline std::string clipFolder;
  // Width of a clip in pixels and its frames per second.
  static constexpr int kClipWidth = 480;
  static constexpr int kClipFps = 15;
  // Real seconds the last picture stays up after the replay ends.
  static constexpr float kHold = 0.5f;
  // Real seconds the clip's outcome stays on screen before the replay closes.
  static constexpr float kClipMessage = 1.5f;
  // The dot on the "SAVING CLIP" sign pulses this many times a second.
  static constexpr float kSignPulse = 1.2f;
  // Real seconds "CLIP CANCELLED" stays on the sign, over the last picture, before a
  // replay skipped while its clip recorded closes.
  static constexpr float kCancelMessage = 1.f;

  // ---- Scene-set -----------------------------------------------------------------
  pl::Ref<ReplayRecorder> recorder;
  // The scene's main camera and the replay's own (disabled until a replay plays).
  pl::Ref<pl::Camera> mainCamera;
  pl::Ref<pl::Camera> replayCamera;
  // A group on the match screen's canvas: faded out and passed through while a replay plays.
  pl::Ref<pl::CanvasGroup> matchScreen;
  // The replay's screen (badge, hint, tap catcher, KEEP CLIP), hidden until a replay.
  pl::Ref<pl::GameObject> replayOverlay;
  // The REPLAY button on the match screen, shown while a replay can be watched.
  pl::Ref<pl::GameObject> watchReplayBtn;
  // The KEEP CLIP button on the replay's screen (window runs only).
  pl::Ref<pl::GameObject> keepClipBtn;
  // The hint at the bottom of the replay's screen.
  pl::Ref<pl::GameObject> replayHintTxt;
  // The line of the replay's screen that says what plays ("SLOW MOTION").
  pl::Ref<pl::Text> replayInfoTxt;
  // The clip's outcome ("CLIP SAVED", "CLIP NOT SAVED"), and under it where the saved
  // clip is (the home folder written "~"; in the browser the downloaded file's name).
  pl::Ref<pl::Text> clipStatusTxt;
  pl::Ref<pl::Text> clipPathTxt;
  // "SAVING CLIP" with a pulsing dot, shown while a clip records and is written, and
  // "CLIP CANCELLED" without the dot a moment after a tap dropped it; on a canvas left out
  // of the clip.
  pl::Ref<pl::GameObject> savingClipSign;
  pl::Ref<pl::Image> savingClipDot;
  pl::Ref<pl::GameObject> savingClipTxt;
  pl::Ref<pl::GameObject> clipCancelledTxt;
  // One faint line per kept path (ReplayRecorder::kMaxPaths), hidden until shown.
  std::vector<pl::Ref<pl::LineRenderer>> pathLines;
  // Parent of the stand-ins (inactive until a replay plays).
  pl::Ref<pl::GameObject> standIns;
  // Stand-in objects made with the scene under standIns, each with a MeshRenderer: the
  // recording's parts take them in order (more are made only beyond them).
  std::vector<pl::Ref<pl::Transform>> standInPool;
  // The goal; the replay cameras stand by it.
  pl::Ref<pl::GameObject> goal;
  // Effects of the live match (the ball's dust, the goal's and the win's confetti): kept
  // but not drawn while a replay plays, since they belong to the moment the match stands at.
  std::vector<pl::Ref<pl::ParticleSystem>> effects;

  // ---- Operations ------------------------------------------------------------------
  // The REPLAY button: plays the replay of the attempt just ended. Does nothing while
  // nothing is recorded, before the outcome or while a replay plays.
  void watchReplayFunc();
  // The tap catcher (and the back key, which presses it): ends the replay at once. While
  // a clip records, the clip is dropped and the sign says "CLIP CANCELLED" on the held
  // picture for kCancelMessage first; a second tap then ends it at once.
  void skipReplayFunc();
  // The KEEP CLIP button: plays the replay again from its start and keeps it as a clip in
  // the clip folder.
  void keepClipFunc();
  // Keeps the replay as a clip in `path` (starting it first when none plays). Nothing
  // recorded: does nothing. A clip that cannot be made is reported on the replay's
  // screen, in the log and on stderr, and the replay goes on.
  void SaveClip(const std::string& path);

  // True while a replay plays.
  bool playing() const { return playing_; }
  // The replay clock (seconds of the recording) of the picture on show.
  float replayTime() const { return shownTime_; }
  // The plan of the replay playing (or last played).
  const std::optional<ReplayPlan>& plan() const { return plan_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void buildStandIns();
  void offerButton();
  void open();
  void close(const char* how);
  void show(float t);
  void placeCamera(float t, const FrameBlend& f);
  void logEvents(float t);
  bool startClip(const std::string& path);
  void clipFrame(const pl::ImageData& frame);
  void endClip(bool keep);
  enum class ClipSign { Off, Saving, Cancelled };
  void showClipSign(ClipSign sign);

  bool playing_ = false;
  bool built_ = false;
  std::optional<ReplayPlan> plan_;
  float real_ = 0;        // real seconds since the replay (re)started
  float shownTime_ = 0;
  float closeAt_ = -1;    // real time at which the replay closes after a clip message
  const char* closeHow_ = "end";  // and the word its log line ends with
  ReplayCamera camera_ = ReplayCamera::BehindShooter;
  bool pastStrike_ = false;
  bool pastNet_ = false;
  bool clipTaken_ = false;  // the --clip file has been written in this scene
  // What was on before the replay, put back when it closes.
  float savedTimeScale_ = 1.f;
  float savedAlpha_ = 1.f;
  bool savedBlocks_ = true;
  bool savedMainCamera_ = true;
  std::vector<std::uint8_t> partWasOn_;
  std::vector<std::uint8_t> labelWasOn_;
  std::vector<std::uint8_t> effectWasHidden_;
  // Stand-ins, parallel to the recorder's parts.
  std::vector<pl::Ref<pl::Transform>> standInParts_;
  std::vector<pl::Vector3> standInScale_;
  // The clip being made.
  std::unique_ptr<pl::ClipWriter> clip_;
  std::string clipPath_;
  float nextClipFrame_ = 0;
  // The points of a path on its way to a line (capacity reserved once).
  std::vector<pl::Vector3> pathPoints_;
};

}  // namespace game
