#include "game/common/util.h"

#include "backend/headless/simulated_haptics.h"
#include "host/engine_fixture.h"

namespace {

using testing_support::EngineTest;

class UtilTest : public EngineTest {};

TEST_F(UtilTest, SetLayerRecursivelyReachesInactiveDescendants) {
    auto* root = Make("root");
    auto* hidden = Make("hidden", root);
    auto* deep = Make("deep", hidden);
    hidden->SetActive(false);
    Util::SetLayerRecursively(*root, 5);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(hidden->layer(), 5);
    EXPECT_EQ(deep->layer(), 5);
}

TEST_F(UtilTest, VibrateHandsTheTypeToTheHapticsService) {
    headless::SimulatedHaptics haptics;
    host::HapticsService::SetCurrent(&haptics);
    Util::Vibrate(HapticTypes::MediumImpact);
    Util::Vibrate(HapticTypes::Failure);
    host::HapticsService::SetCurrent(nullptr);
    EXPECT_EQ(haptics.played(), (std::vector<int>{5, 3}));
}

TEST_F(UtilTest, RandStaysBelowItsBound) {
    util::Random::SeedGlobal(7);
    bool sawTop = false;
    for (int i = 0; i < 500; ++i) {
        const int v = Util::Rand(3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawTop = sawTop || v == 2;
    }
    EXPECT_TRUE(sawTop);
}

}  // namespace
