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

TEST(RecordReplay, ARecordedBotRunReplaysWithoutTheBotToTheSameTraceAndHash) {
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
}

}  // namespace
