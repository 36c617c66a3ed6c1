/*
 * Drives an AudioSource frame by frame and checks what reaches the audio output. The fixture swaps
 * in a recording sink, which notes plays, stops and updates in place of real sound. Tests start
 * sounds on the shared source, move time on with Frames(count, seconds), and compare isPlaying()
 * with the clip's length.
 */
#include <gtest/gtest.h>

#include <memory>

#include "host/audio/audio_output.h"
#include "host/audio/audio_source.h"
#include "host/audio/recording_audio_sink.h"
#include "host/core/log.h"
#include "host/core/trace.h"
#include "host/engine_fixture.h"
#include "host/model_types.h"

namespace {

class AudioTest : public testing_support::EngineTest {
  protected:
    AudioTest() {
        host::RegisterModelTypes();
        auto owned = std::make_unique<host::RecordingAudioSink>();
        // SetSink takes ownership, so the raw pointer is taken before the move and is good only
        // while the output keeps this sink.
        sink = owned.get();
        host::AudioOutput::Current().SetSink(std::move(owned));
        source = Make("Music")->AddComponent<host::AudioSource>();
    }
    static std::shared_ptr<host::AudioClip> Clip(const char* name, float length) {
        auto clip = std::make_shared<host::AudioClip>();
        clip->name = name;
        clip->length = length;
        return clip;
    }

    host::RecordingAudioSink* sink = nullptr;
    host::AudioSource* source = nullptr;
};

TEST_F(AudioTest, ASourceStopsAfterTheClipLengthInRealTime) {
    source->clip = Clip("Blip", 0.5f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    engine.clock().SetTimeScale(0);  // a paused game clock does not hold the sound
    // 0.3 s is still inside the 0.5 s clip; the second step makes 0.6 s and ends it.
    Frames(1, 0.3);
    EXPECT_TRUE(source->isPlaying());
    Frames(1, 0.3);
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(sink->plays.size(), 1u);
    EXPECT_EQ(sink->plays[0].clip->name, "Blip");
    EXPECT_FALSE(sink->plays[0].oneShot);
}

TEST_F(AudioTest, EverySoundStartedIsTracedWithItsClipAndPitch) {
    host::TraceCapture trace;
    source->clip = Clip("Blip", 0.5f);
    source->SetPitch(1.5f);
    source->Play();
    source->PlayOneShot(Clip("Coin", 0.2f), 0.5f);
    const auto sounds = trace.Named("sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]["clip"], "Blip");
    EXPECT_EQ(sounds[0]["pitch"], 1.5);
    EXPECT_EQ(sounds[1]["clip"], "Coin");
}

TEST_F(AudioTest, PitchChangesHowLongAClipSounds) {
    source->clip = Clip("Blip", 1.0f);
    // At double pitch the 1 s clip lasts 0.5 s: still sounding at 0.4 s, over at 0.6 s.
    source->SetPitch(2);
    source->Play();
    Frames(1, 0.4);
    EXPECT_TRUE(source->isPlaying());
    Frames(1, 0.2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, LoopingPlaysUntilStopped) {
    source->clip = Clip("Music", 1.0f);
    source->loop = true;
    source->Play();
    // Five times the clip's length, so only looping can keep it playing.
    Frames(5, 1.0);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(sink->stops.size(), 1u);
}

TEST_F(AudioTest, OneShotRecordsItsVolumeScaleAndKeepsTheClip) {
    auto music = Clip("Music", 10);
    source->clip = music;
    source->SetVolume(0.5f);
    int hooked = 0;
    // The callback refers to the local counter, so it has to be unsubscribed before the test
    // returns; `this` is the key for that.
    host::AudioOutput::Current().onPlay.Subscribe(this, [&](const host::AudioPlay&) { ++hooked; });

    source->PlayOneShot(Clip("Coin", 0.2f), 0.04f);
    ASSERT_EQ(sink->plays.size(), 1u);
    EXPECT_EQ(sink->plays[0].clip->name, "Coin");
    // The source's volume times the scale of the shot: 0.5 * 0.04.
    EXPECT_FLOAT_EQ(sink->plays[0].volume, 0.02f);
    EXPECT_TRUE(sink->plays[0].oneShot);
    EXPECT_EQ(source->clip, music);
    // Play() was never called, so the one-shot alone makes the source count as playing, for its
    // own 0.2 s and not the music's 10.
    EXPECT_TRUE(source->isPlaying());
    Frames(1, 0.25);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(hooked, 1);
    host::AudioOutput::Current().onPlay.Unsubscribe(this);
}

TEST_F(AudioTest, VolumeAndPitchChangesReachThePlayingSound) {
    source->clip = Clip("Music", 10);
    source->SetVolume(0.3f);  // not playing yet: nothing to tell
    EXPECT_EQ(sink->updates, 0);
    source->Play();
    source->SetVolume(1.7f);
    // Volume is capped at 1.
    EXPECT_EQ(source->volume(), 1.0f);
    source->SetPitch(1.2f);
    // One update for the volume and one for the pitch, both made after Play().
    EXPECT_EQ(sink->updates, 2);
}

TEST_F(AudioTest, DisabledOrClipLessSourcesStaySilent) {
    source->Play();  // no clip
    EXPECT_TRUE(sink->plays.empty());

    source->clip = Clip("Music", 10);
    source->Play();
    source->SetEnabled(false);  // disabling stops the sound
    EXPECT_FALSE(source->isPlaying());
    host::LogCapture log;
    source->Play();
    source->PlayOneShot(Clip("Coin", 1));
    // Still just the play made while the source was enabled; each of the two refused calls adds a
    // warning instead.
    EXPECT_EQ(sink->plays.size(), 1u);
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 2);
}

TEST_F(AudioTest, PlayOnAwakeStartsWithTheObject) {
    host::SceneObject* o = Make("Ambience");
    // Kept inactive while the component is filled in, so that clip and playOnAwake are in place
    // when activation starts it.
    o->SetActive(false);
    auto* s = o->AddComponent<host::AudioSource>();
    s->clip = Clip("Wind", 3);
    s->playOnAwake = true;
    o->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

}  // namespace
