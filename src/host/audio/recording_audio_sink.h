// The default audio sink: plays nothing and remembers what it was asked to play, for the
// headless backend and for tests.
#pragma once

#include <vector>

#include "host/audio/audio_sink.h"

namespace host {

class RecordingAudioSink : public AudioSink {
  public:
    void Play(const AudioPlay& play) override { plays.push_back(play); }
    void Stop(uint64_t source) override { stops.push_back(source); }
    void Update(uint64_t /*source*/, float /*volume*/, float /*pitch*/) override { ++updates; }

    std::vector<AudioPlay> plays;
    std::vector<uint64_t> stops;
    int updates = 0;
};

}  // namespace host
