// The desktop's audio: plays what the engine's audio sources ask for through OpenAL Soft. Each
// source's own clip plays on a voice of its own (with the source's volume and pitch, looping when
// asked, as music does); play-once sounds share a small pool of voices, so a burst of effects
// steals the oldest voice instead of making sources without end. A clip's samples are uploaded
// once, as the first play of it needs them, and kept until the sink goes. Every voice is
// non-spatial: sounds play at the listener, as a phone plays them.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/audio/audio_sink.h"

namespace sdl {

class OpenAlAudioSink : public host::AudioSink {
  public:
    static constexpr int kOneShotVoices = 8;

    // Opens the named audio device, or with nullptr the system's default (OpenAL Soft's own
    // configuration, e.g. the ALSOFT_DRIVERS environment variable, picks the driver). nullptr,
    // with one line saying why in `warning`, when no device or context opens.
    static std::unique_ptr<OpenAlAudioSink> Open(std::string& warning,
                                                 const char* deviceName = nullptr);
    ~OpenAlAudioSink() override;
    OpenAlAudioSink(const OpenAlAudioSink&) = delete;
    OpenAlAudioSink& operator=(const OpenAlAudioSink&) = delete;

    void Play(const host::AudioPlay& play) override;
    void Stop(uint64_t source) override;
    void Update(uint64_t source, float volume, float pitch) override;

    // What the sink holds, as OpenAL names, for tests and diagnostics.
    // The voice of the source's own clip, or 0 when it has none.
    ALuint ClipVoiceOf(uint64_t source) const;
    // The pool voices whose latest play-once sound came from the source.
    std::vector<ALuint> OneShotVoicesOf(uint64_t source) const;
    // The number of clips uploaded as buffers.
    int uploadedClipCount() const { return static_cast<int>(uploads_.size()); }

  private:
    struct Voice {
        ALuint name = 0;
        uint64_t owner = 0;    // the engine source it last played for
        uint64_t started = 0;  // order of its latest start, for stealing the oldest
    };
    struct Upload {
        std::weak_ptr<host::AudioClip> clip;  // tells a new clip at a reused address apart
        ALuint buffer = 0;
    };

    OpenAlAudioSink(ALCdevice* device, ALCcontext* context);
    void Bind() const;
    // The buffer holding the clip's samples (uploaded now if need be), or 0 for a clip that has
    // nothing to play.
    ALuint BufferFor(const std::shared_ptr<host::AudioClip>& clip);
    void Release(ALuint buffer);
    // The source's clip voice, taken over from an idle source or made; null when OpenAL has no
    // more sources to give.
    Voice* ClipVoiceFor(uint64_t source);
    Voice& FreeOneShotVoice();
    void Start(Voice& voice, ALuint buffer, const host::AudioPlay& play);

    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<Voice> oneShotVoices_;
    std::vector<Voice> clipVoices_;
    std::unordered_map<const host::AudioClip*, Upload> uploads_;
    uint64_t starts_ = 0;
    bool warnedNoSources_ = false;
};

// The sink for the window: an OpenAL one, or nullptr with the one warning to log when there is no
// audio device (the caller then keeps the silent sink).
std::unique_ptr<host::AudioSink> MakeOpenAlSink(std::string& warning);

}  // namespace sdl
