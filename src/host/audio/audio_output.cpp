/*
 * Passes each started sound to the trace, then the onPlay hook, then the current sink.
 */
#include "host/audio/audio_output.h"

#include "host/audio/recording_audio_sink.h"
#include "host/core/log.h"
#include "host/core/trace.h"

namespace host {

// Starting with a recording sink and refusing null later keeps sink_ non-null, which sink() and
// Play rely on when they dereference it unchecked.
AudioOutput::AudioOutput(Engine& /*engine*/) : sink_(std::make_unique<RecordingAudioSink>()) {}

AudioOutput& AudioOutput::Current() {
    return Engine::Current().Service<AudioOutput>();
}

void AudioOutput::SetSink(std::unique_ptr<AudioSink> sink) {
    if (sink == nullptr) {
        Log::Warning("AudioOutput: a null sink was refused");
        return;
    }
    sink_ = std::move(sink);
}

void AudioOutput::Play(const AudioPlay& play) {
    Trace::Current().Emit(
        "sound", {{"clip", play.clip ? play.clip->name : std::string()}, {"pitch", play.pitch}});
    onPlay.Invoke(play);
    sink_->Play(play);
}

}  // namespace host
