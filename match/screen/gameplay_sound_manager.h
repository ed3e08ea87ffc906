// The gameplay scene's sound: every source of the match, the music of the mode and the
// stored master volume ("soundVol"; music at half of it).
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <memory>

namespace game {

// One per gameplay scene; sources and clips are set by the scene.
class GamePlay_SoundManager : public pl::Component {
 public:
  // Starts after the hub, whose first frame decides the mode (and so the music).
  static constexpr int executionOrder = 10;

  // The scene's sound manager; unset once its scene is gone.
  static inline pl::Ref<GamePlay_SoundManager> instance;

  // The volume slider of the gameplay scene (0..1).
  pl::Ref<pl::Slider> soundSlider;
  // The music of each mode.
  std::shared_ptr<pl::AudioClip> tournamentSound;
  std::shared_ptr<pl::AudioClip> trainingSound;
  // The music source, started when the scene starts.
  pl::Ref<pl::AudioSource> gamePlaySound;
  // Played when the user releases a drawn path.
  pl::Ref<pl::AudioSource> kickSound;
  // Played when the ball first lands after a kick.
  pl::Ref<pl::AudioSource> ballSound;
  // The crowd's swell, played on every goal.
  pl::Ref<pl::AudioSource> goalSound;
  // Played on a goal in training (with the crowd) and when the level-won screen opens.
  pl::Ref<pl::AudioSource> finishSound;
  // Played when the keeper saves.
  pl::Ref<pl::AudioSource> saveSound;
  // Played when the level-lost screen opens.
  pl::Ref<pl::AudioSource> replaySound;
  // Button clicks of this scene.
  pl::Ref<pl::AudioSource> buttonSound;

  // Stores `vol` (0..1) as "soundVol"; music plays at vol × 0.5, every other source at vol.
  void setSoundsVolFunc(float vol);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
