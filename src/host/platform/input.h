// Per-engine input state: the first finger, the mouse, keys pressed this frame and the screen size.
// A backend feeds it with queued events; at the start of every frame (FramePhase::FrameStart) the
// per-frame flags are cleared and the queued events applied, so game code reads one steady state
// for the whole frame.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "host/core/engine.h"
#include "util/math.h"

namespace host {

// The phase of a finger in the current frame. Began and Ended (or Canceled) each last exactly one
// frame; in between the finger is Moved (it moved since the last frame) or Stationary.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Keys the game and the desktop shortcuts read.
enum class Key { Left, Right, Up, Down, Space, Escape, Return, P, R, S };
inline constexpr int kKeyCount = 10;

// Mouse buttons: 0 left, 1 right, 2 middle.
inline constexpr int kMouseButtonCount = 3;

// One thing a backend fed the input, as it was fed: what a recorder of the run hears, and what
// the input queues until the next frame start.
struct InputEvent {
    enum class Kind { Touch, MouseButton, MouseMove, Key, ScreenSize };
    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    int button = 0;
    bool down = false;
    Key key = Key::Left;
    util::Vec2 position;
    int width = 0;  // ScreenSize
    int height = 0;
};

struct Touch {
    TouchPhase phase = TouchPhase::Began;
    util::Vec2 position;       // pixels from the bottom-left corner, y up
    util::Vec2 deltaPosition;  // movement since the last frame, pixels
};

class Input : public EngineService {
  public:
    explicit Input(Engine& engine);

    // The input of the running engine (made on first use).
    static Input& Current();

    // --- what game code reads -----------------------------------------------------------------
    // 1 while the first finger is on the screen (including its Ended/Canceled frame), else 0.
    int touchCount() const { return hasTouch_ ? 1 : 0; }
    // The first finger; only meaningful while touchCount() > 0.
    Touch GetTouch() const { return touch_; }

    bool GetMouseButtonDown(int button) const;  // went down this frame
    bool GetMouseButton(int button) const;      // held (including the frame it went down)
    bool GetMouseButtonUp(int button) const;    // released this frame
    util::Vec2 mousePosition() const { return mousePosition_; }

    bool GetKeyDown(Key key) const { return keysDown_[Index(key)]; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // --- what a backend feeds ------------------------------------------------------------------
    // Events are queued and take effect at the next BeginFrame, in the order given. A finger that
    // begins and ends between two frames is still seen as Began for one frame, then Ended; the
    // same holds for a mouse press released before the next frame.
    void QueueTouch(TouchPhase phase, util::Vec2 position);
    void QueueMouseButton(int button, bool down, util::Vec2 position);
    void QueueMouseMove(util::Vec2 position);
    void QueueKey(Key key);
    // Sizes below 1 pixel are refused (kept as they were).
    void SetScreenSize(int width, int height);

    // Hears every event fed through the calls above (a refused one included, as given), and
    // every screen size set, at the moment it is fed. One listener; empty to stop.
    void SetFeedListener(std::function<void(const InputEvent&)> listener) {
        feedListener_ = std::move(listener);
    }

    // Clears the per-frame flags, advances the finger's phase and applies the queued events.
    void BeginFrame();
    void OnPhase(FramePhase phase) override;

  private:
    static int Index(Key key) { return static_cast<int>(key); }
    static bool ValidButton(int button) { return button >= 0 && button < kMouseButtonCount; }
    void AdvanceTouch();
    // False when the event has to wait for the next frame.
    bool ApplyTouch(const InputEvent& e);
    bool ApplyMouseButton(const InputEvent& e);

    void Heard(const InputEvent& e) const {
        if (feedListener_) feedListener_(e);
    }

    std::vector<InputEvent> queue_;  // as fed, applied at the next frame start
    std::function<void(const InputEvent&)> feedListener_;

    bool hasTouch_ = false;
    bool touchChangedThisFrame_ = false;
    Touch touch_;

    std::array<bool, kMouseButtonCount> buttonDown_{};
    std::array<bool, kMouseButtonCount> buttonHeld_{};
    std::array<bool, kMouseButtonCount> buttonUp_{};
    util::Vec2 mousePosition_;

    std::array<bool, kKeyCount> keysDown_{};

    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
};

}  // namespace host
