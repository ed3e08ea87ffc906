#include "menu/ui_sound_manager.h"

#include "platform/prefs.h"

namespace game {

void UI_SoundManager::Awake() { instance = this; }

void UI_SoundManager::Start() {
  // The first menu of a process starts at full volume whatever was saved; later visits
  // in the same process restore the saved volume.
  float vol;
  if (!soundsDefaultVol) {
    soundsDefaultVol = true;
    vol = 1.f;
  } else {
    vol = PlayerPrefs::GetFloat("soundVol", 0.f);
  }
  setSoundsVolFunc(vol);
  soundSlider->onValueChanged.AddListener(this, &UI_SoundManager::setSoundsVolFunc);
}

void UI_SoundManager::OnDestroy() {
  if (Slider* s = soundSlider.get()) s->onValueChanged.RemoveListener(this, &UI_SoundManager::setSoundsVolFunc);
}

void UI_SoundManager::setSoundsVolFunc(float vol) {
  soundSlider->SetValueWithoutNotify(vol);
  mainMenuSound->volume = vol * 0.5f;
  buttonSound->volume = vol;
  PlayerPrefs::SetFloat("soundVol", vol);
}

}  // namespace game
