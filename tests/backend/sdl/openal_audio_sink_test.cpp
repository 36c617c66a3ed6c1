#include "backend/sdl/openal_audio_sink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/procedural_sounds.h"
#include "host/audio/audio_output.h"
#include "host/audio/audio_source.h"
#include "host/engine_fixture.h"

namespace {

// OpenAL Soft reads its driver list once, when the library is first used, so the null driver
// (mixes in real time, outputs nothing) is chosen before any test runs: the tests need no sound
// card and make no noise, and a machine without one still opens a device.
const bool kNullAudioDriver = [] {
    setenv("ALSOFT_DRIVERS", "null", 1);
    return true;
}();

ALint StateOf(ALuint voice) {
    ALint state = 0;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state;
}

float FloatOf(ALuint voice, ALenum what) {
    float value = 0;
    alGetSourcef(voice, what, &value);
    return value;
}

class OpenAlAudioSinkTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kNullAudioDriver);
        std::string warning;
        sink = sdl::OpenAlAudioSink::Open(warning);
        // The null driver always opens: no device here is a fault of the build, not of the
        // machine.
        ASSERT_NE(sink, nullptr) << warning;
    }

    host::AudioPlay PlayOf(uint64_t source, const char* clip, bool oneShot, float pitch = 1) {
        host::AudioPlay p;
        p.source = source;
        p.clip = Clip(clip);
        p.pitch = pitch;
        p.oneShot = oneShot;
        return p;
    }
    // One clip object per name, as the asset store keeps them.
    std::shared_ptr<host::AudioClip> Clip(const std::string& name) {
        auto& c = clips[name];
        if (c == nullptr) c = ProceduralSounds::Make(name);
        return c;
    }

    std::map<std::string, std::shared_ptr<host::AudioClip>> clips;
    std::unique_ptr<sdl::OpenAlAudioSink> sink;
};

TEST_F(OpenAlAudioSinkTest, AnEffectOfASourceStartsAtItsPitchAndLoudness) {
    sdl::OpenAlAudioSink* al = sink.get();
    host::AudioOutput::Current().SetSink(std::move(sink));
    uint64_t id = 0;
    host::AudioOutput::Current().onPlay.Subscribe(this,
                                                  [&](const host::AudioPlay& p) { id = p.source; });

    auto* source = Make("Effects")->AddComponent<host::AudioSource>();
    source->SetPitch(1.3f);
    source->SetVolume(0.5f);
    source->PlayOneShot(Clip("sfx/pop"), 0.8f);

    ASSERT_NE(id, 0u);
    const std::vector<ALuint> voices = al->OneShotVoicesOf(id);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(StateOf(voices[0]), AL_PLAYING);
    EXPECT_FLOAT_EQ(FloatOf(voices[0], AL_PITCH), 1.3f);
    EXPECT_FLOAT_EQ(FloatOf(voices[0], AL_GAIN), 0.4f);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    host::AudioOutput::Current().onPlay.Unsubscribe(this);
}

TEST_F(OpenAlAudioSinkTest, MusicLoopsAndFollowsItsSourcesVolumeAndPitch) {
    host::AudioPlay music = PlayOf(7, "music/loop", false);
    music.loop = true;
    music.volume = 0.6f;
    sink->Play(music);
    const ALuint voice = sink->ClipVoiceOf(7);
    ASSERT_NE(voice, 0u);
    ALint looping = AL_FALSE;
    alGetSourcei(voice, AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_TRUE);
    EXPECT_EQ(StateOf(voice), AL_PLAYING);
    EXPECT_FLOAT_EQ(FloatOf(voice, AL_GAIN), 0.6f);

    sink->Update(7, 0.25f, 0.9f);
    EXPECT_FLOAT_EQ(FloatOf(voice, AL_GAIN), 0.25f);
    EXPECT_FLOAT_EQ(FloatOf(voice, AL_PITCH), 0.9f);
    // Playing it again restarts the same voice.
    sink->Play(music);
    EXPECT_EQ(sink->ClipVoiceOf(7), voice);
}

TEST_F(OpenAlAudioSinkTest, StopEndsTheClipAndEveryEffectOfThatSourceOnly) {
    sink->Play(PlayOf(1, "music/loop", false));
    sink->Play(PlayOf(1, "sfx/applause", true));
    sink->Play(PlayOf(1, "sfx/complete", true));
    sink->Play(PlayOf(2, "sfx/applause", true));
    sink->Stop(1);
    EXPECT_EQ(StateOf(sink->ClipVoiceOf(1)), AL_STOPPED);
    ASSERT_EQ(sink->OneShotVoicesOf(1).size(), 2u);
    for (ALuint v : sink->OneShotVoicesOf(1))
        EXPECT_EQ(StateOf(v), AL_STOPPED);
    ASSERT_EQ(sink->OneShotVoicesOf(2).size(), 1u);
    EXPECT_EQ(StateOf(sink->OneShotVoicesOf(2)[0]), AL_PLAYING);
}

TEST_F(OpenAlAudioSinkTest, EffectsShareASmallPoolOfVoicesAndStealTheOldest) {
    // Finished (here: stopped) effects give their voice back: a thousand plays need one voice.
    std::set<ALuint> used;
    for (int i = 0; i < 1000; ++i) {
        sink->Play(PlayOf(3, "sfx/pop", true));
        used.insert(sink->OneShotVoicesOf(3).front());
        sink->Stop(3);
    }
    EXPECT_EQ(used.size(), 1u);

    // More overlapping effects than voices: the one after the pool is full takes the oldest.
    std::vector<ALuint> order;
    for (int i = 0; i <= sdl::OpenAlAudioSink::kOneShotVoices; ++i) {
        sink->Play(PlayOf(100 + i, "sfx/applause", true));
        const std::vector<ALuint> mine = sink->OneShotVoicesOf(100 + i);
        ASSERT_EQ(mine.size(), 1u);
        order.push_back(mine[0]);
    }
    const std::set<ALuint> distinct(order.begin(), order.end());
    EXPECT_EQ(static_cast<int>(distinct.size()), sdl::OpenAlAudioSink::kOneShotVoices);
    EXPECT_EQ(order.back(), order.front());
    EXPECT_TRUE(sink->OneShotVoicesOf(100).empty());
}

TEST_F(OpenAlAudioSinkTest, UploadsEachClipOnceAndReusesIdleClipVoices) {
    for (int round = 0; round < 3; ++round) {
        for (const std::string& name : ProceduralSounds::Names())
            sink->Play(PlayOf(50, name.c_str(), true));
        sink->Play(PlayOf(60 + round, "sfx/hit", false));
        sink->Stop(60 + round);
    }
    EXPECT_EQ(sink->uploadedClipCount(), static_cast<int>(ProceduralSounds::Names().size()));
    // Sources of earlier scenes that went quiet hand their voice on instead of leaking one each.
    EXPECT_EQ(sink->ClipVoiceOf(60), 0u);
    EXPECT_NE(sink->ClipVoiceOf(62), 0u);

    // A clip without samples plays as silence and uploads nothing.
    host::AudioPlay empty = PlayOf(70, "sfx/pop", true);
    empty.clip = std::make_shared<host::AudioClip>();
    sink->Play(empty);
    EXPECT_TRUE(sink->OneShotVoicesOf(70).empty());
    EXPECT_EQ(sink->uploadedClipCount(), static_cast<int>(ProceduralSounds::Names().size()));
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST(OpenAlAudioSinkOpenTest, ADeviceThatDoesNotOpenGivesNoSinkAndOneWarning) {
    ASSERT_TRUE(kNullAudioDriver);
    std::string warning;
    EXPECT_EQ(sdl::OpenAlAudioSink::Open(warning, "no such device"), nullptr);
    EXPECT_NE(warning.find("no such device"), std::string::npos) << warning;
    EXPECT_NE(warning.find("silently"), std::string::npos) << warning;
    // The default device of the null driver opens, and the factory hands it over as a sink.
    warning.clear();
    EXPECT_NE(sdl::MakeOpenAlSink(warning), nullptr);
    EXPECT_TRUE(warning.empty()) << warning;
}

}  // namespace
