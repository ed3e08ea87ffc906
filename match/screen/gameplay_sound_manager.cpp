/*
 * Picks the music by mode, then keeps the slider, the stored volume and the sources in step
 * through setSoundsVolFunc, which runs once at start and again on each slider change.
 */
#include "match/screen/gameplay_sound_manager.h"

#include "base/pref_keys.h"
#include "base/stored_settings.h"
#include "match/game_manager.h"
#include "platform/prefs.h"

namespace game {
using namespace pl;

void GamePlay_SoundManager::Awake() { instance = this; }

void GamePlay_SoundManager::Start() {
  AudioSource& music = *gamePlaySound;
  music.clip = GameManager::instance->trainingLvlBool ? trainingSound : tournamentSound;
  music.Play();
  const float vol = StoredVolume();
  // The pause panel's slider shows the stored volume.
  soundSlider->SetValueWithoutNotify(vol);
  setSoundsVolFunc(vol);
  // Added last, after the slider was set without notifying, so starting up applies the volume
  // once.
  soundSlider->onValueChanged.AddListener(this, &GamePlay_SoundManager::setSoundsVolFunc);
}

void GamePlay_SoundManager::OnDestroy() {
  if (Slider* s = soundSlider.get()) s->onValueChanged.RemoveListener(this, &GamePlay_SoundManager::setSoundsVolFunc);
}

void GamePlay_SoundManager::setSoundsVolFunc(float vol) {
  PlayerPrefs::SetFloat(prefs::kSoundVol, vol);
  // A slider at 0.8 plays the music at 0.4.
  gamePlaySound->volume = vol * 0.5f;
  for (const Ref<AudioSource>& s : {kickSound, ballSound, finishSound, replaySound, buttonSound, goalSound, saveSound})
    s->volume = vol;
}

}  // namespace game
