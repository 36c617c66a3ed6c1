// Timed routines: C++20 coroutines started on a component (their owner). A routine runs at once
// up to its first wait, then resumes from the engine's frame loop when the wait is over:
//
//   host::Routine Shoot() {
//       while (true) {
//           Fire();
//           co_await host::Seconds(interval);
//       }
//   }
//   StartRoutine(Shoot());
//
// A routine never resumes after its owner is deactivated or destroyed; its frame is freed then.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace host {

enum class WaitKind {
    None,
    NextFrame,
    GameSeconds,
    ScheduledSeconds,
    RealSeconds,
    EndOfFrame,
    Condition
};

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> condition;
};

class Routine {
  public:
    struct promise_type {
        WaitRequest request;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What `co_await` takes inside a routine.
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().request = std::move(request); }
    void await_resume() const noexcept {}
};

// Waits this many seconds of game time (scaled by the global time scale).
inline WaitAwaiter Seconds(double s) {
    return {{WaitKind::GameSeconds, s, {}}};
}
// Waits this many seconds of game time counted from the end of the routine's previous scheduled
// wait rather than from the frame it resumed in, so a loop of them keeps its rate at any frame
// rate: eight waits of 0.125 s take a second at 60 Hz, where Seconds would round each up to a
// whole number of frames (8 x 8 frames). It counts from now when the wait before was of another
// kind (or there was none), and when the previous end lies this wait's length or more in the past,
// so a long frame never brings a burst of catch-up resumes.
inline WaitAwaiter SecondsOnSchedule(double s) {
    return {{WaitKind::ScheduledSeconds, s, {}}};
}
// Waits this many seconds of real time (runs on while the game is paused).
inline WaitAwaiter RealSeconds(double s) {
    return {{WaitKind::RealSeconds, s, {}}};
}
// Resumes in the next frame, after Update.
inline WaitAwaiter NextFrame() {
    return {{WaitKind::NextFrame, 0, {}}};
}
// Resumes at the end of this frame, after rendering.
inline WaitAwaiter EndOfFrame() {
    return {{WaitKind::EndOfFrame, 0, {}}};
}
// Resumes in the first frame (after Update) in which the condition holds; checked from the
// next frame on.
inline WaitAwaiter Until(std::function<bool()> condition) {
    return {{WaitKind::Condition, 0, std::move(condition)}};
}

// Names one started routine, for stopping it. An empty handle stops nothing.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace host
