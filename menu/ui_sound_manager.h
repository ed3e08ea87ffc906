// The menu's sound: its music, the click of every button and the volume slider, whose
// value is stored as "soundVol" (music at half of it).
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace game {

// One per menu scene; the scene sets the slider and both sources.
class UI_SoundManager : public pl::Component {
 public:
  // The live menu sound manager, set when it is created; unset once its scene is gone.
  static inline pl::Ref<UI_SoundManager> instance;

  // The volume slider of the settings panel (0..1).
  pl::Ref<pl::Slider> soundSlider;
  // The menu music (looping) and the click source.
  pl::Ref<pl::AudioSource> mainMenuSound;
  pl::Ref<pl::AudioSource> buttonSound;

  // Back to the state of a new process: the next menu starts at full volume (tests).
  static void ResetForNewProcess() { soundsDefaultVol = false; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Sets the slider to `vol` (0..1), the music to vol × 0.5 and the click to vol, and
  // stores vol as "soundVol". Also the slider's value-change listener.
  void setSoundsVolFunc(float vol);

  // Set once the first menu of the process has applied the default volume.
  static inline bool soundsDefaultVol = false;
};

}  // namespace game
