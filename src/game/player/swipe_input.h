// A detector of quick flicks of the first finger in four directions, with the arrow keys as a
// development aid. It raises static events; nothing in the game listens to them yet.
#pragma once

#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/registry.h"
#include "host/platform/input.h"
#include "util/math.h"

// Positions are normalised by dividing both x and y by the screen's width in pixels, so that a
// distance means the same in both directions. "Now" is the scaled game time, so while the time
// scale is 0 every swipe counts as quick.
//
// Each frame, with a finger on the screen (the first one alone is read):
// - Began: the swipe starts here (startPos, startTime).
// - Moved: after more than MAX_SWIPE_TIME the swipe restarts here and the frame's work ends.
//   Otherwise a travel d from startPos shorter than MIN_SWIPE_DISTANCE ends the frame's work;
//   a longer one picks a direction (|d.x| > |d.y|: right or left, else up or down, so equal
//   travel counts as vertical) and, if that direction's event has listeners, restarts the swipe
//   here and raises it. Without listeners nothing changes.
// - Ended: too slow or too short ends the frame's work; else the direction's event is raised.
// Then, unless the frame's work ended early, with debugWithArrowKeys each arrow key pressed this
// frame raises its direction's event, in the order Down, Up, Right, Left.
class SwipeInput : public host::Component {
  public:
    using SwipeEvent = host::Event<>;

    static SwipeEvent OnSwipeUp;
    static SwipeEvent OnSwipeDown;
    static SwipeEvent OnSwipeLeft;
    static SwipeEvent OnSwipeRight;

    // Seconds that a swipe may take.
    static constexpr float MAX_SWIPE_TIME = 0.75f;
    // Minimum travel, in units of the screen's width.
    static constexpr float MIN_SWIPE_DISTANCE = 0.1f;

    // ---- tuning ----
    // Also raise the events from the arrow keys.
    bool debugWithArrowKeys = true;

    void Update() override;

    // Where the current swipe began (screen-width units) and when (scaled game seconds), for
    // tools that show the swipe in progress.
    util::Vec2 SwipeStart() const { return startPos; }
    float SwipeStartTime() const { return startTime; }

    static void Describe(host::TypeBuilder<SwipeInput>& t);

  private:
    // False when the frame's work ends here (the arrow keys are not read).
    bool ReadFinger(const host::Input& input);
    void Restart(util::Vec2 pixels, float width, float now);
    // The travel since the start, in screen-width units, measured in pixels first so that
    // equal travel in both axes stays exactly equal.
    util::Vec2 Travel(util::Vec2 pixels, float width) const;

    static void ReadArrowKeys(const host::Input& input);

    // ---- state ----
    util::Vec2 startPos;     // where the current swipe began, screen-width units
    float startTime = 0;     // when it began, scaled game seconds
    util::Vec2 startPixels;  // startPos in pixels
};
