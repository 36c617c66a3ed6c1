// The shipped content played end to end, headless: the scripted run of the test level wins a
// multiplier on the end section, and the bot plays the real game scene from level to level.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/headless/bot.h"
#include "backend/headless/headless_platform.h"
#include "backend/headless/headless_runner.h"
#include "game/economy/game_save_helper.h"
#include "game/economy/saved_record_file.h"
#include "game/game_types.h"
#include "host/core/content_cache.h"
#include "host/core/trace.h"
#include "host/host_types.h"
#include "host/io/prefs.h"
#include "host/temp_data_folder.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(VIRALRUSH_SOURCE_DIR) / "content";

// A fresh data folder and preferences for each run, so the first level of a new save is played.
// The scripts of the two test levels put them in the level list themselves (a set at 0 s).
class TestLevelTest : public testing::Test {
  protected:
    TestLevelTest() {
        host::RegisterHostTypes();
        RegisterGameTypes();
        host::Prefs::Current().Reload();
        GameSaveHelper::OnSaveFileLoaded.Clear();
    }
    ~TestLevelTest() override {
        GameSaveHelper::OnSaveFileLoaded.Clear();
        host::Prefs::Current().Reload();
    }

    // Runs the game scene for `seconds` of game time with the script or the bot (either may be
    // null); the trace of the run is left in `trace`.
    headless::RunSummary Run(double seconds, headless::ScriptPlayer* script, headless::Bot* bot) {
        headless::HeadlessPlatform platform;
        host::Engine engine;
        headless::RunOptions options;
        options.seconds = seconds;
        options.scene = "Game";
        options.content = kContent;
        headless::HeadlessRunner runner(engine, options);
        runner.SetScript(script);
        runner.SetBot(bot);
        return runner.Run();
    }

    nlohmann::json SavedRecord() const { return save_test::ReadSavedRecord(data.path()); }

    host_test::TempDataFolder data;
    host::TraceCapture trace;
};

std::vector<std::string> ContactNames(const host::TraceCapture& trace, const std::string& tag) {
    std::vector<std::string> names;
    for (const auto& e : trace.Named("contact")) {
        if (e["tag"] == tag) names.push_back(e["object"]);
    }
    return names;
}

TEST_F(TestLevelTest, ScriptedRunCompletesTheTestLevelWithAMultiplier) {
    headless::ScriptPlayer script;
    ASSERT_TRUE(script.Load(kContent / "scripts/test_level.json"));
    const headless::RunSummary summary = Run(22, &script, nullptr);
    ASSERT_TRUE(summary.ok) << summary.error;

    const auto levels = trace.Named("level");
    ASSERT_GE(levels.size(), 1u);
    EXPECT_EQ(levels[0]["template"], "Level_1_TestRun");

    // The steering took every gain and no loss, then the runner crossed the finish line.
    EXPECT_EQ(ContactNames(trace, "NumberItem"),
              (std::vector<std::string>{"Plus10", "Plus20", "Plus15", "Plus25", "Plus30"}));
    EXPECT_EQ(ContactNames(trace, "FinishLine").size(), 1u);
    EXPECT_EQ(trace.Count("push_back"), 0);

    // 101 likes at the finish line drain while the runner runs on: the tiles X1 (20 likes), X1.2
    // (30) and X1.4 (50) are afforded and X1.6 (70) ends the level. The end section names each
    // tile after its multiplier.
    const auto results = trace.Named("result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["outcome"], "complete");
    EXPECT_GT(results[0]["multiplier"].get<double>(), 1.0);
    EXPECT_NEAR(results[0]["multiplier"].get<double>(), 1.6, 1e-5);
    EXPECT_EQ(ContactNames(trace, "Bonus"), (std::vector<std::string>{"1", "1.2", "1.4", "1.6"}));
    EXPECT_EQ(trace.Count("endpost"), 0);  // no thrown like reaches a post beside the lanes

    // The script went on to the next level, which the save remembers.
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1]["external"], 2);
    EXPECT_EQ(SavedRecord()["_ExternalLevel"], 2);
    for (const auto& log : trace.Named("log"))
        ADD_FAILURE() << log.dump();
}

// The second test level holds every kind of track object; its script shoots a negative gate
// positive, makes a post go viral, shoots a sliding post into the black and pays end posts.
TEST_F(TestLevelTest, ScriptedRunOfTheTrackTourMeetsEveryKindOfTrackObject) {
    headless::ScriptPlayer script;
    ASSERT_TRUE(script.Load(kContent / "scripts/test_level_2.json"));
    const headless::RunSummary summary = Run(20, &script, nullptr);
    ASSERT_TRUE(summary.ok) << summary.error;

    const auto levels = trace.Named("level");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]["template"], "Level_2_TrackTour");

    // Gates: the fire-rate gain grows under fire; the small range loss turns into a gain.
    EXPECT_EQ(ContactNames(trace, "Multiplier"),
              (std::vector<std::string>{"FireUp", "RangeDownSmall", "RangeUp"}));
    bool turned = false;
    for (const auto& g : trace.Named("gate"))
        turned = turned || (g["object"] == "RangeDownSmall" && g["sign_changed"] == true);
    EXPECT_TRUE(turned);

    // Posts: the still post goes viral and is paid at both rates; the sliding post is shot
    // from -6 up into paying; both are taken.
    std::set<std::string> paid;
    bool paidViral = false;
    for (const auto& p : trace.Named("postpaid")) {
        paid.insert(p["object"].get<std::string>());
        paidViral = paidViral || p["viral"] == true;
    }
    EXPECT_EQ(paid, (std::set<std::string>{"StillPost", "SlidingPost"}));
    EXPECT_TRUE(paidViral);
    ASSERT_EQ(trace.Count("viral"), 1);
    EXPECT_EQ(trace.Named("viral")[0]["object"], "StillPost");
    EXPECT_EQ(ContactNames(trace, "PostItem"),
              (std::vector<std::string>{"StillPost", "SlidingPost"}));
    EXPECT_EQ(ContactNames(trace, "NumberItem"), (std::vector<std::string>{"Plus15", "Plus20"}));

    // The end section: two end posts paid from the right edge, then the multiplier.
    EXPECT_EQ(trace.Count("endpost"), 2);
    const auto results = trace.Named("result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["outcome"], "complete");
    EXPECT_GT(results[0]["multiplier"].get<double>(), 1.0);
    for (const auto& log : trace.Named("log"))
        ADD_FAILURE() << log.dump();
}

// The track tour is made of every kind of track object the game has.
TEST(TrackTourContentTest, HoldsEveryKindOfTrackObject) {
    std::vector<std::string> errors;
    const auto loaded =
        host::ContentCache::Current().Load(kContent / "prefabs/levels/test_level_2.json", errors);
    ASSERT_NE(loaded, nullptr);
    nlohmann::json level = *loaded;
    std::set<std::string> gates, items, posts;
    for (const auto& child : level["root"]["children"]) {
        const std::string prefab = child.value("prefab", "");
        for (const auto& c : child.value("components", nlohmann::json::array())) {
            const nlohmann::json& f = c["fields"];
            if (prefab == "prefabs/track/gate.json") gates.insert(f["type"].get<std::string>());
            if (prefab == "prefabs/track/like_item.json")
                items.insert(f["_Count"].get<int>() < 0 ? "negative" : "positive");
            if (c["type"] == "PostItem") {
                posts.insert(!f.value("isRunningPost", false) ? "still"
                             : f.value("useLimbs", false)     ? "legged"
                                                              : "sliding");
            }
        }
    }
    EXPECT_EQ(gates, (std::set<std::string>{"IncreaseRange", "DecreaseRange", "IncreaseFireRate",
                                            "DecreaseFireRate"}));
    EXPECT_EQ(items, (std::set<std::string>{"negative", "positive"}));
    EXPECT_EQ(posts, (std::set<std::string>{"still", "sliding", "legged"}));

    // Its end section is the shared one, retuned: at least eight tiles.
    const auto tourFile =
        host::ContentCache::Current().Load(kContent / "prefabs/end_system_tour.json", errors);
    ASSERT_NE(tourFile, nullptr);
    nlohmann::json tour = *tourFile;
    ASSERT_EQ(tour["root"]["prefab"], "prefabs/end_system.json");
    const auto sharedFile =
        host::ContentCache::Current().Load(kContent / "prefabs/end_system.json", errors);
    ASSERT_NE(sharedFile, nullptr);
    nlohmann::json shared = *sharedFile;
    int tiles = 0;
    for (const auto& child : shared["root"]["children"])
        tiles += child.value("prefab", "") == "prefabs/track/bonus_tile.json" ? 1 : 0;
    EXPECT_GE(tiles, 8);
}

TEST_F(TestLevelTest, BotPlaysTwoLevelsOfTheGameSceneThroughToTheNext) {
    headless::Bot bot;
    ASSERT_TRUE(bot.Load(kContent / "bot.json"));
    bot.SetLevels(2);
    const headless::RunSummary summary = Run(240, nullptr, &bot);
    ASSERT_TRUE(summary.ok) << summary.error;
    EXPECT_TRUE(bot.done());
    EXPECT_EQ(bot.levelsPlayed(), 2);

    const auto results = trace.Named("result");
    ASSERT_EQ(results.size(), 2u);
    for (const auto& r : results) {
        EXPECT_EQ(r["outcome"], "complete");
        EXPECT_GE(r["multiplier"].get<double>(), 1.0);
    }
    // The game's first two levels (the test levels are not in its list); the run ends once the
    // second claim has saved level 3 and the game has gone on, before level 3 is set up.
    const auto levels = trace.Named("level");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]["template"], "Level_1_FirstSteps");
    EXPECT_EQ(levels[1]["external"], 2);
    EXPECT_EQ(levels[1]["template"], "Level_2_SideStep");
    const nlohmann::json record = SavedRecord();
    EXPECT_EQ(record["_ExternalLevel"], 3);
    EXPECT_EQ(record["_LevelsCompleted"], 3);
    // Each level's money was claimed through the panel: plainly, then (the profile's every
    // second level) with an advert.
    const auto claims = trace.Named("claim");
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[0]["kind"], "plain");
    EXPECT_EQ(claims[1]["kind"], "advert");
    // The runner's own report, counted as the events passed, agrees with the full capture.
    EXPECT_EQ(summary.totals.levels, 2);
    EXPECT_EQ(summary.totals.completed, 2);
    EXPECT_EQ(summary.totals.saves, trace.Count("save"));
    for (const auto& [ev, n] : summary.events)
        EXPECT_EQ(n, trace.Count(ev)) << ev;
    std::set<std::string> kinds;
    for (const auto& e : trace.events())
        kinds.insert(e["ev"].get<std::string>());
    EXPECT_EQ(summary.events.size(), kinds.size());
    for (const auto& log : trace.Named("log"))
        ADD_FAILURE() << log.dump();
}

}  // namespace
