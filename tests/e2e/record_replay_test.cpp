// A recorded run of the program replays headless to the same game: the same trace, frame for
// frame, and the same state hash, without the bot that played it. The window's recording is
// checked in tests/backend/sdl/window_runner_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/program_runs.h"
#include "host/unique_temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Program() {
    return "cd '" + std::string(VIRALRUSH_SOURCE_DIR) + "' && '" +
           (fs::read_symlink("/proc/self/exe").parent_path() / "viralrush").string() + "'";
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RecordReplay, ARecordedBotRunReplaysWithoutTheBotToTheSameTraceAndHashFromItsProgress) {
    const host_test::UniqueTempFolder work("viralrush-replay-");
    const fs::path w = work.path();
    int status = 0;
    // Two levels, the second claimed with an advert the script closes early.
    std::ofstream(w / "ads.json") << R"({"events": [
        {"do": "ad", "kind": "rewarded", "load": "fill", "show": "early_close"}]})";
    const std::string played = program_test::Run(
        Program(),
        "--headless --bot --levels 2 --seed 11 --script '" + (w / "ads.json").string() +
            "' --record '" + (w / "run.json").string() + "' --trace '" +
            (w / "played.jsonl").string() + "' --data-dir '" + (w / "a").string() + "' --hash",
        status);
    ASSERT_EQ(status, 0) << played;
    EXPECT_FALSE(fs::exists(w / "run.json.partial"));

    const std::string replayed = program_test::Run(
        Program(),
        "--headless --script '" + (w / "run.json").string() + "' --record '" +
            (w / "again.json").string() + "' --trace '" + (w / "replayed.jsonl").string() +
            "' --data-dir '" + (w / "b").string() + "' --hash",
        status);
    ASSERT_EQ(status, 0) << replayed;

    const auto original = program_test::GameTrace((w / "played.jsonl").string());
    const auto replay = program_test::GameTrace((w / "replayed.jsonl").string());
    ASSERT_GT(original.size(), 100u);
    EXPECT_EQ(program_test::FirstDifference(original, replay), -1) << "played:\n"
                                                                   << played << "replayed:\n"
                                                                   << replayed;
    ASSERT_EQ(program_test::HashIn(played).size(), 16u) << played;
    EXPECT_EQ(program_test::HashIn(played), program_test::HashIn(replayed));
    // The replay came from the recording alone, so recording it again gives the same file.
    EXPECT_EQ(Slurp(w / "run.json"), Slurp(w / "again.json"));

    // The run began on a fresh folder; a folder with progress would play another game, and
    // the replay must not write over what it holds.
    const std::string refused =
        program_test::Run(Program(),
                          "--headless --script '" + (w / "run.json").string() + "' --data-dir '" +
                              (w / "a").string() + "'",
                          status);
    EXPECT_NE(status, 0);
    EXPECT_NE(refused.find("the recorded run did not start with; replay into a fresh --data-dir"),
              std::string::npos)
        << refused;

    // A run from that progress carries it in its recording: the replay, in a fresh folder,
    // plays on from the same level to the same end.
    const std::string later =
        program_test::Run(Program(),
                          "--headless --bot --levels 1 --record '" + (w / "later.json").string() +
                              "' --data-dir '" + (w / "a").string() + "' --hash",
                          status);
    ASSERT_EQ(status, 0) << later;
    EXPECT_NE(later.find("level 3 "), std::string::npos) << later;
    const std::string laterReplayed =
        program_test::Run(Program(),
                          "--headless --script '" + (w / "later.json").string() + "' --data-dir '" +
                              (w / "c").string() + "' --hash",
                          status);
    ASSERT_EQ(status, 0) << laterReplayed;
    EXPECT_NE(laterReplayed.find("level 3 "), std::string::npos) << laterReplayed;
    EXPECT_EQ(program_test::HashIn(later), program_test::HashIn(laterReplayed));
}

}  // namespace
