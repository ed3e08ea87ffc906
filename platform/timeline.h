// Cut-scenes: a player on an object that, when the object is activated, plays a fixed
// script of tracks over game time: objects switched on and off, camera shots (a virtual
// camera moved along keyframes) and animation triggers and signals at given times.
//
// The player advances in its Update by Time::deltaTime (so it stands still at time
// scale 0). An event at time t fires in the frame whose play time first reaches t (at
// Play for t = 0). Deactivating the object stops the cut-scene: activation tracks leave
// their targets as they say, and camera shots switch their cameras off.
#pragma once

#include "platform/engine.h"

#include <functional>
#include <string>
#include <vector>

namespace pl {

class Animator;
class VirtualCamera;

// What an activation track leaves when the cut-scene stops.
enum class PostPlayback {
  Revert,     // the target's active flag from before the cut-scene
  LeaveAsIs,  // as the track last set it
  Active,
  Inactive,
};

// What the player does when it reaches its end.
enum class CutsceneWrap {
  None,  // stops (as if stopped by Stop())
  Hold,  // keeps the last frame until stopped
  Loop,  // starts again from 0
};

// One keyframe of a camera shot, in seconds from the shot's start.
struct ShotKey {
  float time = 0;
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  float fieldOfView = 60.f;
};

class CutscenePlayer : public Component {
 public:
  // Plays from the start whenever its object is activated (default true).
  bool playOnEnable = true;
  CutsceneWrap wrap = CutsceneWrap::None;

  // Length in seconds: the one set, else the end of the last track (0 when empty).
  float duration() const;
  // Sets the length in seconds (0: from the tracks). Negative or non-finite is 0.
  void SetDuration(float seconds);
  // Seconds played since Play.
  float time() const { return time_; }
  // True between Play and the end (or Stop).
  bool isPlaying() const { return playing_; }

  // Starts from 0 (restarts when playing).
  void Play();
  // Stops and applies what the tracks leave behind; nothing when not playing.
  void Stop();

  // `target` is active from `start` to `end` seconds and inactive outside while playing.
  void AddActivation(GameObject& target, float start, float end, PostPlayback after = PostPlayback::Revert);
  // From `start` to `end` the camera's object is active and its transform and field of
  // view follow the keys (smoothly through the positions, times relative to `start`);
  // outside, and after the cut-scene, its object is inactive. Give the camera a priority
  // above the game's cameras so that it is live.
  void AddCameraShot(VirtualCamera& camera, float start, float end, std::vector<ShotKey> keys);
  // Sets `trigger` on `animator` at `time`.
  void AddAnimationTrigger(Animator& animator, float time, std::string trigger);
  // Calls `fn` at `time` (inside the error guard; `label` names it in error lines).
  void AddSignal(float time, std::function<void()> fn, std::string label = "signal");

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Activation {
    Ref<GameObject> target;
    float start, end;
    PostPlayback after;
    bool before = false;  // active flag when the cut-scene started
  };
  struct Shot {
    Ref<VirtualCamera> camera;
    float start, end;
    std::vector<ShotKey> keys;
  };
  struct Cue {
    float time;
    Ref<Animator> animator;  // trigger cue when set
    std::string trigger;
    std::function<void()> fn;  // signal cue otherwise
    std::string label;
  };
  void addCue(Cue cue);
  void evaluate(float from, float to);
  void place(Shot& s, float t);
  float tracksEnd() const;

  std::vector<Activation> activations_;
  std::vector<Shot> shots_;
  std::vector<Cue> cues_;
  float duration_ = 0;
  float time_ = 0;
  bool playing_ = false;
};

}  // namespace pl
