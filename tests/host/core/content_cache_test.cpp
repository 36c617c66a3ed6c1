/*
 * Checks that ContentCache hands out one shared parsed document for as long as a file's bytes are
 * unchanged, and that failures are reported and never cached. Tests write files into a temporary
 * content folder, load them through the cache, and read the outcome from the returned pointer and
 * the error list. The last test goes through engine.LoadScene() to show that a scene load sees new
 * bytes too.
 */
#include "host/core/content_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/engine_fixture.h"
#include "host/temp_content_folder.h"

namespace {

class ContentCacheTest : public testing_support::EngineTest {
  protected:
    // The relative path is passed twice: joined to the folder it says what to open, and alone it
    // is the name that errors carry.
    std::shared_ptr<const nlohmann::json> Load(const std::string& relative,
                                               std::vector<host::LoadError>& errors) {
        return host::ContentCache::Current().Load(content.path() / relative, relative, errors);
    }

    // Needs the engine of the base fixture, which is constructed before this member.
    host_test::TempContentFolder content{engine};
};

TEST_F(ContentCacheTest, KeepsTheDocumentWhileTheBytesStayTheSame) {
    content.Write("prefabs/a.json", R"({"root": {"name": "A"}})");
    std::vector<host::LoadError> errors;
    const auto first = Load("prefabs/a.json", errors);
    // Read after the first load, so an unchanged count below means that the second load parsed
    // nothing.
    const size_t parses = host::ContentCache::Current().parseCount();
    const auto second = Load("prefabs/a.json", errors);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(host::ContentCache::Current().parseCount(), parses);

    // The same length and a different byte: parsed again.
    content.Write("prefabs/a.json", R"({"root": {"name": "B"}})");
    const auto changed = Load("prefabs/a.json", errors);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ((*changed)["root"]["name"], "B");
    EXPECT_EQ((*first)["root"]["name"], "A");  // a holder keeps the document it was given
    EXPECT_TRUE(errors.empty());
}

TEST_F(ContentCacheTest, BadOrMissingFilesAreErrorsAndAreNotKept) {
    content.Write("prefabs/a.json", R"({"root": {"name": "A"}})");
    std::vector<host::LoadError> errors;
    // A good document is cached first, so the failures below also show that the cache does not
    // fall back to it once the file is broken.
    ASSERT_NE(Load("prefabs/a.json", errors), nullptr);

    content.Write("prefabs/a.json", R"({"root": )");
    EXPECT_EQ(Load("prefabs/a.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "prefabs/a.json");
    EXPECT_NE(errors[0].message.find("bad JSON"), std::string::npos) << errors[0].message;
    EXPECT_EQ(Load("prefabs/a.json", errors), nullptr);  // the bad text is not kept either
    // Load() appends to the list, so the repeated failure makes two; later steps clear it to count
    // from zero.
    EXPECT_EQ(errors.size(), 2u);

    // A number too large for a double is bad JSON too, not an uncaught error.
    errors.clear();
    // The largest double is about 1.8e308. The error must quote the number, so that an author can
    // find it in the file.
    content.Write("prefabs/a.json", R"({"root": {"name": "A", "x": 1e400}})");
    EXPECT_EQ(Load("prefabs/a.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("bad JSON"), std::string::npos) << errors[0].message;
    EXPECT_NE(errors[0].message.find("1e400"), std::string::npos) << errors[0].message;

    errors.clear();
    EXPECT_EQ(Load("prefabs/missing.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("cannot open"), std::string::npos) << errors[0].message;

    errors.clear();
    EXPECT_EQ(Load("prefabs", errors), nullptr);  // a folder is no content file
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ContentCacheTest, AReloadedSceneShowsTheFileAsItIsNow) {
    content.WriteScene("s", R"({"objects": [{"name": "Before"}]})");
    ASSERT_TRUE(engine.LoadScene("s").empty());
    ASSERT_NE(scene().Find("Before", true), nullptr);

    // "After!" is as long as "Before", so the file size alone cannot reveal the change.
    content.WriteScene("s", R"({"objects": [{"name": "After!"}]})");
    ASSERT_TRUE(engine.LoadScene("s").empty());
    EXPECT_EQ(scene().Find("Before", true), nullptr);
    EXPECT_NE(scene().Find("After!", true), nullptr);
}

}  // namespace
