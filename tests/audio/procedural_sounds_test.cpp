/*
 * Checks the clips that ProceduralSounds computes, first on their own and then as the engine hands
 * them out. The plain tests call Make and measure the samples directly: length, peak, end points
 * and sameness between calls. The fixture tests register the model and audio types, then reach
 * clips by name through the global asset store and through a scene file whose fields hold clip
 * names as strings. A name that is not known gives a null clip on both paths.
 */
#include "audio/procedural_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/audio_types.h"
#include "audio/sound_manager.h"
#include "host/core/asset.h"
#include "host/engine_fixture.h"
#include "host/model_types.h"
#include "host/temp_content_folder.h"

namespace {

// The names the content guide documents; scene data relies on them.
const std::vector<std::string> kDocumented = {
    "sfx/pop",   "sfx/coin",  "sfx/hit",      "sfx/ally",     "sfx/blip",
    "sfx/clash", "sfx/break", "sfx/complete", "sfx/applause", "music/loop",
};

// Works on absolute values, so samples 0.2 and -0.7 give 0.7. An empty list gives 0.
float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (const float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(ProceduralSoundsTest, EveryDocumentedNameMakesASaneClip) {
    // Compares order as well as content, so a new sound has to stand at the same place in both
    // lists.
    EXPECT_EQ(ProceduralSounds::Names(), kDocumented);
    for (const std::string& name : kDocumented) {
        SCOPED_TRACE(name);
        const auto clip = ProceduralSounds::Make(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->frequency, ProceduralSounds::kFrequency);
        ASSERT_FALSE(clip->samples.empty());
        EXPECT_NEAR(clip->length,
                    static_cast<double>(clip->samples.size()) / ProceduralSounds::kFrequency, 1e-6);
        // Searching backwards from index 0 can only match at the very start, which makes this a
        // prefix test.
        const bool music = name.rfind("music/", 0) == 0;
        if (music) {
            EXPECT_GE(clip->length, 4.0f);
            EXPECT_LE(clip->length, 30.0f);
        } else {
            EXPECT_GE(clip->length, 0.02f);
            EXPECT_LE(clip->length, 2.0f);
        }
        // Peak cannot stand in for this check: std::max keeps the old value when the new one is
        // NaN, so a NaN sample would go unnoticed there.
        EXPECT_TRUE(std::all_of(clip->samples.begin(), clip->samples.end(),
                                [](float s) { return std::isfinite(s); }));
        EXPECT_NEAR(Peak(clip->samples), ProceduralSounds::kPeak, 1e-5);
        // Every clip fades to nothing, so an effect ends and the loop repeats without a click.
        EXPECT_LT(std::fabs(clip->samples.back()), 0.01f);
        EXPECT_LT(std::fabs(clip->samples.front()), 0.05f);
    }
}

TEST(ProceduralSoundsTest, ClipsAreTheSameOnEveryMakeAndDifferFromEachOther) {
    const auto a = ProceduralSounds::Make("sfx/applause");
    const auto b = ProceduralSounds::Make("sfx/applause");
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_NE(ProceduralSounds::Make("sfx/pop")->samples,
              ProceduralSounds::Make("sfx/blip")->samples);
}

TEST(ProceduralSoundsTest, AnUnknownNameMakesNothing) {
    EXPECT_EQ(ProceduralSounds::Make("sfx/none"), nullptr);
    EXPECT_EQ(ProceduralSounds::Make(""), nullptr);
    EXPECT_EQ(ProceduralSounds::Make("SFX/POP"), nullptr);
}

class InstalledSoundsTest : public testing_support::EngineTest {
  protected:
    InstalledSoundsTest() {
        host::RegisterModelTypes();
        RegisterAudioTypes();
        // The instance is static and outlives a test, so it is cleared before a new manager can
        // claim it.
        SoundManager::Instance = {};
    }

    host_test::TempContentFolder content{engine};
};

TEST_F(InstalledSoundsTest, TheStoreMakesEachClipOnceByName) {
    auto& store = host::AssetStore::Global();
    const auto coin = store.Find<host::AudioClip>("sfx/coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->samples.empty());
    // Compares pointers, not samples: the second lookup must return the very clip made by the
    // first.
    EXPECT_EQ(store.Find<host::AudioClip>("sfx/coin"), coin);
    EXPECT_EQ(store.Find<host::AudioClip>("sfx/nothing"), nullptr);
}

TEST_F(InstalledSoundsTest, SceneDataNamesTheClips) {
    content.WriteScene("sounds", R"({
      "objects": [
        {"id": 1, "name": "Music", "components": [
          {"type": "AudioSource", "fields": {"clip": "music/loop", "loop": true}}]},
        {"id": 2, "name": "SoundManager", "components": [
          {"type": "SoundManager", "fields": {
            "_AudioSource": {"ref": 1}, "_ItemCollect": "sfx/coin",
            "_PitchRange": {"min": 1, "max": 1.5}}}]}
      ]})");
    const auto errors = engine.LoadScene("sounds");
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    auto* m = engine.scene().FindObjectOfType<SoundManager>();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->_ItemCollect, nullptr);
    EXPECT_EQ(m->_ItemCollect->name, "sfx/coin");
    EXPECT_FLOAT_EQ(m->_PitchRange.max, 1.5f);
    // The reference to id 1 in the JSON must have become the AudioSource on the object "Music".
    ASSERT_NE(m->_AudioSource.get(), nullptr);
    EXPECT_EQ(m->_AudioSource->clip->name, "music/loop");
}

}  // namespace
