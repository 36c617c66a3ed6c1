// The sound manager: the player's three switches (music, effects, vibration) kept in the
// preference store with an indicator for each switch that is off, the music and its fade, the
// sound effects with combo pitch, and the rate limit on gameplay haptics.
#pragma once

#include <memory>

#include "game/common/haptic_types.h"
#include "host/audio/audio_clip.h"
#include "host/audio/audio_source.h"
#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/core/routine.h"
#include "host/core/scene_object.h"
#include "util/value_range.h"

// Times below are game time: the scaled seconds since the game started (host::Time::time()).
//
// Combo sounds: a sound of a kind played within `comboTime` of the previous one of that kind
// (a gap exactly at `comboTime` still counts) raises that kind's counter c by one; a longer gap
// sets it back to 0. The effects source then gets the sound's volume and a pitch from c, and the
// clip plays once at loudness `_SFXVolume` (silent, but still counted, while effects are off):
//
//   operation                clip           volume  pitch (min, max = _PitchRange, s = pitchStep)
//   PlayAllySound            _AllyCollect   1       min + s*c, clamped to [min, max]
//   PlayEnemyHitSound        _EnemyHit      1       min + s*c, clamped to [min, max]  + haptic
//   PlayHoopHitEnemySound    _HoopHitEnemy  0.2     min + s*c*0.125, at least min
//   PlayHoopHitSpikeSound    _HoopHitEnemy  0.3     min + s*c/7, at least min          + haptic
//   PlayItemCollectSound     _ItemCollect   0.02    min + s*c/5, at least min          + haptic
//
// "+ haptic" asks PlayVibration for LightImpact after the sound.
class SoundManager : public host::Component {
  public:
    // The first one created; later ones do not replace it.
    inline static host::Ref<SoundManager> Instance;

    // ---- references ----
    host::Ref<host::SceneObject> _MusicMuteObj;        // shown while music is off
    host::Ref<host::SceneObject> _SFXMuteObj;          // shown while effects are off
    host::Ref<host::SceneObject> _VibratibeMuteObj;    // shown while vibration is off
    host::Ref<host::AudioSource> _AudioSource;         // the music
    host::Ref<host::AudioSource> _AudioEffectsSource;  // every sound effect

    // Clips set by scene data. Level completion, applause, clash and wall break are only played
    // through PlayClip.
    std::shared_ptr<host::AudioClip> _LevelCompletion;
    std::shared_ptr<host::AudioClip> _Applause;
    std::shared_ptr<host::AudioClip> _AllyCollect;
    std::shared_ptr<host::AudioClip> _EnemyHit;
    std::shared_ptr<host::AudioClip> _ClashHit;
    std::shared_ptr<host::AudioClip> _HoopHitEnemy;  // both hoop-hit sounds
    std::shared_ptr<host::AudioClip> _ItemCollect;   // the coin
    std::shared_ptr<host::AudioClip> _WallBreak;

    // ---- tuning ----
    // Lowest pitch (also that of a first sound) and highest (only the clamped sounds stop there).
    util::MinMaxFloat _PitchRange{1, 2};

    // ---- the switches (read by the game controller and the player) ----
    int _MusicVolume = 1;  // 1 while music is on, 0 while off
    int _SFXVolume = 1;    // 1 while effects are on; the loudness factor of every effect
    bool _Vibration = true;

    void Awake() override;
    // Reads the switches: "MusicVolume", "SFXVolume", "Vibrations" (1 = on, missing = on), and
    // starts the music when it is on.
    void Start() override;

    // Each switch flips its stored entry (writing the preference store at once), its indicator
    // and its field; the music switch also stops or starts the music.
    void SwitchMusicVolume();
    void SwitchSFXVolume();
    void SwitchVibration();

    // A button's Selection haptic when vibration is on, not rate-limited. The very first call
    // only arms it and plays nothing.
    void VibrateOnUIClick();
    // A gameplay haptic: nothing when vibration is off or when no more than
    // vibrationIntervalTime has passed since the last one that played (a request exactly at the
    // limit is dropped).
    void PlayVibration(HapticTypes type);

    void PlayAllySound();
    void PlayEnemyHitSound();
    void PlayHoopHitEnemySound();
    void PlayHoopHitSpikeSound();
    void PlayItemCollectSound();
    // One clip on the effects source at this volume and pitch 1, at loudness _SFXVolume; no
    // combo is touched.
    void PlayClip(std::shared_ptr<host::AudioClip> clip, float volume);

    // Re-enables a source a fade disabled (at volume 1), then plays the music from its start
    // when music is on.
    void PlayMainMusic();
    // Replaces any running fade with one from full volume down to 0 over `seconds`, after which
    // the music source is disabled. A fade started while the volume is already 0 disables the
    // source at once; a length of 0 or less fades in one step.
    void FadeOutMainMusic(float seconds);
    // Stops a running fade and puts the music volume back to 1 (a disabled source stays so).
    void ResetMusicVolume();

    static void Describe(host::TypeBuilder<SoundManager>& t);

  private:
    // How a kind of sound turns its combo counter into a pitch.
    struct ComboPitch {
        float stepScale;  // share of pitchStep per combo step
        bool capAtMax;    // clamp to _PitchRange.max
    };

    void ReadSwitches();
    void ReadVibrationSwitch();
    void StartMusic();
    void StopMusic();
    void PlayComboSound(const std::shared_ptr<host::AudioClip>& clip, float volume, int& counter,
                        float& lastTime, ComboPitch rule);
    void StopFade();
    host::Routine Fade(float seconds);

    // ---- fixed values (registered: scene data may set them) ----
    float pitchStep = 0.1f;              // pitch added per combo step
    float comboTime = 0.2f;              // seconds within which a sound continues its combo
    float vibrationIntervalTime = 0.2f;  // least seconds between two gameplay haptics

    // ---- state ----
    int allyCombo = 0;
    int enemyCombo = 0;
    int hoopHitCombo = 0;
    int itemCollectCombo = 0;
    int spikeHitCombo = 0;
    float lastAllySound = 0;
    float lastEnemySound = 0;
    float lastHoopHitEnemySound = 0;
    float lastItemCollectSound = 0;
    float lastSpikeHitSound = 0;
    host::RoutineHandle fadeOut;  // the running fade, if any
    bool isFirstRun = true;
    float timeAtStartOfFade = 0;
    float lastVibrationTime = 0;  // game time of the last gameplay haptic
};
