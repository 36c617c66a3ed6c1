/*
 * Turns the first finger's travel into static direction events. Update passes each touch to
 * ReadFinger, which measures it against the start stored by Restart, and EventFor picks the event
 * to raise. The start survives between frames, so a swipe can build up over several Moved frames.
 */
#include "game/player/swipe_input.h"

#include <cmath>

#include "host/core/time.h"

SwipeInput::SwipeEvent SwipeInput::OnSwipeUp;
SwipeInput::SwipeEvent SwipeInput::OnSwipeDown;
SwipeInput::SwipeEvent SwipeInput::OnSwipeLeft;
SwipeInput::SwipeEvent SwipeInput::OnSwipeRight;

namespace {

// The event of the direction of a travel long enough to be a swipe.
SwipeInput::SwipeEvent& EventFor(util::Vec2 d) {
    // For d = (0.2, -0.3) the vertical part is larger and negative, so the result is OnSwipeDown.
    if (std::abs(d.x) > std::abs(d.y)) {
        return d.x > 0 ? SwipeInput::OnSwipeRight : SwipeInput::OnSwipeLeft;
    }
    return d.y > 0 ? SwipeInput::OnSwipeUp : SwipeInput::OnSwipeDown;
}

}  // namespace

void SwipeInput::Update() {
    const host::Input& input = host::Input::Current();
    // With no finger down, ReadFinger is not called and the arrow keys can still be read.
    if (input.touchCount() > 0 && !ReadFinger(input)) return;
    if (debugWithArrowKeys) ReadArrowKeys(input);
}

bool SwipeInput::ReadFinger(const host::Input& input) {
    const host::Touch touch = input.GetTouch();
    const float now = host::Time::time();
    // The input refuses screen sizes below one pixel, so the width is never 0.
    const float width = static_cast<float>(input.screenWidth());
    const util::Vec2 pixels = touch.position;

    if (touch.phase == host::TouchPhase::Began) Restart(pixels, width, now);

    if (touch.phase == host::TouchPhase::Moved) {
        if (now - startTime > MAX_SWIPE_TIME) {
            // A finger that rested can still flick: begun at 10.0 s and moved at 10.8 s, it is
            // timed from 10.8 s onwards.
            Restart(pixels, width, now);
            return false;
        }
        const util::Vec2 d = Travel(pixels, width);
        if (d.Length() < MIN_SWIPE_DISTANCE) return false;
        SwipeEvent& swipe = EventFor(d);
        if (swipe.listenerCount() > 0) {
            // Restarting before the event means the same travel is not counted again, and
            // listeners that ask for SwipeStart get the new start.
            Restart(pixels, width, now);
            swipe.Invoke();
        }
    }

    if (touch.phase == host::TouchPhase::Ended) {
        if (now - startTime > MAX_SWIPE_TIME) return false;
        const util::Vec2 d = Travel(pixels, width);
        // On a screen 1000 pixels wide, 80 pixels give 0.08 and are too short, while 120 give 0.12
        // and pass.
        if (d.Length() < MIN_SWIPE_DISTANCE) return false;
        EventFor(d).Invoke();
    }
    return true;
}

void SwipeInput::Restart(util::Vec2 pixels, float width, float now) {
    startPixels = pixels;
    startPos = pixels / width;
    startTime = now;
}

util::Vec2 SwipeInput::Travel(util::Vec2 pixels, float width) const {
    return (pixels - startPixels) / width;
}

void SwipeInput::ReadArrowKeys(const host::Input& input) {
    if (input.GetKeyDown(host::Key::Down)) OnSwipeDown.Invoke();
    if (input.GetKeyDown(host::Key::Up)) OnSwipeUp.Invoke();
    if (input.GetKeyDown(host::Key::Right)) OnSwipeRight.Invoke();
    if (input.GetKeyDown(host::Key::Left)) OnSwipeLeft.Invoke();
}

void SwipeInput::Describe(host::TypeBuilder<SwipeInput>& t) {
    t.Field("debugWithArrowKeys", &SwipeInput::debugWithArrowKeys);
}
