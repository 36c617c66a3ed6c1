/*
 * Keeps a list of named operations to be called on components once the clock reaches their due
 * time. Schedule looks the operation up in the target's type info and stores the resolved pointer,
 * so RunDue needs no lookup by name. Cancelling only marks entries, and RunDue erases the marked
 * ones. It also copies what is due before calling anything, because a call may schedule or cancel
 * in turn and so change the list.
 */
#include "host/core/invoke_scheduler.h"

#include <algorithm>

#include "host/core/component.h"
#include "host/core/log.h"
#include "host/core/registry.h"
#include "host/core/time.h"

namespace host {

bool InvokeScheduler::Schedule(Component& target, std::string_view operation, double delay,
                               double repeat) {
    const TypeInfo* type = target.typeInfo();
    const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
    if (op == nullptr) {
        Log::Error("Invoke: '" + std::string(operation) + "' is not an operation of " +
                   (type ? type->name : std::string("an unregistered component")) + " on '" +
                   target.name() + "'");
        return false;
    }
    if (!op->parameterTypes.empty()) {
        Log::Error("Invoke: '" + std::string(operation) + "' takes parameters");
        return false;
    }
    Entry e;
    e.target = &target;
    e.name = std::string(operation);
    e.operation = op;
    // A negative delay counts as zero: at clock time 10, a delay of -2 gives a due time of 10, not
    // 8.
    e.due = clock_.time() + std::max(0.0, delay);
    e.repeat = repeat;
    e.order = nextOrder_++;
    entries_.push_back(std::move(e));
    return true;
}

void InvokeScheduler::Cancel(const Component& target, std::string_view operation) {
    for (Entry& e : entries_) {
        if (e.target.get() == &target && e.name == operation) e.cancelled = true;
    }
}

void InvokeScheduler::CancelAll(const Component& target) {
    for (Entry& e : entries_) {
        if (e.target.get() == &target) e.cancelled = true;
    }
}

bool InvokeScheduler::IsScheduled(const Component& target, std::string_view operation) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.target.get() == &target && e.name == operation;
    });
}

void InvokeScheduler::RunDue() {
    const double now = clock_.time();
    std::vector<Entry> due;
    for (Entry& e : entries_) {
        if (!e.cancelled && e.target && IsDue(now, e.due)) {
            // The copy keeps the old due time for sorting while the stored entry moves on. Each
            // entry is taken at most once per run: due at 1.0 with a repeat of 0.5, it is next due
            // at 1.5, even if the clock already reads 3.0.
            due.push_back(e);
            // A repeating entry stays with its next time; a single one is done.
            if (e.repeat > 0) {
                e.due += e.repeat;
            } else {
                e.cancelled = true;
            }
        }
        if (!e.target) e.cancelled = true;
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
    std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const Entry& e : due) {
        Component* target = e.target.get();
        // An earlier call in this batch may have destroyed the target, so the reference is
        // resolved again just before use.
        if (target == nullptr) continue;
        std::string err;
        if (!e.operation->call(*target, nlohmann::json::array(), nullptr, err)) {
            Log::Error("Invoke '" + e.name + "': " + err);
        }
    }
}

}  // namespace host
