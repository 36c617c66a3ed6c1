// The report of references the game scene leaves empty, through --check-content's own entry.
#include "backend/headless/empty_reference_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "backend/headless/content_checker.h"
#include "game/game_types.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/host_types.h"
#include "host/temp_data_folder.h"

namespace {

namespace fs = std::filesystem;

class EmptyReferenceReportTest : public ::testing::Test {
  protected:
    EmptyReferenceReportTest() {
        host::RegisterHostTypes();
        RegisterGameTypes();
        fs::create_directories(root() / "scenes");
        fs::create_directories(root() / "prefabs");
    }
    const fs::path& root() const { return folder.path(); }
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(root() / file) << text;
    }
    std::vector<std::string> Check() const {
        host::LogCapture quiet;
        return headless::CheckContent(root()).errors;
    }
    static long Count(const std::vector<std::string>& lines, const std::string& part) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        });
    }

    // A prefab with one empty mesh, placed twice in the game scene, once with its follow target
    // emptied by the instance and a look-at added; a template the scene points at leaves a
    // material list entry empty; a prefab nothing names leaves everything empty.
    void WriteGame() const {
        Write("prefabs/prop.json", R"({"root": {"id": 1, "name": "Prop", "components": [
            {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/track"]}},
            {"type": "Follow", "fields": {"_Target": {"ref": 2}}}],
          "children": [{"id": 2, "name": "Anchor"}]}})");
        Write("prefabs/spark.json", R"({"root": {"name": "Spark", "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "meshes/cube",
                "sharedMaterials": ["materials/track", null]}}]}})");
        Write("prefabs/unused.json", R"({"root": {"name": "Unused", "components": [
            {"type": "MeshRenderer"}]}})");
        Write("scenes/Game.json", R"({"objects": [
            {"id": 1, "name": "World", "children": [
                {"name": "A", "prefab": "prefabs/prop.json"},
                {"name": "B", "prefab": "prefabs/prop.json", "components": [
                    {"type": "Follow", "fields": {"_Target": null}},
                    {"type": "LookAt", "fields": {"offset": [0, 1, 0]}}]}]},
            {"name": "Cam", "components": [
                {"type": "Follow", "fields": {"_Target": {"prefab": "prefabs/spark.json"}}},
                {"type": "MeshRenderer", "fields": {"mesh": "meshes/cube"}}]}]})");
        Write("scenes/other.json", R"({"objects": [{"name": "X", "components": [
            {"type": "LookAt"}]}]})");
    }

    host_test::TempDataFolder folder;
};

// Each empty field is named once, in the file whose entry left it so; the set ones, the other
// scenes and the prefabs the game never names are not.
TEST_F(EmptyReferenceReportTest, EachEmptyFieldIsNamedOnceWhereItWasLeftEmpty) {
    WriteGame();
    const std::vector<std::string> lines = Check();
    const char* expected[] = {
        "prefabs/prop.json: Prop:MeshRenderer [mesh]: points at nothing",
        "scenes/Game.json: World/B:Follow [_Target]: points at nothing",
        "scenes/Game.json: World/B:LookAt [_Target]: points at nothing",
        "prefabs/spark.json: Spark:MeshRenderer [sharedMaterials]: entry 1 points at nothing",
        "scenes/Game.json: Cam:MeshRenderer [sharedMaterials]: is an empty list",
    };
    for (const char* line : expected)
        EXPECT_EQ(Count(lines, line), 1) << line;
    EXPECT_EQ(lines.size(), std::size(expected)) << ::testing::PrintToString(lines);
    EXPECT_EQ(Count(lines, "empty_references.json with the reason"), 5);
}

// A marking for a type hides every copy, one for a file or an object only its own.
TEST_F(EmptyReferenceReportTest, MarkingsHideWhatTheyName) {
    WriteGame();
    Write("empty_references.json", R"({"comment": "test", "fields": [
        {"field": "MeshRenderer.mesh", "reason": "a prop is drawn by its children"},
        {"field": "Follow._Target", "file": "scenes/Game.json", "object": "World/B",
         "reason": "stands still"},
        {"field": "MeshRenderer.sharedMaterials", "file": "prefabs/spark.json",
         "reason": "the second part takes the colour of the first"}]})");
    const std::vector<std::string> lines = Check();
    EXPECT_EQ(Count(lines, "World/B:Follow"), 0);
    EXPECT_EQ(Count(lines, "[mesh]"), 0);
    EXPECT_EQ(Count(lines, "prefabs/spark.json"), 0);
    EXPECT_EQ(Count(lines, "scenes/Game.json: World/B:LookAt [_Target]"), 1);
    EXPECT_EQ(Count(lines, "scenes/Game.json: Cam:MeshRenderer [sharedMaterials]"), 1);
    EXPECT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
}

// A marking that names nothing real, or no longer matches an empty field, is a problem, each
// with its place in the file.
TEST_F(EmptyReferenceReportTest, AMarkingOfNothingIsAProblem) {
    WriteGame();
    Write("empty_references.json", R"({"fields": [
        {"field": "Folow._Target", "reason": "r"},
        {"field": "Follow._Targte", "reason": "r"},
        {"field": "Follow.smoothSpeed", "reason": "r"},
        {"field": "Follow._Target"},
        {"field": "Follow._Target", "reason": "r", "objct": "Cam"},
        {"field": "Follow._Target", "reason": "r", "object": "Cam"},
        {"field": "Follow._Target", "reason": "r", "file": "prefabs/unused.json"},
        {"field": "Follow._Target", "reason": "r", "file": "scenes/Game.json", "object": "Nope"},
        {"field": "Follow._Target", "reason": "r", "file": "prefabs/prop.json"},
        {"field": "LookAt._Target", "reason": "r", "file": "scenes/Game.json",
         "object": "World/B"}], "extra": 1})");
    const std::vector<std::string> lines = Check();
    for (const char* part : {
             "empty_references.json [extra]: unknown key",
             "fields[0] [field]: no component type 'Folow'",
             "fields[1] [field]: 'Follow' has no field '_Targte'",
             "fields[2] [field]: 'Follow.smoothSpeed' holds a float, not a reference",
             "fields[3] [reason]: say why",
             "fields[4] [objct]: unknown key",
             "fields[5] [object]: an object is named within a file",
             "fields[6] [file]: 'prefabs/unused.json' is neither the game scene nor a prefab",
             "fields[7] [object]: no object 'Nope' in scenes/Game.json",
             "fields[8] [field]: no component leaves 'Follow._Target' empty in "
             "prefabs/prop.json; remove the marking",
         }) {
        EXPECT_EQ(Count(lines, part), 1) << part;
    }
    // The one good marking takes its field out of the report.
    EXPECT_EQ(Count(lines, "fields[9]"), 0);
    EXPECT_EQ(Count(lines, "World/B:LookAt"), 0);
}

// Without the game scene there is no report, whatever the other scenes leave empty.
TEST_F(EmptyReferenceReportTest, OnlyTheGameSceneIsReported) {
    Write("scenes/other.json", R"({"objects": [{"name": "X", "components": [
        {"type": "LookAt"}]}]})");
    host::LogCapture quiet;
    host::Engine engine;
    engine.SetContentFolder(root());
    EXPECT_TRUE(headless::ReportEmptyReferences(engine, root()).empty());
}

// Every field the shipped content marks as meant to be empty is explained in docs/content.md.
TEST_F(EmptyReferenceReportTest, TheShippedMarkingsAreDocumented) {
    const fs::path source(VIRALRUSH_SOURCE_DIR);
    std::ifstream marks(source / "content" / headless::kEmptyReferencesFile);
    ASSERT_TRUE(marks.good());
    const nlohmann::json doc = nlohmann::json::parse(marks);
    std::ifstream docsFile(source / "docs" / "content.md");
    const std::string docs{std::istreambuf_iterator<char>(docsFile), {}};
    ASSERT_FALSE(docs.empty());
    for (const nlohmann::json& m : doc.at("fields")) {
        const std::string field = m.at("field").get<std::string>();
        EXPECT_NE(docs.find("`" + field + "`"), std::string::npos)
            << field << " is marked as meant to be empty but docs/content.md does not say why";
    }
}

}  // namespace
