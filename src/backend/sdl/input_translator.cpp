/*
 * Translates SDL events into calls on the engine's input queue, turning positions into pixels with
 * y up on the way. Feed sorts events by type. Mouse and touch share a single emulated finger, and
 * `finger_` records which of them holds it: the first to go down keeps it until it lifts or
 * CancelFinger is called. `lastFinger_` follows the held finger, because a cancel comes with no
 * position of its own.
 */
#include "backend/sdl/input_translator.h"

namespace sdl {
namespace {

// SDL numbers the buttons left 1, middle 2, right 3; the engine left 0, right 1, middle 2.
std::optional<int> EngineButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return std::nullopt;
    }
}

}  // namespace

util::Vec2 WindowGeometry::ToPixels(float x, float y) const {
    // The window size must not be zero here. For a 400 x 300 window with an 800 x 600 drawable
    // both factors are 2, so the point (100, 50) becomes (200, 600 - 100) = (200, 500).
    const float sx = static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
    const float sy = static_cast<float>(pixelHeight) / static_cast<float>(windowHeight);
    return {x * sx, static_cast<float>(pixelHeight) - y * sy};
}

util::Vec2 WindowGeometry::TouchToPixels(float x, float y) const {
    // Touches are already fractions of the window, so only the pixel size matters: (0.25, 0.25) on
    // 800 x 600 gives (200, 450).
    return {x * static_cast<float>(pixelWidth), (1 - y) * static_cast<float>(pixelHeight)};
}

std::optional<host::Key> KeyFor(SDL_Keycode key) {
    // These are key codes, not scan codes, so the letters follow the user's keyboard layout rather
    // than a fixed place on the keyboard.
    switch (key) {
        case SDLK_LEFT:
            return host::Key::Left;
        case SDLK_RIGHT:
            return host::Key::Right;
        case SDLK_UP:
            return host::Key::Up;
        case SDLK_DOWN:
            return host::Key::Down;
        case SDLK_SPACE:
            return host::Key::Space;
        case SDLK_ESCAPE:
            return host::Key::Escape;
        case SDLK_RETURN:
            return host::Key::Return;
        case SDLK_p:
            return host::Key::P;
        case SDLK_r:
            return host::Key::R;
        case SDLK_s:
            return host::Key::S;
        default:
            return std::nullopt;
    }
}

// Reads none of the translator's state, so asking does not disturb a held finger. Every mouse
// button counts here, even one that Feed would turn down.
std::optional<util::Vec2> InputTranslator::PressPosition(const SDL_Event& e,
                                                         const WindowGeometry& g) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return g.ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            return g.TouchToPixels(e.tfinger.x, e.tfinger.y);
        default:
            return std::nullopt;
    }
}

bool InputTranslator::Feed(const SDL_Event& e, const WindowGeometry& g, host::Input& input) {
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            const util::Vec2 p =
                g.ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            input.QueueMouseMove(p);
            // Motion is a drag only while the left button holds the finger. Hovering, or moving
            // the mouse while a touch holds it, changes the mouse position alone.
            if (finger_ == Finger::Mouse) {
                input.QueueTouch(host::TouchPhase::Moved, p);
                lastFinger_ = p;
            }
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return FeedMouseButton(e.button, g, input);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return FeedTouch(e.tfinger, g, input);
        case SDL_KEYDOWN: {
            // SDL repeats the key-down event while a key is held; only the first one counts as a
            // press.
            if (e.key.repeat != 0) return false;
            const std::optional<host::Key> key = KeyFor(e.key.keysym.sym);
            if (!key) return false;
            input.QueueKey(*key);
            return true;
        }
        default:
            return false;
    }
}

bool InputTranslator::FeedMouseButton(const SDL_MouseButtonEvent& b, const WindowGeometry& g,
                                      host::Input& input) {
    if (b.which == SDL_TOUCH_MOUSEID) return false;
    const std::optional<int> button = EngineButton(b.button);
    if (!button) return false;
    const bool down = b.type == SDL_MOUSEBUTTONDOWN;
    const util::Vec2 p = g.ToPixels(static_cast<float>(b.x), static_cast<float>(b.y));
    input.QueueMouseButton(*button, down, p);
    // Only the left button (0) goes on to act as the finger.
    if (*button != 0) return true;
    // If a touch already holds the finger, the left button stays a plain mouse button, and its
    // release below does not end that touch.
    if (down && finger_ == Finger::None) {
        finger_ = Finger::Mouse;
        input.QueueTouch(host::TouchPhase::Began, p);
        lastFinger_ = p;
    } else if (!down && finger_ == Finger::Mouse) {
        finger_ = Finger::None;
        input.QueueTouch(host::TouchPhase::Ended, p);
    }
    return true;
}

bool InputTranslator::FeedTouch(const SDL_TouchFingerEvent& t, const WindowGeometry& g,
                                host::Input& input) {
    const util::Vec2 p = g.TouchToPixels(t.x, t.y);
    if (t.type == SDL_FINGERDOWN) {
        if (finger_ != Finger::None) return false;  // only the first finger plays
        finger_ = Finger::Touch;
        touchId_ = t.fingerId;
        input.QueueTouch(host::TouchPhase::Began, p);
        lastFinger_ = p;
        return true;
    }
    // Only the finger that began the touch may move or end it. After CancelFinger `finger_` is
    // None, so the rest of that gesture is ignored until a finger goes down anew.
    if (finger_ != Finger::Touch || t.fingerId != touchId_) return false;
    if (t.type == SDL_FINGERMOTION) {
        input.QueueTouch(host::TouchPhase::Moved, p);
        lastFinger_ = p;
        return true;
    }
    finger_ = Finger::None;
    input.QueueTouch(host::TouchPhase::Ended, p);
    return true;
}

void InputTranslator::CancelFinger(host::Input& input) {
    if (finger_ == Finger::None) return;
    // The left button was also queued as a pressed mouse button, so it is released here along with
    // the finger. When the real button-up arrives later it queues another mouse release but no
    // second end of touch, since `finger_` is None by then.
    if (finger_ == Finger::Mouse) input.QueueMouseButton(0, false, lastFinger_);
    finger_ = Finger::None;
    input.QueueTouch(host::TouchPhase::Canceled, lastFinger_);
}

}  // namespace sdl
