// The pattern generator through the authoring mode: each layout's places for a small template, a
// second run that replaces instead of piling up, and the file the mode writes (atomically, only
// inside the content folder, never after an error) loading back to the same objects.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/game_types.h"
#include "host/core/scene_loader.h"
#include "host/host_types.h"
#include "host/io/authoring.h"
#include "host/physics/box_collider.h"
#include "host/temp_content_folder.h"
#include "host/unique_temp_folder.h"
#include "scene/pattern_generator.h"

namespace {

namespace fs = std::filesystem;

// A box 2 wide (x), 1 high (y) and 3 long (z); with the gaps below, neighbours are 2.5 apart
// across, 1.25 up and 4 along. Its child comes with every copy and is never written.
constexpr const char* kBox = R"({"root": {"name": "Box", "components": [
    {"type": "BoxCollider", "fields": {"size": [2, 1, 3]}}], "children": [{"name": "Lid"}]}})";

// Builds a prefab whose generator is switched on. The given fields are pasted in after a trailing
// comma, so they must be a non-empty list of JSON members without a comma at the end. The root's
// comment and the Sign child play no part in generating; they are there to show that a rewrite
// keeps them.
std::string Generator(const std::string& fields) {
    return R"({"root": {"name": "Block", "comment": "kept as it is", "components": [
      {"type": "PatternGenerator", "fields": {"_CreatePattern": true,
        "_ObjTemplate": {"prefab": "prefabs/box.json"},
        "_ColoumGap": 0.5, "_RowGap": 1, "_FloorGap": 0.25, )" +
           fields + R"(}}],
      "children": [{"name": "Sign", "position": [0, 5, 0]}]}})";
}

class PatternGeneratorTest : public ::testing::Test {
  protected:
    // The template is written here because every generator made by the helper above refers to it
    // by this path.
    PatternGeneratorTest() {
        host::RegisterHostTypes();
        RegisterGameTypes();
        content.Write("prefabs/box.json", kBox);
    }

    // Reads in binary so that comparisons are byte for byte, with no newline translation. A file
    // that cannot be opened reads as an empty string.
    std::string Read(const std::string& relative) const {
        std::ifstream in(content.path() / relative, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    nlohmann::json ReadJson(const std::string& relative) const {
        return nlohmann::json::parse(Read(relative));
    }
    // The written copies: the children of the generator's "Pattern" child.
    std::vector<nlohmann::json> Copies(const std::string& relative) const {
        // The document is const, and looking up a missing key on const JSON is undefined, so the
        // file must have a root with children and each child looked at must have a name. No
        // Pattern child, or one without children, gives an empty list.
        const nlohmann::json doc = ReadJson(relative);
        for (const auto& child : doc["root"]["children"]) {
            if (child["name"] == "Pattern") return child.value("children", nlohmann::json::array());
        }
        return {};
    }

    // Must stay above the content folder, which is constructed with a reference to it and
    // destroyed before it.
    host::Engine engine;
    host_test::TempContentFolder content{engine};
};

// An entry without a position counts as lying at the origin, so a copy placed at (0, 0, 0) may
// leave it out.
util::Vec3 PositionOf(const nlohmann::json& entry) {
    if (!entry.contains("position")) return {};
    const auto& p = entry["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// One layout: the JSON members passed to Generator and the places expected from them.
struct PlacesCase {
    const char* name;
    std::string fields;
    std::vector<util::Vec3> places;  // in the order the copies are made
};

TEST_F(PatternGeneratorTest, EachPatternPlacesItsCopiesFromTheTemplateSizeAndGaps) {
    // Three copies per side leave two gaps of 2.5, hence the side of 5. The height is about 4.33,
    // and the middle copy of each slanted side sits at half of it.
    const float h = 5 * std::sqrt(3.0f) / 2;  // the height of a triangle of side 5
    // Columns are centred on x = 0, so two lie at -1.25 and 1.25 and three at -2.5, 0 and 2.5,
    // while rows start at z = 0 and go forward. At half scale only the size shrinks, not the gap:
    // 2 x 0.5 + 0.5 = 1.5 between copies, so -0.75 and 0.75. The filled triangle makes 3 + 2 + 1
    // copies whatever the column and row counts say. The cup makes 2 + 1 and then the 1 by 1
    // rectangle, which puts a second copy at the origin.
    const std::vector<PlacesCase> cases = {
        {"rectangle: floors, then rows, then columns",
         R"("_Pattern": "Rectangle", "_ColoumnSize": 2, "_RowSize": 2, "_NumberOfFloors": 2)",
         {{-1.25f, 0, 0},
          {1.25f, 0, 0},
          {-1.25f, 0, 4},
          {1.25f, 0, 4},
          {-1.25f, 1.25f, 0},
          {1.25f, 1.25f, 0},
          {-1.25f, 1.25f, 4},
          {1.25f, 1.25f, 4}}},
        {"rectangle with 0 floors makes one",
         R"("_Pattern": "Rectangle", "_ColoumnSize": 3, "_RowSize": 1, "_NumberOfFloors": 0)",
         {{-2.5f, 0, 0}, {0, 0, 0}, {2.5f, 0, 0}}},
        {"rectangle at half scale steps by the scaled size",
         R"("_Pattern": "Rectangle", "_ColoumnSize": 2, "_RowSize": 1, "_ScaleFactor": 50)",
         {{-0.75f, 0, 0}, {0.75f, 0, 0}}},
        {"filled triangle: rows narrow by one going forward",
         R"("_Pattern": "TriangleFill", "_BaseCountForCup": 3, "_ColoumnSize": 4, "_RowSize": 4)",
         {{-2.5f, 0, 0}, {0, 0, 0}, {2.5f, 0, 0}, {-1.25f, 0, 4}, {1.25f, 0, 4}, {0, 0, 8}}},
        {"cup: widest row on top, then the rectangle step as well",
         R"("_Pattern": "CupPattern", "_BaseCountForCup": 2, "_ColoumnSize": 1, "_RowSize": 1)",
         {{-1.25f, 1.25f, 0}, {1.25f, 1.25f, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"triangle outline: base, right side, left side, corners once",
         R"("_Pattern": "Triangle", "_CharCountPerSide": 3, "_ColoumnSize": 4, "_RowSize": 4)",
         {{-2.5f, 0, 0},
          {0, 0, 0},
          {2.5f, 0, 0},
          {1.25f, 0, h / 2},
          {0, 0, h},
          {-1.25f, 0, h / 2}}},
        {"mesh logs and lays out a rectangle",
         R"("_Pattern": "Mesh", "_ColoumnSize": 1, "_RowSize": 1)",
         {{0, 0, 0}}},
    };
    for (const PlacesCase& c : cases) {
        SCOPED_TRACE(c.name);
        content.Write("prefabs/block.json", Generator(c.fields));
        const host::AuthorReport report = host::AuthorFile(engine, "prefabs/block.json");
        ASSERT_TRUE(report.ok) << (report.errors.empty() ? "" : report.errors.front());
        const std::vector<nlohmann::json> copies = Copies("prefabs/block.json");
        // Stops here on a mismatch, since the loop below indexes the expected places by the number
        // of copies.
        ASSERT_EQ(copies.size(), c.places.size());
        for (size_t i = 0; i < copies.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(copies[i]["prefab"], "prefabs/box.json");
            // Numbering starts at 0 and runs on through rows and floors, so the name also fixes
            // the order of creation.
            EXPECT_EQ(copies[i]["name"], "Box " + std::to_string(i));
            const util::Vec3 p = PositionOf(copies[i]);
            EXPECT_NEAR(p.x, c.places[i].x, 1e-4);
            EXPECT_NEAR(p.y, c.places[i].y, 1e-4);
            EXPECT_NEAR(p.z, c.places[i].z, 1e-4);
        }
        // A finished run switches itself off and records the measured template. The size is the
        // unscaled one: the half-scale case, too, expects a width of 2.
        const nlohmann::json fields =
            ReadJson("prefabs/block.json")["root"]["components"][0]["fields"];
        EXPECT_EQ(fields["_CreatePattern"], false);
        EXPECT_EQ(fields["_TemplateWidth"], 2);
        EXPECT_EQ(fields["_TemplateHeight"], 1);
        EXPECT_EQ(fields["_TemplateLength"], 3);
    }
}

TEST_F(PatternGeneratorTest, TheWrittenFileLoadsBackToTheSameObjectsAndKeepsTheRest) {
    // No pattern is named here, so the default has to lay out the row of two that is checked
    // below.
    content.Write("prefabs/block.json",
                  Generator(R"("_ColoumnSize": 2, "_RowSize": 1, "_NumberOfFloors": 0,
                               "_ScaleFactor": 50, "_RandomizeRotation": true)"));
    ASSERT_TRUE(host::AuthorFile(engine, "prefabs/block.json").ok);

    const nlohmann::json doc = ReadJson("prefabs/block.json");
    EXPECT_EQ(doc["root"]["comment"], "kept as it is");
    // A scene apart from the engine's own, so the loaded prefab can be inspected without joining
    // the running one. It must outlive the loader that fills it.
    host::Scene staging(engine, false);
    host::SceneLoader loader(engine, staging, "prefabs/block.json");
    host::SceneObject* root = loader.LoadPrefab(doc);
    ASSERT_NE(root, nullptr) << loader.errors().front().ToString();
    // The Sign that was there before keeps its place as the first child, and the generated parent
    // comes after it.
    ASSERT_EQ(root->node().childCount(), 2);
    EXPECT_EQ(root->node().GetChild(0)->object().name(), "Sign");
    EXPECT_EQ(root->node().GetChild(0)->localPosition().y, 5);

    const auto* generator = root->GetComponent<PatternGenerator>();
    ASSERT_NE(generator, nullptr);
    // Had the switch been saved as on, the next authoring run would generate again.
    EXPECT_FALSE(generator->_CreatePattern);
    // The file asked for 0 floors; the run raised that to 1 and wrote the corrected value back.
    EXPECT_EQ(generator->_NumberOfFloors, 1);
    // The made parent is referred to by the id the writer gave it.
    ASSERT_NE(generator->_Parent.get(), nullptr);
    const host::Node& parent = *generator->_Parent.get();
    EXPECT_EQ(parent.object().name(), "Pattern");
    EXPECT_EQ(parent.parent(), &root->node());
    ASSERT_EQ(parent.childCount(), 2);
    float firstYaw = 0;
    for (int i = 0; i < 2; ++i) {
        const host::Node& copy = *parent.GetChild(i);
        // A copy of the prefab: its collider came with it.
        EXPECT_NE(copy.object().GetComponent<host::BoxCollider>(), nullptr);
        // The step is 2 x 0.5 + 0.5 = 1.5, centred on 0, and the scale factor of 50 is a
        // percentage, giving a local scale of 0.5.
        EXPECT_NEAR(copy.localPosition().x, i == 0 ? -0.75f : 0.75f, 1e-4);
        EXPECT_NEAR(copy.localScale().x, 0.5f, 1e-5);
        // The yaw is random, so no value can be expected; the test only asks that the two copies
        // differ.
        if (i == 0) firstYaw = copy.localEulerAngles().y;
        if (i == 1) {
            EXPECT_GT(std::fabs(copy.localEulerAngles().y - firstYaw), 1e-3f);
        }
    }
}

TEST_F(PatternGeneratorTest, RunningAgainReplacesTheCopiesInsteadOfAddingToThem) {
    content.Write("prefabs/block.json", Generator(R"("_ColoumnSize": 3, "_RowSize": 2)"));
    ASSERT_TRUE(host::AuthorFile(engine, "prefabs/block.json").ok);
    // Kept as the reference for the byte comparisons that follow.
    const std::string first = Read("prefabs/block.json");
    ASSERT_EQ(Copies("prefabs/block.json").size(), 6u);

    // Without the switch nothing changes, not even a byte.
    const host::AuthorReport idle = host::AuthorFile(engine, "prefabs/block.json");
    EXPECT_TRUE(idle.ok);
    EXPECT_FALSE(idle.written);
    EXPECT_EQ(Read("prefabs/block.json"), first);

    // The switch set again: the same layout, made anew in place of the first.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(first);
    doc["root"]["components"][0]["fields"]["_CreatePattern"] = true;
    // Written compactly, unlike what the mode itself may produce. The result must still equal the
    // first file, so layout, key order and any ids have to come out the same on each run.
    content.Write("prefabs/block.json", doc.dump());
    ASSERT_TRUE(host::AuthorFile(engine, "prefabs/block.json").ok);
    EXPECT_EQ(Read("prefabs/block.json"), first);

    // A smaller layout leaves no copy of the larger one behind.
    doc["root"]["components"][0]["fields"]["_CreatePattern"] = true;
    // The document still lists the six copies of the first run, so 3 x 1 = 3 afterwards shows that
    // they were cleared before the new ones were made.
    doc["root"]["components"][0]["fields"]["_RowSize"] = 1;
    content.Write("prefabs/block.json", doc.dump());
    ASSERT_TRUE(host::AuthorFile(engine, "prefabs/block.json").ok);
    EXPECT_EQ(Copies("prefabs/block.json").size(), 3u);

    // A file that no step changes keeps its own layout, however it is written.
    const std::string plain = R"({"root":{"name":"Plain","children":[{"name":"A"}]}})";
    content.Write("prefabs/plain.json", plain);
    EXPECT_FALSE(host::AuthorFile(engine, "prefabs/plain.json").written);
    EXPECT_EQ(Read("prefabs/plain.json"), plain);
}

// Tries three ways out of the content folder: climbing with dots, an absolute path, and a link
// that looks local. The file outside is a valid generator with its switch on, so accepting the
// last two paths would rewrite it and the final comparison would notice.
TEST_F(PatternGeneratorTest, PathsOutsideTheContentFolderAreRefused) {
    host_test::UniqueTempFolder outside{"viralrush-outside-"};
    const std::string text = Generator(R"("_ColoumnSize": 1, "_RowSize": 1)");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // anything reads it.
    std::ofstream(outside.path() / "block.json") << text;
    std::error_code ec;
    // The prefabs folder already exists, because the fixture wrote the template into it. Spelled
    // out, this path stays inside; only resolving the link shows where it leads.
    fs::create_directory_symlink(outside.path(), content.path() / "prefabs" / "away", ec);
    ASSERT_FALSE(ec) << ec.message();

    const std::vector<std::string> paths = {
        "../block.json", (outside.path() / "block.json").string(), "prefabs/away/block.json"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const host::AuthorReport report = host::AuthorFile(engine, path);
        EXPECT_FALSE(report.ok);
        // Exactly one error: the refusal must end the run rather than be followed by complaints
        // about the contents.
        ASSERT_EQ(report.errors.size(), 1u);
        EXPECT_NE(report.errors[0].find("stay inside"), std::string::npos);
    }
    std::ifstream in(outside.path() / "block.json");
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), text);
}

TEST_F(PatternGeneratorTest, AFileWithErrorsIsReportedAndLeftAsItWas) {
    struct Bad {
        const char* text;
        const char* error;
    };
    // Each text fails at a different stage: parsing the JSON, looking up the component type, and
    // reading a field's value. The expected error is only a fragment, so the rest of the message
    // may change freely.
    const std::vector<Bad> cases = {
        {R"({"root": {"name": "Block", )", "not valid JSON"},
        {R"({"root": {"name": "Block", "components": [{"type": "NoSuchThing"}]}})",
         "unknown component type 'NoSuchThing'"},
        {R"({"root": {"components": [{"type": "PatternGenerator",
            "fields": {"_CreatePattern": true, "_Pattern": "Hexagon"}}]}})",
         "_Pattern"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.text);
        content.Write("prefabs/bad.json", c.text);
        const host::AuthorReport report = host::AuthorFile(engine, "prefabs/bad.json");
        EXPECT_FALSE(report.ok);
        EXPECT_FALSE(report.written);
        ASSERT_FALSE(report.errors.empty());
        EXPECT_NE(report.errors[0].find(c.error), std::string::npos) << report.errors[0];
        // The third text has its switch on, so this also shows that a failed load never leads to a
        // partly generated file.
        EXPECT_EQ(Read("prefabs/bad.json"), c.text);
    }
}

// Works in the engine's own scene instead of going through AuthorFile. The template and a 2 by 2
// layout are set, so a run would ask for four copies.
TEST_F(PatternGeneratorTest, TheRunningGameNeverGenerates) {
    host::SceneObject* templ = engine.scene().CreateObject("T");
    host::SceneObject* holder = engine.scene().CreateObject("Holder");
    auto* g = holder->AddComponent<PatternGenerator>();
    g->_CreatePattern = true;
    g->_ObjTemplate = templ;
    g->_ColoumnSize = 2;
    g->_RowSize = 2;
    // Called directly, since the hook itself must refuse outside authoring. The frame after it
    // covers the ordinary update path.
    g->OnAuthoring();
    engine.Frame(1.0 / 60);
    // A run would have cleared the switch, so finding it still on shows that the generator did not
    // start at all.
    EXPECT_TRUE(g->_CreatePattern);
    EXPECT_EQ(holder->node().childCount(), 0);
}

}  // namespace
