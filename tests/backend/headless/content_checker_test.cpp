#include "backend/headless/content_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "game/game_types.h"
#include "host/core/log.h"
#include "host/host_types.h"
#include "host/temp_data_folder.h"

namespace {

class ContentCheckerTest : public ::testing::Test {
  protected:
    ContentCheckerTest() {
        host::RegisterHostTypes();
        RegisterGameTypes();
    }
    static bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
        for (const std::string& l : lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(ContentCheckerTest, TheShippedContentIsClean) {
    host::LogCapture quiet;
    const headless::ContentReport report =
        headless::CheckContent(std::filesystem::path(VIRALRUSH_SOURCE_DIR) / "content");
    EXPECT_TRUE(report.ok()) << report.errors.front();
    EXPECT_GT(report.filesChecked, 5);
}

TEST_F(ContentCheckerTest, EveryBrokenFileIsNamed) {
    host_test::TempDataFolder folder;
    const auto& root = folder.path();
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "prefabs" / "levels");
    std::filesystem::create_directories(root / "scripts");
    std::ofstream(root / "scenes" / "bad.json") << R"({"objects": [{"name": "A",
        "components": [{"type": "NoSuchComponent"}]}]})";
    std::ofstream(root / "prefabs" / "levels" / "cut.json") << R"({"root": {"name": )";
    std::ofstream(root / "scripts" / "oops.json") << R"({"events": [{"at": 1, "do": "fly"}]})";
    host::LogCapture quiet;
    const headless::ContentReport report = headless::CheckContent(root);
    EXPECT_EQ(report.filesChecked, 3);
    EXPECT_TRUE(AnyContains(report.errors, "scenes/bad.json"));
    EXPECT_TRUE(AnyContains(report.errors, "NoSuchComponent"));
    EXPECT_TRUE(AnyContains(report.errors, "prefabs/levels/cut.json"));
    EXPECT_TRUE(AnyContains(report.errors, "oops.json: event 0"));
}

// A broken prefab used from two places of a scene and from another prefab: its own problem is
// reported once, and each place that uses it once.
TEST_F(ContentCheckerTest, EachProblemIsReportedOnce) {
    host_test::TempDataFolder folder;
    const auto& root = folder.path();
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "prefabs");
    std::ofstream(root / "prefabs" / "broken.json")
        << R"({"root": {"name": "B", "components": [{"type": "NoSuchComponent"}]}})";
    std::ofstream(root / "prefabs" / "user.json")
        << R"({"root": {"name": "U", "children": [{"prefab": "prefabs/broken.json"}]}})";
    std::ofstream(root / "scenes" / "s.json") << R"({"objects": [
        {"name": "A", "prefab": "prefabs/broken.json"},
        {"name": "C", "prefab": "prefabs/broken.json"},
        {"name": "D", "prefab": "prefabs/user.json"}]})";
    host::LogCapture quiet;
    const headless::ContentReport report = headless::CheckContent(root);
    const auto count = [&](const std::string& part) {
        return std::count_if(report.errors.begin(), report.errors.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        });
    };
    EXPECT_EQ(count("unknown component type 'NoSuchComponent'"), 1);
    EXPECT_EQ(count("prefabs/user.json: U/Object [prefab]"), 1);
    EXPECT_EQ(count("scenes/s.json: A [prefab]"), 1);
    EXPECT_EQ(count("scenes/s.json: C [prefab]"), 1);
    EXPECT_EQ(count("scenes/s.json: D [prefab]"), 1);
    EXPECT_EQ(report.errors.size(), 5u);
}

}  // namespace
