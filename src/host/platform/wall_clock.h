// The time of day as the game reads it. Runs that must come out the same each time (headless
// runs, replays of a recording) put a source of their own in place of the system's clock, and a
// recorder hears every reading.
#pragma once

#include <functional>
#include <utility>

namespace host {

class WallClock {
  public:
    // The second of the local minute, 0 to 59.
    using Source = std::function<int()>;

    // The one clock of the process.
    static WallClock& Current();

    // From the source in place (the system's local time when none is), told to the listener.
    int LocalSecond() const;
    // The system's own reading.
    int SystemLocalSecond() const;

    // An empty source puts the system's clock back.
    void SetSource(Source source) { source_ = std::move(source); }
    // Hears each reading; empty to stop.
    void SetListener(std::function<void(int second)> listener) { listener_ = std::move(listener); }

  private:
    WallClock() = default;
    WallClock(const WallClock&) = delete;
    WallClock& operator=(const WallClock&) = delete;

    Source source_;
    std::function<void(int)> listener_;
};

}  // namespace host
