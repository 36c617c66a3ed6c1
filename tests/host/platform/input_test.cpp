/*
 * Checks how queued touches, mouse buttons and keys turn into the state one frame shows. The
 * touch, mouse and key tests first queue events, then run a frame and only then read, because the
 * frame is what brings queued events into view. A press and a release queued together are spread
 * over two frames, so a quick tap or click is not lost.
 */
#include "host/platform/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/core/engine.h"

namespace {

using host::Input;
using host::Key;
using host::TouchPhase;

class InputTest : public ::testing::Test {
  protected:
    Input& input() { return Input::Current(); }
    void Frame() { engine.Frame(1.0 / 60.0); }
    // The phase seen in this frame, or -1 without a finger.
    int Phase() { return input().touchCount() ? static_cast<int>(input().GetTouch().phase) : -1; }

    host::Engine engine;
};

TEST_F(InputTest, FingerPhasesLastOneFrameEach) {
    struct Step {
        std::vector<std::pair<TouchPhase, util::Vec2>> events;
        int expected;
    };
    const int began = static_cast<int>(TouchPhase::Began);
    const int moved = static_cast<int>(TouchPhase::Moved);
    const int still = static_cast<int>(TouchPhase::Stationary);
    const int ended = static_cast<int>(TouchPhase::Ended);
    const int canceled = static_cast<int>(TouchPhase::Canceled);
    // The steps form one sequence on one engine, so each row starts from what the row before left
    // behind and cannot be reordered alone. For example, the empty third row reads Stationary only
    // because the second put a finger down.
    const Step steps[] = {
        {{}, -1},
        {{{TouchPhase::Began, {10, 20}}}, began},
        {{}, still},
        {{{TouchPhase::Moved, {15, 20}}}, moved},
        {{}, still},
        {{{TouchPhase::Ended, {15, 20}}}, ended},
        {{}, -1},
        // Down and up between two frames: Began, then Ended, each for a frame.
        {{{TouchPhase::Began, {1, 1}}, {TouchPhase::Ended, {2, 2}}}, began},
        {{}, ended},
        {{}, -1},
        {{{TouchPhase::Began, {1, 1}}}, began},
        {{{TouchPhase::Canceled, {1, 1}}}, canceled},
        {{}, -1},
    };
    int frame = 0;
    for (const Step& s : steps) {
        for (const auto& [phase, pos] : s.events)
            input().QueueTouch(phase, pos);
        Frame();
        EXPECT_EQ(Phase(), s.expected) << "frame " << frame;
        ++frame;
    }
}

TEST_F(InputTest, TouchPositionAndDeltaFollowTheFinger) {
    input().QueueTouch(TouchPhase::Began, {100, 200});
    Frame();
    input().QueueTouch(TouchPhase::Moved, {110, 190});
    input().QueueTouch(TouchPhase::Moved, {130, 180});
    Frame();
    const host::Touch t = input().GetTouch();
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, (util::Vec2{130, 180}));
    // The delta covers the whole frame, not just the last event: from (100, 200) to (130, 180) is
    // (30, -20), while the second move alone would give (20, -10).
    EXPECT_EQ(t.deltaPosition, (util::Vec2{30, -20}));
    Frame();
    // The finger is still down but did not move in this frame, so the old delta must not linger.
    EXPECT_EQ(input().GetTouch().deltaPosition, (util::Vec2{0, 0}));
}

TEST_F(InputTest, MouseButtonDownHeldUp) {
    struct Row {
        bool queueDown, queueUp;
        bool down, held, up;
    };
    // These rows also run in sequence. In the frame of a press both down and held are true; in the
    // frame of a release held is already false.
    const Row rows[] = {
        {true, false, true, true, false},    // press
        {false, false, false, true, false},  // hold
        {false, true, false, false, true},   // release
        {false, false, false, false, false},
        {true, true, true, true, false},     // click between frames: press first...
        {false, false, false, false, true},  // ...release next frame
    };
    int frame = 0;
    for (const Row& r : rows) {
        if (r.queueDown) input().QueueMouseButton(0, true, {5, 6});
        if (r.queueUp) input().QueueMouseButton(0, false, {7, 8});
        Frame();
        EXPECT_EQ(input().GetMouseButtonDown(0), r.down) << "frame " << frame;
        EXPECT_EQ(input().GetMouseButton(0), r.held) << "frame " << frame;
        EXPECT_EQ(input().GetMouseButtonUp(0), r.up) << "frame " << frame;
        EXPECT_FALSE(input().GetMouseButton(1));
        ++frame;
    }
    // The last event queued was the release of the click, at (7, 8); the empty frame after it
    // leaves the position alone.
    EXPECT_EQ(input().mousePosition(), (util::Vec2{7, 8}));
    EXPECT_FALSE(input().GetMouseButton(7));  // out of range reads as not held
}

TEST_F(InputTest, KeysArePressedForOneFrame) {
    input().QueueKey(Key::Left);
    input().QueueKey(Key::Space);
    Frame();
    EXPECT_TRUE(input().GetKeyDown(Key::Left));
    EXPECT_TRUE(input().GetKeyDown(Key::Space));
    EXPECT_FALSE(input().GetKeyDown(Key::Right));
    Frame();
    // No release was queued: the next frame clears the press by itself.
    EXPECT_FALSE(input().GetKeyDown(Key::Left));
}

TEST_F(InputTest, ScreenSizeDefaultsAndRefusesNonsense) {
    EXPECT_EQ(input().screenWidth(), 1080);
    EXPECT_EQ(input().screenHeight(), 1920);
    input().SetScreenSize(0, 500);
    // A width of 0 is refused, so the default stays.
    EXPECT_EQ(input().screenWidth(), 1080);
    input().SetScreenSize(720, 1280);
    EXPECT_EQ(input().screenHeight(), 1280);
}

}  // namespace
