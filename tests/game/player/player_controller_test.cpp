/*
 * Steps the host engine a set number of frames and then reads the player's position, drag state or
 * event listeners. Tests begin with Build, which leaves the level waiting for its start, or with
 * Play, after which the run and touches are live. Most touches go straight to the player's
 * handlers, and the position is read after a further frame. Sixty frames make one second, so the
 * expected distances follow from the frame counts. The last test owns its engine, because it
 * checks what is left once the engine is gone.
 */
#include "game/player/player_controller.h"

#include <gtest/gtest.h>

#include "game/player/player_fixture.h"
#include "game/player/touch_manager.h"
#include "host/core/log.h"
#include "host/platform/input.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_image.h"

namespace {

using player_test::PlayerTest;

class RunnerTest : public PlayerTest {};

TEST_F(RunnerTest, WaitsUntilTheLevelStartsThenRunsFivePerSecond) {
    Build(3);
    Frames(10);
    // A touch before the start must be ignored, not remembered: no drag begins, and the ten frames
    // already run must not have moved the player.
    player->OnTouchDown({100, 0, 0});
    EXPECT_FALSE(player->Dragging());
    EXPECT_FLOAT_EQ(player->transform().position().z, 0);

    ui->StartLevel();
    Frames(60);
    EXPECT_NEAR(player->transform().position().z, 5.0f, 0.1f);
}

// The drain divides by the step rate: one of 0 or less in the scene data is refused with a
// warning and the drain makes one step a second.
TEST_F(RunnerTest, AStepRateOfZeroOrLessBecomesOneAStepASecond) {
    Build(3);
    for (const int rate : {0, -3}) {
        // The bad rate is set on the template, so the instantiated copy already holds it when it
        // comes to life; the corrected value is read from that copy.
        host::SceneObject* templ = engine.templates().CreateObject("Runner");
        templ->AddComponent<PlayerController>()->_StepPerSecond = rate;
        // A new capture for each rate, so the warning logged for 0 cannot satisfy the check for
        // -3.
        host::LogCapture log;
        const auto* runner = scene().Instantiate(*templ)->GetComponent<PlayerController>();
        EXPECT_EQ(runner->_StepPerSecond, 1) << rate;
        EXPECT_TRUE(log.Contains("_StepPerSecond must be above 0")) << rate;
    }
}

TEST_F(RunnerTest, DragIsClampedToTheRangeAndFollowsTheFingerBack) {
    Play(10);
    player->transform().SetPosition({1, 0, 0});
    player->OnTouchDown({500, 0, 0});
    ASSERT_TRUE(player->Dragging());
    struct Case {
        float fingerX;
        float expectedX;
    };
    // Measured from x = 1 with the finger at 500, 100 pixels to a unit: 600 gives 1 + 1 = 2, 5000
    // gives 46 and is clamped to 3, -5000 gives -54 and is clamped to -3, 300 gives 1 - 2 = -1.
    // All four belong to one drag, so the last also shows that the overshoot is not carried over.
    const Case cases[] = {{600, 2}, {5000, 3}, {-5000, -3}, {300, -1}};
    for (const Case& c : cases) {
        player->OnTouchDrag({c.fingerX, 777, 0});  // the vertical offset does not count
        Frames(1);
        EXPECT_FLOAT_EQ(player->transform().position().x, c.expectedX) << c.fingerX;
    }
}

TEST_F(RunnerTest, DragTargetOfExactlyZeroKeepsTheCurrentX) {
    Play(10);
    player->transform().SetPosition({1, 0, 0});
    player->OnTouchDown({500, 0, 0});
    player->OnTouchDrag({450, 0, 0});  // 1 - 0.5
    Frames(1);
    EXPECT_FLOAT_EQ(player->transform().position().x, 0.5f);
    player->OnTouchDrag({400, 0, 0});  // 1 - 1 = 0: no target
    Frames(1);
    // The 0.5 is left from the drag to 450; following the zero target would have put x at 0.
    EXPECT_FLOAT_EQ(player->transform().position().x, 0.5f);
}

TEST_F(RunnerTest, ReleaseKeepsTheXAndTheNextDragStartsThere) {
    Play(10);
    player->OnTouchDown({500, 0, 0});
    player->OnTouchDrag({700, 0, 0});
    Frames(1);
    player->OnTouchUp({700, 0, 0});
    EXPECT_FALSE(player->Dragging());
    // One more frame after the release, in which a snap back to the old x would show.
    Frames(1);
    EXPECT_FLOAT_EQ(player->transform().position().x, 2);

    player->OnTouchDown({100, 0, 0});
    // 50 pixels add 0.5 to the kept 2; a start x left over from the first drag would give 0.5.
    player->OnTouchDrag({150, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(player->transform().position().x, 2.5f);
}

TEST_F(RunnerTest, SecondTouchDownDuringADragDoesNotRestartIt) {
    Play(10);
    player->OnTouchDown({500, 0, 0});
    player->OnTouchDown({900, 0, 0});
    // Measured from the first touch: 100 pixels right is 1 unit (from the second, -3).
    player->OnTouchDrag({600, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(player->transform().position().x, 1);
}

TEST_F(RunnerTest, TouchOverAControlStartsNoDrag) {
    Play(10);
    auto* hud = Make("hud");
    hud->AddComponent<host::Canvas>();
    auto* button = Make("button", hud);
    button->AddComponent<host::RectTransform>()->sizeDelta = {200, 100};
    button->AddComponent<host::UIImage>();
    host::Input& input = host::Input::Current();
    // The mouse position is queued rather than set, so a frame runs before the touch lands on the
    // same point.
    input.QueueMouseMove({540, 960});
    Frames(1);
    player->OnTouchDown({540, 960, 0});
    EXPECT_FALSE(player->Dragging());
}

TEST_F(RunnerTest, ReleaseOutsideGameplayLeavesTheDragMarked) {
    Play(10);
    player->OnTouchDown({500, 0, 0});
    // The level ends between touch and release. The release then does not clear the drag, so
    // Dragging() can stay true with no finger down.
    controller->OnLevelFailed();
    player->OnTouchUp({500, 0, 0});
    EXPECT_TRUE(player->Dragging());
}

TEST_F(RunnerTest, ReleaseOnTheFirstLevelCompletesTheReleaseHint) {
    Play(10);
    ASSERT_EQ(levels->_ExternalLevel, 1);
    player->OnTouchDown({500, 0, 0});
    player->OnTouchUp({500, 0, 0});
    EXPECT_TRUE(ui->TapReleaseTutComplete());
}

TEST_F(RunnerTest, TouchEventsReachThePlayerThroughTheTouchManager) {
    Play(10);
    TouchManager::OnTouchDown.Invoke({500, 0, 0});
    EXPECT_TRUE(player->Dragging());
    // The event is static and would go on calling an inactive player, so deactivation has to
    // remove the listener.
    player->gameObject().SetActive(false);
    EXPECT_FALSE(TouchManager::OnTouchDown.HasListener(player));
}

TEST_F(RunnerTest, PostCountUpgradeDuringPlayAddsTheWholeStartCount) {
    Play(10);
    const int start = upgrades->CurrentPostCount();
    // With a start count of 0 the sum below would hold even if nothing were added.
    ASSERT_GT(start, 0);
    player->UpdateStartCount();
    EXPECT_EQ(player->_CurrentCount, 10 + start);
}

TEST_F(RunnerTest, PushBackEndsAboutTheBackingDistanceBehind) {
    Play(10);
    Frames(30);
    const float before = player->transform().position().z;
    player->BackDown();
    Frames(30);  // the 0.5 s tween; the run goes on meanwhile but the tween sets z
    EXPECT_NEAR(player->transform().position().z, before - 10.0f, 0.2f);
    // One more second of running adds 5 units from the pushed-back place: from about 2.5 the
    // player goes to -7.5, then to -2.5.
    Frames(60);
    EXPECT_NEAR(player->transform().position().z, before - 10.0f + 5.0f, 0.3f);
}

TEST_F(RunnerTest, StartTurnsTheModelToThePlayRotation) {
    Build(3);
    auto* model = Make("Model", &player->gameObject());
    player->_AnimRotateParent = &model->node();
    player->_PlayRotation = {0, 90, 0};
    Frames(1);
    ui->StartLevel();
    Frames(30);
    EXPECT_NEAR(model->node().eulerAngles().y, 90, 0.01f);
}

// An engine torn down with its scene frees the player without disabling it; the static touch
// events must not keep calling it (the next engine of the process would reach freed memory).
TEST(PlayerTeardownTest, EngineTeardownLeavesTheTouchEvents) {
    // Held as an untyped address because the player dies with the engine: it may be compared but
    // never dereferenced.
    const void* gone = nullptr;
    {
        host::Engine engine;
        PlayerController* p =
            engine.scene().CreateObject("Player")->AddComponent<PlayerController>();
        engine.Frame(1.0 / 60);
        // Without this the checks after the block would also pass for a player that had never
        // listened.
        ASSERT_TRUE(TouchManager::OnTouchDown.HasListener(p));
        gone = p;
    }
    EXPECT_FALSE(TouchManager::OnTouchDown.HasListener(gone));
    EXPECT_FALSE(TouchManager::OnTouchDrag.HasListener(gone));
    EXPECT_FALSE(TouchManager::OnTouchUp.HasListener(gone));
}

}  // namespace
