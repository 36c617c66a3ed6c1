// The engine's audio output: the sink that sources play through (a recording sink until a
// backend installs its own) and a hook that observes every sound started.
#pragma once

#include <cstdint>
#include <memory>

#include "host/audio/audio_sink.h"
#include "host/core/engine.h"
#include "host/core/event.h"

namespace host {

class AudioOutput : public EngineService {
  public:
    explicit AudioOutput(Engine& engine);

    // The audio output of the running engine (made on first use).
    static AudioOutput& Current();

    AudioSink& sink() { return *sink_; }
    // A null sink is refused (the current one stays).
    void SetSink(std::unique_ptr<AudioSink> sink);

    // Raised for every sound a source starts, before the sink plays it.
    Event<const AudioPlay&> onPlay;

    // Ids for sources, unique within this engine.
    uint64_t NextSourceId() { return ++lastSourceId_; }

    // Sends a play to the hook and the sink.
    void Play(const AudioPlay& play);

  private:
    std::unique_ptr<AudioSink> sink_;
    uint64_t lastSourceId_ = 0;
};

}  // namespace host
