// A source of sound on a scene object: plays its clip (once or looping) and one-shot clips over
// it, at its volume and pitch. A sound runs in real time, so pausing the game clock does not stop
// it; a clip that does not loop has stopped once its length divided by the pitch has passed.
#pragma once

#include <cstdint>
#include <memory>

#include "host/audio/audio_clip.h"
#include "host/core/component.h"
#include "host/core/registry.h"

namespace host {

class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    // Start the clip when the source becomes active.
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);

    // Plays the clip from its start (restarting it when it plays). Nothing happens without a
    // clip; a disabled or inactive source logs a warning and stays silent.
    void Play();
    // Ends the clip and every one-shot of this source.
    void Stop();
    // Plays a clip over whatever the source plays, at volume() times volumeScale; it does not
    // replace the source's clip.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    // True while the clip or a one-shot still sounds.
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<AudioSource>& t);

  private:
    bool CanPlay(const char* what) const;
    uint64_t Id();
    // Real seconds a clip takes at this source's pitch (endless for a pitch of 0).
    double Duration(const AudioClip& c) const;

    float volume_ = 1;
    float pitch_ = 1;
    uint64_t id_ = 0;
    bool clipPlaying_ = false;
    bool clipLoops_ = false;
    double clipEnd_ = 0;     // real time at which the clip ends, when it does not loop
    double oneShotEnd_ = 0;  // real time at which the last one-shot ends
};

}  // namespace host
