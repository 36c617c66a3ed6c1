/*
 * Checks how TileChilds gives the tiles under it their multiplier, requirement, name, labels,
 * colour and place by child index. Most tests build a small holder with Holder(n), fill in its
 * fields, and only then call Activate(), since the layout reads what is set by that time. Tile(k)
 * and TileObject(k) then show what child k received. The last test lays out a real prefab instead
 * and stores the instance in holderObject, so that the same helpers read it.
 */
#include "game/track/tile_childs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "game/track/end_section_fixture.h"
#include "host/core/engine.h"
#include "host/core/log.h"

namespace {

using track_test::EndSectionTest;

// The complete list a rebuild through _Set must produce; the shipped prefab is held to its first
// ten entries.
const std::vector<int> kRequirements = {
    20,   30,   50,   70,   100,  130,  160,  200,  240,  280,  320,  370,  420,  470,  520,
    570,  630,  690,  750,  810,  870,  930,  1000, 1070, 1140, 1210, 1280, 1350, 1420, 1500,
    1580, 1660, 1740, 1820, 1900, 1980, 2060, 2150, 2240, 2330, 2420, 2510, 2600, 2690, 2780};

const util::Color kBlue{0, 0, 1, 1};
const util::Color kPink{1, 0.5f, 0.5f, 1};

TEST_F(EndSectionTest, DefaultHolderLaysOutThreeTilesWithTheirMultipliersNamesAndColours) {
    TileChilds* holder = Holder(3);
    holder->_Requirements = {20, 30, 50};
    holder->colors = {kBlue, kPink};
    Activate();
    Frames(1);

    // Tile k gets (10 + 2k) / 10, so the third one gets 14 / 10 = 1.4. The name and the label drop
    // a zero decimal: 1.0 shows as "1" and "X1".
    const std::vector<float> multipliers = {1.0f, 1.2f, 1.4f};
    const std::vector<std::string> names = {"1", "1.2", "1.4"};
    const std::vector<std::string> labels = {"X1", "X1.2", "X1.4"};
    const std::vector<std::string> requirements = {"20", "30", "50"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Tile(k)._Multiplier, multipliers[k]);  // exactly the float 1.2, not 1.20000005
        EXPECT_EQ(Tile(k)._Requirement, static_cast<float>(holder->_Requirements[k]));
        EXPECT_EQ(Tile(k)._TileParent.get(), holder);
        EXPECT_EQ(TileObject(k).name(), names[k]);
        EXPECT_EQ(Text(Tile(k)._MultiplierText), labels[k]);
        EXPECT_EQ(Text(Tile(k)._Text), requirements[k]);
        // Each tile sits 2 higher and 6 further than the one before, which puts the third at {0,
        // 4, 12}.
        const util::Vec3 at = TileObject(k).node().localPosition();
        EXPECT_EQ(at, (util::Vec3{0, 2.0f * k, 6.0f * k}));
    }
    // The sprite colours come from `colors` at the sprite alpha and cycle through them.
    const std::vector<util::Color> expected = {{0, 0, 1, 0.5f}, {1, 0.5f, 0.5f, 0.5f}};
    EXPECT_EQ(holder->spriteColors, expected);
    const std::vector<util::Color> tileColours = {expected[0], expected[1], expected[0]};
    for (int k = 0; k < 3; ++k) {
        const auto* sprite = TileObject(k).GetComponentInChildren<host::SpriteRenderer>();
        EXPECT_EQ(sprite->color, tileColours[k]) << k;
    }
    // Counts tiles coloured, not distinct colours: two colours served three tiles. The next
    // multiplier is kept in tenths, 10 + 3 * 2 = 16, and would give a fourth tile 1.6.
    EXPECT_EQ(holder->ColoursUsed(), 3);
    EXPECT_FLOAT_EQ(holder->NextMultiplier(), 16);
}

struct RoundingCase {
    // In tenths, as the holder stores it: 25 stands for a tile multiplier of 2.5.
    float first;  // _Multiplier
    float multiplier;
    const char* name;
};

class MultiplierRoundingTest : public EndSectionTest,
                               public ::testing::WithParamInterface<RoundingCase> {};

// 12.5 -> 1.25 is a half and goes to the even digit; 1.15f is just below 1.15 once widened, which
// the single-precision product 11.5f would hide.
TEST_P(MultiplierRoundingTest, RoundsToOneDecimalHalfToEvenInDoublePrecision) {
    const RoundingCase& c = GetParam();
    TileChilds* holder = Holder(1);
    holder->_Multiplier = c.first;
    holder->_Requirements = {20};
    Activate();
    EXPECT_EQ(Tile(0)._Multiplier, c.multiplier);
    EXPECT_EQ(TileObject(0).name(), c.name);
}

// Rounding halves up would turn 12.5 into 1.3, and cutting off would turn 13.5 into 1.3, so the
// first two cases together rule out both. 10.4 checks that a multiplier rounded to a whole number
// loses its decimal in the name.
INSTANTIATE_TEST_SUITE_P(Cases, MultiplierRoundingTest,
                         ::testing::Values(RoundingCase{12.5f, 1.2f, "1.2"},
                                           RoundingCase{13.5f, 1.4f, "1.4"},
                                           RoundingCase{11.5f, 1.1f, "1.1"},
                                           RoundingCase{10.4f, 1.0f, "1"},
                                           RoundingCase{25, 2.5f, "2.5"}));

// _Set works as a one-time switch: the next frame rebuilds everything from the holder's settings
// and clears it.
TEST_F(EndSectionTest, AuthoringSwitchRebuildsRequirementsColoursAndLayoutOnce) {
    TileChilds* holder = Holder(2);
    holder->_Requirements = {5, 6};
    holder->colors = {kPink};
    holder->spriteColors = {kBlue, kBlue};  // stale authoring data, long enough to be kept
    holder->_SpriteAlpha = 0.25f;
    holderObject->node().SetPosition({1, 3, 50});
    Activate();
    EXPECT_EQ(Tile(1)._Requirement, 6);
    EXPECT_EQ(TileObject(0).node().localPosition(), (util::Vec3{0, 0, 0}));

    holder->_Set = true;
    // The rebuild has to count from the start again. Carried on from 99, the tiles would get 9.9
    // and 10.1, not the 1.2 expected of the second one below.
    SetField(*holder, "multiplier", 99);
    Frames(1);
    EXPECT_FALSE(holder->_Set);
    EXPECT_EQ(holder->_Requirements, kRequirements);
    // One entry per colour, with _SpriteAlpha as its alpha; both old blue entries are gone.
    EXPECT_EQ(holder->spriteColors, (std::vector<util::Color>{{1, 0.5f, 0.5f, 0.25f}}));
    EXPECT_EQ(Tile(0)._Requirement, 20);
    EXPECT_EQ(Tile(1)._Requirement, 30);
    EXPECT_EQ(Tile(1)._Multiplier, 1.2f);
    // Unlike the first layout, which began at zero, the rebuild begins at the holder's own x and y
    // with z at 0. The second tile adds the usual step: {1, 3 + 2, 0 + 6}.
    EXPECT_EQ(TileObject(0).node().localPosition(), (util::Vec3{1, 3, 0}));
    EXPECT_EQ(TileObject(1).node().localPosition(), (util::Vec3{1, 5, 6}));

    // Cleared: the next frame lays nothing out again.
    TileObject(0).node().SetLocalPosition({9, 9, 9});
    Frames(1);
    EXPECT_EQ(TileObject(0).node().localPosition(), (util::Vec3{9, 9, 9}));
}

TEST_F(EndSectionTest, TooFewRequirementsOrNoColoursAreReportedAndTheRestIsLaidOut) {
    TileChilds* holder = Holder(3);
    holder->_Requirements = {20, 30};
    host::SceneObject& third = TileObject(2);
    // A value no layout would write, so finding it afterwards proves that the tile without a
    // requirement was left alone rather than set to zero.
    third.GetComponent<BonusTile>()->_Requirement = 77;
    // A child without a tile is placed and named too.
    Make("Scenery", holderObject);
    host::LogCapture log;
    Activate();
    // The message counts tiles from one, so index 2 is reported as tile 3.
    EXPECT_TRUE(log.Contains("has 2 _Requirements for tile 3"));
    EXPECT_TRUE(log.Contains("has no colors"));
    EXPECT_EQ(Tile(1)._Requirement, 30);
    EXPECT_EQ(Tile(2)._Requirement, 77);
    EXPECT_EQ(Tile(2)._Multiplier, 1.4f);
    // The child without a tile still takes its turn in the count: index 3 gives 16 / 10 for the
    // name and three steps of {0, 2, 6} for the place.
    EXPECT_EQ(TileObject(3).name(), "1.6");
    EXPECT_EQ(TileObject(3).node().localPosition(), (util::Vec3{0, 6, 18}));
}

// The shipped end section, as every level copies it.
TEST_F(EndSectionTest, ShippedEndSectionHasTenTilesWithPostsAndTheFirstTenRequirements) {
    // Must come before LoadPrefab, whose path is relative to the content folder.
    engine.SetContentFolder(std::filesystem::path(VIRALRUSH_SOURCE_DIR) / "content");
    std::vector<host::LoadError> errors;
    host::SceneObject* templ = engine.LoadPrefab("prefabs/end_system.json", errors);
    ASSERT_NE(templ, nullptr);
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    Play(10);
    // Opened before the instance is made, so that warnings from its set-up are caught as well.
    host::LogCapture log;
    holderObject = host::Instantiate(*templ);
    Frames(1);
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 0);  // a clean set-up

    ASSERT_EQ(holderObject->node().childCount(), 10);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const BonusTile& tile = Tile(k);
        EXPECT_EQ(TileObject(k).tag(), "Bonus");
        EXPECT_NE(TileObject(k).GetComponent<host::BoxCollider>(), nullptr);
        EXPECT_EQ(tile._Requirement, static_cast<float>(kRequirements[k]));
        // Dividing in double and narrowing once gives the float nearest to the decimal, which is
        // why an exact comparison holds.
        EXPECT_EQ(tile._Multiplier, static_cast<float>(std::rint(10 + 2 * k) / 10.0));
        EXPECT_NE(tile._Gate.get(), nullptr);
        EXPECT_EQ(Text(tile._Text), std::to_string(kRequirements[k]));
        // Without this, a tile with no posts would pass the loop below unchecked.
        ASSERT_FALSE(tile.Posts().empty());
        for (const auto& post : tile.Posts()) {
            EXPECT_EQ(post.get()->gameObject().tag(), "EndSystemPost");
            EXPECT_NE(post.get()->gameObject().GetComponent<host::BoxCollider>(), nullptr);
            EXPECT_GT(post.get()->_ReqLikes, 0);
        }
    }
    EXPECT_EQ(Text(Tile(9)._MultiplierText), "X2.8");
    // 15 * 2^20, a whole number below 2^24, so a float holds it exactly and EXPECT_EQ is enough.
    EXPECT_EQ(Post(9)._ReqLikes, 15728640.0f);
    EXPECT_EQ(Text(Post(9)._WinningAmountTxt), "$2.1B");
}

}  // namespace
