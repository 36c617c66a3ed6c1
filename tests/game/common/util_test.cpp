/*
 * Runs the static helpers for layers, haptics, random numbers, pointer tests and screen rectangles
 * inside the test engine. The tests build small object trees with Make, call a helper and compare
 * its result with the scene or a simulated device. Queued input is followed by a frame before the
 * helper is asked about it.
 */
#include "game/common/util.h"

#include "backend/headless/simulated_haptics.h"
#include "game/common/utilities.h"
#include "host/engine_fixture.h"
#include "host/platform/input.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_image.h"

namespace {

using testing_support::EngineTest;

class UtilTest : public EngineTest {};

TEST_F(UtilTest, SetLayerRecursivelyReachesInactiveDescendants) {
    auto* root = Make("root");
    auto* hidden = Make("hidden", root);
    auto* deep = Make("deep", hidden);
    // Deactivated before the call, so a walk that skips inactive objects would miss both this
    // child and the one below it.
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
    // The simulated device is a local, so the global service must let go of it before the test
    // ends.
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
        // The bound is exclusive: Rand(3) may give 0, 1 or 2, and seeing 2 shows that the top
        // value is not lost.
        sawTop = sawTop || v == 2;
    }
    EXPECT_TRUE(sawTop);
}

TEST_F(UtilTest, PointerOverUIFollowsTheFingerOrTheMouse) {
    auto* hud = Make("hud");
    hud->AddComponent<host::Canvas>();
    auto* button = Make("button", hud);
    auto* rect = button->AddComponent<host::RectTransform>();
    rect->sizeDelta = {200, 100};
    button->AddComponent<host::UIImage>();
    host::Input& input = host::Input::Current();
    input.QueueMouseMove({540, 960});  // the screen centre, on the button
    Frames(1);
    EXPECT_TRUE(Util::IsPointerOverUIObject());
    // The mouse stays on the button, so a false answer can only come from the finger's position.
    input.QueueTouch(host::TouchPhase::Began, {100, 100});  // a finger elsewhere wins
    Frames(1);
    EXPECT_FALSE(Util::IsPointerOverUIObject());
}

TEST_F(UtilTest, RectToScreenSpaceUsesSizeScaleAndPivot) {
    auto* hud = Make("hud");
    hud->AddComponent<host::Canvas>();
    auto* counter = Make("counter", hud);
    auto* rect = counter->AddComponent<host::RectTransform>();
    rect->sizeDelta = {200, 100};
    counter->node().SetLocalScale({2, 2, 1});
    Frames(1);
    const util::Rect r = Utilities::RectToScreenSpace(*rect);
    // Size times local scale: 200 * 2 = 400 wide and 100 * 2 = 200 high.
    EXPECT_FLOAT_EQ(r.width, 400);
    EXPECT_FLOAT_EQ(r.height, 200);
    // Pivot at the centre: the rectangle's centre is the element's position.
    EXPECT_FLOAT_EQ(r.Center().x, rect->worldPosition().x);
    EXPECT_FLOAT_EQ(r.Center().y, rect->worldPosition().y);
    // With this pivot the rectangle's x and y are the element's position itself, with no offset by
    // part of the size.
    rect->pivot = {0, 1};
    const util::Rect topLeft = Utilities::RectToScreenSpace(*rect);
    EXPECT_FLOAT_EQ(topLeft.x, rect->worldPosition().x);
    EXPECT_FLOAT_EQ(topLeft.y, rect->worldPosition().y);
}

}  // namespace
