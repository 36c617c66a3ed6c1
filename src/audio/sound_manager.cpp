/*
 * Plays music, sound effects and haptics, each behind an on/off switch kept in the preferences.
 * Start copies the switches into _MusicVolume, _SFXVolume and _Vibration; the Switch methods write
 * the preference and the member together, so the play methods look only at the members. Music has
 * its own source, while the effects share another, whose volume and pitch are set anew before each
 * clip. Describe gives the registry the names of the fields and operations.
 */
#include "audio/sound_manager.h"

#include <algorithm>

#include "game/common/util.h"
#include "game/economy/data_strings.h"
#include "host/core/time.h"
#include "host/core/value_range_traits.h"
#include "host/io/prefs.h"

namespace {

void ShowIndicator(const host::Ref<host::SceneObject>& indicator, bool show) {
    if (host::SceneObject* o = indicator.get()) o->SetActive(show);
}

// The fallback of 1 makes a switch that was never stored count as on.
bool StoredSwitchOn(const char* key) {
    return host::Prefs::Current().GetInt(key, 1) != 0;
}

float Now() {
    return host::Time::time();
}

}  // namespace

void SoundManager::Awake() {
    // Taken only while Instance is empty, so a second manager does not replace the first.
    if (Instance.get() == nullptr) Instance = this;
}

void SoundManager::Start() {
    ReadSwitches();
    ReadVibrationSwitch();
}

// The stored switches win over whatever _MusicVolume and _SFXVolume held before. The indicators
// show the muted state, hence the negation.
void SoundManager::ReadSwitches() {
    const bool music = StoredSwitchOn(DataStrings::_MusicVolume);
    ShowIndicator(_MusicMuteObj, !music);
    _MusicVolume = music ? 1 : 0;
    if (music) {
        StartMusic();
    } else {
        StopMusic();
    }
    const bool effects = StoredSwitchOn(DataStrings::_SFXVolume);
    ShowIndicator(_SFXMuteObj, !effects);
    _SFXVolume = effects ? 1 : 0;
}

void SoundManager::ReadVibrationSwitch() {
    const bool vibration = StoredSwitchOn(DataStrings::_Vibrations);
    ShowIndicator(_VibratibeMuteObj, !vibration);
    _Vibration = vibration;
}

void SoundManager::StartMusic() {
    host::AudioSource* music = _AudioSource.get();
    // Music that is already playing is left alone, so reading the switches again does not restart
    // the track.
    if (music != nullptr && !music->isPlaying()) music->Play();
}

void SoundManager::StopMusic() {
    host::AudioSource* music = _AudioSource.get();
    if (music != nullptr && music->isPlaying()) music->Stop();
}

// Flips the stored value rather than the member. wasOn is the state before the flip and so also
// tells whether the music is muted now, which is why the indicator takes it as it is.
void SoundManager::SwitchMusicVolume() {
    const bool wasOn = StoredSwitchOn(DataStrings::_MusicVolume);
    host::Prefs::Current().SetInt(DataStrings::_MusicVolume, wasOn ? 0 : 1);
    ShowIndicator(_MusicMuteObj, wasOn);
    _MusicVolume = wasOn ? 0 : 1;
    if (wasOn) {
        StopMusic();
    } else {
        StartMusic();
    }
}

void SoundManager::SwitchSFXVolume() {
    const bool wasOn = StoredSwitchOn(DataStrings::_SFXVolume);
    host::Prefs::Current().SetInt(DataStrings::_SFXVolume, wasOn ? 0 : 1);
    ShowIndicator(_SFXMuteObj, wasOn);
    // Sounds already started are not stopped; the new value is used from the next clip on.
    _SFXVolume = wasOn ? 0 : 1;
}

void SoundManager::SwitchVibration() {
    const bool wasOn = StoredSwitchOn(DataStrings::_Vibrations);
    host::Prefs::Current().SetInt(DataStrings::_Vibrations, wasOn ? 0 : 1);
    ShowIndicator(_VibratibeMuteObj, wasOn);
    _Vibration = !wasOn;
}

void SoundManager::VibrateOnUIClick() {
    // The first call only clears the flag, even with vibration off. Later calls go straight to
    // Util::Vibrate, so they neither obey nor restart the interval of PlayVibration.
    if (isFirstRun) {
        isFirstRun = false;
        return;
    }
    if (_Vibration) Util::Vibrate(HapticTypes::Selection);
}

void SoundManager::PlayVibration(HapticTypes type) {
    if (!_Vibration) return;
    const float now = Now();
    // One interval is shared by all haptic types. A dropped call leaves lastVibrationTime alone,
    // so the wait runs from the last vibration given, not the last one asked for.
    if (now - lastVibrationTime <= vibrationIntervalTime) return;
    lastVibrationTime = now;
    Util::Vibrate(type);
}

// Raises the pitch while sounds of one kind follow each other quickly. The caller passes its own
// counter and time, so the kinds do not extend each other's combos. With min 1 and pitchStep 0.1,
// the third quick sound has counter 2 and pitch 1.2, or 1.025 with a stepScale of 0.125.
void SoundManager::PlayComboSound(const std::shared_ptr<host::AudioClip>& clip, float volume,
                                  int& counter, float& lastTime, ComboPitch rule) {
    const float now = Now();
    // The gap is measured from the previous sound, not from the start of the combo, so a combo
    // lasts as long as no gap exceeds comboTime.
    counter = now - lastTime <= comboTime ? counter + 1 : 0;
    host::AudioSource* effects = _AudioEffectsSource.get();
    if (effects != nullptr) effects->SetVolume(volume);
    lastTime = now;
    const float min = _PitchRange.min;
    float pitch = min + pitchStep * static_cast<float>(counter) * rule.stepScale;
    // min and max in this order, so a range whose min exceeds its max gives min.
    if (rule.capAtMax) pitch = std::min(pitch, _PitchRange.max);
    pitch = std::max(pitch, min);
    if (effects == nullptr) return;
    effects->SetPitch(pitch);
    // With effects off the clip is still started, at volume scale 0, and the combo has been
    // counted as usual.
    effects->PlayOneShot(clip, static_cast<float>(_SFXVolume));
}

void SoundManager::PlayAllySound() {
    PlayComboSound(_AllyCollect, 1, allyCombo, lastAllySound, {1, true});
}

void SoundManager::PlayEnemyHitSound() {
    PlayComboSound(_EnemyHit, 1, enemyCombo, lastEnemySound, {1, true});
    PlayVibration(HapticTypes::LightImpact);
}

// Eight steps here raise the pitch as much as one step of the ally sound, and _PitchRange.max does
// not cap it.
void SoundManager::PlayHoopHitEnemySound() {
    PlayComboSound(_HoopHitEnemy, 0.2f, hoopHitCombo, lastHoopHitEnemySound, {0.125f, false});
}

// Uses the same clip as the hoop's enemy hit, but a combo of its own.
void SoundManager::PlayHoopHitSpikeSound() {
    PlayComboSound(_HoopHitEnemy, 0.3f, spikeHitCombo, lastSpikeHitSound, {1.0f / 7.0f, false});
    PlayVibration(HapticTypes::LightImpact);
}

void SoundManager::PlayItemCollectSound() {
    PlayComboSound(_ItemCollect, 0.02f, itemCollectCombo, lastItemCollectSound,
                   {1.0f / 5.0f, false});
    PlayVibration(HapticTypes::LightImpact);
}

void SoundManager::PlayClip(std::shared_ptr<host::AudioClip> clip, float volume) {
    host::AudioSource* effects = _AudioEffectsSource.get();
    if (effects == nullptr) return;
    effects->SetVolume(volume);
    // The combo sounds leave the shared source at a raised pitch, so it is set back here.
    effects->SetPitch(1);
    effects->PlayOneShot(std::move(clip), static_cast<float>(_SFXVolume));
}

void SoundManager::PlayMainMusic() {
    host::AudioSource* music = _AudioSource.get();
    if (music == nullptr) return;
    // A finished fade leaves the source disabled and silent; this undoes both before playing.
    if (!music->enabled()) {
        music->SetEnabled(true);
        music->SetVolume(1);
    }
    if (_MusicVolume == 1) music->Play();
}

void SoundManager::StopFade() {
    if (fadeOut) StopRoutine(fadeOut);
    fadeOut = {};
}

void SoundManager::FadeOutMainMusic(float seconds) {
    // Ends a fade still under way, so two never set the volume in the same frame.
    StopFade();
    fadeOut = StartRoutine(Fade(seconds));
}

host::Routine SoundManager::Fade(float seconds) {
    timeAtStartOfFade = Now();
    host::AudioSource* music = _AudioSource.get();
    if (music == nullptr) co_return;
    // The current volume only decides whether there is anything to fade. The ramp itself counts
    // down from 1: with seconds 2, half a second in gives 0.75.
    float v = music->volume();
    while (true) {
        // The source may have gone while the fade waited a frame.
        music = _AudioSource.get();
        if (music == nullptr) co_return;
        // Reached the frame after the volume has come down to zero. The negated comparison also
        // ends the loop on NaN.
        if (!(v > 0)) {
            music->SetEnabled(false);
            co_return;
        }
        // A duration of zero or less silences the source at once and avoids the division.
        v = seconds > 0 ? 1 - (Now() - timeAtStartOfFade) / seconds : 0;
        music->SetVolume(v);
        co_await host::NextFrame();
    }
}

void SoundManager::ResetMusicVolume() {
    // Must come first, or a running fade would overwrite the volume on its next step. A source
    // that a finished fade disabled stays disabled until PlayMainMusic.
    StopFade();
    if (host::AudioSource* music = _AudioSource.get()) music->SetVolume(1);
}

// The strings are independent of the C++ names: renaming a member leaves its registered name as it
// was. Running state, such as the combo counters and the time of the last vibration, is not
// listed.
void SoundManager::Describe(host::TypeBuilder<SoundManager>& t) {
    t.Field("_MusicMuteObj", &SoundManager::_MusicMuteObj);
    t.Field("_SFXMuteObj", &SoundManager::_SFXMuteObj);
    t.Field("_VibratibeMuteObj", &SoundManager::_VibratibeMuteObj);
    t.Field("_AudioSource", &SoundManager::_AudioSource);
    t.Field("_AudioEffectsSource", &SoundManager::_AudioEffectsSource);
    t.Field("pitchStep", &SoundManager::pitchStep);
    t.Field("_PitchRange", &SoundManager::_PitchRange);
    t.Field("comboTime", &SoundManager::comboTime);
    t.Field("vibrationIntervalTime", &SoundManager::vibrationIntervalTime);
    t.Field("_LevelCompletion", &SoundManager::_LevelCompletion);
    t.Field("_Applause", &SoundManager::_Applause);
    t.Field("_AllyCollect", &SoundManager::_AllyCollect);
    t.Field("_EnemyHit", &SoundManager::_EnemyHit);
    t.Field("_ClashHit", &SoundManager::_ClashHit);
    t.Field("_HoopHitEnemy", &SoundManager::_HoopHitEnemy);
    t.Field("_ItemCollect", &SoundManager::_ItemCollect);
    t.Field("_WallBreak", &SoundManager::_WallBreak);
    t.Field("_MusicVolume", &SoundManager::_MusicVolume);
    t.Field("_SFXVolume", &SoundManager::_SFXVolume);
    t.Field("_Vibration", &SoundManager::_Vibration);
    t.Operation("SwitchMusicVolume", &SoundManager::SwitchMusicVolume);
    t.Operation("SwitchSFXVolume", &SoundManager::SwitchSFXVolume);
    t.Operation("SwitchVibration", &SoundManager::SwitchVibration);
    t.Operation("VibrateOnUIClick", &SoundManager::VibrateOnUIClick);
    t.Operation("PlayVibration", &SoundManager::PlayVibration);
    t.Operation("PlayAllySound", &SoundManager::PlayAllySound);
    t.Operation("PlayEnemyHitSound", &SoundManager::PlayEnemyHitSound);
    t.Operation("PlayHoopHitEnemySound", &SoundManager::PlayHoopHitEnemySound);
    t.Operation("PlayHoopHitSpikeSound", &SoundManager::PlayHoopHitSpikeSound);
    t.Operation("PlayItemCollectSound", &SoundManager::PlayItemCollectSound);
    t.Operation("PlayClip", &SoundManager::PlayClip);
    t.Operation("PlayMainMusic", &SoundManager::PlayMainMusic);
    t.Operation("FadeOutMainMusic", &SoundManager::FadeOutMainMusic);
    t.Operation("ResetMusicVolume", &SoundManager::ResetMusicVolume);
}
