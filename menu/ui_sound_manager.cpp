#include "menu/ui_sound_manager.h"

#include "base/log_texts.h"
#include "base/pref_keys.h"
#include "base/stored_settings.h"
#include "platform/audio.h"
#include "platform/prefs.h"

#include <cstdio>
#include <string>

namespace game {
using namespace pl;

void UI_SoundManager::Awake() { instance = this; }

void UI_SoundManager::Start() {
  // The stored volume, in the first menu of a process as in every later one (full volume
  // on a fresh installation).
  soundsDefaultVol = true;
  setSoundsVolFunc(StoredVolume());
  soundSlider->onValueChanged.AddListener(this, &UI_SoundManager::setSoundsVolFunc);
  // The music plays from the menu's first frame, after a match as at start-up.
  if (AudioSource* music = mainMenuSound.get(); music && !music->isPlaying()) music->Play();
  char volume[16];
  std::snprintf(volume, sizeof volume, "%.2f", soundSlider->value());
  Debug::Log(logtext::kMenuMusic + std::string(mainMenuSound->isPlaying() ? logtext::kMenuMusicPlaying : logtext::kMenuMusicSilent) + logtext::kMenuVolume + volume);
}

void UI_SoundManager::OnDestroy() {
  if (Slider* s = soundSlider.get()) s->onValueChanged.RemoveListener(this, &UI_SoundManager::setSoundsVolFunc);
}

void UI_SoundManager::setSoundsVolFunc(float vol) {
  soundSlider->SetValueWithoutNotify(vol);
  mainMenuSound->volume = vol * 0.5f;
  buttonSound->volume = vol;
  PlayerPrefs::SetFloat(prefs::kSoundVol, vol);
}

}  // namespace game
