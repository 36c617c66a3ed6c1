// Every level of the game's list, played alone by the bot from a fresh save and from a save with
// the upgrades a player would have bought by then: each must be completed on its end section,
// within 20 to 40 s of play. Its own ctest (every_level, registered in CMakeLists.txt): it plays
// sixty levels and is kept out of the main test list.
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/headless/bot.h"
#include "backend/headless/headless_platform.h"
#include "backend/headless/headless_runner.h"
#include "backend/headless/script_player.h"
#include "game/economy/game_save_helper.h"
#include "game/game_types.h"
#include "host/core/content_cache.h"
#include "host/core/trace.h"
#include "host/host_types.h"
#include "host/io/prefs.h"
#include "host/temp_data_folder.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(VIRALRUSH_SOURCE_DIR) / "content";

// The number of templates in LevelManager._Levels of the game scene.
int ShippedLevels() {
    std::vector<std::string> errors;
    const auto loaded = host::ContentCache::Current().Load(kContent / "scenes/Game.json", errors);
    if (loaded == nullptr) return 0;
    nlohmann::json scene = *loaded;
    std::vector<const nlohmann::json*> stack;
    for (const auto& o : scene["objects"])
        stack.push_back(&o);
    while (!stack.empty()) {
        const nlohmann::json& o = *stack.back();
        stack.pop_back();
        for (const auto& c : o.value("children", nlohmann::json::array()))
            stack.push_back(&c);
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            if (c["type"] == "LevelManager") return static_cast<int>(c["fields"]["_Levels"].size());
        }
    }
    return 0;
}

// Income, shoot count and post count levels of a player who, after each level, buys the cheapest
// upgrade while the money reaches it, earning 100 a level (the game's minimum of 50, claimed
// with a x3 advert every second level): the shop's costs in the game scene are 50 + 100 T(L) for
// income and shoot count and 50 + 100 (L - 1) for the post count, T(L) = L (L - 1) / 2.
std::array<int, 3> UpgradesBefore(int level) {
    std::array<int, 3> lv = {1, 1, 1};
    const auto cost = [&lv](int i) {
        const int t = lv[i] * (lv[i] - 1) / 2;
        return i < 2 ? 50 + 100 * t : 50 + 100 * (lv[i] - 1);
    };
    int money = 0;
    for (int played = 1; played < level; ++played) {
        money += 100;
        for (;;) {
            int cheapest = 0;
            for (int i = 1; i < 3; ++i)
                cheapest = cost(i) < cost(cheapest) ? i : cheapest;
            if (cost(cheapest) > money) break;
            money -= cost(cheapest);
            ++lv[cheapest];
        }
    }
    return lv;
}

struct Played {
    std::string template_;
    std::string outcome = "not finished";
    double multiplier = 0;
    double seconds = 0;
    bool endSection = false;  // the runner met a tile of the end section
};

class EveryLevelTest : public testing::Test {
  protected:
    EveryLevelTest() {
        host::RegisterHostTypes();
        RegisterGameTypes();
    }

    // Level `level` alone, from a fresh data folder: a script turns the override on at 0 s and
    // runs the upgrade steps (as purchases run them) before the start; the bot plays.
    Played Play(int level, const std::array<int, 3>& upgrades) {
        host_test::TempDataFolder data;
        host::Prefs::Current().Reload();
        GameSaveHelper::OnSaveFileLoaded.Clear();
        nlohmann::json events = nlohmann::json::array();
        const auto set = [&](const char* field, nlohmann::json value) {
            events.push_back({{"at", 0},
                              {"do", "set"},
                              {"object", "LevelManager"},
                              {"component", "LevelManager"},
                              {"field", field},
                              {"value", value}});
        };
        set("_OverrideLevel", true);
        set("levelToOverride", level);
        const char* steps[3] = {"IncrementIncomeFunction", "IncrementShootCountFunction",
                                "IncrementPostCountFunction"};
        for (int i = 0; i < 3; ++i) {
            for (int k = 1; k < upgrades[i]; ++k) {
                events.push_back({{"at", 0.1},
                                  {"do", "call"},
                                  {"object", "IncrementalSystem"},
                                  {"component", "IncrementalSystem"},
                                  {"operation", steps[i]}});
            }
        }
        headless::ScriptPlayer script;
        EXPECT_TRUE(script.LoadJson({{"events", events}}, "level script"));
        headless::Bot bot;
        EXPECT_TRUE(bot.Load(kContent / "bot.json"));
        bot.SetLevels(1);

        host::TraceCapture trace;
        {
            headless::HeadlessPlatform platform;
            host::Engine engine;
            headless::RunOptions options;
            options.seconds = 120;
            options.scene = "Game";
            options.content = kContent;
            options.seed = 7;
            headless::HeadlessRunner runner(engine, options);
            runner.SetScript(&script);
            runner.SetBot(&bot);
            const headless::RunSummary summary = runner.Run();
            EXPECT_TRUE(summary.ok) << summary.error;
        }
        GameSaveHelper::OnSaveFileLoaded.Clear();
        host::Prefs::Current().Reload();

        Played p;
        double start = 0;
        for (const auto& e : trace.events()) {
            const std::string ev = e["ev"];
            if (ev == "level" && p.template_.empty()) p.template_ = e["template"];
            if (ev == "state" && e["to"] == "Gameplay" && start == 0) start = e["t"];
            if (ev == "contact" && e["tag"] == "Bonus") p.endSection = true;
            if (ev == "result" && p.outcome == "not finished") {
                p.outcome = e["outcome"];
                p.multiplier = e.value("multiplier", 0.0);
                p.seconds = e["t"].get<double>() - start;
            }
        }
        return p;
    }

    static void Check(int level, const std::string& save, const Played& p) {
        const std::string which =
            "level " + std::to_string(level) + " (" + p.template_ + ") from " + save + ": ";
        if (p.outcome != "complete") {
            ADD_FAILURE() << which << "not completed (" << p.outcome << ")";
            return;
        }
        EXPECT_TRUE(p.endSection) << which << "completed without reaching its end section";
        EXPECT_GE(p.multiplier, 1.0) << which;
        EXPECT_GE(p.seconds, 20.0) << which << p.seconds << " s of play";
        EXPECT_LE(p.seconds, 40.0) << which << p.seconds << " s of play";
    }
};

TEST_F(EveryLevelTest, TheBotCompletesEveryShippedLevelFreshAndUpgraded) {
    const int levels = ShippedLevels();
    ASSERT_GE(levels, 30);
    for (int level = 1; level <= levels; ++level) {
        Check(level, "a fresh save", Play(level, {1, 1, 1}));
        const std::array<int, 3> up = UpgradesBefore(level);
        Check(level,
              "a save with upgrades " + std::to_string(up[0]) + "/" + std::to_string(up[1]) + "/" +
                  std::to_string(up[2]),
              Play(level, up));
    }
}

}  // namespace
