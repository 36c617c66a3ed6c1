// The claim end to end: the real game scene played headless by a script that completes level 1
// and presses a claim button leaves a save file (read through the game's own decryption) whose
// money has grown by exactly the claimed amount.
#include <filesystem>

#include <gtest/gtest.h>

#include "backend/headless/headless_platform.h"
#include "backend/headless/headless_runner.h"
#include "backend/headless/script_player.h"
#include "game/economy/game_save_helper.h"
#include "game/economy/saved_record_file.h"
#include "game/game_types.h"
#include "host/core/trace.h"
#include "host/host_types.h"
#include "host/io/prefs.h"
#include "host/temp_data_folder.h"

namespace {

const std::filesystem::path kSource = VIRALRUSH_SOURCE_DIR;

struct ClaimCase {
    const char* name;
    const char* button;
    double seconds;  // long enough for the advert to play and the next level to load
};

class ClaimEndToEndTest : public ::testing::TestWithParam<ClaimCase> {
  protected:
    ClaimEndToEndTest() {
        host::RegisterHostTypes();
        RegisterGameTypes();
        host::Prefs::Current().Reload();
        GameSaveHelper::OnSaveFileLoaded.Clear();
    }
    ~ClaimEndToEndTest() override {
        GameSaveHelper::OnSaveFileLoaded.Clear();
        host::Prefs::Current().Reload();
    }

    nlohmann::json SavedRecord() const { return save_test::ReadSavedRecord(data.path()); }

    host_test::TempDataFolder data;
};

TEST_P(ClaimEndToEndTest, TheSavedMoneyGrowsByTheClaimedAmount) {
    const ClaimCase c = GetParam();
    headless::ScriptPlayer script;
    ASSERT_TRUE(script.LoadJson({{"events",
                                  {{{"at", 0.5}, {"do", "tap"}, {"object", "TapToPlay"}},
                                   {{"at", 2.0},
                                    {"do", "call"},
                                    {"object", "GameController"},
                                    {"operation", "OnLevelComplete"},
                                    {"args", {2.0}}},
                                   {{"at", 4.5}, {"do", "tap"}, {"object", c.button}}}}},
                                "claim script"));
    host::TraceCapture trace;
    {
        headless::HeadlessPlatform platform;
        host::Engine engine;
        headless::RunOptions options;
        options.seconds = c.seconds;
        options.scene = "Game";
        options.content = kSource / "content";
        headless::HeadlessRunner runner(engine, options);
        runner.SetScript(&script);
        const headless::RunSummary summary = runner.Run();
        ASSERT_TRUE(summary.ok) << summary.error;
    }

    // The money the record held when the claim began, and what the claim paid.
    float before = 0;
    float claimed = -1;
    float paidAfter = 0;
    for (const auto& e : trace.events()) {
        if (e["ev"] == "claim") claimed = e["amount"].get<float>();
        if (e["ev"] != "money") continue;
        if (claimed < 0)
            before = e["total"].get<float>();
        else
            paidAfter += e["delta"].get<float>();
    }
    const auto claims = trace.Named("claim");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0]["kind"], c.name);
    EXPECT_GT(claimed, 0);  // level 1 collected nothing: the minimum, times the multiplier
    EXPECT_EQ(trace.Named("coin").at(0)["coins"], 30);
    EXPECT_FLOAT_EQ(paidAfter, claimed);

    const nlohmann::json record = SavedRecord();
    EXPECT_EQ(record["_ExternalLevel"], 2);
    EXPECT_EQ(record["_Money"].get<float>(), before + claimed);
}

INSTANTIATE_TEST_SUITE_P(Claims, ClaimEndToEndTest,
                         ::testing::Values(ClaimCase{"plain", "ClaimButton", 6},
                                           ClaimCase{"advert", "AdButton", 9}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
