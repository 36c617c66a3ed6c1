// The game's input source: each frame it reads the first finger (and, in the desktop development
// environment, the left mouse button) and raises static events with its screen position.
#pragma once

#include <optional>

#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/object.h"
#include "host/platform/input.h"
#include "util/math.h"

// One per scene. Listeners subscribe to the static events with an owner (usually `this`) when
// they are activated and unsubscribe by owner when they are deactivated. Every event carries the
// screen position in pixels: origin at the bottom-left corner, x to the right, y upwards, z 0.
//
// Each frame, in order:
// 1. Mouse path (when MousePathEnabled()): the left button pressed this frame raises OnTouchDown,
//    else held raises OnTouchDrag (every held frame, moved or not), else released this frame
//    raises OnTouchUp; then, while held (the frame of pressing included), OnTouch.
// 2. Finger path (always): with a finger on the screen, the first finger alone is read. Began
//    raises OnTouchDown, Ended or Canceled OnTouchUp, Moved OnTouchDrag, Stationary
//    OnTouchStationary; then, unless the phase is Ended, OnTouch (a cancelled finger thus raises
//    OnTouchUp and OnTouch in its last frame).
//
// Input that lands on on-screen buttons is not filtered; listeners that care filter it.
class TouchManager : public host::Component {
  public:
    // Callback type of the touch events: one screen position (pixels, z = 0).
    using TouchEvent = host::Event<util::Vec3>;

    static TouchEvent OnTouchDown;        // a finger (or the left mouse button) went down
    static TouchEvent OnTouchUp;          // the finger lifted or was cancelled (or button released)
    static TouchEvent OnTouchDrag;        // the finger moved (mouse: the button is held)
    static TouchEvent OnTouchStationary;  // the finger is down and did not move (touch only)
    static TouchEvent OnTouch;            // every frame a finger is down (not its Ended frame)
                                          // or the mouse button is held

    // The scene's TouchManager: on first read, and whenever the cached one has been destroyed,
    // the running engine's scene is searched for one on an active object and the answer cached.
    // Never creates one; nullptr when the scene has none. Use the pointer within one call only.
    static TouchManager* Instance();

    // Whether the left mouse button is read as a finger (the desktop development aid). Unset,
    // it follows the platform: on where host::Platform::Current().Kind() is Desktop (desktop builds
    // and the headless runner), off on Android and iOS. Set it to force either way; reset() to
    // follow the platform again.
    static std::optional<bool> MousePath;
    static bool MousePathEnabled();

    void Update() override;

  private:
    static host::Ref<TouchManager> instance;

    static void ReadMouse(const host::Input& input);
    static void ReadFinger(const host::Touch& touch);
};
