#include "audio/sound_manager.h"

#include "game/economy/data_strings.h"
#include "host/prefs.h"

namespace {

void ShowIndicator(const host::Ref<host::SceneObject>& indicator, bool show) {
    if (host::SceneObject* o = indicator.get()) o->SetActive(show);
}

}  // namespace

void SoundManager::Awake() {
    if (Instance.get() == nullptr) Instance = this;
}

void SoundManager::Start() {
    ReadSwitches();
}

void SoundManager::ReadSwitches() {
    const bool music = host::Prefs::GetInt(DataStrings::_MusicVolume, 1) != 0;
    ShowIndicator(_MusicMuteObj, !music);
    _MusicVolume = music ? 1 : 0;
    const bool effects = host::Prefs::GetInt(DataStrings::_SFXVolume, 1) != 0;
    ShowIndicator(_SFXMuteObj, !effects);
    _SFXVolume = effects ? 1 : 0;
    const bool vibration = host::Prefs::GetInt(DataStrings::_Vibrations, 1) != 0;
    ShowIndicator(_VibratibeMuteObj, !vibration);
    _Vibration = vibration;
}

void SoundManager::Describe(host::TypeBuilder<SoundManager>& t) {
    t.Field("_MusicMuteObj", &SoundManager::_MusicMuteObj);
    t.Field("_SFXMuteObj", &SoundManager::_SFXMuteObj);
    t.Field("_VibratibeMuteObj", &SoundManager::_VibratibeMuteObj);
    t.Field("_MusicVolume", &SoundManager::_MusicVolume);
    t.Field("_SFXVolume", &SoundManager::_SFXVolume);
    t.Field("_Vibration", &SoundManager::_Vibration);
}
