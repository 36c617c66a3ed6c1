// The sound manager: the player's three switches (music, effects, vibration) read from the
// preference store. Music, effects with combo pitch and the haptics filter come with the audio
// work; other components read _Vibration and play their haptic themselves.
#pragma once

#include "host/component.h"
#include "host/registry.h"
#include "host/scene_object.h"

class SoundManager : public host::Component {
  public:
    // The first one created; later ones do not replace it.
    inline static host::Ref<SoundManager> Instance;

    host::Ref<host::SceneObject> _MusicMuteObj;      // shown while music is off
    host::Ref<host::SceneObject> _SFXMuteObj;        // shown while effects are off
    host::Ref<host::SceneObject> _VibratibeMuteObj;  // shown while vibration is off
    int _MusicVolume = 1;                            // 1 while music is on, 0 while off
    int _SFXVolume = 1;  // 1 while effects are on; the loudness factor of every effect
    bool _Vibration = true;

    void Awake() override;
    // Reads the switches: "MusicVolume", "SFXVolume", "Vibrations" (1 = on, missing = on).
    void Start() override;

    static void Describe(host::TypeBuilder<SoundManager>& t);

  private:
    void ReadSwitches();
};
