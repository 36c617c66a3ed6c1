// The state hashes of fixed runs, kept in tests/e2e_hashes.json: the test levels played by their
// scripts and ten levels of the bot, each from a fresh data folder. A different hash means the
// game played differently. When that is meant, the file is regenerated (its "about" says how)
// and the commit says why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/program_runs.h"
#include "host/unique_temp_folder.h"

namespace {

namespace fs = std::filesystem;

fs::path Program() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "viralrush";
}

fs::path HashesFile() {
    return fs::path(VIRALRUSH_SOURCE_DIR) / "tests" / "e2e_hashes.json";
}

// The run's hash, from the source folder so that the content paths of the file hold.
std::string HashOf(const nlohmann::json& run, std::string& output) {
    const host_test::UniqueTempFolder data("viralrush-hash-");
    std::string arguments;
    for (const auto& a : run["args"])
        arguments += "'" + a.get<std::string>() + "' ";
    arguments += "--data-dir '" + data.path().string() + "' --hash";
    int status = 0;
    output = program_test::Run(
        "cd '" + std::string(VIRALRUSH_SOURCE_DIR) + "' && '" + Program().string() + "'", arguments,
        status);
    EXPECT_EQ(status, 0) << output;
    return program_test::HashIn(output);
}

TEST(PinnedHashes, FixedRunsKeepTheirHashes) {
    std::ifstream in(HashesFile());
    nlohmann::json pinned = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(pinned.is_object() && pinned.contains("runs")) << HashesFile();
    const bool update = std::getenv("VIRALRUSH_UPDATE_HASHES") != nullptr;
    for (auto& run : pinned["runs"]) {
        std::string output;
        const std::string hash = HashOf(run, output);
        ASSERT_EQ(hash.size(), 16u) << output;
        if (update) {
            run["hash"] = hash;
            std::printf("%s: %s\n", run["name"].get<std::string>().c_str(), hash.c_str());
            continue;
        }
        EXPECT_EQ(hash, run["hash"].get<std::string>()) << run["name"] << " played differently:\n"
                                                        << output;
    }
    if (update) std::ofstream(HashesFile()) << pinned.dump(2) << "\n";
}

}  // namespace
