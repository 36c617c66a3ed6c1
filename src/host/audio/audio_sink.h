// The interface a backend implements to make sound. Sources tell it when a sound starts, when a
// source stops, and when a playing source's volume or pitch changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/audio/audio_clip.h"

namespace host {

// One sound started by a source.
struct AudioPlay {
    uint64_t source = 0;  // the playing source's id (stable for its lifetime)
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1, the source's volume times any one-shot scale
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;  // plays over the source's own clip; Stop ends it too
};

class AudioSink {
  public:
    virtual ~AudioSink() = default;
    virtual void Play(const AudioPlay& play) = 0;
    // Ends every sound of the source.
    virtual void Stop(uint64_t source) = 0;
    // The source's volume or pitch changed while it plays its clip.
    virtual void Update(uint64_t source, float volume, float pitch) = 0;
};

}  // namespace host
