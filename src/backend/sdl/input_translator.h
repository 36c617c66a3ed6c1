// Turns SDL's input events into the engine's input model, as a phone's would arrive: the left
// mouse button is the first finger (down, drag, up) and is also fed as the mouse button it is;
// the other mouse buttons and the mouse position go in as they are; SDL's touch events are the
// first finger too (the mouse events SDL makes up from touches are dropped, so a touch is never
// seen twice); the keys the game knows go in as key presses.
#pragma once

#include <SDL.h>

#include <optional>

#include "host/platform/input.h"
#include "util/math.h"

namespace sdl {

// The window in points (SDL's event coordinates) and its drawable in pixels (what the game sees;
// larger on a HiDPI screen).
struct WindowGeometry {
    int windowWidth = 1;
    int windowHeight = 1;
    int pixelWidth = 1;
    int pixelHeight = 1;

    // A point of the window (from the top-left) in pixels from the bottom-left.
    util::Vec2 ToPixels(float x, float y) const;
    // A touch position (0..1 from the top-left) in pixels from the bottom-left.
    util::Vec2 TouchToPixels(float x, float y) const;
};

// The engine's key for an SDL key, if the game knows it.
std::optional<host::Key> KeyFor(SDL_Keycode key);

class InputTranslator {
  public:
    // Where a pointer event lands, in pixels from the bottom-left, when it is one (a mouse
    // button, a touch going down or up); otherwise nothing.
    static std::optional<util::Vec2> PressPosition(const SDL_Event& e, const WindowGeometry& g);

    // Queues what the event means for the game; false when it is not input the game hears.
    bool Feed(const SDL_Event& e, const WindowGeometry& g, host::Input& input);
    // Lifts the first finger as cancelled (focus lost, an overlay took the pointer), if down.
    void CancelFinger(host::Input& input);
    bool fingerDown() const { return finger_ != Finger::None; }

  private:
    enum class Finger { None, Mouse, Touch };
    bool FeedMouseButton(const SDL_MouseButtonEvent& b, const WindowGeometry& g,
                         host::Input& input);
    bool FeedTouch(const SDL_TouchFingerEvent& t, const WindowGeometry& g, host::Input& input);

    Finger finger_ = Finger::None;
    SDL_FingerID touchId_ = 0;
    util::Vec2 lastFinger_;
};

}  // namespace sdl
