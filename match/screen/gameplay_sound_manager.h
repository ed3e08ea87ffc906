// The gameplay scene's sound: every source of the match, the music of the mode and the
// stored master volume ("soundVol"; music at half of it).
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <memory>

namespace game {
using namespace pl;

// One per gameplay scene; sources and clips are set by the scene.
class GamePlay_SoundManager : public Component {
 public:
  // Starts after the hub, whose first frame decides the mode (and so the music).
  static constexpr int executionOrder = 10;

  // The scene's sound manager; unset once its scene is gone.
  static inline Ref<GamePlay_SoundManager> instance;

  // The volume slider of the gameplay scene (0..1).
  Ref<Slider> soundSlider;
  // The music of each mode.
  std::shared_ptr<AudioClip> tournamentSound;
  std::shared_ptr<AudioClip> trainingSound;
  // The music source, started when the scene starts.
  Ref<AudioSource> gamePlaySound;
  // Played when the user releases a drawn path.
  Ref<AudioSource> kickSound;
  // Played when the ball first lands after a kick.
  Ref<AudioSource> ballSound;
  // Played on a goal in a tournament.
  Ref<AudioSource> goalSound;
  // Played on a goal in training and when the level-won screen opens.
  Ref<AudioSource> finishSound;
  // Played when the level-lost screen opens.
  Ref<AudioSource> replaySound;
  // Button clicks of this scene.
  Ref<AudioSource> buttonSound;

  // Stores `vol` (0..1) as "soundVol"; music plays at vol × 0.5, every other source at vol.
  void setSoundsVolFunc(float vol);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
