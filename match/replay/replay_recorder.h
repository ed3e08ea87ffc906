// Records an attempt for its replay. From the moment the ball is put in play until a
// little after the outcome, each frame of play (60 a second of game time) goes into a
// ring buffer: the player's view, the ball body, and the world pose and visibility of
// every visible part of the ball, the outfield players and the goalkeeper, as their
// animators and the physics left them. Frames in which play stands still for the user to
// draw are left out, so the replay runs straight from the reception to the kick. Each
// released path is kept with its time; the last one before the outcome is the strike.
//
// The buffer and the lists are allocated once, when recording starts; recording a
// frame allocates nothing.
#pragma once

#include "match/replay/replay_buffer.h"
#include "match/replay/replay_plan.h"
#include "platform/engine.h"
#include "platform/render.h"

#include <optional>
#include <vector>

namespace game {

class GameManager;

// On the gameplay scene's replay object, beside MatchReplay.
class ReplayRecorder : public pl::Component {
 public:
  // After every other LateUpdate: the frame is recorded as it will be drawn.
  static constexpr int executionOrder = 1000;
  // Game seconds between recorded frames, and the ring's length in seconds.
  static constexpr float kSamplePeriod = 1.f / 60.f;
  static constexpr float kSeconds = 15.f;
  // Recording goes on this long after the outcome (seconds of play).
  static constexpr float kAfterOutcome = 1.5f;
  // Paths kept per attempt and points kept per path.
  static constexpr int kMaxPaths = 4;
  static constexpr int kMaxPathPoints = 512;
  // Renderers and labels with room kept from the scene's start (a tournament attempt
  // records about 220 renderers); more still work, at the cost of allocating.
  static constexpr int kPartsKept = 256;
  static constexpr int kLabelsKept = 64;

  // One released path: its time on the replay clock and its points (world units).
  struct PathRecord {
    float time = 0;
    std::vector<pl::Vector3> points;  // capacity kMaxPathPoints, reserved once
  };

  // The hub (taken at the first frame).
  pl::Ref<GameManager> gameManager;

  // True once the tracked parts are known and the buffer is allocated.
  bool tracking() const { return tracking_; }
  // The recorded frames.
  const ReplayBuffer& buffer() const { return buffer_; }
  // The renderers recorded, in buffer order (the ball's first), and the players' number
  // labels (hidden while a replay plays).
  const std::vector<pl::Ref<pl::MeshRenderer>>& parts() const { return parts_; }
  const std::vector<pl::Ref<pl::TextLabel>>& labels() const { return labels_; }
  // Paths released during the recording, oldest first.
  const std::vector<PathRecord>& paths() const { return paths_; }
  int pathCount() const { return pathCount_; }
  // The outcome's time on the replay clock, once decided.
  std::optional<float> outcomeTime() const { return outcome_; }
  // Marks for planning a replay (strike: the last path released before the outcome).
  ReplayMarks marks() const;
  // A replay can be shown: frames were recorded and the attempt has its outcome.
  bool hasReplay() const { return outcome_.has_value() && buffer_.count() >= 2; }

  void Start() override;
  void LateUpdate() override;

 private:
  static int frameCapacity();  // recorded frames kept
  void startTracking();
  void track(pl::GameObject& root);
  void recordFrame();
  void keepPath();

  ReplayBuffer buffer_;
  // Search results of startTracking, room kept from the start.
  std::vector<pl::GameObject*> foundRoots_;
  std::vector<pl::MeshRenderer*> foundRenderers_;
  std::vector<pl::TextLabel*> foundLabels_;
  std::vector<pl::Ref<pl::MeshRenderer>> parts_;
  std::vector<pl::Ref<pl::TextLabel>> labels_;
  std::vector<PathRecord> paths_;
  int pathCount_ = 0;
  bool tracking_ = false;
  bool releaseSeen_ = false;  // the path on show has been released
  float clock_ = 0;           // replay clock: seconds of recorded play
  float lastFrame_ = -1;      // replay clock of the newest recorded frame
  std::optional<float> outcome_;
};

}  // namespace game
