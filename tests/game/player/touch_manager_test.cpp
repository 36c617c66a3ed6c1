/*
 * Feeds finger and mouse input to a TouchManager one frame at a time and checks which events it
 * raises, in what order and at which position. The fixture subscribes to the static events and
 * turns each into a line of text, and Frame returns the lines of a single frame. The events and
 * the MousePath switch are shared by the whole program, so the destructor has to undo what a test
 * did to them. A second fixture starts without a manager to check how Instance finds one.
 */
#include "game/player/touch_manager.h"

#include <string>
#include <vector>

#include "game/player/input_types.h"
#include "host/engine_fixture.h"
#include "host/platform/input.h"
#include "host/platform/platform.h"

namespace {

using host::TouchPhase;
using Lines = std::vector<std::string>;

// Records every touch event as "<Event> x,y,z", in the order raised.
class TouchManagerTest : public testing_support::EngineTest {
  protected:
    TouchManagerTest() : input(host::Input::Current()) {
        RegisterInputTypes();
        TouchManager::MousePath = false;  // the finger path alone unless a test turns it on
        Listen(TouchManager::OnTouchDown, "Down");
        Listen(TouchManager::OnTouchUp, "Up");
        Listen(TouchManager::OnTouchDrag, "Drag");
        Listen(TouchManager::OnTouchStationary, "Stationary");
        Listen(TouchManager::OnTouch, "Touch");
        Make("input")->AddComponent<TouchManager>();
    }
    // The subscribed callbacks capture this fixture and the events outlive it, so leaving them
    // subscribed would make a later test call into a destroyed object. The switch and the platform
    // kind are put back for the same reason: a test may have changed them.
    ~TouchManagerTest() override {
        for (TouchManager::TouchEvent* e :
             {&TouchManager::OnTouchDown, &TouchManager::OnTouchUp, &TouchManager::OnTouchDrag,
              &TouchManager::OnTouchStationary, &TouchManager::OnTouch}) {
            e->Unsubscribe(this);
        }
        TouchManager::MousePath.reset();
        host::Platform::Current().SetKind(host::PlatformKind::Desktop);
    }

    void Listen(TouchManager::TouchEvent& event, std::string name) {
        // `this` is the key that Unsubscribe later uses. The name is captured by value because the
        // callback outlives this call.
        event.Subscribe(this, [this, name](util::Vec3 p) {
            events.push_back(name + " " + Num(p.x) + "," + Num(p.y) + "," + Num(p.z));
        });
    }
    // Drops the fraction, so 15.9 would read as 15; the tests use whole pixels to keep the lines
    // exact.
    static std::string Num(float v) { return std::to_string(static_cast<int>(v)); }

    // Runs one frame and returns the events it raised.
    Lines Frame() {
        // Clearing first keeps the events of earlier frames out of the result. The caller gets a
        // copy, which the next frame does not change.
        events.clear();
        engine.Frame(1.0 / 60);
        return events;
    }

    host::Input& input;
    Lines events;
};

TEST_F(TouchManagerTest, FingerDownMoveHoldLiftRaisesOnePhaseEventAndTouchPerFrame) {
    input.QueueTouch(TouchPhase::Began, {10, 20});
    EXPECT_EQ(Frame(), (Lines{"Down 10,20,0", "Touch 10,20,0"}));

    input.QueueTouch(TouchPhase::Moved, {15, 30});
    EXPECT_EQ(Frame(), (Lines{"Drag 15,30,0", "Touch 15,30,0"}));

    // Held still: stationary, never a drag.
    EXPECT_EQ(Frame(), (Lines{"Stationary 15,30,0", "Touch 15,30,0"}));
    EXPECT_EQ(Frame(), (Lines{"Stationary 15,30,0", "Touch 15,30,0"}));

    // Lifting raises the release alone: no OnTouch in the frame the finger ends.
    input.QueueTouch(TouchPhase::Ended, {18, 31});
    EXPECT_EQ(Frame(), (Lines{"Up 18,31,0"}));
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(TouchManagerTest, CancelledFingerRaisesUpAndTouchInItsLastFrame) {
    input.QueueTouch(TouchPhase::Began, {40, 50});
    Frame();
    input.QueueTouch(TouchPhase::Canceled, {41, 52});
    // A cancelled finger still raises OnTouch in its last frame, where a lifted one raises only
    // the release.
    EXPECT_EQ(Frame(), (Lines{"Up 41,52,0", "Touch 41,52,0"}));
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(TouchManagerTest, TapWithinOneFrameIsSeenAsDownThenUp) {
    input.QueueTouch(TouchPhase::Began, {5, 6});
    input.QueueTouch(TouchPhase::Ended, {5, 6});
    // Both phases were queued before this frame, yet only the press is handled; the release waits
    // for the next frame, so a quick tap loses neither event.
    EXPECT_EQ(Frame(), (Lines{"Down 5,6,0", "Touch 5,6,0"}));
    EXPECT_EQ(Frame(), (Lines{"Up 5,6,0"}));
}

TEST_F(TouchManagerTest, MousePathDragsEveryHeldFrameAndComesBeforeTheFinger) {
    TouchManager::MousePath = true;
    input.QueueMouseButton(0, true, {100, 200});
    EXPECT_EQ(Frame(), (Lines{"Down 100,200,0", "Touch 100,200,0"}));

    // Held without moving: a drag every frame, unlike a still finger.
    EXPECT_EQ(Frame(), (Lines{"Drag 100,200,0", "Touch 100,200,0"}));
    input.QueueMouseMove({120, 210});
    EXPECT_EQ(Frame(), (Lines{"Drag 120,210,0", "Touch 120,210,0"}));

    // A finger in the same frame as the held button: mouse events first, then the finger's.
    input.QueueTouch(TouchPhase::Began, {7, 8});
    EXPECT_EQ(Frame(), (Lines{"Drag 120,210,0", "Touch 120,210,0", "Down 7,8,0", "Touch 7,8,0"}));

    input.QueueMouseButton(0, false, {130, 215});
    // The mouse release raises no OnTouch of its own. The one seen here belongs to the finger,
    // which was never lifted and now counts as stationary.
    EXPECT_EQ(Frame(), (Lines{"Up 130,215,0", "Stationary 7,8,0", "Touch 7,8,0"}));
}

TEST_F(TouchManagerTest, MousePathIgnoresOtherButtonsAndIsSilentWhenOff) {
    TouchManager::MousePath = true;
    input.QueueMouseButton(1, true, {1, 1});
    EXPECT_EQ(Frame(), Lines{});
    // Button 1 is released and a frame run before the next part, so that only button 0 is down
    // there.
    input.QueueMouseButton(1, false, {1, 1});
    Frame();

    TouchManager::MousePath = false;
    input.QueueMouseButton(0, true, {100, 200});
    // With the path off, neither the press, the hold nor the release of button 0 raises an event.
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(Frame(), Lines{});
    input.QueueMouseButton(0, false, {100, 200});
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(TouchManagerTest, MousePathFollowsThePlatformUnlessSet) {
    // Without a value the switch follows the platform: on for Desktop, off for Android and iOS. A
    // value that is set wins over the platform.
    TouchManager::MousePath.reset();
    host::Platform::Current().SetKind(host::PlatformKind::Desktop);
    EXPECT_TRUE(TouchManager::MousePathEnabled());
    input.QueueMouseButton(0, true, {3, 4});
    EXPECT_EQ(Frame(), (Lines{"Down 3,4,0", "Touch 3,4,0"}));

    for (host::PlatformKind device : {host::PlatformKind::Android, host::PlatformKind::IOS}) {
        host::Platform::Current().SetKind(device);
        EXPECT_FALSE(TouchManager::MousePathEnabled());
        EXPECT_EQ(Frame(), Lines{});  // the held button is not read on a device
    }

    TouchManager::MousePath = true;
    EXPECT_TRUE(TouchManager::MousePathEnabled());
    // The platform is still iOS from the loop, so the set value alone turns the path on. The
    // button has been held since the Desktop frame, so this is a drag and not a new press.
    EXPECT_EQ(Frame(), (Lines{"Drag 3,4,0", "Touch 3,4,0"}));
}

TEST_F(TouchManagerTest, DisabledManagerRaisesNothing) {
    // Instance() gives the manager the fixture added. The listeners stay subscribed, so the
    // silence comes from the disabled component.
    TouchManager::Instance()->SetEnabled(false);
    input.QueueTouch(TouchPhase::Began, {10, 20});
    EXPECT_EQ(Frame(), Lines{});
}

// The fixture's own manager is not wanted here.
class TouchManagerInstanceTest : public testing_support::EngineTest {
  protected:
    TouchManagerInstanceTest() { RegisterInputTypes(); }
};

TEST_F(TouchManagerInstanceTest, LooksUpTheSceneAndLooksAgainOnceTheCachedOneIsDestroyed) {
    EXPECT_EQ(TouchManager::Instance(), nullptr);
    EXPECT_EQ(scene().FindObjectOfType<TouchManager>(), nullptr);  // never creates one

    host::SceneObject* hidden = Make("hidden");
    hidden->AddComponent<TouchManager>();
    // This object stays in the scene, inactive, until the end of the test, so each later lookup
    // has to pass over it too.
    hidden->SetActive(false);
    EXPECT_EQ(TouchManager::Instance(), nullptr);  // only active objects count

    TouchManager* first = Make("first")->AddComponent<TouchManager>();
    EXPECT_EQ(TouchManager::Instance(), first);

    // Cached while it lives, even once its object is deactivated.
    Make("second")->AddComponent<TouchManager>();
    first->gameObject().SetActive(false);
    EXPECT_EQ(TouchManager::Instance(), first);

    scene().Destroy(first->gameObject());
    // A frame runs between Destroy and the next lookup, so the test says nothing about what
    // Instance() returns in between.
    engine.Frame(1.0 / 60);
    TouchManager* again = TouchManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gameObject().name(), "second");

    scene().Destroy(again->gameObject());
    engine.Frame(1.0 / 60);
    // Both active managers are gone and only the hidden one remains, so the lookup returns null
    // again rather than the destroyed object it had cached.
    EXPECT_EQ(TouchManager::Instance(), nullptr);
}

}  // namespace
