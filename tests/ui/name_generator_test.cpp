/*
 * Tests the component that loads name lists from a JSON file in the content folder and hands out
 * random names. Two random streams decide a name: the global one picks its form, and the
 * component's own, seeded from the current second, picks the words. The tests fix both by seeding
 * the global stream and injecting the second, then compare with names that Expected computes from
 * a copy of the loaded lists. A draw moves the global stream on, so a test reseeds it before
 * comparing from the start again.
 */
#include "ui/name_generator.h"

#include <cmath>
#include <limits>
#include <regex>
#include <set>

#include "host/engine_fixture.h"
#include "host/temp_data_folder.h"
#include "ui/name_types.h"

namespace {

struct Form {
    Sex sex;
    int middle;
    bool isInital;
};
// The four forms in the order the form draw (1 to 4) numbers them.
constexpr Form kForms[] = {
    {Sex::Male, 1, true}, {Sex::Female, 1, true}, {Sex::Female, 0, false}, {Sex::Male, 0, false}};

// Each first name has three letters, so a name without an initial is four characters long with its
// trailing space; the shape test depends on that length.
constexpr char kNames[] =
    R"({"boys": ["Tom", "Bob", "Sam", "Max"], "girls": ["Ann", "Eve", "Ida"], "last": ["Ng"]})";

class NameGeneratorTest : public testing_support::EngineTest {
  protected:
    // The file and folder must be in place before a test activates the component, because that is
    // when the lists are loaded. The seed matches the default that Expected assumes.
    NameGeneratorTest() {
        RegisterNameTypes();
        content.Write("names.json", kNames);
        engine.SetContentFolder(content.path());
        util::Random::SeedGlobal(1234);
    }
    // The global generator outlives the test, so its default seed is put back for whichever test
    // runs next.
    ~NameGeneratorTest() override { util::Random::SeedGlobal(util::Random::kDefaultSeed); }

    NameGenerator* MakeGenerator() {
        auto* g = Make("names")->AddComponent<NameGenerator>();
        // The lambda reads the member when it is called, so a test can change the second after the
        // generator exists.
        g->SetSecondSource([this] { return second; });
        return g;
    }

    // What the generator must give for `seed` and the next form draws of a global generator
    // seeded with `globalSeed`.
    std::vector<std::string> Expected(const NameGenerator& g, std::uint32_t seed, int count,
                                      std::uint32_t globalSeed = 1234) const {
        RandomName copy = g.nameGen;
        copy.rand = util::Random(seed);
        util::Random forms(globalSeed);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            // Range excludes its upper bound, so it gives 1 to 4; a draw of 3 selects kForms[2], a
            // female name without an initial.
            const Form& f = kForms[forms.Range(1, 5) - 1];
            names.push_back(copy.Generate(f.sex, f.middle, f.isInital, false));
        }
        return names;
    }

    host_test::TempDataFolder content;
    int second = 17;
};

TEST_F(NameGeneratorTest, LoadsTheNamesFileFromTheContentFolder) {
    NameGenerator* g = MakeGenerator();
    EXPECT_EQ(g->nameGen.Male, (std::vector<std::string>{"Tom", "Bob", "Sam", "Max"}));
    EXPECT_EQ(g->nameGen.Female, (std::vector<std::string>{"Ann", "Eve", "Ida"}));
    EXPECT_EQ(g->nameGen.Last, (std::vector<std::string>{"Ng"}));
}

TEST_F(NameGeneratorTest, NamesComeInTheFourFormsWithoutLastNames) {
    NameGenerator* g = MakeGenerator();
    const std::regex forms("(Tom|Bob|Sam|Max|Ann|Eve|Ida) ([A-Z]\\. )?");
    std::set<int> shapes;
    for (const auto& name : g->GetRandomName(200)) {
        ASSERT_TRUE(std::regex_match(name, forms)) << "'" << name << "'";
        const bool female =
            name.rfind("Ann", 0) == 0 || name.rfind("Eve", 0) == 0 || name.rfind("Ida", 0) == 0;
        // Packs sex and initial into 0 to 3: "Tom " gives 0, "Tom A. " gives 1, "Eve " gives 2 and
        // "Eve A. " gives 3.
        shapes.insert((female ? 2 : 0) + (name.size() > 4 ? 1 : 0));
    }
    EXPECT_EQ(shapes.size(), 4u);  // all four forms occur
}

TEST_F(NameGeneratorTest, SingleNameIsSeededWithTheCurrentSecond) {
    NameGenerator* g = MakeGenerator();
    const std::string a = g->GetRandomName();
    EXPECT_EQ(a, Expected(*g, 17, 1)[0]);

    // Another generator in the same second, with the same form drawn, gives the same name.
    util::Random::SeedGlobal(1234);
    NameGenerator* other = MakeGenerator();
    EXPECT_EQ(other->GetRandomName(), a);

    second = 42;
    util::Random::SeedGlobal(1234);
    EXPECT_EQ(g->GetRandomName(), Expected(*g, 42, 1)[0]);
}

TEST_F(NameGeneratorTest, GivenValueIsTruncatedAndAddedToTheSecond) {
    NameGenerator* g = MakeGenerator();
    // The fraction is cut toward zero (3.9 gives 3, so 17 + 3 = 20; -2.7 gives -2, so 15), NaN
    // counts as 0, and values beyond int are clamped before the sum. A negative sum wraps: -3
    // becomes 4294967293.
    const struct {
        float random;
        std::uint32_t seed;
    } cases[] = {
        {3.9f, 20},
        {-2.7f, 15},
        {-20.0f, static_cast<std::uint32_t>(-3)},
        {std::nanf(""), 17},
        {1e20f, static_cast<std::uint32_t>(17LL + std::numeric_limits<int>::max())},
        {-1e20f, static_cast<std::uint32_t>(17LL + std::numeric_limits<int>::min())},
    };
    for (const auto& c : cases) {
        // Expected starts from a fresh 1234 stream, so the global one must return there before
        // each case.
        util::Random::SeedGlobal(1234);
        EXPECT_EQ(g->GetRandomName(c.random), Expected(*g, c.seed, 1)[0]) << c.random;
    }
}

TEST_F(NameGeneratorTest, ListSharesOneGeneratorAndDrawsAFormPerName) {
    NameGenerator* g = MakeGenerator();
    EXPECT_EQ(g->GetRandomName(9), Expected(*g, 17, 9));
    EXPECT_TRUE(g->GetRandomName(0).empty());
    EXPECT_TRUE(g->GetRandomName(-5).empty());
}

TEST_F(NameGeneratorTest, MalformedNamesFileIsReportedAndNamesStayEmpty) {
    // Replaces the fixture's file before the component reads it. The 'boys' list is valid, yet it
    // must not be kept when 'girls' is not.
    content.Write("names.json", R"({"boys": ["Tom"], "girls": 4})");
    host::LogCapture log;
    NameGenerator* g = MakeGenerator();
    ASSERT_EQ(log.Count(host::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("names.json"));
    EXPECT_TRUE(log.Contains("'girls' must be an array"));
    EXPECT_TRUE(g->nameGen.Male.empty());
    EXPECT_EQ(g->GetRandomName(), "");
    EXPECT_EQ(g->GetRandomName(3), (std::vector<std::string>{"", "", ""}));
}

TEST_F(NameGeneratorTest, EmptyListsAndMissingFilesAreLogged) {
    content.Write("names.json", R"({"boys": ["Tom"]})");
    {
        host::LogCapture log;
        MakeGenerator();
        EXPECT_EQ(log.Count(host::LogLevel::Error), 0);
        EXPECT_TRUE(log.Contains("no names under 'girls'"));
        EXPECT_TRUE(log.Contains("no names under 'last'"));
    }
    std::filesystem::remove(content.path() / "names.json");
    host::LogCapture log;
    MakeGenerator();
    EXPECT_TRUE(log.Contains("names.json: the names file does not exist"));
}

TEST_F(NameGeneratorTest, NamesFileOutsideTheContentFolderIsRefused) {
    for (const char* path : {"../names.json", "/etc/hostname"}) {
        auto* object = Make("names");
        // While the object is inactive the path can still be changed; activating it starts the
        // load, inside the log capture.
        object->SetActive(false);
        auto* g = object->AddComponent<NameGenerator>();
        g->_NamesFile = path;
        host::LogCapture log;
        object->SetActive(true);
        EXPECT_TRUE(log.Contains("must be a relative path inside the content folder")) << path;
        EXPECT_TRUE(g->nameGen.Male.empty());
    }
}

}  // namespace
