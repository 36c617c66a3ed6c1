/*
 * Keeps started coroutines in a list and resumes each one when its wait is over. Start runs a
 * routine to its first wait, ArmWait records what it waits for, and the two resume passes pick the
 * entries that are due. Stopping only marks an entry; Sweep frees marked ones, and it does nothing
 * while a pass or a routine is running, so indices into the list stay valid.
 */
#include "host/core/routine_scheduler.h"

#include <algorithm>

#include "host/core/component.h"
#include "host/core/time.h"

namespace host {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    Entry e;
    e.handle = h;
    e.owner = &owner;
    e.id = nextId_++;
    entries_.push_back(std::move(e));
    // Kept by value, because the entry may be gone after Sweep. A routine that ends or is stopped
    // during its first run yields an empty handle.
    const RoutineHandle result{entries_.back().id};
    Resume(entries_.size() - 1);
    Sweep();
    return IsRunning(result) ? result : RoutineHandle{};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (Entry& e : entries_) {
        if (e.id == handle.id) e.stopped = true;
    }
    Sweep();
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    for (Entry& e : entries_) {
        // Entries whose owner no longer exists are stopped along the way.
        if (e.owner.get() == &owner || !e.owner) e.stopped = true;
    }
    Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle) return false;
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == handle.id && !e.stopped; });
}

bool RoutineScheduler::IsDue(const Entry& e, bool endOfFrame) const {
    if (e.stopped || e.running) return false;
    if (endOfFrame) return e.wait == WaitKind::EndOfFrame;
    // A routine never resumes in the frame it suspended in, except for the end-of-frame wait.
    if (e.frame >= clock_.frameCount()) return false;
    switch (e.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
        case WaitKind::ScheduledSeconds:
            return host::IsDue(clock_.time(), e.until);
        case WaitKind::RealSeconds:
            return host::IsDue(clock_.unscaledTime(), e.until);
        case WaitKind::Condition: {
            const auto& cond = e.handle.promise().request.condition;
            // An empty condition counts as met.
            return !cond || cond();
        }
        case WaitKind::EndOfFrame:
            return false;
    }
    return false;
}

void RoutineScheduler::Resume(size_t index) {
    // Entries may be added while the routine runs, so no reference is held across resume().
    Routine::Handle h = entries_[index].handle;
    // Keeps a nested pass from resuming this routine again and Sweep from destroying its frame
    // while it executes.
    entries_[index].running = true;
    ++walking_;
    h.resume();
    --walking_;
    Entry& e = entries_[index];
    e.running = false;
    if (h.done()) {
        e.stopped = true;
        return;
    }
    ArmWait(e);
}

void RoutineScheduler::ArmWait(Entry& e) {
    const WaitRequest& r = e.handle.promise().request;
    const double now = clock_.time();
    e.wait = r.kind;
    e.frame = clock_.frameCount();
    if (r.kind == WaitKind::GameSeconds) e.until = now + r.seconds;
    if (r.kind == WaitKind::RealSeconds) e.until = clock_.unscaledTime() + r.seconds;
    if (r.kind == WaitKind::ScheduledSeconds) {
        // With a previous end of 10.0 and a wait of 0.125, resuming at 10.02 sets the next end to
        // 10.125. Resuming at 10.5 is too late, so it counts from now and gives 10.625.
        const bool onSchedule = e.scheduled && now - e.until < r.seconds;
        e.until = (onSchedule ? e.until : now) + r.seconds;
    }
    // Updated last, because the test above needs to know the kind of the previous wait.
    e.scheduled = r.kind == WaitKind::ScheduledSeconds;
}

void RoutineScheduler::ResumeDue() {
    ++walking_;
    // The count is fixed up front, so routines started during the pass, which have already run to
    // their first wait, are not visited in it.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (!e.owner) e.stopped = true;
        if (IsDue(e, false)) Resume(i);
    }
    --walking_;
    Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++walking_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!entries_[i].owner) entries_[i].stopped = true;
        if (IsDue(entries_[i], true)) Resume(i);
    }
    --walking_;
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (walking_ > 0) return;
    // A stopped routine that is still running (it stopped itself) is freed once it suspends.
    for (Entry& e : entries_) {
        if (e.stopped && !e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    // Entries are erased only after their frames are destroyed, since an emptied handle marks
    // them.
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

void RoutineScheduler::Clear() {
    for (Entry& e : entries_) {
        if (e.handle && !e.running) e.handle.destroy();
        e.handle = {};
    }
    entries_.clear();
}

}  // namespace host
