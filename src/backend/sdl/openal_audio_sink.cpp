/*
 * Plays the engine's sounds on OpenAL sources, called voices here. Play has BufferFor upload the
 * clip on first use and then picks a voice: one-shots share a pool made with the sink, while any
 * other play gets a voice tied to its source, from a list that grows on demand. The owner stored
 * in each voice is how Stop and Update find it again. OpenAL calls act on the current context, so
 * Play, Stop, Update and the destructor call Bind before making any.
 */
#include "backend/sdl/openal_audio_sink.h"

#include <algorithm>
#include <cmath>

#include "host/core/log.h"
#include "util/math.h"

namespace sdl {

namespace {

bool IsPlaying(ALuint voice) {
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// 16-bit samples play on every OpenAL, where float buffers need an extension.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Without the clamp, a sample beyond full scale would not fit in 16 bits. 0.5 becomes
        // 16383.5 and rounds to 16384; -1 becomes -32767.
        const float s = util::Clamp(samples[i], -1.0f, 1.0f);
        pcm[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    return pcm;
}

ALuint NewVoice() {
    // Clears any error left by earlier calls, so the check below sees only what alGenSources did.
    // 0 is never a valid source name and so can mean failure.
    alGetError();
    ALuint name = 0;
    alGenSources(1, &name);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Relative to the listener at its own place: heard the same at any pose of the camera.
    alSourcei(name, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(name, AL_POSITION, 0, 0, 0);
    return name;
}

}  // namespace

std::unique_ptr<OpenAlAudioSink> OpenAlAudioSink::Open(std::string& warning,
                                                       const char* deviceName) {
    ALCdevice* device = alcOpenDevice(deviceName);
    if (device == nullptr) {
        warning = std::string("audio: no audio device could be opened (") +
                  (deviceName ? deviceName : "the default") + "); the game plays silently";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        // The context goes before the device, because OpenAL will not close a device that still
        // has one.
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        warning = "audio: the audio device gave no OpenAL context; the game plays silently";
        return nullptr;
    }
    // From here the sink owns the device and the context, so the early return below releases both
    // through the destructor.
    auto sink = std::unique_ptr<OpenAlAudioSink>(new OpenAlAudioSink(device, context));
    if (sink->oneShotVoices_.empty()) {
        warning = "audio: OpenAL gave no voices; the game plays silently";
        return nullptr;
    }
    return sink;
}

OpenAlAudioSink::OpenAlAudioSink(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context) {
    for (int i = 0; i < kOneShotVoices; ++i) {
        const ALuint name = NewVoice();
        // A device may offer fewer voices than asked for; the pool is then smaller. Open turns
        // down only an empty pool, which FreeOneShotVoice could not work with.
        if (name == 0) break;
        oneShotVoices_.push_back({name, 0, 0});
    }
}

// The order matters: voices go first because a buffer still attached to one cannot be deleted,
// then the buffers, then the context once it is no longer current, and the device last.
OpenAlAudioSink::~OpenAlAudioSink() {
    Bind();
    for (const std::vector<Voice>* voices : {&oneShotVoices_, &clipVoices_}) {
        for (const Voice& v : *voices) {
            alSourceStop(v.name);
            alDeleteSources(1, &v.name);
        }
    }
    for (const auto& [clip, upload] : uploads_)
        alDeleteBuffers(1, &upload.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenAlAudioSink::Bind() const {
    // OpenAL has one current context per process; another sink (a test's) may have taken it.
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void OpenAlAudioSink::Play(const host::AudioPlay& play) {
    Bind();
    const ALuint buffer = BufferFor(play.clip);
    if (play.oneShot) {
        // A one-shot with nothing to play takes no voice, so it cuts off no other sound.
        if (buffer == 0) return;
        Voice& voice = FreeOneShotVoice();
        voice.owner = play.source;
        Start(voice, buffer, play);
        return;
    }
    // The same source gets its own voice back, so a new clip replaces the one it was playing
    // instead of mixing with it.
    Voice* voice = ClipVoiceFor(play.source);
    if (voice == nullptr) return;
    if (buffer == 0) {
        // A clip without samples plays as silence, which still ends what played before.
        alSourceStop(voice->name);
        return;
    }
    Start(*voice, buffer, play);
}

void OpenAlAudioSink::Start(Voice& voice, ALuint buffer, const host::AudioPlay& play) {
    // OpenAL refuses to change the buffer of a playing source, so the voice has to stop first,
    // even when it was taken over in mid-sound.
    alSourceStop(voice.name);
    alSourcei(voice.name, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(voice.name, AL_GAIN, util::Clamp01(play.volume));
    // OpenAL refuses a negative pitch (it would keep the last one); the engine has no reverse.
    alSourcef(voice.name, AL_PITCH, std::max(0.0f, play.pitch));
    alSourcei(voice.name, AL_LOOPING, play.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(voice.name);
    // The counter only grows, so a smaller `started` means an earlier start; FreeOneShotVoice
    // relies on this.
    voice.started = ++starts_;
}

void OpenAlAudioSink::Stop(uint64_t source) {
    Bind();
    for (std::vector<Voice>* voices : {&oneShotVoices_, &clipVoices_}) {
        for (const Voice& v : *voices) {
            // A voice keeps its owner after it falls silent, so this may meet one that has already
            // finished; stopping it again does nothing.
            if (v.owner == source) alSourceStop(v.name);
        }
    }
}

// Changes only the source's clip voice; its one-shots keep the volume and pitch they started with.
// If the source has not played yet, or its quiet voice has passed to another source, there is
// nothing to change.
void OpenAlAudioSink::Update(uint64_t source, float volume, float pitch) {
    const ALuint voice = ClipVoiceOf(source);
    if (voice == 0) return;
    Bind();
    alSourcef(voice, AL_GAIN, util::Clamp01(volume));
    alSourcef(voice, AL_PITCH, std::max(0.0f, pitch));
}

ALuint OpenAlAudioSink::ClipVoiceOf(uint64_t source) const {
    for (const Voice& v : clipVoices_) {
        if (v.owner == source) return v.name;
    }
    return 0;
}

std::vector<ALuint> OpenAlAudioSink::OneShotVoicesOf(uint64_t source) const {
    std::vector<ALuint> out;
    for (const Voice& v : oneShotVoices_) {
        if (v.owner == source) out.push_back(v.name);
    }
    return out;
}

// Looks for the source's own voice, then a quiet one, then a new one. The pointer leads into
// `clipVoices_`, so it holds only until the next voice is added. Null means that OpenAL gave no
// more voices.
OpenAlAudioSink::Voice* OpenAlAudioSink::ClipVoiceFor(uint64_t source) {
    for (Voice& v : clipVoices_) {
        if (v.owner == source) return &v;
    }
    // Sources come and go with every scene load and never say goodbye, so a voice whose source
    // has gone quiet serves the next one instead of a new voice each time.
    for (Voice& v : clipVoices_) {
        if (!IsPlaying(v.name)) {
            v.owner = source;
            return &v;
        }
    }
    const ALuint name = NewVoice();
    if (name == 0) {
        // One warning per sink is enough, as every further sound might fail in the same way.
        if (!warnedNoSources_)
            host::Log::Warning("audio: OpenAL has no more voices; a sound is dropped");
        warnedNoSources_ = true;
        return nullptr;
    }
    clipVoices_.push_back({name, source, 0});
    return &clipVoices_.back();
}

// Returns the first silent voice, or else the one that started longest ago. With all voices busy
// and starts of 7, 5 and 9, the voice with 5 is cut off and reused. The pool must not be empty.
OpenAlAudioSink::Voice& OpenAlAudioSink::FreeOneShotVoice() {
    Voice* oldest = &oneShotVoices_.front();
    for (Voice& v : oneShotVoices_) {
        if (!IsPlaying(v.name)) return v;
        if (v.started < oldest->started) oldest = &v;
    }
    return *oldest;
}

// Gives the clip's buffer, or 0 when there is nothing to play. A clip is uploaded once and then
// found by address, so its samples count as fixed from its first play for as long as it lives.
ALuint OpenAlAudioSink::BufferFor(const std::shared_ptr<host::AudioClip>& clip) {
    if (clip == nullptr || clip->samples.empty()) return 0;
    auto found = uploads_.find(clip.get());
    if (found != uploads_.end()) {
        if (found->second.clip.lock() == clip) return found->second.buffer;
        // The clip uploaded here has died and a new one lives at its address.
        Release(found->second.buffer);
        uploads_.erase(found);
    }
    if (clip->frequency <= 0) {
        host::Log::Warning("audio: clip '" + clip->name +
                           "' has no sample rate; it plays as silence");
        return 0;
    }
    const std::vector<int16_t> pcm = ToPcm16(clip->samples);
    // Clears old errors so that the single check below covers both creating the buffer and filling
    // it.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency);
    // A failed upload is not remembered, so the next play of this clip tries again and may warn
    // again.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        host::Log::Warning("audio: clip '" + clip->name +
                           "' could not be uploaded; it plays as silence");
        return 0;
    }
    uploads_[clip.get()] = {clip, buffer};
    return buffer;
}

void OpenAlAudioSink::Release(ALuint buffer) {
    // OpenAL keeps a buffer that a voice still holds, so every holder lets go of it first.
    for (std::vector<Voice>* voices : {&oneShotVoices_, &clipVoices_}) {
        for (const Voice& v : *voices) {
            ALint held = 0;
            alGetSourcei(v.name, AL_BUFFER, &held);
            if (static_cast<ALuint>(held) != buffer) continue;
            // Stopping comes first, since a buffer cannot be detached from a voice that is
            // playing.
            alSourceStop(v.name);
            alSourcei(v.name, AL_BUFFER, 0);
        }
    }
    alDeleteBuffers(1, &buffer);
}

// Names no device of its own; a null result comes with the reason in `warning`.
std::unique_ptr<host::AudioSink> MakeOpenAlSink(std::string& warning) {
    return OpenAlAudioSink::Open(warning);
}

}  // namespace sdl
