/*
 * Runs the content check on the shipped content and on small folders the tests write themselves,
 * then compares the returned error lines with the faults put into the files. Each test writes its
 * broken files first, calls CheckContent once on the folder root, and looks for fragments of the
 * expected lines in the report. The number of checked files is compared as well, so a file that
 * was passed over shows up even when the lines look right.
 */
#include "backend/headless/content_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "game/game_types.h"
#include "host/core/log.h"
#include "host/host_types.h"
#include "host/temp_data_folder.h"
#include "ui/name_list.h"

namespace {

// GoogleTest builds this fixture anew for each test, so both registrations run again every time
// and have to bear being repeated. They come before the check because the files name component
// types as text, and a name that is not registered is itself reported as a problem.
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
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on the empty list of a passing run.
    EXPECT_TRUE(report.ok()) << report.errors.front();
    // An empty or misplaced folder would have no errors either; asking for more than five files
    // keeps the test from passing on nothing.
    EXPECT_GT(report.filesChecked, 5);
}

TEST_F(ContentCheckerTest, EveryBrokenFileIsNamed) {
    host_test::TempDataFolder folder;
    const auto& root = folder.path();
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "prefabs" / "levels");
    std::filesystem::create_directories(root / "scripts");
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before CheckContent reads it.
    std::ofstream(root / "scenes" / "bad.json") << R"({"objects": [{"name": "A",
        "components": [{"type": "NoSuchComponent"}]}]})";
    // The text stops inside an object, so this file fails as JSON before any component is looked
    // at.
    std::ofstream(root / "prefabs" / "levels" / "cut.json") << R"({"root": {"name": )";
    std::ofstream(root / "scripts" / "oops.json") << R"({"events": [{"at": 1, "do": "fly"}]})";
    host::LogCapture quiet;
    const headless::ContentReport report = headless::CheckContent(root);
    // The file that cannot be parsed counts as checked too.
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
    // Counts lines, not occurrences: a line holding the text twice adds one.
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
    // One line for the unknown type, one for user.json's child and three for the scene's objects
    // make five, so nothing else may be reported.
    EXPECT_EQ(report.errors.size(), 5u);
}

// The bot profile and the files the game layer reads are checked with the scripts, and a value
// of the wrong kind or a number beyond a double is a line naming the file, never an exception
// that ends the check.
TEST_F(ContentCheckerTest, ProfileNamesAndScriptValuesOfTheWrongKindAreNamed) {
    host_test::TempDataFolder folder;
    const auto& root = folder.path();
    std::filesystem::create_directories(root / "scripts");
    // 1e30 is a valid double that lies outside 2 to 64, while 1e400 in names.json has no double at
    // all, so that one fails in parsing and not in a range check.
    std::ofstream(root / "bot.json") << R"({"lanes": 1e30, "targets": [{"tag": 3}]})";
    std::ofstream(root / "names.json") << R"({"boys": [1e400]})";
    // Each of the three events has a fault of its own, and all three are expected below, so the
    // check must go on after the first bad event.
    std::ofstream(root / "scripts" / "s.json") << R"({"events": [{"at": 1, "do": 5},
        {"do": "ad", "kind": "banner", "error_code": "x"},
        {"at": 1, "do": "call", "object": "A", "operation": "B", "component": 7}]})";
    // A check for one file, handed to CheckContent with the file's name: no lines when the list
    // parses, otherwise the parser's error as the single line. The path goes into Parse as the
    // source name.
    const auto names = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        const host::Result<NameList> list = NameList::Parse(text, file.string());
        return list.ok() ? std::vector<std::string>{} : std::vector<std::string>{list.error()};
    };
    host::LogCapture quiet;
    const headless::ContentReport report = headless::CheckContent(root, {{"names.json", names}});
    // The three are bot.json, names.json through the function passed in, and the script.
    EXPECT_EQ(report.filesChecked, 3);
    for (const char* part :
         {"bot.json: lanes: expected 2 to 64", "bot.json: targets[0].tag: expected a text",
          "names.json: not valid JSON", "s.json: event 0: \"do\" must be one of",
          "s.json: event 1: \"error_code\" must be a whole number",
          "s.json: event 2: \"component\" must name a component type"}) {
        EXPECT_TRUE(AnyContains(report.errors, part)) << part;
    }
}

}  // namespace
