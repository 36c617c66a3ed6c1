/*
 * Judges whether a sound is still running from end times on the unscaled clock, without asking the
 * sink. Play and PlayOneShot store when their sound will end, and isPlaying compares those times
 * with now. Sounds reach the sink through AudioOutput, under an id the source takes on first need.
 */
#include "host/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/audio/audio_output.h"
#include "host/core/log.h"
#include "host/core/scene_object.h"
#include "host/core/time.h"

namespace host {

namespace {

double Now() {
    return Engine::Current().clock().unscaledTime();
}

}  // namespace

uint64_t AudioSource::Id() {
    // Ids start at 1, so 0 can mean that none has been taken yet.
    if (id_ == 0) id_ = AudioOutput::Current().NextSourceId();
    return id_;
}

double AudioSource::Duration(const AudioClip& c) const {
    const double p = std::fabs(static_cast<double>(pitch_));
    // An infinite duration puts the end time out of reach and avoids dividing by zero. Otherwise a
    // 3 second clip at pitch 1.5, or -1.5, lasts 2 seconds.
    if (p <= 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(c.length) / p;
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("AudioSource on '") + gameObject().name() + "': " + what +
                 " on a disabled or inactive source");
    return false;
}

void AudioSource::SetVolume(float volume) {
    volume_ = util::Clamp01(volume);
    // Without an id this source has sent nothing to the sink, so there is nothing to update.
    if (id_ != 0 && isPlaying()) AudioOutput::Current().sink().Update(id_, volume_, pitch_);
}

void AudioSource::SetPitch(float pitch) {
    if (clipPlaying_ && !clipLoops_ && clip != nullptr) {
        // Keep the share of the clip still to play, now at the new speed.
        const double remaining = std::max(0.0, clipEnd_ - Now());
        const double oldPitch = std::fabs(static_cast<double>(pitch_));
        const double newPitch = std::fabs(static_cast<double>(pitch));
        // With 4 seconds left at pitch 1, a change to pitch 2 leaves 2 seconds. This must run
        // before pitch_ is overwritten, as it needs the old speed.
        if (oldPitch > 0 && newPitch > 0) clipEnd_ = Now() + remaining * oldPitch / newPitch;
    }
    pitch_ = pitch;
    if (id_ != 0 && isPlaying()) AudioOutput::Current().sink().Update(id_, volume_, pitch_);
}

void AudioSource::Play() {
    // The clip is tested first, so a source without one returns without a warning.
    if (clip == nullptr || !CanPlay("Play")) return;
    AudioOutput& out = AudioOutput::Current();
    if (clipPlaying_) out.sink().Stop(Id());
    clipPlaying_ = true;
    // isPlaying uses this copy, so changing loop during playback takes effect at the next Play.
    clipLoops_ = loop;
    clipEnd_ = Now() + Duration(*clip);
    out.Play({Id(), clip, volume_, pitch_, loop, false});
}

void AudioSource::Stop() {
    // Read before the fields are cleared, since isPlaying is worked out from them.
    const bool wasPlaying = isPlaying();
    clipPlaying_ = false;
    oneShotEnd_ = 0;
    if (wasPlaying) AudioOutput::Current().sink().Stop(Id());
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (oneShot == nullptr || !CanPlay("PlayOneShot")) return;
    // Keeps the latest end: if one one-shot ends at 5 and a new one at 3, the source counts as
    // playing until 5.
    oneShotEnd_ = std::max(oneShotEnd_, Now() + Duration(*oneShot));
    AudioOutput::Current().Play(
        {Id(), oneShot, util::Clamp01(volume_ * volumeScale), pitch_, false, true});
}

bool AudioSource::isPlaying() const {
    const double now = Now();
    const bool clipSounds = clipPlaying_ && (clipLoops_ || now < clipEnd_);
    return clipSounds || now < oneShotEnd_;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume_);
    t.Field("pitch", &AudioSource::pitch_);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Operation("Play", &AudioSource::Play);
    t.Operation("Stop", &AudioSource::Stop);
}

}  // namespace host
