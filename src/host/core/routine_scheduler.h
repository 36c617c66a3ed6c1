// Runs the timed routines of every component: resumes those whose wait is over at the two
// points of the frame that routines wait for, and frees the frames of finished or stopped ones.
#pragma once

#include <vector>

#include "host/core/object.h"
#include "host/core/routine.h"

namespace host {

class Component;
class Clock;

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait; returns an empty handle when it finished at once.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;

    // After Update: every routine whose game-time, real-time, next-frame or condition wait is over.
    void ResumeDue();
    // After rendering: routines waiting for the end of the frame.
    void ResumeEndOfFrame();
    // Frees every routine (the engine is shutting down).
    void Clear();

    int count() const { return static_cast<int>(entries_.size()); }

  private:
    struct Entry {
        Routine::Handle handle;
        Ref<Component> owner;
        uint64_t id = 0;
        bool stopped = false;
        bool running = false;
        WaitKind wait = WaitKind::None;
        double until = 0;
        bool scheduled = false;  // the last wait was a scheduled one; `until` is its end
        long long frame = 0;     // the frame in which it last suspended
    };

    bool IsDue(const Entry& e, bool endOfFrame) const;
    void Resume(size_t index);
    void ArmWait(Entry& e);
    void Sweep();

    const Clock& clock_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int walking_ = 0;
};

}  // namespace host
