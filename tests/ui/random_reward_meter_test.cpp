#include "ui/random_reward_meter.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/hud_fixture.h"

namespace {

using hud_test::AdUnitKind;
using hud_test::Advert;
using hud_test::HudTest;
using hud_test::Outcome;

class RandomRewardMeterTest : public HudTest {
  protected:
    // Where the scene's swing has turned the arrow, read by the meter in the next frame.
    void ArrowAt(float degrees) {
        arrow->SetLocalEulerAngles({0, 0, degrees});
        Frames(1);
    }
};

TEST_F(RandomRewardMeterTest, TheArrowsAngleFoldsOntoTheZonesAndTheLastMatchWins) {
    BuildHud();
    CompleteWith(40);
    struct Case {
        float degrees;
        float multi;
    };
    // (0, 10] -> 5, (10, 25] -> 3, (25, 40] -> 2; 0 is in no zone and keeps what was there.
    const Case cases[] = {{0, 0}, {10, 5}, {10.5f, 3}, {0, 3}, {355, 5}, {330, 2}, {90, 2}};
    for (const Case& c : cases) {
        ArrowAt(c.degrees);
        EXPECT_FLOAT_EQ(meter->CurrentMultiplier(), c.multi) << c.degrees << " degrees";
    }
    meter->_AngleAndMulti.push_back({{0, 20}, 7});  // overlaps the first two zones
    ArrowAt(5);
    EXPECT_FLOAT_EQ(meter->CurrentMultiplier(), 7);
}

TEST_F(RandomRewardMeterTest, NoMoneyShowsTheMinimumAtOnceAndThePlayerIsPaidIt) {
    BuildHud();
    CompleteWith(0);
    EXPECT_EQ(rewardText->text, "$25");
    EXPECT_FLOAT_EQ(player->MoneyCollected(), 25);
    EXPECT_FLOAT_EQ(meter->BaseReward(), 25);
}

TEST_F(RandomRewardMeterTest, TheTextCountsToTheZonesRewardRoundedToWholeDollars) {
    BuildHud();
    CompleteWith(29.9f);
    EXPECT_EQ(rewardText->text, "$30");
    ArrowAt(20);  // x 3: 89.7
    Seconds(meter->_TimeToMoveToNextMulti + 0.05);
    EXPECT_EQ(rewardText->text, "$90");
    EXPECT_FLOAT_EQ(meter->TargetReward(), 29.9f * 3);
}

// Either way of failing (nothing to show, or a display that fails) gives both buttons back,
// pays nothing and leaves the arrow where it stopped; the player then claims plainly.
class FailedAdvertTest : public RandomRewardMeterTest,
                         public ::testing::WithParamInterface<Outcome> {};

TEST_P(FailedAdvertTest, LeavesTheArrowStoppedAndBothButtonsUsable) {
    ads.Script(AdUnitKind::Rewarded, GetParam());
    BuildHud(2);
    CompleteWith(25);
    ArrowAt(20);
    const float before = record()._Money;
    ASSERT_TRUE(adButton->Click());
    EXPECT_FALSE(arrowAnim->enabled());
    Seconds(3);
    EXPECT_TRUE(claimButton->IsInteractable());
    EXPECT_TRUE(adButton->IsInteractable());
    EXPECT_FALSE(arrowAnim->enabled());
    EXPECT_FLOAT_EQ(record()._Money, before);
    EXPECT_EQ(record()._ExternalLevel, 2);  // the panel stays: no next level
    EXPECT_EQ(trace.Count("claim"), 0);

    EXPECT_TRUE(claimButton->Click());
    EXPECT_FALSE(claimButton->IsInteractable());
    Seconds(1.1);
    EXPECT_FLOAT_EQ(record()._Money, before + 25);
    EXPECT_EQ(record()._ExternalLevel, 3);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedAdvertTest,
                         ::testing::Values(Advert(Outcome::Show::DisplayFail),
                                           Advert(Outcome::Show::Reward, Outcome::Load::NoFill)),
                         [](const auto& info) {
                             return std::string(info.param.load == Outcome::Load::NoFill
                                                    ? "nothing_to_show"
                                                    : "display_fails");
                         });

}  // namespace
