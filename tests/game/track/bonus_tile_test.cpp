/*
 * Checks bonus tiles inside a scene built in code: the values their end posts receive, the text
 * and scale of their labels, and what happens when the runner touches them. Most tests build an
 * inactive holder, set its fields, activate it and run a frame, since the setup reads those fields
 * once the objects are active. The contact tests instead let physics move the runner into the
 * tiles and judge the outcome from gate angles, trace events and the game state.
 */
#include "game/track/bonus_tile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/track/end_section_fixture.h"
#include "host/core/log.h"
#include "host/core/trace.h"
#include "host/physics/rigidbody.h"
#include "host/render/material.h"
#include "host/render/mesh_renderer.h"
#include "util/random.h"

namespace {

using track_test::EndSectionTest;

// The first tile takes 60 likes and $1000 without a random share, so exact values can be expected.
// Later tiles draw a value between two powers, so only their bounds are checked.
TEST_F(EndSectionTest, PostsOfTheFirstTilesGetTheBaseValuesAndValuesBetweenPowers) {
    TileChilds* holder = Holder(4, 2);
    holder->_Requirements = {20, 30, 50, 70};
    Activate();
    Frames(1);

    EXPECT_EQ(Post(0)._ReqLikes, 60);
    EXPECT_EQ(Post(0)._WinningAmount, 1000);
    EXPECT_EQ(Text(Post(0)._WinningAmountTxt), "$1000");
    EXPECT_EQ(Text(Post(0)._LikesTxt), "60");
    struct Range {
        float reqMin, reqMax, moneyMin, moneyMax;
    };
    // Each lower bound is the halfway point between two powers, because the share is at least 0.5.
    // For likes, 60 + (120 - 60) * 0.5 = 90 and 120 + (240 - 120) * 0.5 = 180; for money, 1000 +
    // (3000 - 1000) * 0.5 = 2000 and 3000 + (9000 - 3000) * 0.5 = 6000.
    const Range ranges[] = {{90, 120, 2000, 3000}, {180, 240, 6000, 9000}};
    for (int i = 1; i <= 2; ++i) {
        const Range& r = ranges[i - 1];
        SCOPED_TRACE(i);
        EXPECT_GE(Post(i)._ReqLikes, r.reqMin);
        EXPECT_LE(Post(i)._ReqLikes, r.reqMax);
        EXPECT_GE(Post(i)._WinningAmount, r.moneyMin);
        EXPECT_LE(Post(i)._WinningAmount, r.moneyMax);
        // Both posts of a tile share the values.
        EXPECT_EQ(Post(i, 1)._ReqLikes, Post(i)._ReqLikes);
        EXPECT_EQ(Post(i, 1)._WinningAmount, Post(i)._WinningAmount);
    }
}

TEST_F(EndSectionTest, MiddleTileDrawsTheRequirementShareFirstThenTheMoneyShare) {
    TileChilds* holder = Holder(3, 1);
    holder->_Requirements = {20, 30, 50};
    Activate();
    Frames(1);
    // Seeding comes after activation, so the draws made during setup don't count. The second call
    // to InitializePosts then starts at the first number of the seed, which a local generator can
    // replay.
    util::Random::SeedGlobal(99);
    Tile(1).InitializePosts();
    util::Random same(99);
    const float r1 = same.Range(0.5f, 1.0f);
    const float r2 = same.Range(0.5f, 1.0f);
    // With equal shares the test could not tell which one was drawn first.
    ASSERT_NE(r1, r2);
    EXPECT_FLOAT_EQ(Post(1)._ReqLikes, 60 + (120 - 60) * r1);
    EXPECT_FLOAT_EQ(Post(1)._WinningAmount, 1000 + (3000 - 1000) * r2);
}

TEST_F(EndSectionTest, LastOfTenTilesJumpsToTheSquaredPower) {
    TileChilds* holder = Holder(10, 1);
    holder->_Requirements = {20, 30, 50, 70, 100, 130, 160, 200, 240, 280};
    Activate();
    Frames(1);
    // The tenth tile has index 9 and its exponent is 9 * 2 = 18: 60 * 2^18 = 15728640, which a
    // float holds exactly.
    EXPECT_EQ(Post(9)._ReqLikes, 15728640.0f);
    EXPECT_EQ(Post(9)._WinningAmount, 1000.0f * std::pow(3.0f, 18.0f));
    EXPECT_NEAR(Post(9)._WinningAmount, 3.874e11, 1e8);
    EXPECT_EQ(Text(Post(9)._LikesTxt), "15.7M");
}

TEST_F(EndSectionTest, MirroredTileUnmirrorsItsLabelsAndABonusTileHidesItsRequirement) {
    TileChilds* holder = Holder(2);
    holder->_Requirements = {20, 30};
    // The tile's x scale of -1 would show its text reversed. Negating the x scale of each label
    // cancels this, so {2, 3, 4} becomes {-2, 3, 4} with y and z kept.
    TileObject(0).node().SetLocalScale({-1, 1, 1});
    Tile(0)._MultiplierText.get()->transform().SetLocalScale({2, 3, 4});
    Tile(1)._IsBonusTile = true;
    Tile(1)._Text.get()->text = "kept";
    Activate();
    Frames(1);
    EXPECT_EQ(Tile(0)._MultiplierText.get()->transform().localScale(), (util::Vec3{-2, 3, 4}));
    EXPECT_EQ(Tile(0)._Text.get()->transform().localScale(), (util::Vec3{-1, 1, 1}));
    EXPECT_EQ(Tile(1)._Text.get()->transform().localScale(), (util::Vec3{1, 1, 1}));
    EXPECT_EQ(Text(Tile(1)._Text), "kept");
    EXPECT_EQ(Text(Tile(1)._MultiplierText), "X1.2");
}

TEST_F(EndSectionTest, UnsetLabelsAreTheFirstLabelOfTheTileAndPostsWithoutHolderAreReported) {
    host::SceneObject* tile = Make("Loose");
    tile->SetActive(false);
    host::Text3D* first = Make("First", tile)->AddComponent<host::Text3D>();
    Make("Second", tile)->AddComponent<host::Text3D>();
    BonusTile* bonus = tile->AddComponent<BonusTile>();
    bonus->_Requirement = 40;
    bonus->_Multiplier = 2;
    EndSystemPost* post = AddPost(*tile, 0);
    post->_ReqLikes = 7;
    // The capture has to exist before activation, or a message logged during setup would be
    // missed.
    host::LogCapture log;
    tile->SetActive(true);
    Frames(1);
    EXPECT_EQ(bonus->_Text.get(), first);
    EXPECT_EQ(bonus->_MultiplierText.get(), first);
    EXPECT_EQ(first->text, "40");  // the requirement is written after the multiplier
    ASSERT_EQ(bonus->Posts().size(), 1u);
    // Without a holder the post gets no computed values and keeps the 7 set above.
    EXPECT_EQ(post->_ReqLikes, 7);
    EXPECT_TRUE(log.Contains("'Loose' has end posts but no TileChilds holder"));
}

// The runner's own contact path: a kinematic body running into the tiles' volumes.
class TileContactTest : public EndSectionTest {
  protected:
    void RunInto(int count, std::vector<int> requirements) {
        Play(count);
        player->gameObject().AddComponent<host::Rigidbody>()->isKinematic = true;
        player->gameObject().AddComponent<host::BoxCollider>()->center = {0, 1, 0};
        TileChilds* holder = Holder(static_cast<int>(requirements.size()));
        // The requirements and the layout must be in place before Activate, which sets the tiles
        // up from them.
        holder->_Requirements = std::move(requirements);
        holder->yDist = 0;  // the runner does not climb
        holder->newPos = {0, 0, 3};
        Activate();
        Frames(150);  // 5 units per second: 12.5 units
    }
    float GateYaw(int k) const { return Tile(k)._Gate.get()->eulerAngles().y; }
};

// 25 likes meet 20 but not 30, so the second tile ends the run and its multiplier, 1.2, is the one
// reported.
TEST_F(TileContactTest, TwentyFiveLikesPassTheTwentyTileAndStopOnTheThirtyTile) {
    host::TraceCapture trace;
    RunInto(25, {20, 30, 50});
    EXPECT_NEAR(GateYaw(0), 270, 0.1f);  // swung to -90
    EXPECT_NEAR(GateYaw(1), 0, 0.1f);
    const auto results = trace.Named("result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["outcome"], "complete");
    EXPECT_FLOAT_EQ(results[0]["multiplier"].get<float>(), 1.2f);
    EXPECT_EQ(controller->_State, GameState::Completed);
    // One contact for each of the first two tiles; the third is not reached.
    EXPECT_EQ(trace.Count("contact"), 2);
}

// Even with no likes at all, 0 meets a requirement of 0. Both gates swing open and the level goes
// on without a result.
TEST_F(TileContactTest, ARequirementOfZeroIsAlwaysPassed) {
    host::TraceCapture trace;
    RunInto(0, {0, 0});
    EXPECT_NEAR(GateYaw(0), 270, 0.1f);
    EXPECT_NEAR(GateYaw(1), 270, 0.1f);
    EXPECT_EQ(trace.Count("result"), 0);
    EXPECT_EQ(controller->_State, GameState::Gameplay);
}

TEST_F(EndSectionTest, TouchedTileFlashesItsOwnMaterialBetweenTwoColours) {
    auto shared = std::make_shared<host::Material>();
    host::SceneObject* tile = Make("Flashing");
    auto* renderer = tile->AddComponent<host::MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    BonusTile* bonus = tile->AddComponent<BonusTile>();
    bonus->_FlashRenderer = renderer;
    bonus->_FlashBaseColor = {0.2f, 0.2f, 0.2f, 1};
    bonus->_FlashLightColor = {0.9f, 0.9f, 0.9f, 1};
    Frames(1);
    bonus->TileTouched();
    bonus->TileTouched();  // a second request starts no second flash
    std::vector<util::Color> seen;
    Frames(3);  // sampled halfway between two changes
    for (int step = 0; step < 4; ++step) {
        // Together with the 3 frames above, the samples fall on frames 9, 15, 21 and 27, away from
        // the changes every 6 frames. A second flash running alongside could upset the strict
        // alternation expected below.
        Frames(6);  // 0.1 s
        seen.push_back(renderer->material()->color);
    }
    const std::vector<util::Color> expected = {bonus->_FlashLightColor, bonus->_FlashBaseColor,
                                               bonus->_FlashLightColor, bonus->_FlashBaseColor};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(shared->color, util::Color::White());  // the shared material is untouched
}

}  // namespace
