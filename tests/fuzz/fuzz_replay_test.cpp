// Replays every kept input of every fuzz target (its seed corpus in fuzz/corpus/<target>/ and
// each input that once crashed it in fuzz/crashes/<target>/) through the target's own function,
// built here without libFuzzer under the dev preset's sanitizers. A crash, a sanitizer report or
// a broken invariant (the target aborts) fails the suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz_targets.h"
#include "host/core/log.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    int (*run)(const uint8_t*, size_t);
};

const Target kTargets[] = {
    {"save_record", fuzz::FuzzSaveRecord},   {"prefs", fuzz::FuzzPrefs},
    {"scene_loader", fuzz::FuzzSceneLoader}, {"script", fuzz::FuzzScript},
    {"bot_profile", fuzz::FuzzBotProfile},   {"name_list", fuzz::FuzzNameList},
};

std::vector<fs::path> KeptInputs(const std::string& target) {
    const fs::path root = fs::path(VIRALRUSH_SOURCE_DIR) / "fuzz";
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "crashes"}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root / kind / target, ec)) {
            if (e.is_regular_file()) files.push_back(e.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Named in test output by the target's name, not its bytes.
void PrintTo(const Target& target, std::ostream* os) {
    *os << target.name;
}

class FuzzReplay : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, EveryKeptInputRunsClean) {
    host::LogCapture quiet;
    const std::vector<fs::path> files = KeptInputs(GetParam().name);
    ASSERT_FALSE(files.empty()) << "no seed corpus for " << GetParam().name;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        EXPECT_EQ(GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
