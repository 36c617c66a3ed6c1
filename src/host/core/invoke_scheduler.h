// Operations scheduled by name (Invoke): a registered zero-argument operation of a component,
// called once its game time has come. Entries of destroyed components drop out silently.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/core/object.h"

namespace host {

class Component;
class Clock;
struct OperationInfo;

class InvokeScheduler {
  public:
    explicit InvokeScheduler(const Clock& clock) : clock_(clock) {}

    // A repeat of < 0 calls once. An unknown operation is reported and nothing is scheduled.
    bool Schedule(Component& target, std::string_view operation, double delay, double repeat);
    void Cancel(const Component& target, std::string_view operation);
    void CancelAll(const Component& target);
    bool IsScheduled(const Component& target, std::string_view operation) const;

    // Calls every entry whose time has come, earliest first (ties in scheduling order).
    void RunDue();
    void Clear() { entries_.clear(); }
    int count() const { return static_cast<int>(entries_.size()); }

  private:
    struct Entry {
        Ref<Component> target;
        std::string name;
        const OperationInfo* operation = nullptr;
        double due = 0;
        double repeat = -1;
        uint64_t order = 0;
        bool cancelled = false;
    };

    const Clock& clock_;
    std::vector<Entry> entries_;
    uint64_t nextOrder_ = 1;
};

}  // namespace host
