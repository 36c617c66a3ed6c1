/*
 * Turns events that a backend feeds between frames into one steady state per frame. The Queue
 * calls report each event to the feed listener and append the valid ones to queue_; BeginFrame,
 * run at FrameStart, clears the per-frame flags, ages the finger and then applies the queue in
 * order. ApplyTouch and ApplyMouseButton return false when an event would hide a state no frame
 * has shown yet, and that event and everything behind it stay queued for the next frame. Screen
 * sizes skip the queue and apply at once.
 */
#include "host/platform/input.h"

#include <utility>

#include "host/core/log.h"

namespace host {

Input::Input(Engine& /*engine*/) {}

Input& Input::Current() {
    return Engine::Current().Service<Input>();
}

bool Input::GetMouseButtonDown(int button) const {
    return ValidButton(button) && buttonDown_[button];
}
bool Input::GetMouseButton(int button) const {
    return ValidButton(button) && buttonHeld_[button];
}
bool Input::GetMouseButtonUp(int button) const {
    return ValidButton(button) && buttonUp_[button];
}

void Input::QueueTouch(TouchPhase phase, util::Vec2 position) {
    InputEvent fed{};
    fed.kind = InputEvent::Kind::Touch;
    fed.phase = phase;
    fed.position = position;
    Heard(fed);
    queue_.push_back(fed);
}

void Input::QueueMouseButton(int button, bool down, util::Vec2 position) {
    InputEvent fed{};
    fed.kind = InputEvent::Kind::MouseButton;
    fed.button = button;
    fed.down = down;
    fed.position = position;
    Heard(fed);
    if (!ValidButton(button)) {
        Log::Warning("Input: mouse button " + std::to_string(button) + " is not supported");
        return;
    }
    queue_.push_back(fed);
}

void Input::QueueMouseMove(util::Vec2 position) {
    InputEvent fed{};
    fed.kind = InputEvent::Kind::MouseMove;
    fed.position = position;
    Heard(fed);
    queue_.push_back(fed);
}

void Input::QueueKey(Key key) {
    InputEvent fed{};
    fed.kind = InputEvent::Kind::Key;
    fed.key = key;
    Heard(fed);
    // BeginFrame uses this index on keysDown_ unchecked, so a key outside 0 to 9 must stop here.
    if (Index(key) < 0 || Index(key) >= kKeyCount) return;
    queue_.push_back(fed);
}

void Input::SetScreenSize(int width, int height) {
    InputEvent fed{};
    fed.kind = InputEvent::Kind::ScreenSize;
    fed.width = width;
    fed.height = height;
    Heard(fed);
    if (width < 1 || height < 1) {
        Log::Warning("Input: screen size " + std::to_string(width) + " x " +
                     std::to_string(height) + " refused");
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
}

void Input::OnPhase(FramePhase phase) {
    if (phase == FramePhase::FrameStart) BeginFrame();
}

void Input::BeginFrame() {
    buttonDown_.fill(false);
    buttonUp_.fill(false);
    keysDown_.fill(false);
    // Must run before the queue is applied: it clears touchChangedThisFrame_, which ApplyTouch
    // reads to tell this frame's changes from older ones.
    AdvanceTouch();

    std::vector<InputEvent> pending = std::exchange(queue_, {});
    size_t i = 0;
    for (; i < pending.size(); ++i) {
        const InputEvent& e = pending[i];
        bool applied = true;
        switch (e.kind) {
            case InputEvent::Kind::Touch:
                applied = ApplyTouch(e);
                break;
            case InputEvent::Kind::MouseButton:
                applied = ApplyMouseButton(e);
                break;
            case InputEvent::Kind::MouseMove:
                mousePosition_ = e.position;
                break;
            case InputEvent::Kind::Key:
                keysDown_[Index(e.key)] = true;
                break;
            case InputEvent::Kind::ScreenSize:  // applied when set, never queued
                break;
        }
        // Keep the order of events: whatever follows a deferred event waits with it.
        if (!applied) break;
    }
    // The unapplied tail goes to the front so that older events stay first. For a press and a
    // release queued together, the press applies and the loop breaks at i = 1; the release goes
    // back and applies next frame. When everything was applied, the range is empty.
    queue_.insert(queue_.begin(), pending.begin() + static_cast<std::ptrdiff_t>(i), pending.end());
}

void Input::AdvanceTouch() {
    touchChangedThisFrame_ = false;
    if (!hasTouch_) return;
    // The ending phase has had its full frame, so touchCount drops to 0 now.
    if (touch_.phase == TouchPhase::Ended || touch_.phase == TouchPhase::Canceled) {
        hasTouch_ = false;
        return;
    }
    touch_.phase = TouchPhase::Stationary;
    touch_.deltaPosition = {};
}

bool Input::ApplyTouch(const InputEvent& e) {
    const bool endsTouch = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
    if (e.phase == TouchPhase::Began) {
        // A new finger after one that ended this frame waits, so the Ended frame is seen.
        if (hasTouch_ && touchChangedThisFrame_ && touch_.phase != TouchPhase::Began) return false;
        hasTouch_ = true;
        touch_ = Touch{TouchPhase::Began, e.position, {}};
        touchChangedThisFrame_ = true;
        return true;
    }
    if (!hasTouch_) return true;  // movement or release of a finger we never saw go down
    // A tap that begins and ends between two frames keeps Began for this frame; its end waits and
    // applies on the next.
    if (endsTouch && touch_.phase == TouchPhase::Began && touchChangedThisFrame_) return false;
    // Adds up several moves in one frame: from (10, 10) to (12, 10) and then (15, 10) gives a
    // delta of (5, 0).
    touch_.deltaPosition = touch_.deltaPosition + (e.position - touch_.position);
    touch_.position = e.position;
    touchChangedThisFrame_ = true;
    if (touch_.phase == TouchPhase::Began) return true;  // Began stays for its whole frame
    if (endsTouch) {
        touch_.phase = e.phase;
    } else if (e.phase == TouchPhase::Moved) {
        touch_.phase = TouchPhase::Moved;
    }
    return true;
}

bool Input::ApplyMouseButton(const InputEvent& e) {
    const int b = e.button;
    if (e.down) {
        if (buttonUp_[b]) return false;  // pressed again after a release this frame: next frame
        // A repeated press of a button already held gives no second down.
        buttonDown_[b] = !buttonHeld_[b];
        buttonHeld_[b] = true;
    } else {
        if (buttonDown_[b]) return false;  // the press is seen for one frame first
        if (buttonHeld_[b]) buttonUp_[b] = true;
        buttonHeld_[b] = false;
    }
    mousePosition_ = e.position;
    return true;
}

}  // namespace host
