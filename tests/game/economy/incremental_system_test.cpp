/*
 * Checks how upgrade levels in the save record turn into income, shot and post values, prices and
 * labels, and how an income purchase is paid for. The tests write levels and money straight into
 * the record, then call InitializeValues or SetButtonStatus so that the derived values and the
 * button catch up before anything is checked. IncrementIncome takes money when the price can be
 * met and otherwise turns to a rewarded advert, whose outcome the parameterised tests vary.
 */
#include "game/economy/incremental_system.h"

#include <gtest/gtest.h>

#include <limits>

#include "ads/max_sdk_ad_manager.h"
#include "backend/headless/simulated_ad_service.h"
#include "game/flow/flow_fixture.h"
#include "host/platform/ad_service.h"

namespace {

using flow_test::FlowTest;

class IncrementalSystemTest : public FlowTest {
  protected:
    // The button and labels are assigned before InitializeValues, which fills the labels from the
    // record's levels. Only the income upgrade gets widgets here, so the other two upgrades are
    // checked through their getters.
    void SetUp() override {
        Build(3);
        button = Make("IncomeAd");
        upgrades->_IncomeADBtn = button;
        levelText = Make("IncomeLevel")->AddComponent<host::UIText>();
        costText = Make("IncomeCost")->AddComponent<host::UIText>();
        upgrades->_IncomeLevelText = levelText;
        upgrades->_IncomeCoinRequiredText = costText;
        Frames(1);
        upgrades->InitializeValues();
    }
    host::SceneObject* button = nullptr;
    host::UIText* levelText = nullptr;
    host::UIText* costText = nullptr;
};

TEST_F(IncrementalSystemTest, FirstSixLevelsFollowTheTable) {
    struct Row {
        int level;
        float income, shootCount;
        int thrown, startCount, triangularCost, postCost;
    };
    // With n = level - 1, income is 1 + 0.1n, the shoot count 1 + 0.2n and the start count 1 +
    // n(n+1)/2. The triangular cost is 100 * n(n+1)/2 and the post cost 100n. Level 4 has n = 3,
    // giving 1.3, 1.6, 7, 600 and 300.
    const Row rows[] = {{1, 1.0f, 1.0f, 1, 1, 0, 0},       {2, 1.1f, 1.2f, 1, 2, 100, 100},
                        {3, 1.2f, 1.4f, 1, 4, 300, 200},   {4, 1.3f, 1.6f, 1, 7, 600, 300},
                        {5, 1.4f, 1.8f, 1, 11, 1000, 400}, {6, 1.5f, 2.0f, 2, 16, 1500, 500}};
    // These bases differ from each other and from the income base of 50, so a price built on
    // another upgrade's base fails the test.
    upgrades->_ShootCountBaseCoinReq = 70;
    upgrades->_PostCountBaseCoinReq = 30;
    for (const Row& r : rows) {
        record()._IncomeIncrementLevel = r.level;
        record()._ShootCountIncrementLevel = r.level;
        record()._PostCountIncrementLevel = r.level;
        upgrades->InitializeValues();
        EXPECT_FLOAT_EQ(upgrades->CurrentIncome(), r.income) << r.level;
        EXPECT_FLOAT_EQ(upgrades->CurrentShootCount(), r.shootCount) << r.level;
        // The thrown number is the whole part of the shoot count, not the rounded value: 1.8 at
        // level 5 still throws 1, and 2.0 at level 6 throws 2.
        EXPECT_EQ(player->_ThrowValue, r.thrown) << r.level;
        EXPECT_EQ(upgrades->CurrentPostCount(), r.startCount) << r.level;
        EXPECT_FLOAT_EQ(upgrades->CurrentIncomeReqCoin(), 50.0f + r.triangularCost) << r.level;
        EXPECT_FLOAT_EQ(upgrades->CurrentShootCountReqCoin(), 70.0f + r.triangularCost);
        EXPECT_EQ(upgrades->CurrentPostCountReqCoin(), 30 + r.postCost) << r.level;
        EXPECT_EQ(levelText->text, "Lv." + std::to_string(r.level));
        EXPECT_EQ(costText->text, std::to_string(50 + r.triangularCost));
    }
}

TEST_F(IncrementalSystemTest, MoneyEqualToTheCostHidesTheAdvertAndBuysDownToZero) {
    // Exactly the level 1 price, so this pins the comparison as "at least the cost" rather than
    // "more than".
    record()._Money = 50;
    upgrades->SetButtonStatus();
    EXPECT_FALSE(button->activeSelf());
    upgrades->IncrementIncome();
    EXPECT_FLOAT_EQ(record()._Money, 0);
    EXPECT_EQ(record()._IncomeIncrementLevel, 2);
    EXPECT_TRUE(button->activeSelf());  // the next cost (150) is out of reach
}

TEST_F(IncrementalSystemTest, BuyingIncomeWithBaseFiftySavesTheNextLevel) {
    record()._Money = 120;
    upgrades->SetButtonStatus();
    upgrades->IncrementIncome();
    EXPECT_FLOAT_EQ(record()._Money, 70);
    EXPECT_EQ(levelText->text, "Lv.2");
    EXPECT_EQ(costText->text, "150");
    EXPECT_FLOAT_EQ(upgrades->CurrentIncome(), 1.1f);
    // The save may still be pending after the purchase, so the writes are finished before the file
    // is read.
    host::Files::Current().FinishWrites();
    EXPECT_NE(data.Read("PlayerData.save"), "");
}

// The top level is the last one sold: a save holding a higher one would be refused as damage.
TEST_F(IncrementalSystemTest, NoPurchaseRaisesALevelPastTheTop) {
    constexpr int kTop = SavedData::kMaxUpgradeLevel;
    record()._IncomeIncrementLevel = kTop - 1;
    // More than the largest int, about 2.147e9, so even a price at that cap can be paid.
    record()._Money = 3e9f;
    upgrades->InitializeValues();
    upgrades->IncrementIncome();
    EXPECT_EQ(record()._IncomeIncrementLevel, kTop);
    const float money = record()._Money;
    upgrades->IncrementIncome();  // nothing more to buy, nothing paid
    EXPECT_EQ(record()._IncomeIncrementLevel, kTop);
    EXPECT_EQ(record()._Money, money);
    // This path checks no price, so the level limit has to hold here as well as in
    // IncrementIncome.
    upgrades->IncrementIncomeFunction();  // an advert's reward arriving late
    EXPECT_EQ(record()._IncomeIncrementLevel, kTop);
    EXPECT_EQ(levelText->text, "Lv." + std::to_string(kTop));
    // At the top level the price stays at the largest int, which as a float rounds to 2147483648.
    EXPECT_EQ(upgrades->CurrentIncomeReqCoin(),
              static_cast<float>(std::numeric_limits<int>::max()));
}

TEST_F(IncrementalSystemTest, PostCountPurchaseRaisesTheShownCountAtOnce) {
    record()._Money = 50;
    upgrades->_PostCountBaseCoinReq = 50;
    upgrades->InitializeValues();
    EXPECT_EQ(player->_CurrentCount, 1);
    // The price at level 1 is the base alone, 50, which the money just covers. The player's count
    // follows without another InitializeValues call.
    upgrades->IncrementPostCount();
    EXPECT_EQ(player->_CurrentCount, 2);
}

using Show = headless::SimulatedAdService::Outcome::Show;

// The rewarded advert ends as the parameter says.
class AdvertPurchaseTest : public IncrementalSystemTest,
                           public ::testing::WithParamInterface<Show> {
  protected:
    void SetUp() override {
        // The simulated service and its outcome are in place before the base set-up and the ad
        // manager, so the manager's first load already meets them.
        host::AdService::SetCurrent(&ads);
        headless::SimulatedAdService::Outcome o;
        o.loadDelay = 0;
        o.closeDelay = 0.5;
        o.show = GetParam();
        ads.SetDefaultOutcome(headless::AdUnitKind::Rewarded, o);
        IncrementalSystemTest::SetUp();
        controller->_AdManager = Make("Ads")->AddComponent<MaxSDKAdManager>();
        Frames(60);  // initialised and loaded
    }
    // The service is a member of this fixture, so the global pointer is cleared before it is
    // destroyed.
    void TearDown() override { host::AdService::SetCurrent(nullptr); }
    headless::SimulatedAdService ads;
};

TEST_P(AdvertPurchaseTest, OnlyARewardedAdvertBuysWithoutMoney) {
    // Below the price of 50, so the purchase has to go through the advert.
    record()._Money = 10;
    upgrades->SetButtonStatus();
    ASSERT_TRUE(button->activeSelf());
    upgrades->IncrementIncome();
    EXPECT_EQ(ads.Count("rewarded", "show"), 1);
    // The show is counted at once, but the advert closes half a second later, so the level is
    // checked only after these frames.
    Frames(120);
    const bool rewarded = GetParam() == Show::Reward;
    EXPECT_FLOAT_EQ(record()._Money, 10);  // never paid with money
    EXPECT_EQ(record()._IncomeIncrementLevel, rewarded ? 2 : 1);
    EXPECT_EQ(levelText->text, rewarded ? "Lv.2" : "Lv.1");
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdvertPurchaseTest,
                         ::testing::Values(Show::Reward, Show::EarlyClose, Show::DisplayFail));

}  // namespace
