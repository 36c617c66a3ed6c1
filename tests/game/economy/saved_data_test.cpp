/*
 * Pins down the JSON text of the save record in both directions: ToJsonText writes a record, and
 * FromJsonText returns either a record or an error message. The first tests fix the exact output
 * and the round trip, the next ones show how much variety in the input is tolerated, and the last
 * ones cover what is refused. Refusals are matched by substring, so a message may carry more
 * detail as long as the field path and the tested wording stay in it. Success is asserted before a
 * parsed field is inspected, which keeps a failed read from being used as a record.
 */
#include "game/economy/saved_data.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A fresh record with one default level entry, as the file spells it.
const char* const kFreshWithOneEntry =
    R"({"_Money":0.0,"_LevelsCompleted":0,"_ExternalLevel":1,"_BonusLevelCompleted":0,)"
    R"("_NumberOfBonusCompleted":0,"_BonusLevelInterval":4,"_IncomeIncrementLevel":1,)"
    R"("_ShootCountIncrementLevel":1,"_PostCountIncrementLevel":1,"_RatePopupState":1,)"
    R"("_LevelPassedSinceLastPopup":1,"_CompleteLevels":[{"_UnlockState":0,"_ContentID":"",)"
    R"("_StarsAcquired":0,"_IsLevelCompleted":false,"_IsLockedAsPremium":false,)"
    R"("_IsLockedAsVideoAd":false}]})";

// The numbers all differ from the defaults and from one another, so a field that is dropped or
// swapped with its neighbour breaks the equality check. Entry 0 is left at its defaults by the
// resize, and each of the three flags is true in one of the other two entries.
SavedData Sample() {
    SavedData d;
    d._Money = 1234.56f;
    d._LevelsCompleted = 7;
    d._ExternalLevel = 8;
    d._BonusLevelCompleted = 2;
    d._NumberOfBonusCompleted = 3;
    d._BonusLevelInterval = 5;
    d._IncomeIncrementLevel = 4;
    d._ShootCountIncrementLevel = 6;
    d._PostCountIncrementLevel = 9;
    d._RatePopupState = 0;
    d._LevelPassedSinceLastPopup = 11;
    d._CompleteLevels.resize(3);
    d._CompleteLevels[1] = {LevelState::Completed, "lvl-2", 3, true, false, true};
    d._CompleteLevels[2] = {LevelState::Locked, "", 0, false, true, false};
    return d;
}

TEST(SavedDataTest, FreshRecordIsWrittenCompactlyWithKeysInDeclarationOrder) {
    SavedData d;
    d._CompleteLevels.emplace_back();
    // The whole string is compared, so a moved key, an added space or a changed default fails
    // here. Some defaults are not zero, such as the bonus interval of 4.
    EXPECT_EQ(d.ToJsonText(), kFreshWithOneEntry);
}

TEST(SavedDataTest, TextReadsBackEqualFieldByField) {
    const SavedData original = Sample();
    const auto read = SavedData::FromJsonText(original.ToJsonText());
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), original);
}

// A float widened to double would print its rounding error: 1234.56f is really 1234.56005859375,
// yet "1234.56" is enough to get the same float back. Whole amounts keep a decimal part, as in
// "5.0", and the last case is the largest finite float.
TEST(SavedDataTest, MoneyIsWrittenAsTheShortestTextThatReadsBackAsTheSameFloat) {
    const struct {
        float money;
        const char* text;
    } cases[] = {{0.1f, "0.1"},      {1234.56f, "1234.56"}, {5.0f, "5.0"},
                 {2.5e3f, "2500.0"}, {1e-7f, "1e-07"},      {3.4028235e38f, "3.4028235e+38"}};
    for (const auto& c : cases) {
        SavedData d;
        d._Money = c.money;
        const std::string json = d.ToJsonText();
        // The key in front and the comma behind pin both ends of the number, so extra digits such
        // as "0.10000000149" cannot pass as "0.1". The comma is there because another key follows
        // the money.
        EXPECT_NE(json.find(std::string("\"_Money\":") + c.text + ","), std::string::npos) << json;
        const auto read = SavedData::FromJsonText(json);
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(read.value()._Money, c.money) << c.text;
    }
}

// A whole number may be spelled with a fraction of zero, so 3.0 fits an integer field, and 2E1
// reads as 20. A null content ID counts as absent and leaves the empty default, while the entry
// holding it still takes its place in the list.
TEST(SavedDataTest, AbsentKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    const auto read = SavedData::FromJsonText(
        R"({"_ExternalLevel":3.0,"_Money":2E1,"extra":[1,2],"_CompleteLevels":[{"_ContentID":null}]})");
    ASSERT_TRUE(read.ok()) << read.error();
    SavedData expected;
    expected._ExternalLevel = 3;
    expected._Money = 20;
    expected._CompleteLevels.emplace_back();
    EXPECT_EQ(read.value(), expected);
}

TEST(SavedDataTest, ReadsAnyWellFormedJsonSpelling) {
    const struct {
        std::string json;
        float money;
        std::string contentId;
    } cases[] = {
        {" {\n\t\"_Money\" : 1.5e+2 , \"_CompleteLevels\" : [ {\"_ContentID\":\"a\\\"b\"} ] }\r\n",
         150, "a\"b"},
        {R"({"_CompleteLevels":[{"_ContentID":"\u00e9\t\/\ud83d\ude00"}],"_Money":0})", 0,
         "\xC3\xA9\t/\xF0\x9F\x98\x80"},
        {R"({"x":{"y":[1,-0.5e-3,"s",true,false,null,{}]},"_Money":1E-400,)"
         R"("_CompleteLevels":[{"_ContentID":"q","extra":[[]]}]})",
         0, "q"},
        {R"({"_Money":1,"_Money":2,"_CompleteLevels":[{"_ContentID":"z"}]})", 2, "z"},
    };
    for (const auto& c : cases) {
        const auto read = SavedData::FromJsonText(c.json);
        ASSERT_TRUE(read.ok()) << c.json << " -> " << read.error();
        EXPECT_EQ(read.value()._Money, c.money) << c.json;
        // Asserted, not just expected, because the next line indexes entry 0.
        ASSERT_EQ(read.value()._CompleteLevels.size(), 1u) << c.json;
        EXPECT_EQ(read.value()._CompleteLevels[0]._ContentID, c.contentId) << c.json;
    }
}

TEST(SavedDataTest, ContentTextWithQuotesAndControlsReadsBack) {
    SavedData d;
    d._CompleteLevels.push_back({LevelState::Locked, "q\"b\\s\n\x01/\x7F", 1, false, false, false});
    const std::string json = d.ToJsonText();
    EXPECT_NE(json.find(R"("_ContentID":"q\"b\\s\n\u0001/\u007f")"), std::string::npos) << json;
    // The test holds whether char is signed or not: a byte above 0x7F is negative in the first
    // case and fails the lower bound, and in the second it fails the upper one.
    for (const char ch : json)  // all a save file may hold
        EXPECT_TRUE(ch >= 0x20 && ch <= 0x7E) << static_cast<int>(ch);
    EXPECT_EQ(SavedData::FromJsonText(json).value(), d);
}

TEST(SavedDataTest, MalformedRecordsAreRefusedNamingTheField) {
    // Syntax errors come first, among them a leading zero, a trailing comma, half a surrogate
    // pair, a raw tab and nesting 100 levels deep. Counted from zero, the stray x sits at byte 13.
    // The later cases are valid JSON with the wrong type or range, and there the path must name
    // the place, with list positions from zero: in [{},7] the 7 is _CompleteLevels[1].
    const struct {
        std::string json;
        const char* error;
    } cases[] = {
        {"", "not valid JSON"},
        {R"({"_Money":1)", "not valid JSON"},
        {R"({"_Money":1} x)", "not valid JSON (at byte 13)"},
        {R"({"_Money":01})", "not valid JSON"},
        {R"({"_Money":"lots)", "not valid JSON"},
        {R"({"_Money":1,})", "not valid JSON"},
        {R"({"a":"\ud800"})", "not valid JSON"},
        {"{\"a\":\"tab\there\"}", "not valid JSON"},
        {R"({"_CompleteLevels":[{"_ContentID":"x",}]})", "not valid JSON"},
        {std::string(200, '[') + std::string(200, ']'), "not valid JSON"},
        {"{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}", "not valid JSON"},
        {"[1,2]", "expected a JSON object"},
        {R"({"_Money":"lots"})", "_Money: expected a number"},
        {R"({"_Money":1e39})", "_Money: out of the float range"},
        {R"({"_LevelsCompleted":2.5})", "_LevelsCompleted: expected a whole number"},
        {R"({"_ExternalLevel":3000000000})", "_ExternalLevel: out of the 32-bit range"},
        {R"({"_RatePopupState":-3000000000})", "_RatePopupState: out of the 32-bit range"},
        {R"({"_CompleteLevels":{}})", "_CompleteLevels: expected a list"},
        {R"({"_CompleteLevels":[{},7]})", "_CompleteLevels[1]: expected an object"},
        {R"({"_CompleteLevels":[{"_UnlockState":3}]})", "_CompleteLevels[0]._UnlockState"},
        {R"({"_CompleteLevels":[{"_IsLevelCompleted":1}]})",
         "_CompleteLevels[0]._IsLevelCompleted: expected true or false"},
        {R"({"_CompleteLevels":[{"_ContentID":5}]})",
         "_CompleteLevels[0]._ContentID: expected a string"},
        // A nested object's long key must not clobber the name of the field being reported.
        {R"({"_CompleteLevels":[{"_ContentID":{"a key too long for the small string buffer":1}}]})",
         "_CompleteLevels[0]._ContentID: expected a string"},
        {R"({"_Money":{"another key too long for the small string buffer":[1]}})",
         "_Money: expected a number"},
    };
    for (const auto& c : cases) {
        const auto read = SavedData::FromJsonText(c.json);
        ASSERT_FALSE(read.ok()) << c.json;
        EXPECT_NE(read.error().find(c.error), std::string::npos)
            << c.json << " -> " << read.error();
    }
}

// Values the game never writes are damage (or an edit the derived values cannot hold), refused
// like a broken field; the values at the edges of what it writes still read.
TEST(SavedDataTest, ValuesTheGameNeverWritesAreRefusedNamingTheField) {
    const struct {
        std::string json;
        const char* error;
    } refused[] = {
        {R"({"_Money":-0.5})", "_Money: a negative amount"},
        {R"({"_LevelsCompleted":-1})", "_LevelsCompleted: -1 is below 0"},
        {R"({"_ExternalLevel":0})", "_ExternalLevel: 0 is below 1"},
        {R"({"_ExternalLevel":-3})", "_ExternalLevel: -3 is below 1"},
        {R"({"_BonusLevelCompleted":-1})", "_BonusLevelCompleted"},
        {R"({"_NumberOfBonusCompleted":-2})", "_NumberOfBonusCompleted"},
        {R"({"_IncomeIncrementLevel":0})", "_IncomeIncrementLevel: 0 is below 1"},
        {R"({"_ShootCountIncrementLevel":46342})", "_ShootCountIncrementLevel: 46342 is above"},
        {R"({"_PostCountIncrementLevel":2147483647})", "_PostCountIncrementLevel"},
        {R"({"_LevelPassedSinceLastPopup":-1})", "_LevelPassedSinceLastPopup"},
        {R"({"_CompleteLevels":[{},{"_StarsAcquired":-1}]})", "_CompleteLevels[1]._StarsAcquired"},
    };
    for (const auto& c : refused) {
        const auto read = SavedData::FromJsonText(c.json);
        ASSERT_FALSE(read.ok()) << c.json;
        EXPECT_NE(read.error().find(c.error), std::string::npos)
            << c.json << " -> " << read.error();
        // This phrase is what tells a refused value apart from the type and range errors of the
        // test above.
        EXPECT_NE(read.error().find("never writes"), std::string::npos) << read.error();
    }
    // Negative zero reads because it is not less than zero. An upgrade level of 46341 is the last
    // one accepted, as 46342 is refused above. The bonus interval and the popup state may be
    // negative, unlike the counters.
    const std::string edges[] = {
        R"({"_Money":0.0,"_LevelsCompleted":0,"_ExternalLevel":1,"_IncomeIncrementLevel":1})",
        R"({"_Money":-0.0,"_ExternalLevel":2147483647,"_LevelsCompleted":2147483647})",
        R"({"_IncomeIncrementLevel":46341,"_ShootCountIncrementLevel":46341,)"
        R"("_PostCountIncrementLevel":46341,"_BonusLevelInterval":-4,"_RatePopupState":-1})",
    };
    for (const std::string& json : edges) {
        const auto read = SavedData::FromJsonText(json);
        EXPECT_TRUE(read.ok()) << json << " -> " << read.error();
    }
}

TEST(SavedDataTest, ParseErrorsDoNotQuoteTheText) {
    // The misplaced word comes right after the key, so a message that quoted the text near the
    // error would contain "secret".
    const auto read = SavedData::FromJsonText(R"({"_Money":12,"secret-looking" oops})");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().find("secret"), std::string::npos) << read.error();
}

}  // namespace
