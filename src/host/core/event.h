// A multicast event for the game's static notifications (save loaded, touch events, swipes).
// Listeners subscribe with an owner (usually `this`) and unsubscribe by owner; callbacks run in
// subscription order. Subscribing or unsubscribing from inside a callback is safe: a listener
// added during a call is first called by the next call; one removed is not called again.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace host {

template <class... Args>
class Event {
  public:
    using Callback = std::function<void(Args...)>;

    void Subscribe(const void* owner, Callback callback) {
        listeners_.push_back({owner, std::move(callback), false});
    }
    void Unsubscribe(const void* owner) {
        for (Listener& l : listeners_) {
            if (l.owner == owner) l.removed = true;
        }
        Compact();
    }
    bool HasListener(const void* owner) const {
        for (const Listener& l : listeners_) {
            if (l.owner == owner && !l.removed) return true;
        }
        return false;
    }
    int listenerCount() const {
        int n = 0;
        for (const Listener& l : listeners_)
            n += l.removed ? 0 : 1;
        return n;
    }
    void Clear() {
        for (Listener& l : listeners_)
            l.removed = true;
        Compact();
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            if (listeners_[i].removed) continue;
            // Copy: the callback may unsubscribe itself and the vector may grow.
            Callback cb = listeners_[i].callback;
            cb(args...);
        }
        --depth_;
        Compact();
    }

  private:
    struct Listener {
        const void* owner;
        Callback callback;
        bool removed;
    };
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    }

    std::vector<Listener> listeners_;
    int depth_ = 0;
};

}  // namespace host
