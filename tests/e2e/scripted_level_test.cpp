// The whole spine end to end: the real game scene and the real script, played headless, leave a
// save file that the build's key decrypts to the next level.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backend/headless/headless_platform.h"
#include "backend/headless/headless_runner.h"
#include "game/economy/game_save_helper.h"
#include "game/economy/saved_record_file.h"
#include "game/game_types.h"
#include "host/core/trace.h"
#include "host/host_types.h"
#include "host/io/prefs.h"
#include "host/temp_data_folder.h"

namespace {

const std::filesystem::path kSource = VIRALRUSH_SOURCE_DIR;

// Six seconds of the real game scene under the shipped script that completes level 1, in the
// data folder in place.
headless::RunSummary PlayCompleteLevelScript(std::optional<uint64_t> seed = std::nullopt) {
    GameSaveHelper::OnSaveFileLoaded.Clear();
    headless::ScriptPlayer script;
    EXPECT_TRUE(script.Load(kSource / "content/scripts/complete_level.json"));
    headless::RunSummary summary;
    {
        headless::HeadlessPlatform platform;
        host::Engine engine;
        headless::RunOptions options;
        options.seconds = 6;
        options.scene = "Game";
        options.content = kSource / "content";
        options.seed = seed;
        headless::HeadlessRunner runner(engine, options);
        runner.SetScript(&script);
        summary = runner.Run();
    }
    GameSaveHelper::OnSaveFileLoaded.Clear();
    return summary;
}

TEST(ScriptedLevelTest, CompletingLevelOneAndGoingOnSavesLevelTwo) {
    host::RegisterHostTypes();
    RegisterGameTypes();
    host_test::TempDataFolder data;
    host::Prefs::Current().Reload();

    host::TraceCapture trace;
    const headless::RunSummary summary = PlayCompleteLevelScript();
    ASSERT_TRUE(summary.ok) << summary.error;
    EXPECT_EQ(trace.Count("analytics"), 2);  // start and complete of level 1
    const std::vector<nlohmann::ordered_json> levels = trace.Named("level");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]["external"], 1);
    EXPECT_EQ(levels[1]["external"], 2);

    const nlohmann::json record = save_test::ReadSavedRecord(data.path());
    EXPECT_EQ(record["_ExternalLevel"], 2);
    EXPECT_EQ(record["_LevelsCompleted"], 2);
    host::Prefs::Current().Reload();
}

// Two runs of the same scene, script and seed give the same trace, line for line: what a test or a
// replay observes depends on nothing but its inputs.
TEST(ScriptedLevelTest, ARunIsDeterministicForItsSeed) {
    host::RegisterHostTypes();
    RegisterGameTypes();
    auto run = [] {
        host_test::TempDataFolder data;
        host::Prefs::Current().Reload();
        host::TraceCapture trace;
        EXPECT_TRUE(PlayCompleteLevelScript(1234).ok);
        std::vector<std::string> lines;
        for (const auto& e : trace.events())
            lines.push_back(e.dump());
        return lines;
    };
    const std::vector<std::string> first = run();
    const std::vector<std::string> second = run();
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(first, second);
    host::Prefs::Current().Reload();
}

}  // namespace
