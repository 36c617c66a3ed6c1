// The balance simulator end to end: the program built beside this test plays a few levels in
// child processes of its own, and what it wrote is checked against what each game left on disk.
#include "app/balance_simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/balance_report.h"
#include "app/child_processes.h"
#include "app/simulated_run.h"
#include "game/economy/saved_record_file.h"
#include "host/unique_temp_folder.h"

namespace {

namespace fs = std::filesystem;

// /proc/self/exe is the Linux link to the running test binary, so the program is found beside it
// whatever the working directory is. Without that link read_symlink throws and the test fails.
fs::path Program() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "viralrush";
}

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// comparison in the caller, not as an error here.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts line ends, so a last line without one is left out; the sums below hold only when the last
// row ends in a newline too.
int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Where the save record keeps each upgrade card of content/bot.json.
const std::map<std::string, std::string> kSavedLevel = {
    {"income", "_IncomeIncrementLevel"},
    {"throw", "_ShootCountIncrementLevel"},
    {"start", "_PostCountIncrementLevel"},
};

TEST(BalanceSimulatorTest, ItsBookkeepingMatchesEverySaveFileItLeaves) {
    const host_test::UniqueTempFolder temp("viralrush-sim-");
    const fs::path out = temp.path() / "sim";
    const fs::path report = temp.path() / "levels.md";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // child starts.
    std::ofstream(report) << "# Levels\n\nWritten by hand.\n";
    constexpr int kLevels = 3;
    constexpr int kRuns = 2;
    const std::vector<app::ChildProcesses::Outcome> done = app::ChildProcesses::Run(
        {{{Program().string(), "--simulate", "--levels", std::to_string(kLevels), "--runs",
           std::to_string(kRuns), "--jobs", "2", "--content",
           std::string(VIRALRUSH_SOURCE_DIR) + "/content", "--out", out.string(), "--report",
           report.string()},
          temp.path() / "output.txt",
          temp.path() / "errors.txt"}},
        1);
    ASSERT_TRUE(done[0].started) << done[0].error;
    ASSERT_EQ(done[0].status, 0) << ReadAll(temp.path() / "errors.txt");

    int bought = 0;
    for (const char* set : {"upgrades", "fresh"}) {
        for (int r = 1; r <= kRuns; ++r) {
            const std::string name = "run-0" + std::to_string(r);
            SCOPED_TRACE(std::string(set) + "/" + name);
            const fs::path folder = out / set / name;
            std::ifstream trace(folder / "trace.jsonl");
            const app::SimulatedRun run = app::ReadSimulatedRun(trace);
            EXPECT_EQ(run.CompletedLevels(), kLevels);
            EXPECT_EQ(run.unreadableLines, 0);

            // Money earned less money spent is the money saved, and the game saved that much.
            const nlohmann::json saved = save_test::ReadSavedRecord(folder / "data");
            // A fatal check, because the lookups by key below need an object.
            ASSERT_TRUE(saved.is_object());
            EXPECT_NEAR(run.Earned() - run.Spent(), run.Saved(), 1e-3);
            EXPECT_NEAR(run.Saved(), saved["_Money"].get<double>(), 1e-2);
            EXPECT_GT(run.Earned(), 0);
            // Every purchase the trace tells of raised a level in the save.
            std::map<std::string, int> purchases;
            for (const app::SimulatedAttempt& a : run.attempts) {
                for (const std::string& b : a.bought)
                    ++purchases[b];
            }
            // Equal sizes make a card that kSavedLevel lacks fail here; the loop below walks only
            // the map and would not notice it.
            ASSERT_EQ(run.upgrades.size(), kSavedLevel.size());
            // Levels start at 1, so two purchases of a card must leave 3 in the save. For a card
            // never bought, purchases[card] inserts 0 and the expected level is 1.
            for (const auto& [card, field] : kSavedLevel)
                EXPECT_EQ(saved[field], 1 + purchases[card]) << card;
            if (std::string(set) == "fresh") {
                EXPECT_DOUBLE_EQ(run.Spent(), 0);
            } else {
                // Adds 1 for a run that spent anything, so bought counts runs, not cards.
                bought += static_cast<int>(run.Spent() > 0);
            }

            // The run's table: a header and one row an attempt.
            const std::string csv = ReadAll(out / set / (name + ".csv"));
            EXPECT_EQ(Lines(csv), 1 + static_cast<int>(run.attempts.size()));
            EXPECT_EQ(csv.rfind("attempt,level,template,result,", 0), 0u);
        }
    }
    EXPECT_EQ(bought, kRuns) << "every run with upgrades bought some";

    // A header and one row for each level in each set: 1 + 2 * 3 = 7 lines.
    EXPECT_EQ(Lines(ReadAll(out / "summary.csv")), 1 + 2 * kLevels);
    const std::string summary = ReadAll(out / "summary.md");
    EXPECT_NE(summary.find("### Goals"), std::string::npos);
    EXPECT_NE(summary.find("![Median level time](level_time.svg)"), std::string::npos);
    for (const char* plot : {"money.svg", "level_time.svg", "failure_rate.svg"}) {
        // rfind from position 0 matches only at the very start. This check has to stand beside the
        // next one, since two missing files would both read as empty and compare equal.
        EXPECT_EQ(ReadAll(out / plot).rfind("<svg", 0), 0u) << plot;
        // The report's copies lie in a folder named after it without the extension: levels.md
        // gives levels/.
        EXPECT_EQ(ReadAll(out / plot), ReadAll(temp.path() / "levels" / plot)) << plot;
    }
    const std::string written = ReadAll(report);
    EXPECT_EQ(written.rfind("# Levels\n\nWritten by hand.\n\n" +
                                std::string(app::BalanceReport::kMarker) + "\n\n## Bot results",
                            0),
              0u)
        << written.substr(0, 200);
    // summary.md lies beside its plots and links them by bare name; the report lies one folder
    // above its copies, so its links need the levels/ prefix.
    EXPECT_NE(written.find("![Median level time](levels/level_time.svg)"), std::string::npos);
}

}  // namespace
