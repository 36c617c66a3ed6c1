/*
 * Drives a SoundManager through simulated game time and checks what reaches the audio sink, the
 * haptics service, the preference store and the indicator objects. The fixture swaps in a
 * recording sink and simulated haptics, builds a manager with its sources and clips, and lets a
 * test step frames of chosen length. Many expectations rest on elapsed game time: combos raise the
 * pitch while sounds follow closely, gameplay haptics are dropped when too close together, and
 * fades move with each frame. Preferences must be written before the first frame, because the
 * manager reads them in Start.
 */
#include "audio/sound_manager.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_types.h"
#include "backend/headless/simulated_haptics.h"
#include "game/economy/data_strings.h"
#include "host/audio/audio_output.h"
#include "host/audio/recording_audio_sink.h"
#include "host/core/trace.h"
#include "host/engine_fixture.h"
#include "host/io/prefs.h"
#include "host/model_types.h"
#include "host/platform/haptics_service.h"
#include "host/temp_data_folder.h"

namespace {

// The simulated service records haptics as plain integers, so the expected enum values are
// converted once here.
constexpr int kSelection = static_cast<int>(HapticTypes::Selection);
constexpr int kLight = static_cast<int>(HapticTypes::LightImpact);

// Sets a name and a length but no samples, which is enough because the sink's record is checked by
// clip name.
std::shared_ptr<host::AudioClip> Clip(const char* name, float length) {
    auto clip = std::make_shared<host::AudioClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

class SoundManagerTest : public testing_support::EngineTest {
  protected:
    // Runs after the members below are built, so the haptics object exists when its address is
    // handed to the service.
    SoundManagerTest() {
        host::RegisterModelTypes();
        RegisterAudioTypes();
        SoundManager::Instance = {};
        auto owned = std::make_unique<host::RecordingAudioSink>();
        // The raw pointer is taken before the move. From then on the audio output owns the sink,
        // and the fixture only reads the records through it.
        sink = owned.get();
        host::AudioOutput::Current().SetSink(std::move(owned));
        host::HapticsService::SetCurrent(&haptics);
    }
    // The service holds a pointer to a member of this fixture, so it has to be cleared before that
    // member is destroyed.
    ~SoundManagerTest() override { host::HapticsService::SetCurrent(nullptr); }

    // A manager with its two sources, a looping music clip, the effect clips and the three
    // indicators (all shown at first, so hiding them is visible). Start runs in the first frame.
    SoundManager* MakeManager() {
        host::SceneObject* root = Make("SoundManager");
        music = Make("Music", root)->AddComponent<host::AudioSource>();
        music->clip = Clip("music/loop", 8);
        music->loop = true;
        effects = Make("Effects", root)->AddComponent<host::AudioSource>();
        musicMute = Make("MusicMute");
        sfxMute = Make("SFXMute");
        vibrationMute = Make("VibrationMute");
        auto* m = root->AddComponent<SoundManager>();
        // The fields are filled straight after AddComponent and before any frame, so Start finds
        // the sources, indicators and clips in place.
        m->_AudioSource = music;
        m->_AudioEffectsSource = effects;
        m->_MusicMuteObj = musicMute;
        m->_SFXMuteObj = sfxMute;
        m->_VibratibeMuteObj = vibrationMute;
        m->_AllyCollect = Clip("ally", 0.1f);
        m->_EnemyHit = Clip("enemy", 0.1f);
        m->_HoopHitEnemy = Clip("hoop", 0.1f);
        m->_ItemCollect = Clip("coin", 0.1f);
        m->_LevelCompletion = Clip("complete", 0.5f);
        return m;
    }
    // Starts the manager and brings game time to exactly 1 s, clear of the zero time stamps.
    SoundManager* Started() {
        // Four frames of 0.25 s add up to 1 s without rounding. At time zero a first sound could
        // look like the continuation of a combo whose time stamp is still 0.
        SoundManager* m = MakeManager();
        Frames(4, 0.25);
        return m;
    }
    // Needs at least one recorded play. After Started with music on there is one, the music
    // itself.
    const host::AudioPlay& LastPlay() const { return sink->plays.back(); }
    // The haptics played after the first `mark` ones.
    std::vector<int> HapticsSince(size_t mark) const {
        // A mark equal to the current count gives an empty list, and a larger one would step past
        // the end. Tests take the mark from played().size() just before the call they check.
        return {haptics.played().begin() + static_cast<std::ptrdiff_t>(mark),
                haptics.played().end()};
    }

    host_test::TempDataFolder data;  // a fresh preference store for every test
    headless::SimulatedHaptics haptics;
    host::RecordingAudioSink* sink = nullptr;
    host::AudioSource* music = nullptr;
    host::AudioSource* effects = nullptr;
    host::SceneObject* musicMute = nullptr;
    host::SceneObject* sfxMute = nullptr;
    host::SceneObject* vibrationMute = nullptr;
};

TEST_F(SoundManagerTest, FirstCreatedIsTheInstance) {
    SoundManager* first = MakeManager();
    // The second manager is created while the first still exists, and it must not take over the
    // static instance.
    Make("Second")->AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance.get(), first);
}

TEST_F(SoundManagerTest, FirstStartHasEverythingOnAndNoIndicator) {
    SoundManager* m = Started();
    EXPECT_EQ(m->_MusicVolume, 1);
    EXPECT_EQ(m->_SFXVolume, 1);
    EXPECT_TRUE(m->_Vibration);
    EXPECT_FALSE(musicMute->activeSelf());
    EXPECT_FALSE(sfxMute->activeSelf());
    EXPECT_FALSE(vibrationMute->activeSelf());
    EXPECT_TRUE(music->isPlaying());
    // One play in total: the start plays the music once and no effect.
    ASSERT_EQ(sink->plays.size(), 1u);
    EXPECT_EQ(sink->plays[0].clip->name, "music/loop");
}

TEST_F(SoundManagerTest, StoredOffSwitchesAreReadAtStart) {
    // Written before Started, since the first frame reads the entries. A later write would leave
    // the fields as they were.
    host::Prefs::Current().SetInt("MusicVolume", 0);
    host::Prefs::Current().SetInt("SFXVolume", 0);
    host::Prefs::Current().SetInt("Vibrations", 0);
    SoundManager* m = Started();
    EXPECT_EQ(m->_MusicVolume, 0);
    EXPECT_EQ(m->_SFXVolume, 0);
    EXPECT_FALSE(m->_Vibration);
    EXPECT_TRUE(musicMute->activeSelf());
    EXPECT_TRUE(sfxMute->activeSelf());
    EXPECT_TRUE(vibrationMute->activeSelf());
    EXPECT_FALSE(music->isPlaying());
}

// Other tests here write and read these entries by literal name, so they hold only while the
// constants keep exactly these strings.
TEST_F(SoundManagerTest, TheKeysAreTheSettingsNames) {
    EXPECT_STREQ(DataStrings::_MusicVolume, "MusicVolume");
    EXPECT_STREQ(DataStrings::_SFXVolume, "SFXVolume");
    EXPECT_STREQ(DataStrings::_Vibrations, "Vibrations");
}

// One row per switch: the stored key, the member function that flips it, the object shown while it
// is off, and a test of the manager's own field.
struct SwitchCase {
    const char* key;
    void (SoundManager::*flip)();
    host::SceneObject* indicator;
    std::function<bool(const SoundManager&)> on;
};

TEST_F(SoundManagerTest, EachSwitchWritesItsEntryAndFlipsItsIndicatorAndField) {
    SoundManager* m = Started();
    // Built after Started, because the rows copy the indicator pointers that MakeManager fills in.
    const std::vector<SwitchCase> cases = {
        {"MusicVolume", &SoundManager::SwitchMusicVolume, musicMute,
         [](const SoundManager& m) { return m._MusicVolume == 1; }},
        {"SFXVolume", &SoundManager::SwitchSFXVolume, sfxMute,
         [](const SoundManager& m) { return m._SFXVolume == 1; }},
        {"Vibrations", &SoundManager::SwitchVibration, vibrationMute,
         [](const SoundManager& m) { return m._Vibration; }},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.key);
        host::SceneObject* indicator = c.indicator;
        (m->*c.flip)();
        // The default of -1 is neither on nor off, so a switch that wrote nothing fails here
        // instead of passing as 0.
        EXPECT_EQ(host::Prefs::Current().GetInt(c.key, -1), 0);
        EXPECT_TRUE(indicator->activeSelf());
        EXPECT_FALSE(c.on(*m));
        (m->*c.flip)();
        EXPECT_EQ(host::Prefs::Current().GetInt(c.key, -1), 1);
        EXPECT_FALSE(indicator->activeSelf());
        EXPECT_TRUE(c.on(*m));
    }
    // The store is on disk at once, not only in memory.
    host::Prefs::Current().Reload();
    // After the reload the value can only come from the file. It is 1 because the loop flipped the
    // switch twice.
    EXPECT_EQ(host::Prefs::Current().GetInt("MusicVolume", -1), 1);
}

TEST_F(SoundManagerTest, TheMusicSwitchStopsAndRestartsTheMusic) {
    SoundManager* m = Started();
    m->SwitchMusicVolume();
    EXPECT_FALSE(music->isPlaying());
    m->SwitchMusicVolume();
    EXPECT_TRUE(music->isPlaying());
    // One play from the start and one from switching back on. Switching off adds none.
    EXPECT_EQ(sink->plays.size(), 2u);
}

// One row per combo sound. Two of them share the clip "hoop" and differ in volume, pitch step and
// haptic.
struct ComboCase {
    const char* name;
    void (SoundManager::*play)();
    const char* clip;
    float volume;
    float fifthPitch;  // pitch of the fifth sound of a combo with min 1, max 1.3, step 0.1
    bool haptic;
};

TEST_F(SoundManagerTest, TheFiveComboSoundsFollowTheirTable) {
    // Four steps of 0.1 would reach 1.4, so the ally and enemy sounds stop at the range's max of
    // 1.3. The spike sound climbs by a seventh of that, to about 1.057, and the item sound by 0.02
    // a step, to 1.08.
    const std::vector<ComboCase> cases = {
        {"ally", &SoundManager::PlayAllySound, "ally", 1, 1.3f, false},
        {"enemy", &SoundManager::PlayEnemyHitSound, "enemy", 1, 1.3f, true},
        {"hoop", &SoundManager::PlayHoopHitEnemySound, "hoop", 0.2f, 1.05f, false},
        {"spike", &SoundManager::PlayHoopHitSpikeSound, "hoop", 0.3f, 1 + 0.4f / 7, true},
        {"item", &SoundManager::PlayItemCollectSound, "coin", 0.02f, 1.08f, true},
    };
    SoundManager* m = Started();
    m->_PitchRange = {1, 1.3f};
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.name);
        Frames(1, 0.25);  // past comboTime and vibrationIntervalTime: a fresh combo
        // Taken before the first play, so the check below sees only this row's haptic and none
        // from earlier rows.
        const size_t mark = haptics.played().size();
        (m->*c.play)();
        EXPECT_EQ(LastPlay().clip->name, c.clip);
        EXPECT_TRUE(LastPlay().oneShot);
        EXPECT_FLOAT_EQ(LastPlay().volume, c.volume);
        EXPECT_FLOAT_EQ(LastPlay().pitch, 1);
        // Checked before the four further plays, whose haptics could be held back by the rate
        // limit.
        EXPECT_EQ(HapticsSince(mark), c.haptic ? std::vector<int>{kLight} : std::vector<int>{});
        // With the play above this makes five sounds 0.1 s apart, close enough to count as one
        // combo.
        for (int i = 0; i < 4; ++i) {
            Frames(1, 0.1);
            (m->*c.play)();
        }
        EXPECT_NEAR(LastPlay().pitch, c.fifthPitch, 1e-5);
    }
}

TEST_F(SoundManagerTest, ItemCollectPitchClimbsWithoutLimitAndRestartsAfterAPause) {
    SoundManager* m = Started();
    // The three plays give 1, then 1.02 after 0.15 s, then 1 again, because a gap of 0.3 s is
    // longer than the combo time.
    m->PlayItemCollectSound();
    EXPECT_FLOAT_EQ(LastPlay().pitch, 1);
    Frames(1, 0.15);
    m->PlayItemCollectSound();
    EXPECT_NEAR(LastPlay().pitch, 1.02, 1e-5);
    Frames(1, 0.3);
    m->PlayItemCollectSound();
    EXPECT_FLOAT_EQ(LastPlay().pitch, 1);
    // Sixty coins in quick succession go far past the range's max of 2.
    for (int i = 0; i < 60; ++i) {
        Frames(1, 0.1);
        m->PlayItemCollectSound();
    }
    // The play just before the loop was the first of its combo, so sixty more give 1 + 60 * 0.02 =
    // 2.2.
    EXPECT_NEAR(LastPlay().pitch, 1 + 60 * 0.02, 1e-4);
}

TEST_F(SoundManagerTest, AComboGapExactlyAtComboTimeContinuesIt) {
    SoundManager* m = Started();
    // 0.25 is exact in binary, so the second play falls precisely on the limit. The combo rule
    // includes the limit, while the haptic rule tested further down drops a haptic that falls on
    // it.
    SetField(*m, "comboTime", 0.25);
    m->PlayAllySound();
    Frames(1, 0.25);
    m->PlayAllySound();
    EXPECT_NEAR(LastPlay().pitch, 1.1, 1e-5);
}

TEST_F(SoundManagerTest, EffectsOffAreSilentButStillCountAndAskForHaptics) {
    SoundManager* m = Started();
    m->SwitchSFXVolume();
    m->PlayItemCollectSound();
    Frames(1, 0.1);
    m->PlayItemCollectSound();
    // The play still reaches the sink, only with volume 0, which is how its pitch can be read at
    // all.
    EXPECT_EQ(LastPlay().volume, 0);
    EXPECT_NEAR(LastPlay().pitch, 1.02, 1e-5);
    // Both plays ask for a haptic, but the second comes 0.1 s after the first and the rate limit
    // drops it.
    EXPECT_EQ(haptics.played(), std::vector<int>{kLight});
}

TEST_F(SoundManagerTest, PlayClipUsesPitchOneAndLeavesCombosAlone) {
    SoundManager* m = Started();
    m->PlayItemCollectSound();
    Frames(1, 0.1);
    m->PlayClip(m->_LevelCompletion, 0.5f);
    EXPECT_EQ(LastPlay().clip->name, "complete");
    EXPECT_FLOAT_EQ(LastPlay().pitch, 1);
    EXPECT_FLOAT_EQ(LastPlay().volume, 0.5f);
    // Comes 0.1 s after the first coin, so the pitch is the combo's second step. Had PlayClip
    // counted as a sound of the combo or reset it, this would not be 1.02.
    m->PlayItemCollectSound();
    EXPECT_NEAR(LastPlay().pitch, 1.02, 1e-5);
    m->SwitchSFXVolume();
    m->PlayClip(m->_LevelCompletion, 0.5f);
    // The switch wins over the volume the caller asks for.
    EXPECT_EQ(LastPlay().volume, 0);
}

// One row per pairing of limit and gap. A haptic plays only when the gap is greater than the
// limit.
struct RateCase {
    float interval;
    double gap;  // game seconds after the last haptic that played
    bool plays;
};

TEST_F(SoundManagerTest, GameplayHapticsAreRateLimited) {
    // Gaps and limits of 0.25 are exact in binary, so "exactly at the limit" is exact.
    const std::vector<RateCase> cases = {
        {0.2f, 0.15, false},
        {0.2f, 0.25, true},
        {0.25f, 0.25, false},
        {0.25f, 0.125, false},
    };
    SoundManager* m = Started();
    for (const RateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.interval << ", gap " << c.gap);
        SetField(*m, "vibrationIntervalTime", c.interval);
        // 0.3 s is longer than either limit in the table, so the first haptic of each row always
        // plays, whatever the row before left behind.
        Frames(1, 0.3);
        const size_t mark = haptics.played().size();
        m->PlayVibration(HapticTypes::LightImpact);
        // ASSERT, because the count of one or two below means something only if this first haptic
        // was recorded.
        ASSERT_EQ(HapticsSince(mark).size(), 1u);
        Frames(1, c.gap);
        m->PlayVibration(HapticTypes::HeavyImpact);
        EXPECT_EQ(HapticsSince(mark).size(), c.plays ? 2u : 1u);
    }
}

TEST_F(SoundManagerTest, ADroppedHapticDoesNotMoveTheLimit) {
    SoundManager* m = Started();
    m->PlayVibration(HapticTypes::LightImpact);
    Frames(1, 0.15);
    m->PlayVibration(HapticTypes::LightImpact);  // dropped
    // Brings the time to 0.25 s after the played haptic but only 0.1 s after the dropped one. If a
    // dropped request moved the time stamp, the next call would be dropped too.
    Frames(1, 0.1);
    m->PlayVibration(HapticTypes::MediumImpact);  // 0.25 after the one that played
    EXPECT_EQ(haptics.played(),
              (std::vector<int>{kLight, static_cast<int>(HapticTypes::MediumImpact)}));
}

TEST_F(SoundManagerTest, VibrationOffSilencesGameplayAndButtonHaptics) {
    SoundManager* m = Started();
    m->SwitchVibration();
    m->PlayVibration(HapticTypes::LightImpact);
    m->VibrateOnUIClick();
    // Called twice, since the first button haptic is silent even with vibration on and would prove
    // nothing alone.
    m->VibrateOnUIClick();
    m->PlayEnemyHitSound();
    EXPECT_TRUE(haptics.played().empty());
}

TEST_F(SoundManagerTest, TheFirstButtonHapticIsSilentAndLaterOnesAreNotRateLimited) {
    SoundManager* m = Started();
    m->VibrateOnUIClick();
    EXPECT_TRUE(haptics.played().empty());
    m->VibrateOnUIClick();
    m->VibrateOnUIClick();
    // Three calls at the same game time give two haptics: the first is swallowed and no time limit
    // applies to the rest.
    EXPECT_EQ(haptics.played(), (std::vector<int>{kSelection, kSelection}));
}

TEST_F(SoundManagerTest, SoundsAndHapticsAreTraced) {
    SoundManager* m = Started();
    // Made after the start, so the capture holds only what the three calls below trace.
    host::TraceCapture trace;
    m->PlayEnemyHitSound();
    m->VibrateOnUIClick();  // the silent first one
    m->VibrateOnUIClick();
    const auto sounds = trace.Named("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "enemy");
    EXPECT_EQ(sounds[0]["pitch"], 1.0);
    const auto haptic = trace.Named("haptic");
    // The silent click leaves no event. The selection haptic follows the enemy haptic at the same
    // game time, which shows again that buttons skip the rate limit.
    ASSERT_EQ(haptic.size(), 2u);
    EXPECT_EQ(haptic[0]["type"], kLight);
    EXPECT_EQ(haptic[1]["type"], kSelection);
}

TEST_F(SoundManagerTest, TheMusicFadesLinearlyAndEndsDisabled) {
    SoundManager* m = Started();
    m->FadeOutMainMusic(1);
    // Half of a one second fade, so the volume is 1 - 0.5 = 0.5.
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(music->volume(), 0);
    EXPECT_TRUE(music->enabled());
    // The source stays enabled in the frame that reaches volume 0 and is switched off in the next
    // one.
    Frames(1, 0.25);
    EXPECT_FALSE(music->enabled());
    EXPECT_FALSE(music->isPlaying());

    // Undoes all that the finished fade left: the source is enabled again, back at full volume and
    // playing.
    m->PlayMainMusic();
    EXPECT_TRUE(music->enabled());
    EXPECT_FLOAT_EQ(music->volume(), 1);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundManagerTest, AFadeAlwaysStartsFromFullVolume) {
    SoundManager* m = Started();
    music->SetVolume(0.3f);
    m->FadeOutMainMusic(1);
    // Full volume is set inside the call, before any frame runs, so the 0.3 is lost at once.
    EXPECT_FLOAT_EQ(music->volume(), 1);
    Frames(1, 0.25);
    EXPECT_FLOAT_EQ(music->volume(), 0.75f);
}

TEST_F(SoundManagerTest, AFadeFromSilenceDisablesTheSourceAtOnce) {
    SoundManager* m = Started();
    music->SetVolume(0);
    m->FadeOutMainMusic(2);
    // No frame has run yet. With nothing to fade, the call itself switches the source off instead
    // of jumping to full volume first.
    EXPECT_FALSE(music->enabled());
}

TEST_F(SoundManagerTest, ANewFadeReplacesTheRunningOne) {
    SoundManager* m = Started();
    m->FadeOutMainMusic(1);
    Frames(2, 0.25);
    // The first fade stands at 0.5 here. The new one starts over from 1 and loses a quarter in the
    // next 0.5 s; had the old one gone on, the volume would have reached 0 by then.
    m->FadeOutMainMusic(2);
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(music->volume(), 0.75f);
}

TEST_F(SoundManagerTest, AZeroLengthFadeEndsInOneStep) {
    SoundManager* m = Started();
    m->FadeOutMainMusic(0);
    // The volume is 0 before any frame has run. The source is then switched off in the next frame,
    // as after a longer fade.
    EXPECT_FLOAT_EQ(music->volume(), 0);
    Frames(1, 0.25);
    EXPECT_FALSE(music->enabled());
}

TEST_F(SoundManagerTest, ResetStopsTheFadeAtFullVolumeButDoesNotEnable) {
    SoundManager* m = Started();
    m->FadeOutMainMusic(1);
    Frames(2, 0.25);
    m->ResetMusicVolume();
    // One more second is enough for the old fade to have finished and disabled the source, so both
    // checks below show that it was really stopped.
    Frames(4, 0.25);
    EXPECT_FLOAT_EQ(music->volume(), 1);
    EXPECT_TRUE(music->enabled());

    // Reset only restores the volume. Enabling a switched off source is left to PlayMainMusic.
    music->SetEnabled(false);
    m->ResetMusicVolume();
    EXPECT_FALSE(music->enabled());
}

TEST_F(SoundManagerTest, PlayMainMusicRestartsOnlyWhileMusicIsOn) {
    SoundManager* m = Started();
    m->PlayMainMusic();
    EXPECT_EQ(sink->plays.size(), 2u);  // the start's play, then a restart from the beginning
    m->SwitchMusicVolume();
    m->PlayMainMusic();
    EXPECT_EQ(sink->plays.size(), 2u);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(SoundManagerTest, SceneDataCallsTheOperationsByName) {
    SoundManager* m = Started();
    std::string err;
    const host::OperationInfo* op = m->typeInfo()->FindOperation("PlayVibration");
    ASSERT_NE(op, nullptr);
    // Arguments arrive as a JSON array, and the enum value is given by name, as it would be in
    // scene data.
    ASSERT_TRUE(op->call(*m, nlohmann::json::array({"HeavyImpact"}), nullptr, err)) << err;
    EXPECT_EQ(haptics.played(), std::vector<int>{static_cast<int>(HapticTypes::HeavyImpact)});
    // The short form for an operation without arguments. The field then shows that the call
    // reached the manager.
    EXPECT_TRUE(host::CallOperation(*m, "SwitchSFXVolume"));
    EXPECT_EQ(m->_SFXVolume, 0);
}

}  // namespace
