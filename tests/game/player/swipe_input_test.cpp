#include "game/player/swipe_input.h"

#include <string>
#include <vector>

#include "game/player/input_types.h"
#include "host/core/time.h"
#include "host/engine_fixture.h"
#include "host/platform/input.h"

namespace {

using host::TouchPhase;
using Lines = std::vector<std::string>;

// A screen 1000 pixels wide and 2000 high, so a distance measured against the height (rather
// than the width) shows up as a missing swipe.
class SwipeInputTest : public testing_support::EngineTest {
  protected:
    SwipeInputTest() : input(host::Input::Current()) {
        RegisterInputTypes();
        input.SetScreenSize(1000, 2000);
        Listen(SwipeInput::OnSwipeUp, "Up");
        Listen(SwipeInput::OnSwipeDown, "Down");
        Listen(SwipeInput::OnSwipeLeft, "Left");
        Listen(SwipeInput::OnSwipeRight, "Right");
        swipe = Make("swipe")->AddComponent<SwipeInput>();
    }
    ~SwipeInputTest() override {
        for (SwipeInput::SwipeEvent* e : {&SwipeInput::OnSwipeUp, &SwipeInput::OnSwipeDown,
                                          &SwipeInput::OnSwipeLeft, &SwipeInput::OnSwipeRight}) {
            e->Unsubscribe(this);
        }
    }

    void Listen(SwipeInput::SwipeEvent& event, std::string name) {
        event.Subscribe(this, [this, name] { events.push_back(name); });
    }

    Lines Frame() {
        events.clear();
        engine.Frame(1.0 / 60);
        return events;
    }
    // Frames until more than `seconds` of game time have passed.
    void Wait(double seconds) {
        const int frames = static_cast<int>(seconds * 60) + 2;
        for (int i = 0; i < frames; ++i)
            engine.Frame(1.0 / 60);
    }
    Lines Touch(TouchPhase phase, util::Vec2 at) {
        input.QueueTouch(phase, at);
        return Frame();
    }

    host::Input& input;
    SwipeInput* swipe = nullptr;
    Lines events;
};

TEST_F(SwipeInputTest, FlickDirectionAndThresholdOnLift) {
    struct Case {
        float dx, dy;
        Lines expected;
    };
    const Case cases[] = {
        {200, 0, {"Right"}},
        {-200, 0, {"Left"}},
        {0, 200, {"Up"}},
        {0, -200, {"Down"}},
        {150, 150, {"Up"}},
        {-150, -150, {"Down"}},  // equal travel counts as vertical
        {150, -100, {"Right"}},
        {-100, 150, {"Up"}},
        {99, 0, {}},
        {101, 0, {"Right"}},  // a tenth of the width, in both axes
        {0, -99, {}},
        {0, -101, {"Down"}},
        {70, 70, {}},  // 99 px on the diagonal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        EXPECT_EQ(Touch(TouchPhase::Began, {500, 1000}), Lines{});
        EXPECT_EQ(Touch(TouchPhase::Ended, {500 + c.dx, 1000 + c.dy}), c.expected);
        Frame();
    }
}

TEST_F(SwipeInputTest, MovedFingerRaisesRepeatedSwipesEachMeasuredFromTheLast) {
    Touch(TouchPhase::Began, {100, 500});
    EXPECT_EQ(Touch(TouchPhase::Moved, {250, 500}), (Lines{"Right"}));
    EXPECT_FLOAT_EQ(swipe->SwipeStart().x, 0.25f);
    EXPECT_FLOAT_EQ(swipe->SwipeStart().y, 0.5f);              // y is divided by the width too
    EXPECT_EQ(Touch(TouchPhase::Moved, {300, 500}), Lines{});  // only 50 px from the restart
    EXPECT_EQ(Touch(TouchPhase::Moved, {300, 650}), (Lines{"Up"}));
    // Lifting where the last swipe restarted: no travel, no swipe.
    EXPECT_EQ(Touch(TouchPhase::Ended, {300, 650}), Lines{});
}

TEST_F(SwipeInputTest, MovedSwipeWithoutListenersKeepsItsStart) {
    SwipeInput::OnSwipeRight.Unsubscribe(this);
    Touch(TouchPhase::Began, {100, 500});
    const float began = swipe->SwipeStartTime();
    EXPECT_EQ(Touch(TouchPhase::Moved, {300, 500}), Lines{});
    EXPECT_FLOAT_EQ(swipe->SwipeStart().x, 0.1f);
    EXPECT_FLOAT_EQ(swipe->SwipeStartTime(), began);
    // A direction that is listened to is still raised from the original start.
    EXPECT_EQ(Touch(TouchPhase::Moved, {100, 800}), (Lines{"Up"}));
}

TEST_F(SwipeInputTest, SlowSwipeRaisesNothingOnLift) {
    Touch(TouchPhase::Began, {500, 1000});
    Wait(SwipeInput::MAX_SWIPE_TIME);
    EXPECT_EQ(Touch(TouchPhase::Ended, {900, 1000}), Lines{});
}

TEST_F(SwipeInputTest, SlowMoveRestartsTheSwipeWhereTheFingerIs) {
    Touch(TouchPhase::Began, {100, 1000});
    Wait(SwipeInput::MAX_SWIPE_TIME);
    EXPECT_EQ(Touch(TouchPhase::Moved, {500, 1000}), Lines{});
    EXPECT_FLOAT_EQ(swipe->SwipeStart().x, 0.5f);
    EXPECT_FLOAT_EQ(swipe->SwipeStartTime(), host::Time::time());
    EXPECT_EQ(Touch(TouchPhase::Ended, {500, 1300}), (Lines{"Up"}));
}

TEST_F(SwipeInputTest, StoppedGameClockMakesEverySwipeQuick) {
    host::Time::SetTimeScale(0);
    Touch(TouchPhase::Began, {500, 1000});
    Wait(2);
    EXPECT_EQ(Touch(TouchPhase::Ended, {500, 700}), (Lines{"Down"}));
}

TEST_F(SwipeInputTest, CancelledFingerRaisesNoSwipe) {
    Touch(TouchPhase::Began, {500, 1000});
    EXPECT_EQ(Touch(TouchPhase::Canceled, {900, 1000}), Lines{});
}

TEST_F(SwipeInputTest, ArrowKeysRaiseInFixedOrderUnlessSwitchedOff) {
    for (host::Key k : {host::Key::Left, host::Key::Right, host::Key::Up, host::Key::Down})
        input.QueueKey(k);
    EXPECT_EQ(Frame(), (Lines{"Down", "Up", "Right", "Left"}));
    EXPECT_EQ(Frame(), Lines{});  // a key counts in the frame it is pressed only

    swipe->debugWithArrowKeys = false;
    input.QueueKey(host::Key::Up);
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(SwipeInputTest, ArrowKeysFollowAFingerSwipeAndWaitOutAFrameThatEndsEarly) {
    // A swipe and a key in one frame: the finger's swipe first.
    Touch(TouchPhase::Began, {100, 1000});
    input.QueueKey(host::Key::Left);
    EXPECT_EQ(Touch(TouchPhase::Moved, {300, 1000}), (Lines{"Right", "Left"}));

    // A moved frame with too little travel ends the frame's work before the keys.
    input.QueueKey(host::Key::Left);
    EXPECT_EQ(Touch(TouchPhase::Moved, {310, 1000}), Lines{});

    // So does a restart after a slow move, and a lift that is too slow.
    Wait(SwipeInput::MAX_SWIPE_TIME);
    input.QueueKey(host::Key::Down);
    EXPECT_EQ(Touch(TouchPhase::Moved, {320, 1000}), Lines{});
    Wait(SwipeInput::MAX_SWIPE_TIME);
    input.QueueKey(host::Key::Down);
    EXPECT_EQ(Touch(TouchPhase::Ended, {320, 1000}), Lines{});

    // A still finger does not end the frame's work.
    Touch(TouchPhase::Began, {500, 1000});
    input.QueueKey(host::Key::Up);
    EXPECT_EQ(Frame(), (Lines{"Up"}));
}

TEST_F(SwipeInputTest, RegisteredWithItsSwitch) {
    const host::TypeInfo* type = host::Registry::Global().Find("SwipeInput");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->FindField("debugWithArrowKeys"), nullptr);
    EXPECT_NE(host::Registry::Global().Find("TouchManager"), nullptr);
}

}  // namespace
