/*
 * Tests the name builder on its own: which list each part comes from, the order of its random
 * draws, the bounds of a batch of names, and the loading of the three lists from JSON. The
 * draw-order tests give a second generator the same seed and repeat the expected draws by hand, so
 * adding, dropping or reordering a draw in the builder shifts what follows and fails them. The
 * tests of bad files begin with filled lists, to show that a failed load leaves them alone.
 */
#include "ui/random_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "host/temp_data_folder.h"

namespace {

RandomName Lists() {
    RandomName n;
    n.Male = {"Tom", "Bob", "Sam"};
    n.Female = {"Ann", "Eve"};
    n.Last = {"Ng", "Roe"};
    return n;
}

// One argument set for Generate, with a pattern that the whole result must match, spaces included.
struct GenerateCase {
    Sex sex;
    int middle;
    bool isInital;
    bool getLast;
    const char* pattern;
};

// Without a last name the result keeps the space after its final part. Middle names come from the
// same list as the first name, and with no middle parts the initials flag changes nothing.
TEST(RandomNameTest, GenerateBuildsEachFormFromTheRightLists) {
    const GenerateCase cases[] = {
        {Sex::Male, 0, false, false, "(Tom|Bob|Sam) "},
        {Sex::Female, 0, false, false, "(Ann|Eve) "},
        {Sex::Male, 1, true, false, "(Tom|Bob|Sam) [A-Z]\\. "},
        {Sex::Female, 2, true, false, "(Ann|Eve) [A-Z]\\. [A-Z]\\. "},
        {Sex::Female, 2, false, false, "(Ann|Eve) (Ann|Eve) (Ann|Eve) "},
        {Sex::Male, 1, false, true, "(Tom|Bob|Sam) (Tom|Bob|Sam) (Ng|Roe)"},
        {Sex::Female, 0, true, true, "(Ann|Eve) (Ng|Roe)"},
    };
    RandomName n = Lists();
    for (const auto& c : cases) {
        for (int i = 0; i < 20; ++i) {
            const std::string name = n.Generate(c.sex, c.middle, c.isInital, c.getLast);
            EXPECT_TRUE(std::regex_match(name, std::regex(c.pattern)))
                << c.pattern << " vs '" << name << "'";
        }
    }
}

TEST(RandomNameTest, GenerateDrawsFirstThenLastThenMiddleParts) {
    RandomName n = Lists();
    n.rand = util::Random(42);
    util::Random mirror(42);
    // Range excludes its upper bound, so these limits are the list sizes and the 26 letters. Each
    // call moves the mirror on by one draw.
    auto male = [&] { return n.Male[static_cast<size_t>(mirror.Range(0, 3))]; };
    auto last = [&] { return n.Last[static_cast<size_t>(mirror.Range(0, 2))]; };
    auto initial = [&] { return std::string(1, static_cast<char>('A' + mirror.Range(0, 26))); };

    // Separate statements fix the draw order; within a single sum the operands could be evaluated
    // in another order.
    const std::string first1 = male();
    const std::string last1 = last();
    const std::string initial1 = initial();
    EXPECT_EQ(n.Generate(Sex::Male, 1, true, true), first1 + " " + initial1 + ". " + last1);

    // The last name is drawn even when it is not used, so the middle name comes after it.
    const std::string first2 = male();
    last();
    const std::string middle2 = male();
    EXPECT_EQ(n.Generate(Sex::Male, 1, false, false), first2 + " " + middle2 + " ");
}

TEST(RandomNameTest, EveryInitialLetterCanOccur) {
    RandomName n = Lists();
    std::set<char> seen;
    // With 3000 draws the chance that one of the 26 letters never turns up is negligible.
    for (int i = 0; i < 3000; ++i) {
        const std::string name = n.Generate(Sex::Female, 1, true, false);
        // Both female names have three letters, so the initial stands at index 4, as in "Ann Q. ".
        seen.insert(name[4]);
    }
    EXPECT_EQ(seen.size(), 26u);
    EXPECT_EQ(*seen.begin(), 'A');
    EXPECT_EQ(*seen.rbegin(), 'Z');
}

TEST(RandomNameTest, EmptyListsGiveEmptyPartsInsteadOfFailing) {
    RandomName n;
    n.Female = {"Ann"};
    // Without a first name the initial is dropped too. An empty last list alone, as in the next
    // check, still leaves the first name and its space.
    EXPECT_EQ(n.Generate(Sex::Male, 1, true, true), "");
    EXPECT_EQ(n.Generate(Sex::Female, 0, false, true), "Ann ");
    EXPECT_EQ(n.RandomNames(2, 0, Sex::Male), (std::vector<std::string>{"", ""}));
}

TEST(RandomNameTest, RandomNamesHonoursCountSexInitialsAndMiddleBound) {
    RandomName n = Lists();
    EXPECT_TRUE(n.RandomNames(0, 2).empty());
    EXPECT_TRUE(n.RandomNames(-4, 2).empty());

    const auto females = n.RandomNames(50, 2, Sex::Female, true);
    ASSERT_EQ(females.size(), 50u);
    // The middle bound is inclusive: 2 allows "Ann " (4 characters), "Ann Q. " (7) and "Ann Q. R.
    // " (10).
    std::set<size_t> lengths;
    for (const auto& name : females) {
        EXPECT_TRUE(std::regex_match(name, std::regex("(Ann|Eve) ([A-Z]\\. ){0,2}"))) << name;
        lengths.insert(name.size());
    }
    EXPECT_EQ(lengths, (std::set<size_t>{4, 7, 10}));  // 0, 1 and 2 middle parts all occur

    // A negative bound acts as zero, and with no sex given either first-name list may supply the
    // name.
    for (const auto& name : n.RandomNames(20, -3, std::nullopt, false)) {
        EXPECT_TRUE(std::regex_match(name, std::regex("(Tom|Bob|Sam|Ann|Eve) "))) << name;
    }
}

TEST(RandomNameTest, RandomNamesDrawsSexThenInitialsThenMiddleCount) {
    RandomName n = Lists();
    n.rand = util::Random(7);
    const std::vector<std::string> names = n.RandomNames(5, 1);

    RandomName expected = Lists();
    expected.rand = util::Random(7);
    for (const auto& name : names) {
        // One stream serves both these choices and the name itself, so the three draws must come
        // in this order and before Generate, once per name.
        const Sex sex = static_cast<Sex>(expected.rand.Range(0, 2));
        const bool initials = expected.rand.Range(0, 2) == 1;
        // The inclusive bound of 1 becomes an exclusive limit of 2, giving 0 or 1 middle parts.
        const int middle = expected.rand.Range(0, 2);
        EXPECT_EQ(name, expected.Generate(sex, middle, initials, false));
    }
}

class FillFieldsTest : public ::testing::Test {
  protected:
    std::filesystem::path Write(const std::string& text) {
        folder.Write("names.json", text);
        return folder.path() / "names.json";
    }
    host_test::TempDataFolder folder;
};

// The 'girls' key is absent, so the names that Lists put there are cleared rather than kept.
TEST_F(FillFieldsTest, CopiesTheThreeArraysAndEmptiesAbsentKeys) {
    RandomName n = Lists();
    ASSERT_TRUE(n.FillFields(Write(R"({"boys": ["Al", "Bo"], "last": ["Kay"]})")).ok());
    EXPECT_EQ(n.Male, (std::vector<std::string>{"Al", "Bo"}));
    EXPECT_TRUE(n.Female.empty());
    EXPECT_EQ(n.Last, (std::vector<std::string>{"Kay"}));
}

TEST_F(FillFieldsTest, BadFilesAreReportedByNameAndLeaveTheListsAlone) {
    // 1e400 is too large for a double and fails the parse, although no list uses that key. In the
    // 'girls' case the entry index counts from 0, and the valid 'boys' list must not be stored
    // either.
    const struct {
        const char* text;
        const char* fragment;
    } cases[] = {
        {R"({"boys": ["Al",)", "not valid JSON"},
        {"", "not valid JSON"},
        {R"({"boys": ["Al"], "x": 1e400})", "not valid JSON"},
        {R"(["Al"])", "must be a JSON object"},
        {R"({"boys": "Al"})", "'boys' must be an array of strings"},
        {R"({"boys": ["Al"], "girls": ["Di", 3]})", "'girls' entry 1 must be a string"},
        {R"({"last": {"a": "b"}})", "'last' must be an array"},
    };
    for (const auto& c : cases) {
        RandomName n = Lists();
        const auto result = n.FillFields(Write(c.text));
        ASSERT_FALSE(result.ok()) << c.text;
        EXPECT_NE(result.error().find("names.json"), std::string::npos) << result.error();
        EXPECT_NE(result.error().find(c.fragment), std::string::npos) << result.error();
        EXPECT_EQ(n.Male, Lists().Male);
        EXPECT_EQ(n.Female, Lists().Female);
        EXPECT_EQ(n.Last, Lists().Last);
    }
}

TEST_F(FillFieldsTest, MissingFileOrFolderIsAnError) {
    RandomName n = Lists();
    const auto missing = n.FillFields(folder.path() / "absent.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("absent.json"), std::string::npos);
    EXPECT_NE(missing.error().find("does not exist"), std::string::npos);

    // The folder exists, so this gets past the existence check and fails on the file type instead.
    const auto directory = n.FillFields(folder.path());
    ASSERT_FALSE(directory.ok());
    EXPECT_NE(directory.error().find("not a regular file"), std::string::npos);
    EXPECT_EQ(n.Male, Lists().Male);
}

TEST(RandomNameShippedFileTest, TheContentNamesFileLoadsWithEveryList) {
    RandomName n;
    const auto loaded =
        n.FillFields(std::filesystem::path(VIRALRUSH_SOURCE_DIR) / "content" / "names.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_GE(n.Male.size(), 100u);
    EXPECT_GE(n.Female.size(), 100u);
    EXPECT_GE(n.Last.size(), 100u);
    for (const auto* list : {&n.Male, &n.Female, &n.Last}) {
        for (const auto& name : *list) {
            EXPECT_FALSE(name.empty());
            // Accepts 0x21 to 0x7E, so spaces, control characters and the bytes of accented UTF-8
            // letters are rejected.
            EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](unsigned char ch) {
                return ch >= 0x21 && ch < 0x7F;
            })) << name;
        }
    }
}

}  // namespace
